// What the frame keeps instead of working out again: the active-in-hierarchy bit, the world
// values of a transform, the per-pass component lists and a ComponentRef's component, each
// checked against the walk it replaces.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using test::EngineTest;

// ---- The walks the kept values replace ----

bool WalkActive(const GameObject& o) {
  // Starts at the object itself, so its own flag counts as much as an ancestor's. A root's parent
  // handle gives null, which ends the walk.
  for (const GameObject* p = &o; p; p = p->transform().parent().get())
    if (!p->activeSelf()) return false;
  return true;
}

// Recurses to the root first, then multiplies each local matrix on the right, so a point goes
// through the child's local placement before the parent's. The grouping matters: the result is
// compared bit for bit, and multiplying the same matrices in another grouping could round
// differently.
Mat4 WalkMatrix(const GameObject& o) {
  const Transform& t = o.transform();
  Mat4 local = TRS(t.localPosition(), t.localRotation(), t.localScale());
  const GameObject* p = t.parent().get();
  return p ? WalkMatrix(*p) * local : local;
}

// Normalizes once per level below the root and returns a root's rotation untouched. Normalizing
// only at the end could differ in the last bits and fail the exact comparison.
Quat WalkRotation(const GameObject& o) {
  const Transform& t = o.transform();
  const GameObject* p = t.parent().get();
  return p ? glm::normalize(WalkRotation(*p) * t.localRotation()) : t.localRotation();
}

// Multiplies the scales component by component and leaves rotation out: (1, 2, 2) under (1.5, 2,
// 0.5) gives (1.5, 4, 1). Under a turned parent with uneven scale this is not the full stretch
// that the matrix holds.
Vec3 WalkScale(const GameObject& o) {
  const Transform& t = o.transform();
  const GameObject* p = t.parent().get();
  return p ? WalkScale(*p) * t.localScale() : t.localScale();
}

