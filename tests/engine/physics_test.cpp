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

class PhysicsTest : public test::EngineTest {
 protected:
  BoxCollider& Box(const char* name, Vec3 pos, Vec3 size = Vec3(1.0f), Vec3 euler = Vec3(0.0f),
                   Vec3 scale = Vec3(1.0f)) {
    ObjectHandle o = World::Get().Create(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto& c = o->AddComponent<BoxCollider>();
    c.size = size;
    return c;
  }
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
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  // Along x it is only 1 wide: a ray 0.6 off centre misses.
  EXPECT_FALSE(Physics::Raycast({{0.6f, 0, 0}, {0, 0, 1}}, &hit));
  // A child collider moves with its parent.
  ObjectHandle parent = World::Get().Create("parent");
  parent->transform().SetPosition({0, 10, 0});
  BoxCollider& child = Box("child", {0, 0, 0});
  child.transform().SetParent(parent, false);
  ASSERT_TRUE(Physics::Raycast({{0, 10, -5}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.object()->name(), "child");
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit) {
  BoxCollider& a = Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  RaycastHit hit;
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
  EXPECT_EQ(Names(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 6.0f)),
            (std::vector<std::string>{"a", "b"}));
  // A ray starting inside a box hits it at distance 0.
  auto inside = Physics::RaycastAll({{0, 0, 3}, {0, 0, 1}}, 1.0f);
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
  if (t.hits && t.distance > 0) {
    EXPECT_NEAR(hits[0].distance, t.distance, 1e-3f);
  }
  if (t.hits) {
    EXPECT_LE(std::abs(hits[0].point.x), 0.5f + 1e-4f);  // the point lies on the box
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SphereCast,
                         ::testing::Values(SweepCase{"head_on", 0.0f, 0.25f, true, 9.25f},
                                           SweepCase{"grazing_edge", 0.65f, 0.2f, true, 0.0f},
                                           SweepCase{"passing_by", 0.75f, 0.2f, false, 0.0f},
                                           SweepCase{"thin_ray_misses", 0.55f, 0.01f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SphereCastStartingInsideReportsDistanceZero) {
  Box("box", {0, 0, 0});
  auto hits = Physics::SphereCastAll({{0, 0, -0.6f}, {0, 0, -1}}, 0.2f, 5.0f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[0].point.z, -0.5f, 1e-4f);
  EXPECT_TRUE(Physics::SphereCastAll({{0, 0, -0.6f}, {0, 0, -1}}, 0.05f, 5.0f).empty());
  EXPECT_TRUE(Physics::SphereCastAll({{0, 0, 3}, {0, 0, 1}}, 0.2f, 5.0f).empty());  // moving away
}

TEST_F(PhysicsTest, OverlapSphereTable) {
  Box("box", {0, 0, 0}, Vec3(2.0f));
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

}  // namespace
}  // namespace ct
