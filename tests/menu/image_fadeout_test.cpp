// The fading picture on its own: full colour for 5 s after each start, then 2 % less alpha a
// frame for half a second, then cut to nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/frame.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/menu/ImageFadeoutScript.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ImageFadeoutTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    ObjectHandle o = World::Get().Create("Hint");
    image_ = &o->AddComponent<Image>();
    image_->color = {0.9f, 0.8f, 0.7f, 0.96f};
    fade_ = &o->AddComponent<ImageFadeoutScript>();
    StepFrame(kDt);  // its start takes the full colour
  }
  // Runs frames for about `seconds`; returns the lowest alpha above zero seen.
  float Run(float seconds) {
    float lowest = 2.0f;
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      StepFrame(kDt);
      if (image_->color.a > 0.0f) lowest = std::min(lowest, image_->color.a);
    }
    return lowest;
  }
  Image* image_ = nullptr;
  ImageFadeoutScript* fade_ = nullptr;
};

TEST_F(ImageFadeoutTest, IdleUntilStartedThenHoldsFiveSecondsAndFadesToNothing) {
  EXPECT_FLOAT_EQ(fade_->OrgClr.a, 0.96f);
  image_->color.a = 0.3f;
  Run(6.0f);
  EXPECT_FLOAT_EQ(image_->color.a, 0.3f) << "an idle picture is left as it is";

  fade_->StartFlag = ImageFadeoutScript::kStartRequest;
  Run(4.9f);
  EXPECT_EQ(fade_->StartFlag, ImageFadeoutScript::kRunning);
  EXPECT_FLOAT_EQ(image_->color.a, 0.96f) << "the start puts back the full colour";
  EXPECT_FLOAT_EQ(image_->color.r, 0.9f);
  const float lowest = Run(0.75f);
  EXPECT_EQ(image_->color.a, 0.0f);
  EXPECT_EQ(fade_->StartFlag, ImageFadeoutScript::kIdle);
  // About 30 frames of 2 % at 60 frames a second before the cut.
  EXPECT_NEAR(lowest / 0.96f, 0.55f, 0.03f);
  EXPECT_FLOAT_EQ(image_->color.r, 0.9f) << "only the alpha fades";
}

TEST_F(ImageFadeoutTest, AStartDuringTheHoldHoldsFiveSecondsFromThatStart) {
  fade_->StartFlag = ImageFadeoutScript::kStartRequest;
  Run(3.0f);
  fade_->StartFlag = ImageFadeoutScript::kStartRequest;
  Run(4.8f);  // 7.8 s after the first start
  EXPECT_FLOAT_EQ(image_->color.a, 0.96f);
  Run(0.8f);
  EXPECT_EQ(image_->color.a, 0.0f);
}

TEST_F(ImageFadeoutTest, AStartAfterTheFadeBringsThePictureBack) {
  fade_->StartFlag = ImageFadeoutScript::kStartRequest;
  Run(6.0f);
  ASSERT_EQ(image_->color.a, 0.0f);
  fade_->StartFlag = ImageFadeoutScript::kStartRequest;
  Run(0.1f);
  EXPECT_FLOAT_EQ(image_->color.a, 0.96f);
  EXPECT_GT(fade_->DelayTime, 4.8f);
}

}  // namespace
}  // namespace ct
