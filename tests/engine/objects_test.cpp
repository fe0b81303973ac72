// Scene objects, components, messages, scenes, resources and time, driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using test::EngineTest;

// Records every lifecycle call into a shared journal.
std::vector<std::string> g_journal;

// Message names shared by the sending tests and the receiving Recorder. Nobody is deliberately
// left without a receiver, to try a send that nothing answers.
struct RecorderMessages {
  static constexpr Message Ping{"Ping"};
  static constexpr Message Count{"Count"};
  static constexpr Message Scale{"Scale"};
  static constexpr Message Name{"Name"};
  static constexpr Message Nobody{"Nobody"};
};

class Recorder : public Component {
 public:
  // Receivers are tied to their messages here, before the component is attached, so it can be
  // messaged as soon as AddComponent returns. The four handlers take nothing, an int, a float and
  // a string, which lets the tests check how an argument is matched to a receiver's type.
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {
    Receive(RecorderMessages::Ping, &Recorder::Ping);
    Receive(RecorderMessages::Count, &Recorder::Count);
    Receive(RecorderMessages::Scale, &Recorder::Scale);
    Receive(RecorderMessages::Name, &Recorder::Name);
  }
  void Awake() override { g_journal.push_back(tag_ + ".Awake"); }
  void Start() override { g_journal.push_back(tag_ + ".Start"); }
  void Update() override { g_journal.push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_journal.push_back(tag_ + ".LateUpdate"); }
  void OnGUI() override { g_journal.push_back(tag_ + ".OnGUI"); }
  void OnDestroy() override { g_journal.push_back(tag_ + ".OnDestroy"); }
  void Ping() { g_journal.push_back(tag_ + ".Ping"); }
  void Count(int n) { g_journal.push_back(tag_ + ".Count " + std::to_string(n)); }
  // Writes tenths as a whole number so the journal does not depend on float formatting: 0.5 is
  // recorded as "Scale 5".
  void Scale(float f) {
    g_journal.push_back(tag_ + ".Scale " + std::to_string(static_cast<int>(f * 10)));
  }
  void Name(const std::string& s) {
    g_journal.push_back(tag_ + ".Name " + s);
    // Keeps the address of the argument and not its text, so a test can tell whether the sender's
    // own string arrived or another one.
    lastName = &s;
  }
  // Only for comparing addresses. The string belongs to the sender and may be gone once the
  // delivery is over, so it must not be read through this pointer later.
  const std::string* lastName = nullptr;

 private:
  std::string tag_;
};

// Adds a Recorder to a new object during its first Update.
class Spawner : public Component {
 public:
  void Update() override {
    // Without this guard another object would be spawned on each frame, and the second frame's
    // journal would hold a further "late.Awake".
    if (done_) return;
    done_ = true;
    ObjectHandle o = World::Get().Create("spawned");
    o->AddComponent<Recorder>("late");
  }

 private:
  bool done_ = false;
};

class Objects : public EngineTest {
 protected:
  // The journal is a global and outlives a single test, so it is emptied after the base set-up;
  // entries from an earlier test or from the set-up itself never reach the first Take.
  void SetUp() override {
    EngineTest::SetUp();
    g_journal.clear();
  }
  // Returns what was recorded since the last call and empties the journal, so each expectation
  // covers only its own stretch of frames. Called with the result ignored, it discards the
  // set-up's entries.
  std::vector<std::string> Take() {
    auto out = g_journal;
    g_journal.clear();
    return out;
  }
};

TEST_F(Objects, LifecycleRunsInFrameOrder) {
  ObjectHandle a = World::Get().Create("a");
  a->AddComponent<Recorder>("a");
  // Awake has run inside AddComponent, before any frame is stepped. Start waits for the first
  // frame and comes once, ahead of that frame's Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
  StepFrames(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI",
                                              "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Objects, ComponentCreatedDuringUpdateStartsNextFrame) {
  World::Get().Create("spawner")->AddComponent<Spawner>();
  StepFrames(1);
  // The new object wakes at once in the middle of the update pass, but that frame gives it no
  // Start, Update, LateUpdate or OnGUI. The next frame brings them in the usual order.
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake"}));
  StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate",
                                              "late.OnGUI"}));
}

