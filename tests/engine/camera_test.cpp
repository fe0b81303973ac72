// Cameras: projections, viewports and the conversions between screen and world.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Checks how a camera converts between screen pixels and world points, how its viewport rectangle
// shifts the result, and in which order cameras are listed. The tests build their cameras through
// Make, on a screen that SetUp fixes at 540 x 960, so the expected pixels are plain numbers with
// the centre at (270, 480). The round-trip cases run one test body over perspective and
// orthographic cameras, with full and partial viewports.
class CameraTest : public test::EngineTest {
 protected:
  // The local handle ends here while the tests go on using the returned reference: the object
  // stays in the world without it.
  Camera& Make(Vec3 pos, Vec3 euler, const char* name = "Cam") {
    ObjectHandle o = World::Get().Create(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  void SetUp() override {
    test::EngineTest::SetUp();
    Screen::width = 540;
    Screen::height = 960;
  }
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, CentreRayLooksAlongTheCameraForward) {
  Camera& c = Make({1, 2, -10}, {30, 45, 0});
  Ray r = c.ScreenPointToRay({270, 480});
  ExpectNear(r.direction, c.transform().forward());
  // The ray starts on the near plane.
  EXPECT_NEAR(glm::dot(r.origin - c.transform().position(), c.transform().forward()),
              c.nearClipPlane, 1e-3f);
}

TEST_F(CameraTest, LeftHandedScreenAxes) {
  Camera& c = Make({0, 0, -10}, {0, 0, 0});
  Vec3 centre = c.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
  // z is the distance along the view direction: from z = -10 to 0 is 10.
  EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
  EXPECT_GT(c.WorldToScreenPoint({1, 0, 0}).x, centre.x);  // +x is to the right
  EXPECT_GT(c.WorldToScreenPoint({0, 1, 0}).y, centre.y);  // +y is up (bottom-left origin)
  // Turned 90 degrees about y the camera looks along +x, and +z is then on its left.
  Camera& turned = Make({0, 0, 0}, {0, 90, 0}, "Turned");
  EXPECT_LT(turned.WorldToScreenPoint({10, 0, 1}).x, 270.0f);
}

struct RoundTrip {
  const char* name;
  bool ortho;
  Rect rect;
  Vec3 world;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
  const RoundTrip& t = GetParam();
  Camera& c = Make({2, 5, -12}, {20, -15, 0});
  c.orthographic = t.ortho;
  c.rect = t.rect;
  Vec3 s = c.WorldToScreenPoint(t.world);
  ExpectNear(c.ScreenToWorldPoint(s), t.world, 2e-3f);
  // The ray through that pixel passes through the point.
  Ray r = c.ScreenPointToRay(Vec2(s));
  Vec3 toPoint = t.world - r.origin;
  // With a unit direction the dot product is how far along the ray the point lies. Origin plus
  // that much direction is the ray's nearest place to the point, and equals it only if the ray
  // passes through.
  ExpectNear(r.origin + r.direction * glm::dot(toPoint, r.direction), t.world, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRoundTrip,
    ::testing::Values(RoundTrip{"perspective_full", false, {0, 0, 1, 1}, {0, 0, 0}},
                      RoundTrip{"perspective_corner", false, {0, 0, 1, 1}, {-3, 1, 4}},
                      RoundTrip{"perspective_quarter", false, {0.5f, 0.5f, 0.5f, 0.5f}, {1, -1, 2}},
                      RoundTrip{"ortho_full", true, {0, 0, 1, 1}, {2, 3, 1}},
                      RoundTrip{"ortho_strip", true, {0, 0.25f, 1, 0.25f}, {-1, 0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ViewportRectPlacesTheCentre) {
  Camera& c = Make({0, 0, -10}, {0, 0, 0});
  c.rect = {0.5f, 0.0f, 0.5f, 0.5f};
  Rect px = c.pixelRect();
  EXPECT_FLOAT_EQ(px.x, 270.0f);
  EXPECT_FLOAT_EQ(px.width, 270.0f);
  EXPECT_FLOAT_EQ(px.height, 480.0f);
  Vec3 s = c.WorldToScreenPoint({0, 0, 0});
  // The viewport starts at (270, 0) and is 270 x 480, so its centre is at 270 + 135 = 405 and 0 +
  // 240 = 240.
  EXPECT_NEAR(s.x, 405.0f, 1e-2f);
  EXPECT_NEAR(s.y, 240.0f, 1e-2f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  Camera& c = Make({0, 0, -10}, {0, 0, 0});
  c.orthographic = true;
  c.orthographicSize = 4.0f;
  // Half the view is 4 units, so 960 pixels span 8 units at 120 each: 480 + 4 * 120 = 960.
  EXPECT_NEAR(c.WorldToScreenPoint({0, 4, 0}).y, 960.0f, 1e-2f);
  EXPECT_NEAR(c.WorldToScreenPoint({0, -4, 3}).y, 0.0f, 1e-2f);  // depth does not shrink it
}

TEST_F(CameraTest, DrawingOrderAndMainCamera) {
  Camera& a = Make({0, 0, 0}, {0, 0, 0}, "A");
  Camera& b = Make({0, 0, 0}, {0, 0, 0}, "B");
  Camera& c = Make({0, 0, 0}, {0, 0, 0}, "C");
  // The depths put the cameras in the order B, C, A, which is neither the order of creation nor
  // its reverse.
  a.depth = 2;
  b.depth = -1;
  c.depth = 0;
  EXPECT_EQ(Camera::main(), nullptr);
  c.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &c);
  std::vector<Camera*> all = Camera::allCameras();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &b);
  EXPECT_EQ(all[1], &c);
  EXPECT_EQ(all[2], &a);
  // One camera drops out through its object, another through its own switch. That leaves b, which
  // has no tag, so there is no main camera either.
  c.gameObject().SetActive(false);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
}  // namespace ct
