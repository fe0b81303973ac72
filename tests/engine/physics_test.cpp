// Box-collider queries: nearest ray hit, all hits, swept spheres and overlaps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Places box colliders in the world and checks what the ray, swept-sphere and overlap queries of
// Physics report about them. The first tests set up a few boxes through the fixture's helper and
// compare distances, points and names with values worked out from the box faces. The later ones
// ask the same queries before and after a change to transforms, colliders or objects, so that an
// answer or a collider list kept from the earlier query would show up as a wrong name or distance.
// They rebuild one small scene for each case, and the steps of a case reach it through the
// fixture's handles.
class PhysicsTest : public test::EngineTest {
 protected:
  // The collider's extent in the world is its size times the object's scale, turned by the Euler
  // angles in degrees. With the defaults it is a unit cube, so its faces lie 0.5 from pos.
  BoxCollider& Box(const char* name, Vec3 pos, Vec3 size = Vec3(1.0f), Vec3 euler = Vec3(0.0f),
                   Vec3 scale = Vec3(1.0f)) {
    ObjectHandle o = World::Get().Create(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto& c = o->AddComponent<BoxCollider>();
    c.SetSize(size);
    return c;
  }
  // Sorted, so the tests do not depend on the order in which a query lists its hits. Repeated
  // names stay: an object with two colliders on the ray appears twice.
  static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> n;
    for (const auto& h : hits) n.push_back(h.collider->gameObject().name());
    std::sort(n.begin(), n.end());
    return n;
  }
};

TEST_F(PhysicsTest, RaycastFindsTheNearestBox) {
  Box("far", {0, 0, 10});
  Box("near", {0, 0, 5});
  Box("aside", {3, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.object()->name(), "near");
  // The distance is to the face, not the centre: 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit, 4.0f));  // beyond maxDistance
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, &hit));       // behind the ray
}

TEST_F(PhysicsTest, RaycastSeesTurnedAndScaledBoxes) {
  // A box 1 x 1 x 1 scaled 2 along x and turned 90 degrees about y: 2 deep along z.
  Box("turned", {0, 0, 5}, Vec3(1.0f), {0, 90, 0}, {2, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit));
  // The long side is 1 x 2 = 2 and now lies along z, so the front face is at 5 - 1 = 4.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  // Along x it is only 1 wide: a ray 0.6 off centre misses.
  EXPECT_FALSE(Physics::Raycast({{0.6f, 0, 0}, {0, 0, 1}}, &hit));
  // A child collider moves with its parent.
  ObjectHandle parent = World::Get().Create("parent");
  parent->transform().SetPosition({0, 10, 0});
  BoxCollider& child = Box("child", {0, 0, 0});
  // With false the child keeps its local position (0, 0, 0) and so lands on the parent at y = 10,
  // where the next ray passes. Kept at its world position, it would stay at the origin and be
  // missed.
  child.transform().SetParent(parent, false);
  ASSERT_TRUE(Physics::Raycast({{0, 10, -5}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.object()->name(), "child");
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit) {
  BoxCollider& a = Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  RaycastHit hit;
  // Three ways for the nearer box to drop out are tried in turn: object inactive, collider
  // disabled, object destroyed. Each of the first two is undone before the next, so that only one
  // is at work at a time.
  a.gameObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.object()->name(), "b");
  a.gameObject().SetActive(true);
  a.SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.object()->name(), "b");
  a.SetEnabled(true);
  World::Get().Destroy(a.handle());
  ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, &hit));  // marked: already out
  EXPECT_EQ(hit.object()->name(), "b");
  // A frame passes after Destroy, and the box must still be out of the results then.
  StepFrames(1);
  EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}).size(), 1u);
}

