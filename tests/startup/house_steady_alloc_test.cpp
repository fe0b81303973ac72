// Its own program (it links the counting operator new): frames with house ads on screen, once
// shown, allocate nothing; only an ad action (a load, a show, a close) does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/startup/HouseAds.h"
#include "tests/scenes/counting_allocator.h"
#include "tests/startup/house_fixture.h"

namespace ct {
namespace {

class HouseSteadyFrame : public test::EngineTest {
 protected:
  HouseAds ads;
};

TEST_F(HouseSteadyFrame, ABannerAndARewardedCardOnScreenAllocateNothing) {
  ads.Initialize();
  auto banner = ads.CreateBannerView("house-banner", {540, 84}, AdPosition::Bottom);
  banner->LoadAd({});
  std::shared_ptr<RewardedAd> rewarded;
  ads.LoadRewarded("house-rewarded", {},
                   [&](std::shared_ptr<RewardedAd> ad, const auto&) { rewarded = ad; });
  test::Frames(3);
  ASSERT_TRUE(rewarded);
  int rewards = 0;
  rewarded->Show([&rewards](const AdReward&) { ++rewards; });
  test::Frames(3);
  ASSERT_NE(test::Active("HouseAds/Canvas/Banner"), nullptr);
  ASSERT_NE(test::Active("HouseAds/Canvas/Rewarded"), nullptr);
  long during = 0;
  {
    test::CountAllocations counter;
    for (int i = 0; i < 120; ++i) test::Frame();  // two seconds of the countdown
    during = counter.count();
  }
  EXPECT_EQ(during, 0) << "steady frames with a banner and a rewarded card allocated";
  EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace ct