template <class T>
bool SameBits(const T& a, const T& b) {
  // Stricter than ==: 0.0 and -0.0 count as different, while a NaN matches an identical NaN. It
  // suits types without padding, whose bytes are all value.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// ---- A small world driven by named steps ----

enum class Op { Activate, Deactivate, Reparent, MakeRoot, Destroy, Create, Move, Turn, Grow };

// Turn reads b as well, as tens of degrees about x: b = 3 sets 30 degrees.
struct Step {
  Op op;
  int a;      // the object (index into the names)
  int b = 0;  // the new parent for Reparent and Create
};

// Keeps a handle to each object it made, at a fixed index. Destroyed objects stay in the list as
// handles that give null, so the indices in later steps keep their meaning.
class Tree {
 public:
  // 0 root, 1 and 2 its children, 3 a child of 1, 4 a child of 3, 5 a second root.
  Tree() {
    Add(-1);
    Add(0);
    Add(0);
    Add(1);
    Add(3);
    Add(-1);
  }

  void Apply(const Step& s) {
    // Looked up before the operation is known and without a range check, so a must be a valid
    // index even for Create, which ignores the object. Null means the object is already gone, and
    // the steps that need it then do nothing.
    GameObject* o = At(s.a);
    switch (s.op) {
      case Op::Activate:
        if (o) o->SetActive(true);
        break;
      case Op::Deactivate:
        if (o) o->SetActive(false);
        break;
      case Op::Reparent:
        // Objects with an even index pass true and the others false, so both ways of reparenting
        // are exercised. Object 4 therefore keeps its world place, as one of the named cases
        // relies on.
        if (o) o->transform().SetParent(objects_[static_cast<size_t>(s.b)], s.a % 2 == 0);
        break;
      case Op::MakeRoot:
        if (o) o->transform().SetParent({});
        break;
      case Op::Destroy:
        // Takes the handle without a null check, so a random run also asks to destroy objects that
        // are already gone.
        World::Get().DestroyImmediate(objects_[static_cast<size_t>(s.a)]);
        break;
      case Op::Create:
        Add(s.b);
        break;
      case Op::Move:
        // Move and Grow build on the current value and add up when repeated; Turn sets fixed
        // angles, so repeating it with the same b changes nothing.
        if (o) o->transform().SetLocalPosition(o->transform().localPosition() + Vec3(0.5f, -1, 2));
        break;
      case Op::Turn:
        if (o) o->transform().SetLocalEulerAngles({10.0f * static_cast<float>(s.b), 30, -5});
        break;
      case Op::Grow:
        if (o) o->transform().SetLocalScale(o->transform().localScale() * Vec3(1.5f, 2, 0.5f));
        break;
    }
  }

  // Every live object's kept values against the walks; the first difference, or "".
  std::string Mismatch() const {
    // Reading the values here also gives the objects something to keep, so a later step that fails
    // to refresh them shows up as a difference in the next call.
    for (size_t i = 0; i < objects_.size(); ++i) {
      const GameObject* o = objects_[i].get();
      if (!o) continue;
      const std::string who = "object " + std::to_string(i) + ": ";
      if (o->activeInHierarchy() != WalkActive(*o)) return who + "activeInHierarchy";
      const Transform& t = o->transform();
      if (!SameBits(t.localToWorldMatrix(), WalkMatrix(*o))) return who + "matrix";
      if (!SameBits(t.rotation(), WalkRotation(*o))) return who + "rotation";
      if (!SameBits(t.lossyScale(), WalkScale(*o))) return who + "scale";
      // Inverts the whole walked matrix. A product of the inverses of each level could round
      // differently, so the kept inverse has to come from the full matrix.
      if (!SameBits(t.worldToLocalMatrix(), glm::inverse(WalkMatrix(*o)))) return who + "inverse";
    }
    return "";
  }

  size_t size() const { return objects_.size(); }

 private:
  void Add(int parent) {
    ObjectHandle p = parent >= 0 ? objects_[static_cast<size_t>(parent)] : ObjectHandle{};
    ObjectHandle h = World::Get().Create("o" + std::to_string(objects_.size()), p);
    // The size before the push is the new object's index, so the objects get different placements.
    // Object 3 gets position (3, -2, 0.75), 15 degrees about x and a y scale of 2.5, which makes a
    // value taken from the wrong object visible.
    const float k = static_cast<float>(objects_.size());
    h->transform().SetLocalPosition({k, 1.0f - k, 0.25f * k});
    h->transform().SetLocalEulerAngles({5.0f * k, 20.0f, 0.0f});
    h->transform().SetLocalScale({1.0f, 1.0f + 0.5f * k, 2.0f});
    objects_.push_back(h);
  }
  GameObject* At(int i) const { return objects_[static_cast<size_t>(i)].get(); }

  std::vector<ObjectHandle> objects_;
};

using FrameKeptTest = EngineTest;

TEST_F(FrameKeptTest, KeptValuesFollowEverySequence) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Steps name objects by their index in Tree. In the second case 3 and then 1 go off and 1 comes
  // back: 1 is active again, 3 stays off by its own flag, and 4 stays inactive because of 3. The
  // refused cycle tries to put 1 under 4, which is its own grandchild.
  const std::vector<Case> cases = {
      {"deactivate a parent, then its child comes back", {{Op::Deactivate, 1}, {Op::Activate, 1}}},
      {"a child inactive under an inactive parent stays inactive when the parent wakes",
       {{Op::Deactivate, 3}, {Op::Deactivate, 1}, {Op::Activate, 1}}},
      {"reparent out from under an inactive parent",
       {{Op::Deactivate, 1}, {Op::Reparent, 3, 2}, {Op::Activate, 1}}},
      {"reparent under an inactive parent", {{Op::Deactivate, 5}, {Op::Reparent, 1, 5}}},
      {"make a root of a child of an inactive root", {{Op::Deactivate, 0}, {Op::MakeRoot, 3}}},
      {"the refused cycle changes nothing", {{Op::Deactivate, 4}, {Op::Reparent, 1, 4}}},
      {"destroy a parent in the middle", {{Op::Deactivate, 0}, {Op::Destroy, 1}}},
      {"create under an inactive object", {{Op::Deactivate, 3}, {Op::Create, 0, 3}}},
      {"move a parent after its child's values were read",
       {{Op::Move, 4}, {Op::Move, 1}, {Op::Turn, 0, 3}, {Op::Grow, 3}}},
      {"reparent keeping the world place, then move the old parent",
       {{Op::Reparent, 4, 5}, {Op::Move, 3}, {Op::Grow, 5}}},
  };
  for (const Case& c : cases) {
    // The reset must come before the tree is built, since the tree's objects live in the world.
    Engine::Reset();
    Tree tree;
    // Besides checking the start, this reads every value once, so the first step already acts on
    // kept values.
    ASSERT_EQ(tree.Mismatch(), "") << c.name;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      tree.Apply(c.steps[i]);
      EXPECT_EQ(tree.Mismatch(), "") << c.name << ", after step " << i;
    }
  }
}