TEST_F(PhysicsTest, RaycastAllReportsEveryBoxOnce) {
  Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  Box("c", {0, 0, 9});
  Box("off", {0, 5, 6});
  EXPECT_EQ(Names(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}})),
            (std::vector<std::string>{"a", "b", "c"}));
  // The reach is measured to the front face: b, centred at 6, is entered at 5.5 and counts, while
  // c is entered at 8.5.
  EXPECT_EQ(Names(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 6.0f)),
            (std::vector<std::string>{"a", "b"}));
  // A ray starting inside a box hits it at distance 0.
  auto inside = Physics::RaycastAll({{0, 0, 3}, {0, 0, 1}}, 1.0f);
  // The ray starts at the centre of a and reaches z = 4, short of b's front face at 5.5, so a is
  // the one hit.
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_FLOAT_EQ(inside[0].distance, 0.0f);
}

struct SweepCase {
  const char* name;
  float offset;  // of the ray from the box's centre line, along x
  float radius;
  bool hits;
  float distance;  // when it hits head on
};

class SphereCast : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SphereCast, SweptSphereMeetsTheGrownBox) {
  const SweepCase& t = GetParam();
  Box("box", {0, 0, 10});
  auto hits = Physics::SphereCastAll({{t.offset, 0, 0}, {0, 0, 1}}, t.radius, 20.0f);
  ASSERT_EQ(hits.size(), t.hits ? 1u : 0u);
  // A distance of 0 in the table means that no distance is checked for that case.
  if (t.hits && t.distance > 0) {
    EXPECT_NEAR(hits[0].distance, t.distance, 1e-3f);
  }
  if (t.hits) {
    EXPECT_LE(std::abs(hits[0].point.x), 0.5f + 1e-4f);  // the point lies on the box
  }
}

