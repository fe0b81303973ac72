// The demo scene played headless as a player plays it: scripted pointer events become rig turns,
// zoom and taps, and a tap's ray picks the tile under the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "platform/headless/headless.h"
#include "scenes/DemoController.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class DemoTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    Screen::width = 540;
    Screen::height = 960;
    RegisterScenes(test::SourceDir().string() + "/assets");
    SceneManager::LoadScene("Demo");
    SceneManager::ApplyPendingLoad();
    controller_ = World::Get().Find("Controller")->GetComponent<DemoController>();
    board_ = World::Get().Find("Scripts")->GetComponent<MakeCube>();
    // Until the fly-in is over and the board takes taps.
    auto inPlay = [&] {
      return MakeCube::RunPathFlag && board_->RunStep == MakeCube::kClassicInPlay;
    };
    for (int i = 0; i < 900 && !inPlay(); ++i) Run({});
    ASSERT_TRUE(MakeCube::RunPathFlag);
    ASSERT_EQ(board_->RunStep, MakeCube::kClassicInPlay);
    Run({}, 120);  // the last tiles are still landing when the run starts
  }
  // Frames with scripted events (frame numbers from 0 for this call).
  void Run(const std::string& events, int frames = 1) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse(events, &error)) << error;
    for (int f = 0; f < frames; ++f) {
      Input::BeginFrame();
      s.Apply(f);
      Engine::Frame(1.0f / 60.0f);
    }
  }
  // The highest tile, farthest left: free on a stack that shrinks upwards.
  GameObject* TopCornerTile() {
    GameObject* best = nullptr;
    for (const auto& h : board_->childCubeObj) {
      GameObject* t = h.get();
      if (!t) continue;
      Vec3 p = t->transform().position();
      if (!best || p.y > best->transform().position().y + 0.1f ||
          (std::abs(p.y - best->transform().position().y) < 0.1f &&
           p.x < best->transform().position().x - 0.1f))
        best = t;
    }
    return best;
  }
  std::string At(Vec2 p, const char* verb) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)) +
           " " + verb;
  }
  DemoController* controller_ = nullptr;
  MakeCube* board_ = nullptr;
};

TEST_F(DemoTest, ATapSelectsTheTileUnderThePointer) {
  GameObject* tile = TopCornerTile();
  ASSERT_NE(tile, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The middle of the tile's top face, as the player sees it.
  Vec3 s = cam->WorldToScreenPoint(tile->transform().position() + Vec3(0, 0.35f, 0));
  Vec2 p(s);
  ASSERT_TRUE(Rect({0, 0, 540, 960}).Contains(p));
  Run("0 move " + At(p, "") + "\n1 down " + At(p, "") + "\n3 up " + At(p, "") + "\n", 5);
  EXPECT_EQ(controller_->lastHit(), tile->name());
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(board_->SeledName0, tile->name());
  // A tap on the empty felt hits nothing and changes nothing.
  Run("0 down 10 10\n1 up 10 10\n", 3);
  EXPECT_EQ(board_->SeledName0, tile->name());
}

TEST_F(DemoTest, DragTurnsTheRigAndIsNoTap) {
  auto* look = World::Get().Find("CameraRig")->GetComponent<FreeLookCam>();
  float yaw = look->lookAngle();
  // 100 pixels right over 5 frames: 100 x 0.1 (axis) x 0.6 (drag scale) x 1.5 (turn speed).
  Run("0 down 270 300\n1 move 290 300\n2 move 310 300\n3 move 330 300\n4 move 350 300\n5 move 370 "
      "300\n6 up 370 300\n",
      8);
  EXPECT_NEAR(look->lookAngle() - yaw, 100 * 0.1f * DemoController::DragScale * 1.5f, 1e-3f);
  EXPECT_EQ(controller_->lastHit(), "");
  EXPECT_EQ(MakeCube::SeledCount, 0);
}

TEST_F(DemoTest, WheelZoomsWithinItsRange) {
  float& zoom = ProtectCameraFromWallClip::closestDistance1;
  float before = zoom;
  Run("0 wheel 2\n", 2);
  EXPECT_FLOAT_EQ(zoom, before - 2 * 0.1f * DemoController::ZoomStep);
  Run("0 wheel -100\n", 2);
  EXPECT_FLOAT_EQ(zoom, DemoController::ZoomFar);
  ObjectHandle cam = World::Get().Find("Main Camera");
  EXPECT_FLOAT_EQ(-cam->transform().localPosition().z, DemoController::ZoomFar);
}

TEST(StackLevel, CentresEveryLayerOnTheFirst) {
  EXPECT_EQ(StackLevel({{3, 2}, {1, 1}}), "###-###/.#/z");
  std::string bench = BenchLevel();
  EXPECT_EQ(std::count(bench.begin(), bench.end(), '#'), 260);
}

}  // namespace
}  // namespace ct