TEST_F(FrameKeptTest, KeptValuesFollowALongRandomRun) {
  // The fixed seed makes a failing step repeatable. The standard fixes the engine's numbers but
  // not how a distribution maps them, so another standard library may run other steps.
  std::mt19937 rng(7);
  Tree tree;
  for (int i = 0; i < 3000; ++i) {
    const int n = static_cast<int>(tree.size());
    // The range 0 to 8 covers the nine values of Op. A new operation is drawn only if this upper
    // bound grows with it.
    const auto op = static_cast<Op>(std::uniform_int_distribution<int>(0, 8)(rng));
    // Braces evaluate left to right, so a is drawn before b. Either may name a destroyed object,
    // and both may name the same one, which asks for an object to become its own parent.
    Step s{op, std::uniform_int_distribution<int>(0, n - 1)(rng),
           std::uniform_int_distribution<int>(0, n - 1)(rng)};
    // Three out of four destroys turn into moves, so that the tree is not emptied faster than
    // Create refills it.
    if (s.op == Op::Destroy && std::uniform_int_distribution<int>(0, 3)(rng) != 0) s.op = Op::Move;
    // Stops the list at 61 entries, destroyed ones included, which bounds the cost of each
    // comparison.
    if (s.op == Op::Create && n > 60) s.op = Op::Turn;
    tree.Apply(s);
    // A child's value read between its parent's changes must not go stale.
    if (i % 3 == 0) {
      const std::string m = tree.Mismatch();
      ASSERT_EQ(m, "") << "step " << i;
    }
  }
  // The loop last compares at i = 2997, so this covers the two steps after it.
  EXPECT_EQ(tree.Mismatch(), "");
}

// OnDestroy of a child made during its parent's last pass makes one more child, which then
// outlives the parent: it reads as a root, active by its own flag, placed by its own values (not
// by the ones kept while the parent was there).
class Spawner : public Component {
 public:
  Spawner(ObjectHandle parent, int more) : parent_(parent), more_(more) {}
  void OnDestroy() override {
    ObjectHandle h = World::Get().Create("spawned", parent_);
    // Creation under the parent can yield no object, and then there is nothing to place or record.
    if (!h) return;
    h->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    h->transform().localToWorldMatrix();  // kept while the parent is there
    spawned.push_back(h);
    // The count limits the chain. With more = 1 the first call makes a child that carries a
    // Spawner with 0, and that one's OnDestroy makes a last child without any.
    if (more_ > 0) h->AddComponent<Spawner>(parent_, more_ - 1);
  }
  // Static, so it outlives the components that fill it; the test clears it before and after use.
  static inline std::vector<ObjectHandle> spawned;

 private:
  ObjectHandle parent_;
  int more_;
};