// The box reaches 0.5 to each side, so the gap beside it decides: 0.65 leaves 0.15, under the
// radius 0.2; 0.75 leaves 0.25, over it; 0.55 leaves 0.05, over 0.01. Head on, contact comes one
// radius before the face: 9.5 - 0.25 = 9.25.
INSTANTIATE_TEST_SUITE_P(Cases, SphereCast,
                         ::testing::Values(SweepCase{"head_on", 0.0f, 0.25f, true, 9.25f},
                                           SweepCase{"grazing_edge", 0.65f, 0.2f, true, 0.0f},
                                           SweepCase{"passing_by", 0.75f, 0.2f, false, 0.0f},
                                           SweepCase{"thin_ray_misses", 0.55f, 0.01f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SphereCastStartingInsideReportsDistanceZero) {
  Box("box", {0, 0, 0});
  // The sphere's centre is 0.1 outside the face at z = -0.5 and its radius is 0.2, so it overlaps
  // from the start and counts although it moves away. With radius 0.05 below, it does not touch
  // and nothing is reported.
  auto hits = Physics::SphereCastAll({{0, 0, -0.6f}, {0, 0, -1}}, 0.2f, 5.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  // The hit point is on the box's face, not at the sphere's centre at -0.6.
  EXPECT_NEAR(hits[0].point.z, -0.5f, 1e-4f);
  EXPECT_TRUE(Physics::SphereCastAll({{0, 0, -0.6f}, {0, 0, -1}}, 0.05f, 5.0f).empty());
  EXPECT_TRUE(Physics::SphereCastAll({{0, 0, 3}, {0, 0, 1}}, 0.2f, 5.0f).empty());  // moving away
}

TEST_F(PhysicsTest, OverlapSphereTable) {
  Box("box", {0, 0, 0}, Vec3(2.0f));
  // The box reaches 1 from the origin. From (1.5, 0, 0) the gap is exactly 0.5, and touching
  // counts as overlap. From (1.5, 1.5, 0) the nearest part is an edge at sqrt(0.5), about 0.707,
  // between the last two radii; a test against a box grown by the radius would wrongly accept
  // 0.70.
  struct {
    Vec3 c;
    float r;
    bool hit;
  } cases[] = {{{0, 0, 0}, 0.1f, true},
               {{1.5f, 0, 0}, 0.4f, false},
               {{1.5f, 0, 0}, 0.5f, true},
               {{1.5f, 1.5f, 0}, 0.71f, true},
               {{1.5f, 1.5f, 0}, 0.70f, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Physics::OverlapSphere(c.c, c.r).size(), c.hit ? 1u : 0u)
        << c.c.x << "," << c.c.y << " r " << c.r;
}

// ---- Kept answers: a query asked again after a change sees the change ----

// Two boxes on the ray along +z (a at 3, b at 6) and a third, "off", beside it as the child of a
// holder at x = 5. Each change comes between two identical queries of every kind.
class KeptAnswers : public PhysicsTest {
 public:  // for the cases' steps, which take the fixture as a plain reference
  void SetUp() override {
    PhysicsTest::SetUp();
    Build();
  }
  // Separate from SetUp because the table test builds the scene anew for each case. It overwrites
  // the handles, so they must not be held across a rebuild.
  void Build() {
    a_ = Box("a", {0, 0, 3}).handle();
    b_ = Box("b", {0, 0, 6}).handle();
    holder_ = World::Get().Create("holder");
    holder_->transform().SetPosition({5, 0, 0});
    off_ = World::Get().Create("off", holder_);
    // Local to the holder, which stands at x = 5: off is at (5, 0, 6) in the world, level with b
    // but clear of the ray.
    off_->transform().SetLocalPosition({0, 0, 6});
    off_->AddComponent<BoxCollider>();
  }

  // The object must have a box collider, as the result is dereferenced unchecked.
  static BoxCollider& Collider(ObjectHandle o) { return *o->GetComponent<BoxCollider>(); }

  // What every query kind finds: the ray's names, the swept sphere's, the overlap's (a ball that
  // holds a, b and whatever sits on the ray from z = 1 to 9) and the nearest hit.
  struct Found {
    std::vector<std::string> ray, sweep, overlap;
    std::string nearest;
  };
  // The arguments are the same on each call, so a second call can be served from what the first
  // one left behind. The names are copied out after each query because the ray and the sweep fill
  // the same buffer.
  Found Ask() {
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    Found f;
    Physics::RaycastAll(ray, 20.0f, &hits_);
    f.ray = Names(hits_);
    // Each distance is where the ray enters that box now (every box here faces the ray).
    for (const RaycastHit& h : hits_) {
      const BoxCollider::Box b = h.collider->WorldBox();
      // This catches an answer with the right names but old distances, as when a box only slides
      // along the ray. It holds because the ray starts at z = 0 and the boxes are not turned.
      EXPECT_NEAR(h.distance, b.center.z - b.half.z, 1e-4f) << h.collider->gameObject().name();
    }
    Physics::SphereCastAll(ray, 0.1f, 20.0f, &hits_);
    f.sweep = Names(hits_);
    // The ball reaches 4 from (0, 0, 5). In its first place off begins at x = 4.5 and stays
    // outside, so the overlap finds the same names as the ray.
    Physics::OverlapSphere({0, 0, 5}, 4.0f, &overlaps_);
    for (BoxCollider* c : overlaps_) f.overlap.push_back(c->gameObject().name());
    std::sort(f.overlap.begin(), f.overlap.end());
    RaycastHit nearest;
    if (Physics::Raycast(ray, &nearest, 20.0f)) f.nearest = nearest.object()->name();
    return f;
  }

  ObjectHandle a_, b_, holder_, off_, late_;
  // Reused between queries and cases. The collider pointers left in them may belong to a scene
  // that is gone, so they are read only after a query has filled them again.
  std::vector<RaycastHit> hits_;
  std::vector<BoxCollider*> overlaps_;
};

TEST_F(KeptAnswers, EveryChangeBetweenTwoIdenticalQueriesIsSeen) {
  using Step = void (*)(KeptAnswers&);
  // One list of names serves the ray, the sweep and the overlap, so a step must put its boxes
  // where all three agree. The list must be in sorted order, as the found names are.
  struct Case {
    const char* name;
    Step before;  // made ahead of the first query
    Step change;  // made between the two
    std::vector<std::string> found;
    const char* nearest;
  };
  // The steps are plain function pointers, so the lambdas cannot capture and get the fixture as an
  // argument.
  const Step none = [](KeptAnswers&) {};
  const Case cases[] = {
      {"a moves aside",
       none,
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
       },
       {"b"},
       "b"},
      {"a moves along the ray",
       none,
       [](KeptAnswers& t) {
         // The names and the nearest box stay the same here; the distance check in Ask is what
         // notices an old answer, with the front face now at 1.5 instead of 2.5.
         t.a_->transform().SetPosition({0, 0, 2});
       },
       {"a", "b"},
       "a"},
      {"the holder brings off onto the ray",
       none,
       [](KeptAnswers& t) {
         // Moving the parent carries off to (0, 0, 3 + 6), so a collider must follow a transform
         // other than its own.
         t.holder_->transform().SetPosition({0, 0, 3});
       },
       {"a", "b", "off"},
       "a"},
      {"the holder's scale stretches off over the ray",
       none,
       [](KeptAnswers& t) {
         // Off is centred at x = 5 and becomes 20 wide, from -5 to 15, which covers the ray at x =
         // 0.
         t.holder_->transform().SetLocalScale({20, 1, 1});
       },
       {"a", "b", "off"},
       "a"},
      {"off is put under a",
       none,
       [](KeptAnswers& t) { t.off_->transform().SetParent(t.a_, false); },
       {"a", "b", "off"},
       "a"},
      {"off grows over the ray",
       none,
       [](KeptAnswers& t) {
         // Width 11 around x = 5 runs from -0.5 to 10.5. No transform changes, so the collider's
         // own setter has to make the change known.
         Collider(t.off_).SetSize({11, 1, 1});
       },
       {"a", "b", "off"},
       "a"},
      {"off's centre moves onto the ray",
       none,
       [](KeptAnswers& t) {
         // The centre is an offset in the object's space: 5 - 5 puts the box at x = 0 while its
         // transform stays put.
         Collider(t.off_).SetCenter({-5, 0, 0});
       },
       {"a", "b", "off"},
       "a"},
      {"a is switched off", none, [](KeptAnswers& t) { t.a_->SetActive(false); }, {"b"}, "b"},
      {"a is switched back on",
       [](KeptAnswers& t) { t.a_->SetActive(false); },
       [](KeptAnswers& t) { t.a_->SetActive(true); },
       {"a", "b"},
       "a"},
      {"the holder is switched off with off on the ray",
       [](KeptAnswers& t) {
         // Off starts on the ray at z = 9, so the switch of its parent is what takes it out.
         t.holder_->transform().SetPosition({0, 0, 3});
       },
       [](KeptAnswers& t) { t.holder_->SetActive(false); },
       {"a", "b"},
       "a"},
      {"a's collider is disabled",
       none,
       [](KeptAnswers& t) { Collider(t.a_).SetEnabled(false); },
       {"b"},
       "b"},
      {"a's collider is enabled again",
       [](KeptAnswers& t) { Collider(t.a_).SetEnabled(false); },
       [](KeptAnswers& t) { Collider(t.a_).SetEnabled(true); },
       {"a", "b"},
       "a"},
      {"a is marked to go", none, [](KeptAnswers& t) { World::Get().Destroy(t.a_); }, {"b"}, "b"},
      {"a goes at once",
       none,
       [](KeptAnswers& t) { World::Get().DestroyImmediate(t.a_); },
       {"b"},
       "b"},
      {"a box is added nearer on the ray",
       none,
       [](KeptAnswers&) {
         // The front face at 1.0 comes before a's at 2.5, so the new box must also take over as
         // the nearest.
         ObjectHandle o = World::Get().Create("new");
         o->transform().SetPosition({0, 0, 1.5f});
         o->AddComponent<BoxCollider>();  // as it comes, no setter called
       },
       {"a", "b", "new"},
       "new"},
      {"a box is added to an object switched off, then it is switched on",
       [](KeptAnswers& t) {
         t.late_ = World::Get().Create("late");
         t.late_->transform().SetPosition({0, 0, 9});
         t.late_->SetActive(false);
         // Added while its object is inactive, the collider must stay out of the first answers and
         // come in when the object is switched on.
         t.late_->AddComponent<BoxCollider>();
       },
       [](KeptAnswers& t) { t.late_->SetActive(true); },
       {"a", "b", "late"},
       "a"},
      // The list is kept between queries and refreshed only for the transforms that moved: each
      // of these brings a box onto the ray, so a move the list failed to take leaves it out.
      {"a moves twice, the second time unread",
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 4});
         // No query or read comes between the two moves, and the last position must be the one
         // that counts.
         t.a_->transform().SetPosition({0, 0, 2});
       },
       {"a", "b"},
       "a"},
      {"a is read between two moves",
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 4});
         // The read makes the transform work out its world position between the moves; the move
         // after it must still reach the collider list.
         EXPECT_EQ(t.a_->transform().position().x, 6.0f);
         t.a_->transform().SetPosition({0, 0, 2});
       },
       {"a", "b"},
       "a"},
      {"a moves after another query took the moves before it",
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         t.b_->transform().SetPosition({0, 0, 7});
         // This query finds nothing but comes after b's move, so the list has been brought up to
         // date once before a moves.
         EXPECT_TRUE(Physics::OverlapSphere({50, 50, 50}, 1.0f).empty());
         t.a_->transform().SetPosition({0, 0, 2});
       },
       {"a", "b"},
       "a"},
      {"the holder moves twice and brings off onto the ray",
       none,
       [](KeptAnswers& t) {
         t.holder_->transform().SetPosition({2, 0, 0});
         t.holder_->transform().SetPosition({0, 0, 3});
       },
       {"a", "b", "off"},
       "a"},
      {"the holder brings off and the box under it onto the ray",
       [](KeptAnswers& t) {
         // Two levels below the holder, deep starts at (5, 0, 6 - 4). Moving the holder to the
         // origin brings it to z = 2, nearer than a, and off to z = 6, so both descendants must
         // follow.
         ObjectHandle deep = World::Get().Create("deep", t.off_);
         deep->transform().SetLocalPosition({0, 0, -4});
         deep->AddComponent<BoxCollider>();
       },
       [](KeptAnswers& t) {
         t.holder_->transform().SetPosition({0, 0, 0});
       },
       {"a", "b", "deep", "off"},
       "deep"},
      {"a's two boxes come onto the ray together",
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
         // One transform now carries two colliders, centred at z = 3 and z = 5 after the move, and
         // both must be refreshed by it.
         t.a_->AddComponent<BoxCollider>().SetCenter({0, 0, 2});
       },
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({0, 0, 3});
       },
       {"a", "a", "b"},
       "a"},
      {"a moves onto the ray and b goes at once",
       [](KeptAnswers& t) {
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         // A move and a removal wait for the same query: taking b out must not lose a's new place.
         t.a_->transform().SetPosition({0, 0, 2});
         World::Get().DestroyImmediate(t.b_);
       },
       {"a"},
       "a"},
      {"a moves, then goes at once",
       none,
       [](KeptAnswers& t) {
         // The move is still unread when its object goes, and it must not bring a back into the
         // answers.
         t.a_->transform().SetPosition({0, 0, 2});
         World::Get().DestroyImmediate(t.a_);
       },
       {"b"},
       "b"},
      {"a moves onto the ray while switched off, then is switched on",
       [](KeptAnswers& t) {
         t.a_->SetActive(false);
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         // The move happens while the object is inactive; switching it on must use the new place,
         // not the one it had when it was switched off.
         t.a_->transform().SetPosition({0, 0, 2});
         t.a_->SetActive(true);
       },
       {"a", "b"},
       "a"},
      {"a's collider is enabled after a moved onto the ray",
       [](KeptAnswers& t) {
         Collider(t.a_).SetEnabled(false);
         t.a_->transform().SetPosition({6, 0, 3});
       },
       [](KeptAnswers& t) {
         // As above, but it is the collider that is off while its object stays active and moves.
         t.a_->transform().SetPosition({0, 0, 2});
         Collider(t.a_).SetEnabled(true);
       },
       {"a", "b"},
       "a"},
      {"off moves onto the ray, then a box is added elsewhere",
       none,
       [](KeptAnswers& t) {
         // Relative to the holder at x = 5 this is (0, 0, 4) in the world. The box added next
         // changes the list before the move has been read; the following case does the two in the
         // opposite order.
         t.off_->transform().SetLocalPosition({-5, 0, 4});
         ObjectHandle o = World::Get().Create("far");
         o->transform().SetPosition({40, 0, 0});
         o->AddComponent<BoxCollider>();
       },
       {"a", "b", "off"},
       "a"},
      {"a box is added elsewhere, then off moves onto the ray",
       none,
       [](KeptAnswers& t) {
         ObjectHandle o = World::Get().Create("far");
         o->transform().SetPosition({40, 0, 0});
         o->AddComponent<BoxCollider>();
         t.off_->transform().SetLocalPosition({-5, 0, 4});
       },
       {"a", "b", "off"},
       "a"},
      {"off's parent scale is read, then it grows over the ray",
       [](KeptAnswers& t) { EXPECT_EQ(t.off_->transform().lossyScale().x, 1.0f); },
       [](KeptAnswers& t) {
         // Scale 2 leaves off at 4 to 6 along x, clear of the ray, and 20 stretches it over. The
         // scale was read beforehand, so a value kept from that read would leave it out.
         t.holder_->transform().SetLocalScale({2, 1, 1});
         t.holder_->transform().SetLocalScale({20, 1, 1});
       },
       {"a", "b", "off"},
       "a"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty world, so one case's moved or removed boxes do not reach the
    // next.
    Engine::Reset();
    Build();
    c.before(*this);
    // The result is dropped: this call is there so that answers exist before the change. Without
    // it the next Ask would be a first query and prove nothing about kept ones.
    Ask();
    c.change(*this);
    const Found second = Ask();
    EXPECT_EQ(second.ray, c.found) << c.name;
    EXPECT_EQ(second.sweep, c.found) << c.name;
    EXPECT_EQ(second.overlap, c.found) << c.name;
    EXPECT_EQ(second.nearest, c.nearest) << c.name;
    // Asked once more with nothing changed, the answer stands.
    const Found third = Ask();
    EXPECT_EQ(third.ray, second.ray) << c.name;
    EXPECT_EQ(third.sweep, second.sweep) << c.name;
    EXPECT_EQ(third.overlap, second.overlap) << c.name;
  }
}