TEST_F(Objects, InactiveObjectWakesWhenActivated) {
  ObjectHandle parent = World::Get().Create("parent");
  parent->SetActive(false);
  ObjectHandle child = World::Get().Create("child", parent);
  // The child's own active flag is never touched; the inactive parent alone holds back its Awake,
  // which would otherwise run in this call.
  child->AddComponent<Recorder>("c");
  StepFrames(2);
  EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";
  parent->SetActive(true);
  // Awake runs inside SetActive, without waiting for a frame. Start still waits for the next one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake"}));
  StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Start", "c.Update", "c.LateUpdate", "c.OnGUI"}));
  parent->SetActive(false);
  StepFrames(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Objects, DestroyTakesEffectAtEndOfFrameAndHandlesReadAsGone) {
  World& w = World::Get();
  ObjectHandle parent = w.Create("parent");
  ObjectHandle child = w.Create("child", parent);
  child->AddComponent<Recorder>("c");
  StepFrames(1);
  Take();
  // Only marks the parent. The child's component goes through one more full frame before its
  // OnDestroy, and the child goes along with the parent though it was never named.
  w.Destroy(parent);
  EXPECT_TRUE(parent) << "still there until the frame ends";
  StepFrames(1);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnGUI", "c.OnDestroy"}));
  // The freed slot is reused; the old handle must not see the new object.
  ObjectHandle fresh = w.Create("fresh");
  EXPECT_TRUE(fresh);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  w.Destroy(parent);  // destroying a gone object is harmless
}

TEST_F(Objects, DelayedDestroyWaitsForScaledTime) {
  ObjectHandle o = World::Get().Create("fx");
  World::Get().Destroy(o, 0.5f);
  StepFrames(29);  // 0.483 s
  EXPECT_TRUE(o);
  // 31 frames of 1/60 s make 0.517 s, just past the delay.
  StepFrames(2);
  EXPECT_FALSE(o);

  ObjectHandle slow = World::Get().Create("slow");
  World::Get().Destroy(slow, 0.5f);
  // At half speed 40 frames are 0.67 s of real time but 0.33 s of game time, so a delay counted in
  // real time would already have removed the object. After 70 frames game time is 0.58 s and it is
  // gone.
  Time::timeScale = 0.5f;
  StepFrames(40);  // 0.33 s of game time
  EXPECT_TRUE(slow);
  StepFrames(30);
  EXPECT_FALSE(slow);
}

TEST_F(Objects, MessagesReachEveryReceiverOfTheirType) {
  ObjectHandle o = World::Get().Create("Scripts");
  o->AddComponent<Recorder>("r1");
  o->AddComponent<Recorder>("r2");
  Take();
  // Both Recorders get each message, in the order they were added to the object.
  o->SendMessage(RecorderMessages::Count, 5);
  o->SendMessage(RecorderMessages::Scale, 0.5f);
  o->SendMessage(RecorderMessages::Name, "MJ:3:1:2:1");
  o->SendMessage(RecorderMessages::Ping, 7);  // a receiver without argument takes any
  o->SendMessage(RecorderMessages::Nobody);   // no receiver is not an error
  EXPECT_EQ(Take(), (std::vector<std::string>{"r1.Count 5", "r2.Count 5", "r1.Scale 5",
                                              "r2.Scale 5", "r1.Name MJ:3:1:2:1",
                                              "r2.Name MJ:3:1:2:1", "r1.Ping", "r2.Ping"}));
  EXPECT_EQ(Log::CountErrors(), 0);

  // A string does not fit a receiver that takes an int: neither handler is called, and each of the
  // two logs its own error.
  o->SendMessage(RecorderMessages::Count, "five");
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Log::CountErrors("receiver takes an int"), 2);

  o->SetActive(false);
  o->SendMessage(RecorderMessages::Ping);
  EXPECT_TRUE(Take().empty()) << "an inactive object receives nothing";
}

