// The orbit camera rig: FreeLookCam's yaw, tilt and follow, and ProtectCameraFromWallClip's
// distance, driven through their class-wide inputs frame by frame.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "platform/headless/headless.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class RigTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    FreeLookCam::RotXVal = FreeLookCam::RotYVal = 0.0f;
    ProtectCameraFromWallClip::closestDistance1 = 0.5f;
  }
  void TearDown() override {
    FreeLookCam::RotXVal = FreeLookCam::RotYVal = 0.0f;
    ProtectCameraFromWallClip::closestDistance1 = 0.5f;
    test::EngineTest::TearDown();
  }
  // rig -> pivot -> camera, the camera `rest` units behind the pivot.
  void Build(float rest = 10.0f, float smoothing = 0.0f) {
    World& w = World::Get();
    rig_ = w.Create("Rig");
    pivot_ = w.Create("Pivot", rig_);
    cam_ = w.Create("Camera", pivot_);
    cam_->transform().SetLocalPosition({0, 0, -rest});
    cam_->AddComponent<Camera>();
    look_ = &rig_->AddComponent<FreeLookCam>();
    look_->turnSmoothing = smoothing;
    look_->autoTargetPlayer = false;  // the walls below get the Player tag; the rig must stay put
    clip_ = &rig_->AddComponent<ProtectCameraFromWallClip>();
  }
  float Yaw() const { return rig_->transform().localEulerAngles().y; }
  float CameraDistance() const { return -cam_->transform().localPosition().z; }
  BoxCollider& Wall(Vec3 pos, const char* tag = "Untagged") {
    ObjectHandle o = World::Get().Create("Wall");
    o->SetTag(tag);
    o->transform().SetPosition(pos);
    auto& c = o->AddComponent<BoxCollider>();
    c.SetSize({4, 4, 0.2f});
    return c;
  }

  ObjectHandle rig_, pivot_, cam_;
  FreeLookCam* look_ = nullptr;
  ProtectCameraFromWallClip* clip_ = nullptr;
};

TEST_F(RigTest, SixtyFramesOfFullYawTurnNinetyDegrees) {
  Build();
  FreeLookCam::RotXVal = 1.0f;
  StepFrames(60);
  EXPECT_NEAR(look_->lookAngle(), 90.0f, 1e-3f);
  EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);
  // Input back to 0 stops the turn.
  FreeLookCam::RotXVal = 0.0f;
  StepFrames(10);
  EXPECT_NEAR(look_->lookAngle(), 90.0f, 1e-3f);
}

TEST_F(RigTest, TiltStopsAtItsLimits) {
  Build();
  FreeLookCam::RotYVal = 1.0f;
  StepFrames(100);
  EXPECT_FLOAT_EQ(look_->tiltAngle(), -45.0f);
  EXPECT_NEAR(pivot_->transform().localRotation().x, AngleAxis(-45.0f, {1, 0, 0}).x, 1e-4f);
  FreeLookCam::RotYVal = -1.0f;
  StepFrames(200);
  EXPECT_FLOAT_EQ(look_->tiltAngle(), 75.0f);
  // A positive tilt looks down: the camera ends above the pivot.
  EXPECT_GT(cam_->transform().position().y, pivot_->transform().position().y);
}

TEST_F(RigTest, VerticalAutoReturnFollowsTheInput) {
  Build();
  look_->verticalAutoReturn = true;
  struct {
    float in, tilt;
  } cases[] = {{0.5f, -22.5f}, {2.0f, -45.0f}, {-0.4f, 30.0f}, {-3.0f, 75.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    FreeLookCam::RotYVal = c.in;
    StepFrames(1);
    EXPECT_FLOAT_EQ(look_->tiltAngle(), c.tilt) << "input " << c.in;
  }
}

TEST_F(RigTest, SmoothingMovesPartWayAndTimeScaleZeroFreezes) {
  Build(10.0f, 6.0f);
  FreeLookCam::RotXVal = 30.0f;  // target 45 degrees in one frame
  StepFrames(1);
  float yaw = Yaw();
  EXPECT_GT(yaw, 1.0f);
  EXPECT_LT(yaw, 44.0f);  // slerp factor 6 / 60 = 0.1 of the way
  EXPECT_NEAR(yaw, 4.5f, 0.1f);
  FreeLookCam::RotXVal = 0.0f;
  Time::timeScale = 0.0f;
  float angle = look_->lookAngle();
  FreeLookCam::RotXVal = 5.0f;
  StepFrames(5);
  EXPECT_FLOAT_EQ(look_->lookAngle(), angle);
}

TEST_F(RigTest, FollowsTheTargetOrThePlayer) {
  Build();
  look_->autoTargetPlayer = true;
  ObjectHandle player = World::Get().Create("Hero");
  player->SetTag("Player");
  player->transform().SetPosition({6, 0, 0});
  StepFrames(1);  // auto-target finds the Player
  EXPECT_EQ(look_->target, player);
  EXPECT_NEAR(rig_->transform().position().x, 6.0f / 60.0f, 1e-4f);
  look_->autoTargetPlayer = false;
  look_->target = {};
  Vec3 before = rig_->transform().position();
  StepFrames(5);
  EXPECT_EQ(rig_->transform().position(), before);  // no target: no move
}

TEST_F(RigTest, HighFloorPlacesTheCameraWhateverIsInTheWay) {
  Build(10.0f);
  Wall({0, 0, -4});
  ProtectCameraFromWallClip::closestDistance1 = 17.0f;
  StepFrames(30);
  EXPECT_FLOAT_EQ(CameraDistance(), 17.0f);
  ProtectCameraFromWallClip::closestDistance1 = 17.5f;  // every zoom step moves the camera by it
  StepFrames(1);
  EXPECT_FLOAT_EQ(CameraDistance(), 17.5f);
}

TEST_F(RigTest, LowFloorKeepsRestDistanceUntilSomethingComesBetween) {
  Build(10.0f);
  StepFrames(30);
  EXPECT_FLOAT_EQ(CameraDistance(), 10.0f);
  EXPECT_FALSE(clip_->protecting());
  BoxCollider& wall = Wall({0, 0, -4});
  StepFrames(60);
  EXPECT_TRUE(clip_->protecting());
  EXPECT_NEAR(CameraDistance(), 3.9f, 0.02f);  // in front of the wall's near face
  // A trigger or a Player-tagged body does not push the camera.
  wall.isTrigger = true;
  StepFrames(120);
  EXPECT_FALSE(clip_->protecting());
  EXPECT_NEAR(CameraDistance(), 10.0f, 0.05f);
  wall.isTrigger = false;
  wall.gameObject().SetTag("Player");
  StepFrames(60);
  EXPECT_FALSE(clip_->protecting());
  // Something right at the pivot: the camera goes as near as the floor, no nearer.
  wall.gameObject().SetTag("Untagged");
  wall.transform().SetPosition({0, 0, -0.2f});
  StepFrames(60);
  EXPECT_FLOAT_EQ(CameraDistance(), 0.5f);
}

}  // namespace
}  // namespace ct