// A kept answer is one query's: another origin, radius or reach is worked out afresh, also when
// the two alternate frame after frame.
TEST_F(KeptAnswers, AnotherQueryIsNotGivenTheLastOnesAnswer) {
  // Nothing in the scene changes between the rounds, so the second one repeats each query after
  // the others have had their turn.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 20.0f).size(), 2u);
    // The same ray as before with a shorter reach: a is entered at 2.5, b only at 5.5.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 4.0f).size(), 1u);
    EXPECT_EQ(Physics::RaycastAll({{5, 0, 0}, {0, 0, 1}}, 20.0f).size(), 1u);
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 10}, {0, 0, -1}}, 20.0f).size(), 2u);
    EXPECT_EQ(Physics::SphereCastAll({{0.55f, 0, 0}, {0, 0, 1}}, 0.01f, 20.0f).size(), 0u);
    // The path runs 0.05 beside the boxes, so radius 0.01 misses both and 0.1 touches both; reach
    // 4 then stops short of b.
    EXPECT_EQ(Physics::SphereCastAll({{0.55f, 0, 0}, {0, 0, 1}}, 0.1f, 20.0f).size(), 2u);
    EXPECT_EQ(Physics::SphereCastAll({{0.55f, 0, 0}, {0, 0, 1}}, 0.1f, 4.0f).size(), 1u);
    // The back face of a is at 3.5, a gap of 2.5 from the centre, and off begins 4.5 away, so
    // radius 3.2 takes a and b but not off.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 3.2f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 6}, 0.2f).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 6}, 0.2f).size(), 1u);
  }
}

}  // namespace
}  // namespace ct