TEST_F(Objects, AStringMessageHandsOverTheSendersString) {
  ObjectHandle o = World::Get().Create("Scripts");
  Recorder& r = o->AddComponent<Recorder>("r");
  const std::string name = "MJ:12:10:10:10 and a long tail past the short-string buffer";
  o->SendMessage(RecorderMessages::Name, name);
  EXPECT_EQ(r.lastName, &name) << "the receiver was given a copy";
  // A string_view is not a std::string, so the receiver's string has to be built from it. The
  // address then differs from the sender's, while the text is the same.
  const std::string_view chars = name;
  o->SendMessage(RecorderMessages::Name, chars);
  ASSERT_NE(r.lastName, &name);
  EXPECT_EQ(Take().back(), "r.Name " + name);
}

// Declares a receiver of a new name each time it receives one, so the receiver list grows while
// a delivery walks it.
class GrowingReceiver : public Component {
 public:
  static constexpr Message kGrow{"Grow"};
  // Eight distinct names, enough for the receiver list to outgrow its storage while the Grow
  // delivery is still walking it.
  static constexpr Message kExtra[] = {Message{"Extra0"}, Message{"Extra1"}, Message{"Extra2"},
                                       Message{"Extra3"}, Message{"Extra4"}, Message{"Extra5"},
                                       Message{"Extra6"}, Message{"Extra7"}};
  GrowingReceiver() { Receive(kGrow, &GrowingReceiver::Grow); }
  void Grow(int n) {
    // The count in declared carries over between calls and is also the index into kExtra, so its
    // limit must stay equal to the length of that array.
    for (int i = 0; i < n && declared < 8; ++i)
      Receive(kExtra[declared++], &GrowingReceiver::Extra);
    ++grows;
  }
  void Extra() { ++extras; }
  int declared = 0, grows = 0, extras = 0;
};

TEST_F(Objects, AReceiverMayDeclareMoreReceiversWhileItIsCalled) {
  ObjectHandle o = World::Get().Create("Scripts");
  GrowingReceiver& g = o->AddComponent<GrowingReceiver>();
  o->SendMessage(GrowingReceiver::kGrow, 8);
  // The list grew by eight entries during the delivery, yet Grow itself was called just once.
  EXPECT_EQ(g.grows, 1);
  EXPECT_EQ(g.declared, 8);
  // Sending each new name once must give exactly eight calls: fewer would mean a receiver was lost
  // while the list grew, more that one was entered twice.
  for (const Message& m : GrowingReceiver::kExtra) o->SendMessage(m);
  EXPECT_EQ(g.extras, 8);
  EXPECT_TRUE(g.Receives(GrowingReceiver::kExtra[7]));
}

TEST_F(Objects, FindByNameAndPath) {
  World& w = World::Get();
  ObjectHandle ui = w.Create("UiGroup");
  ObjectHandle canvas = w.Create("Canvas", ui);
  ObjectHandle panel = w.Create("MenuPanel", canvas);
  ObjectHandle text = w.Create("LevelText", panel);
  // A second object with the same name, at the top level and switched off, so a search by bare
  // name has to choose between the two.
  ObjectHandle hidden = w.Create("LevelText");
  hidden->SetActive(false);

  EXPECT_EQ(w.Find("UiGroup/Canvas/MenuPanel/LevelText"), text);
  EXPECT_EQ(w.Find("LevelText"), text) << "active objects win";
  // A search from a transform starts at its children, so the path leaves out the name of the
  // object it starts from.
  EXPECT_EQ(ui->transform().Find("Canvas/MenuPanel"), panel);
  EXPECT_FALSE(w.Find("UiGroup/Canvas/Nothing"));
  EXPECT_FALSE(w.Find("Nothing"));
  // Now both objects named LevelText are inactive, and the search falls back to the one created
  // first.
  text->SetActive(false);
  EXPECT_EQ(w.Find("LevelText"), text) << "inactive objects are found when no active one is";
}