TEST_F(FrameKeptTest, AChildOutlivingItsParentReadsAsARoot) {
  Spawner::spawned.clear();
  ObjectHandle parent = World::Get().Create("parent");
  parent->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  ObjectHandle child = World::Get().Create("child", parent);
  child->AddComponent<Spawner>(parent, 1);
  World::Get().DestroyImmediate(parent);
  ASSERT_EQ(Spawner::spawned.size(), 2u);
  // Index 1 is the child made by the first spawned child's own OnDestroy, during the parent's
  // destruction.
  GameObject* orphan = Spawner::spawned[1].get();
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->activeInHierarchy(), WalkActive(*orphan));
  EXPECT_TRUE(orphan->activeInHierarchy());
  // Under the parent at x = 10 the kept place was (11, 2, 3). Reading (1, 2, 3) shows that this
  // value was dropped with the parent.
  EXPECT_EQ(orphan->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  orphan->transform().SetParent(World::Get().Create("new parent"));
  EXPECT_EQ(orphan->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  Spawner::spawned.clear();
}

// ---- The per-pass lists ----

std::vector<std::string> g_calls;

// Carries the tag that derived classes write to g_calls with a suffix for the pass: .U, .L or .G.
// It overrides no pass itself, so its own mask must be 0.
class Journal : public Component {
 public:
  explicit Journal(std::string tag) : tag(std::move(tag)) {}
  std::string tag;
};
class OnlyUpdate : public Journal {
 public:
  using Journal::Journal;
  void Update() override { g_calls.push_back(tag + ".U"); }
};
class OnlyLate : public Journal {
 public:
  using Journal::Journal;
  void LateUpdate() override { g_calls.push_back(tag + ".L"); }
};
class OnlyGUI : public Journal {
 public:
  using Journal::Journal;
  void OnGUI() override { g_calls.push_back(tag + ".G"); }
};
class Every : public Journal {
 public:
  using Journal::Journal;
  void Update() override { g_calls.push_back(tag + ".U"); }
  void LateUpdate() override { g_calls.push_back(tag + ".L"); }
  void OnGUI() override { g_calls.push_back(tag + ".G"); }
};
// Inherits its parent class's override.
class InheritsUpdate : public OnlyUpdate {
 public:
  using OnlyUpdate::OnlyUpdate;
};
// An override the engine cannot name from outside: it must still run.
class PrivateUpdate : public Journal {
 public:
  using Journal::Journal;

 private:
  void Update() override { g_calls.push_back(tag + ".U"); }
};

// Needs no engine fixture, since each mask comes from the type alone and no component is created.
TEST(CallbackMask, NamesTheOverriddenPasses) {
  struct Row {
    const char* cls;
    unsigned char mask, want;
  };
  const Row rows[] = {
      {"Component", OverriddenCallbacks<Journal>(), 0},
      {"OnlyUpdate", OverriddenCallbacks<OnlyUpdate>(), kRunsUpdate},
      {"OnlyLate", OverriddenCallbacks<OnlyLate>(), kRunsLateUpdate},
      {"OnlyGUI", OverriddenCallbacks<OnlyGUI>(), kRunsGUI},
      {"Every", OverriddenCallbacks<Every>(), kRunsUpdate | kRunsLateUpdate | kRunsGUI},
      {"InheritsUpdate", OverriddenCallbacks<InheritsUpdate>(), kRunsUpdate},
      {"PrivateUpdate", OverriddenCallbacks<PrivateUpdate>(), kRunsUpdate},
  };
  for (const Row& r : rows) EXPECT_EQ(r.mask, r.want) << r.cls;
}

// Adds a component from inside a pass, or destroys one, to show what the lists do meanwhile.
class Meddler : public Journal {
 public:
  using Journal::Journal;
  // Logs itself before it touches the target, so its entry comes first. An unset or destroyed
  // target gives null and the rest is skipped.
  void Update() override {
    g_calls.push_back(tag + ".U");
    if (GameObject* o = target.get()) {
      if (add) o->AddComponent<OnlyUpdate>("late");
      if (deactivate) o->SetActive(false);
      if (destroy) World::Get().DestroyImmediate(target);
    }
  }
  ObjectHandle target;
  bool add = false, deactivate = false, destroy = false;
};

using CallbackListTest = EngineTest;

TEST_F(CallbackListTest, PassesRunInWakeOrderAndSkipWhatIsOff) {
  g_calls.clear();
  ObjectHandle a = World::Get().Create("a");
  ObjectHandle b = World::Get().Create("b");
  ObjectHandle c = World::Get().Create("c", a);
  b->AddComponent<Every>("b1");
  a->AddComponent<OnlyLate>("a1");
  c->AddComponent<PrivateUpdate>("c1");
  a->AddComponent<OnlyUpdate>("a2");
  b->AddComponent<Journal>("b2");
  c->AddComponent<OnlyGUI>("c2");
  a->AddComponent<InheritsUpdate>("a3");
  // The expected order is the one in which the components were added, across objects: c1 comes
  // before a2 although c is a's child. b2 overrides no pass and leaves no entry.
  StepFrame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b1.U", "c1.U", "a2.U", "a3.U", "b1.L", "a1.L",
                                               "b1.G", "c2.G"}));

  // Off and on again: back in its old place, not at the end.
  g_calls.clear();
  // c is a child of a, so this silences c1 and c2 too, and only b's component still runs.
  a->SetActive(false);
  StepFrame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b1.U", "b1.L", "b1.G"}));
  g_calls.clear();
  a->SetActive(true);
  b->GetComponent<Every>()->SetEnabled(false);
  StepFrame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c1.U", "a2.U", "a3.U", "a1.L", "c2.G"}));
}

