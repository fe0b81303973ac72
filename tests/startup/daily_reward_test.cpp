// The daily reward across days within one run, with the real start-up controller and menu over
// scripted SDKs: every rewarded ad the menu offers is one the scheduler loaded, and a reward
// granted today leaves an ad ready for tomorrow's visit.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/startup/StartScript.h"
#include "scenes/scenes.h"
#include "tests/startup/house_fixture.h"
#include "tests/startup/startup_fixture.h"

namespace ct {
namespace {

const std::string kReward = "MenuGroup/Canvas/MainMenu/PbReward";

class DailyReward : public test::StartupTest {
 protected:
  void RegisterScenes() override { ::ct::RegisterScenes(test::SourceDir().string() + "/assets"); }
  void SetUp() override {
    test::StartupTest::SetUp();
    SetToday(5);
  }
  void TearDown() override {
    Device::today = nullptr;
    test::StartupTest::TearDown();
  }
  static void SetToday(int day) {
    Device::today = [day] { return Device::Date{2026, 3, day}; };
  }
  bool Offered() const { return test::Active(kReward.c_str()) != nullptr; }
  // Presses through the pointer, as a player does, once the menu takes presses again.
  void Press(const std::string& path) {
    RunFor(0.6f);
    EXPECT_TRUE(test::Click(path.c_str())) << path;
    pending.Deliver();
  }
  void OpenMenu() {
    SceneManager::LoadScene("Menu");
    Frame();
  }
};

TEST_F(DailyReward, ARewardTodayLeavesAnAdForTomorrowsMenuInTheSameRun) {
  Begin();
  ASSERT_GE(RunUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 3.0f), 0.0f);
  ASSERT_GE(RunUntil([this] { return Offered(); }, 1.0f), 0.0f) << "the first ad is offered";
  Press(kReward);
  Press("MenuGroup/Canvas/RewardMenu/PbYes");
  RunFor(0.2f);
  ASSERT_EQ(ads.Count("Rewarded.Show"), 1);
  ads.CloseShown();  // watched to the end
  RunFor(0.5f);
  EXPECT_EQ(Settings::GetInt("GetRewardDay"), 5);
  EXPECT_FALSE(Offered()) << "once a day";
  EXPECT_EQ(ads.Count("LoadRewarded " + StartScript::AD_REWARD_ID), 2)
      << "the next one is asked for";

  OpenMenu();
  RunFor(1.0f);
  EXPECT_FALSE(Offered()) << "later the same day";

  SetToday(6);
  OpenMenu();
  EXPECT_GE(RunUntil([this] { return Offered(); }, 1.0f), 0.0f) << "the next day, in this run";
  Press(kReward);
  Press("MenuGroup/Canvas/RewardMenu/PbYes");
  RunFor(0.2f);
  EXPECT_EQ(ads.Count("Rewarded.Show"), 2) << "and it plays";
}

// Consent withdrawn through the menu's privacy button while the offer is up: the ad it offered is
// gone, so the button goes too.
TEST_F(DailyReward, AWithdrawalTakesTheOfferAway) {
  consent.privacy = PrivacyOptionsRequirementStatus::Required;
  Begin();
  ASSERT_GE(RunUntil([] { return SceneManager::ActiveSceneName() == "Menu"; }, 3.0f), 0.0f);
  ASSERT_GE(RunUntil([this] { return Offered(); }, 1.0f), 0.0f);
  consent.canRequestAds = false;  // the player declines this time
  Press("MenuGroup/Canvas/MainMenu/PbPrivacy");
  RunFor(0.5f);
  EXPECT_EQ(StartScript::AdsConsent, AdConsent::Denied);
  EXPECT_FALSE(Offered());
  EXPECT_EQ(ads.Count("Rewarded.Show"), 0);
}

}  // namespace
}  // namespace ct