TEST_F(Objects, ScenesLoadAtEndOfFrameAndKeepPersistentObjects) {
  int built = 0;
  SceneManager::Register("TestA", [&] {
    ++built;
    World::Get().Create("fromA");
  });
  SceneManager::Register("TestB", [&] { World::Get().Create("fromB"); });
  SceneManager::LoadScene("TestA");
  StepFrames(1);
  ASSERT_EQ(built, 1);
  // Created after TestA was loaded, so it would go with that scene's objects when TestB comes if
  // it were not marked as persistent.
  ObjectHandle keeper = World::Get().Create("keeper");
  World::Get().DontDestroyOnLoad(keeper);
  ObjectHandle fromA = World::Get().Find("fromA");

  SceneManager::LoadScene("TestB");
  EXPECT_TRUE(fromA) << "a load waits for the end of the frame";
  StepFrames(1);
  EXPECT_FALSE(fromA);
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(World::Get().Find("fromB"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestB");

  // An unknown name is refused in the call itself, with one error logged before any frame runs,
  // and the scene already loaded stays active.
  SceneManager::LoadScene("NoSuchScene");
  EXPECT_EQ(Log::CountErrors("NoSuchScene"), 1);
  StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestB");
}

// The launch bot times scene loads through the observer: it hears each load once, in the frame
// that performs it, with the scene already built; a refused name or a frame without a load says
// nothing, and Engine::Reset removes it so no later run reports into a finished one.
TEST_F(Objects, TheLoadObserverHearsEachLoadOnceAfterItsBuilder) {
  // Reaches the observer through its context pointer, so it has to live for as long as the
  // observer is set.
  struct Heard {
    std::vector<std::string> loads;
  } heard;
  SceneManager::Register("First", [] { World::Get().Create("first"); });
  SceneManager::Register("Second", [] { World::Get().Create("second"); });
  SceneManager::SetLoadObserver(
      [](const std::string& scene, void* context) {
        auto& h = *static_cast<Heard*>(context);
        // Looks for the object that the scene's builder creates. If the observer were called ahead
        // of the builder, the entry would end in "!" and the comparison below would fail.
        const bool built =
            static_cast<bool>(World::Get().Find(scene == "First" ? "first" : "second"));
        h.loads.push_back(scene + "@" + std::to_string(Time::frameCount) + (built ? "" : "!"));
      },
      &heard);
  SceneManager::LoadScene("First");
  // The load happens in frame 1 and frame 2 passes without one. Frame 3 follows the refused name,
  // so Second is heard in frame 4.
  StepFrames(2);
  SceneManager::LoadScene("NoSuchScene");
  StepFrames(1);
  SceneManager::LoadScene("Second");
  StepFrames(1);
  EXPECT_EQ(heard.loads, (std::vector<std::string>{"First@1", "Second@4"}));

  Engine::Reset();
  SceneManager::LoadScene("First");
  StepFrames(1);
  EXPECT_EQ(heard.loads.size(), 2u) << "the reset took the observer away";
}

// A runner draws right after the frame step, so a scene loaded in a frame has started by the
// time the step returns: a layout or a camera set up in Start is never drawn unset.
TEST_F(Objects, ALoadedSceneStartsBeforeTheStepReturns) {
  SceneManager::Register("Next", [] { World::Get().Create("next")->AddComponent<Recorder>("n"); });
  SceneManager::LoadScene("Next");
  StepFrames(1);
  // The load comes at the end of the frame, after the updates, so the new component wakes and
  // starts but gets no Update until the next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"n.Awake", "n.Start"}));
  StepFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"n.Update", "n.LateUpdate", "n.OnGUI"}))
      << "and starts once";
}