TEST_F(CallbackListTest, ChangesInsideAPassTakeEffectAsBefore) {
  struct Case {
    const char* name;
    bool add, deactivate, destroy;
    std::vector<std::string> first, second;
  };
  const std::vector<Case> cases = {
      {"a component added during Update waits for the next frame",
       true,
       false,
       false,
       {"m.U", "t.U"},
       {"m.U", "t.U", "late.U"}},
      {"an object switched off during Update is skipped at once",
       false,
       true,
       false,
       {"m.U"},
       {"m.U"}},
      {"an object destroyed during Update is skipped at once",
       false,
       false,
       true,
       {"m.U"},
       {"m.U"}},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    g_calls.clear();
    ObjectHandle m = World::Get().Create("m");
    ObjectHandle t = World::Get().Create("t");
    // The meddler is added before t's component, so its Update runs while t's turn in the same
    // pass is still to come. That is what makes skipping at once observable.
    Meddler& meddler = m->AddComponent<Meddler>("m");
    t->AddComponent<OnlyUpdate>("t");
    StepFrame(0.016f);  // starts both
    g_calls.clear();
    meddler.target = t;
    meddler.add = c.add;
    meddler.deactivate = c.deactivate;
    meddler.destroy = c.destroy;
    StepFrame(0.016f);
    EXPECT_EQ(g_calls, c.first) << c.name;
    g_calls.clear();
    // With the flags cleared, the next frame shows only the lasting effect. Left set, add would
    // attach another component each frame.
    meddler.add = meddler.deactivate = meddler.destroy = false;
    StepFrame(0.016f);
    EXPECT_EQ(g_calls, c.second) << c.name;
  }
}

TEST_F(CallbackListTest, ADestroyedComponentLeavesEveryList) {
  g_calls.clear();
  std::vector<ObjectHandle> objs;
  for (int i = 0; i < 6; ++i) {
    objs.push_back(World::Get().Create("o" + std::to_string(i)));
    objs.back()->AddComponent<Every>("e" + std::to_string(i));
  }
  StepFrame(0.016f);
  World::Get().Destroy(objs[1]);
  World::Get().Destroy(objs[4]);
  StepFrame(0.016f);  // they go at its end
  // Discards the entries of the frame in which the two objects were still waiting to go.
  g_calls.clear();
  // Created after the removals, when freed places may be used again; its entry must still come
  // last among the updates.
  ObjectHandle fresh = World::Get().Create("fresh");
  fresh->AddComponent<OnlyUpdate>("f");
  StepFrame(0.016f);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"e0.U", "e2.U", "e3.U", "e5.U", "f.U", "e0.L", "e2.L", "e3.L",
                                      "e5.L", "e0.G", "e2.G", "e3.G", "e5.G"}));
}

// ---- ComponentRef ----

TEST_F(CallbackListTest, AComponentRefFindsALaterComponentAndLosesAGoneObject) {
  ObjectHandle o = World::Get().Create("o");
  ComponentRef<OnlyLate> ref(o);
  // Asked before the component exists, so the empty answer must not be kept: the next call has to
  // find the component.
  EXPECT_EQ(ref.get(), nullptr);
  OnlyLate& added = o->AddComponent<OnlyLate>("x");
  EXPECT_EQ(ref.get(), &added);
  o->AddComponent<OnlyLate>("second");
  EXPECT_EQ(ref.get(), &added);  // the first of its kind, as GetComponent finds
  World::Get().DestroyImmediate(o);
  EXPECT_EQ(ref.get(), nullptr);
  // A new object in the freed slot is another object.
  ObjectHandle again = World::Get().Create("again");
  // The new object has a component of the same kind, so a reference that went by the slot alone
  // would wrongly find it.
  again->AddComponent<OnlyLate>("y");
  EXPECT_EQ(ref.get(), nullptr);
}

// ---- The colliders' kept bounds ----

TEST_F(CallbackListTest, AColliderIsFoundWhereItIsNow) {
  ObjectHandle holder = World::Get().Create("holder");
  ObjectHandle box = World::Get().Create("box", holder);
  BoxCollider& c = box->AddComponent<BoxCollider>();
  Ray down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  Ray aside{{5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
  struct Move {
    const char* name;
    void (*apply)(GameObject& holder, BoxCollider& c);
    bool hitsDown, hitsAside;
  };
  // The rows build on each other, as nothing is reset between them. At the last row the holder is
  // at x = 5, the box's centre at -5 and its width 20; scaling by 0.01 puts the centre at 4.95
  // with a half width of 0.1, so it spans 4.85 to 5.05 and only the ray at x = 5 hits.
  const Move moves[] = {
      {"as built", [](GameObject&, BoxCollider&) {}, true, false},
      {"the parent moves aside",
       [](GameObject& h, BoxCollider&) {
         h.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
       },
       false, true},
      {"the box's centre moves back",
       [](GameObject&, BoxCollider& b) {
         b.SetCenter({-5.0f, 0.0f, 0.0f});
       },
       true, false},
      {"the box grows over both",
       [](GameObject&, BoxCollider& b) {
         b.SetSize({20.0f, 1.0f, 1.0f});
       },
       true, true},
      {"the parent shrinks it onto the aside ray",
       [](GameObject& h, BoxCollider&) { h.transform().SetLocalScale(Vec3(0.01f)); }, false, true},
  };
  for (const Move& m : moves) {
    m.apply(*holder.get(), c);
    EXPECT_EQ(Physics::Raycast(down, nullptr, 100.0f), m.hitsDown) << m.name;
    EXPECT_EQ(Physics::Raycast(aside, nullptr, 100.0f), m.hitsAside) << m.name;
    std::vector<BoxCollider*> near;
    // The small sphere sits where the aside ray crosses the box, so both queries must agree in
    // every row.
    Physics::OverlapSphere({5.0f, 0.0f, 0.0f}, 0.2f, &near);
    EXPECT_EQ(!near.empty(), m.hitsAside) << m.name;
  }
}

}  // namespace
}  // namespace ct