TEST_F(Objects, TransformsComposeThroughParents) {
  World& w = World::Get();
  ObjectHandle root = w.Create("root");
  root->transform().SetLocalPosition({1, 2, 3});
  root->transform().SetLocalEulerAngles({0, 90, 0});
  root->transform().SetLocalScale(Vec3(2.0f));
  ObjectHandle child = w.Create("child", root);
  child->transform().SetLocalPosition({0, 0, 1});

  // +z turned 90 degrees about y points to +x, scaled by 2.
  Vec3 p = child->transform().position();
  // The parent's x of 1 plus the child's offset of 1 doubled gives 3; y and z are the parent's own
  // 2 and 3.
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f, 1e-5f);

  // Reparenting keeps the world pose; without it the local values stay.
  child->transform().SetParent({}, true);
  // Without a parent, local and world values are the same, so the scale of 2 once inherited from
  // root now has to be the child's own.
  EXPECT_NEAR(glm::distance(child->transform().position(), Vec3(3, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(child->transform().localScale().x, 2.0f, 1e-5f);
  child->transform().SetParent(root, false);
  // The values (3, 2, 3) are now read relative to root, so the child's place in the world moves to
  // (7, 6, -3).
  EXPECT_NEAR(glm::distance(child->transform().localPosition(), Vec3(3, 2, 3)), 0.0f, 1e-5f);
  EXPECT_EQ(root->transform().childCount(), 1);

  // Root is the child's parent at this point. The call is refused with an error, and root stays
  // without a parent.
  root->transform().SetParent(child);  // would make a cycle
  EXPECT_FALSE(root->transform().parent());
  EXPECT_EQ(Log::CountErrors("descendant"), 1);

  // Taking the child's world position back into root's space undoes the move, turn and scale, and
  // must give its local position again.
  Vec3 back = root->transform().InverseTransformPoint(child->transform().position());
  EXPECT_NEAR(glm::distance(back, Vec3(3, 2, 3)), 0.0f, 1e-4f);
}

TEST_F(Objects, EulerAnglesRoundTrip) {
  // Includes 90 degrees about x, where turns about y and z can no longer be told apart, and 89,
  // close beside it.
  const Vec3 cases[] = {{0, 0, 0},    {90, 0, 0},     {0, 45, 0},   {0, 320, 0},
                        {30, 60, 90}, {350, 10, 200}, {89, 270, 15}};
  for (Vec3 e : cases) {
    Quat q = QuatFromEuler(e);
    Vec3 back = EulerFromQuat(q);
    // Compares the rotations and not the angles, since different sets of angles can describe the
    // same rotation.
    EXPECT_LT(AngleBetween(QuatFromEuler(back), q), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  // z first, then x, then y: a point on +x turned by (0, 0, 90) then (90, 0, 0)... ends on +z.
  Vec3 p = QuatFromEuler({90, 0, 90}) * Vec3(1, 0, 0);
  EXPECT_NEAR(glm::distance(p, Vec3(0, 0, 1)), 0.0f, 1e-5f);
  // 45 degrees about y turns +z half way to +x.
  Vec3 f = QuatFromEuler({0, 45, 0}) * Vec3(0, 0, 1);
  EXPECT_NEAR(f.x, f.z, 1e-5f);
  EXPECT_GT(f.x, 0.0f);
}

// A resource without content, there only to be of another kind than Prefab.
class Marker : public Resource {};

TEST_F(Objects, ResourcesByPath) {
  Resources::Clear();
  int builds = 0;
  // The builder counts its runs, which shows when a prefab is really built.
  Resources::Register("MjCube/Test", std::make_shared<Prefab>([&] {
                        ++builds;
                        return World::Get().Create("tile");
                      }));
  Resources::Register("Other/Marker", std::make_shared<Marker>());
  EXPECT_EQ(Resources::Load<Prefab>("MjCube/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("Other/Marker"), nullptr) << "another kind reads as nothing";
  ASSERT_NE(Resources::Load<Prefab>("MjCube/Test"), nullptr);

  ObjectHandle parent = World::Get().Create("parent");
  // Puts the parent away from the origin so that world and local positions differ: the tile asked
  // for at (1, 2, 3) must be there in the world, not at x = 11.
  parent->transform().SetLocalPosition({10, 0, 0});
  ObjectHandle t =
      Instantiate(Resources::Load<Prefab>("MjCube/Test"), {1, 2, 3}, QuatIdentity(), parent);
  // The prefab was loaded several times by now but built once: only Instantiate runs the builder.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(t->transform().parent(), parent);
  EXPECT_NEAR(glm::distance(t->transform().position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
  // A prefab that was not found can be passed straight on; the result is an empty handle.
  EXPECT_FALSE(Instantiate(nullptr, {}, QuatIdentity()));
  // The prefab's builder refers to the local count, so it is taken out of the shared registry
  // before that variable goes away.
  Resources::Clear();
}

TEST_F(Objects, ATextureKeptOnAMaterialBelongsToOneRendererAndOnePicture) {
  Material m;
  m.texture = "Cells/mj.png";
  // 0 stands for no texture kept yet.
  EXPECT_EQ(m.texture.Cached(1), 0u);
  m.texture.Cache(1, 7);
  EXPECT_EQ(m.texture.Cached(1), 7u);
  EXPECT_EQ(m.texture.Cached(2), 0u) << "another renderer's texture was handed out";
  // Assigning another path also drops the kept texture, so renderer 1 has to look its picture up
  // again.
  m.texture = "Cells/fruit.png";
  EXPECT_EQ(m.texture.Cached(1), 0u) << "the old picture's texture outlived a change of name";
  EXPECT_EQ(m.texture.path(), "Cells/fruit.png");
}

TEST_F(Objects, TimeFollowsFrameTimeAndScale) {
  StepFrames(60);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  // A scale of 0 stops game time and makes deltaTime 0, while unscaled time and the frame count
  // run on: 60 + 10 frames give 70/60 s.
  Time::timeScale = 0.0f;
  StepFrames(10);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
  EXPECT_NEAR(Time::unscaledTime, 70.0f / 60.0f, 1e-4f);
  EXPECT_EQ(Time::frameCount, 70);
}

TEST_F(Objects, RandomReproducesFromSeedAndStaysInRange) {
  auto draw = [] {
    std::vector<int> v;
    // With ints the upper bound is left out, so these draws lie between 0 and 33.
    for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 34));
    return v;
  };
  Random::InitState(99);
  auto a = draw();
  Random::InitState(99);
  EXPECT_EQ(draw(), a);
  Random::InitState(100);
  EXPECT_NE(draw(), a);

  int seen[6] = {};
  for (int i = 0; i < 6000; ++i) {
    int r = Random::Range(-3, 3);
    // These two checks also guard the index below: r from -3 to 2 maps to 0 to 5, and a value
    // outside would write past seen.
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 3);
    ++seen[r + 3];
  }
  // An even spread puts about 1000 of the 6000 draws on each value; 800 leaves room for chance but
  // catches a value that is favoured or missed.
  for (int n : seen) EXPECT_GT(n, 800);
  // An empty range gives its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(0.25f, 0.5f);
    ASSERT_GE(f, 0.25f);
    // Unlike the int version, the float range may return its upper bound.
    ASSERT_LE(f, 0.5f);
  }
}

// A source of its own draws what the shared one draws from the same seed, and neither moves the
// other: the board's rules can take either without changing a single number.
TEST_F(Objects, RandomSourceDrawsLikeTheSharedOneAndApart) {
  RandomSource own(99);
  Random::InitState(99);
  for (int i = 0; i < 200; ++i) {
    // Runs through spans from 1 to 37, so the two sources are compared over many ranges, including
    // the one where 0 is the only result.
    const int span = 1 + i % 37;
    ASSERT_EQ(own.Range(0, span), Random::Range(0, span)) << i;
  }
  ASSERT_EQ(own.value(), Random::value());
  // Draws from a copy, which shows the number own will give next without moving own forward.
  const uint32_t next = RandomSource(own).NextU32();
  for (int i = 0; i < 10; ++i) Random::NextU32();
  EXPECT_EQ(own.NextU32(), next) << "draws from the shared source leave this one alone";
}

}  // namespace
}  // namespace ct
