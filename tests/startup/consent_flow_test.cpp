// The consent flow of the start-up controller: what each of its outcomes opens, initialises and
// shows, the privacy button's restart, the start countdown it shortens, and the limits around
// them: a late answer never pulls the player out of a level, the app-state listener is added
// once, and without consent nothing but the scheduler's requests reaches the ads SDK.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/startup/startup_fixture.h"

namespace ct {
namespace {

using ConsentFlow = test::StartupTest;
using Status = PrivacyOptionsRequirementStatus;

TEST_F(ConsentFlow, EachOutcomeOpensInitialisesAndShowsWhatItShould) {
  const struct {
    const char* name;
    std::optional<std::string> updateError, formError;
    bool canRequestAds;
    Status privacy;
    // What it leads to.
    bool gateOpen, initialised, countdownShortened, privacyButton;
    const char* line;  // logged once
  } cases[] = {
      {"update failed", "offline", std::nullopt, true, Status::Required, true, true, false, false,
       "6666 offline"},
      {"form failed", std::nullopt, "form error", true, Status::Required, true, true, false, false,
       "A1 "},
      {"ads allowed, privacy options required", std::nullopt, std::nullopt, true, Status::Required,
       true, true, true, true, "A2 True"},
      {"ads allowed, no privacy options", std::nullopt, std::nullopt, true, Status::NotRequired,
       true, true, true, false, "A2 False"},
      {"ads not allowed", std::nullopt, std::nullopt, false, Status::Required, false, false, false,
       true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    consent.updateError = c.updateError;
    consent.formError = c.formError;
    consent.canRequestAds = c.canRequestAds;
    consent.privacy = c.privacy;
    StartScript& s = Begin();
    Frame();
    EXPECT_TRUE(StartScript::PrivacyButtonFlag) << "shown while the answer is pending";
    EXPECT_EQ(consent.calls.front(), "Update under-age=0");
    RunFor(0.5f);

    EXPECT_EQ(s.AdRequectDelayTime < 0.0f, c.gateOpen);
    EXPECT_EQ(ads.Count("Initialize"), c.initialised ? 1 : 0);
    EXPECT_EQ(ads.Count("LoadRewarded " + StartScript::AD_REWARD_ID), c.initialised ? 1 : 0);
    // 1.01 s at the answer, a few frames ago; 7 s less the half second otherwise.
    if (c.countdownShortened) {
      EXPECT_LT(StartScript::StartTime, 1.01f);
    } else {
      EXPECT_GT(StartScript::StartTime, 6.0f);
    }
    EXPECT_EQ(StartScript::PrivacyButtonFlag, c.privacyButton);
    if (c.line) {
      EXPECT_EQ(Log::Count(c.line), 1);
    }
    EXPECT_EQ(Log::Count("A1 ") + Log::Count("A2 ") + Log::Count("6666 "), c.line ? 1 : 0);
  }
  // The update's own error is an error line as well.
  Fresh();
  consent.updateError = "offline";
  Begin();
  RunFor(0.5f);
  EXPECT_EQ(Log::CountErrors("offline"), 1);
}

TEST_F(ConsentFlow, ThePrivacyButtonRestartsTheFlowOncePerTakeUp) {
  BeginWithGateOpen();
  consent.calls.clear();
  StartScript::CallShowPrivacyFlag = true;
  StartScript::CallShowPrivacyFlag = true;  // pressed twice quickly
  RunFor(0.5f);
  EXPECT_EQ(consent.Count("Reset"), 1);
  EXPECT_EQ(consent.Count("Update under-age=0"), 1);
  EXPECT_EQ(Log::Count("CallShowPrivacyFlag 9000aaaa"), 1);
  EXPECT_EQ(Log::Count("CallShowPrivacyFlag 9000"), 2);  // the take-up and the state's line

  StartScript::CallShowPrivacyFlag = true;  // again, after the restart was taken up
  RunFor(0.5f);
  EXPECT_EQ(consent.Count("Reset"), 2);
  EXPECT_EQ(consent.Count("Update under-age=0"), 2);
}

TEST_F(ConsentFlow, APrivacyRestartWaitsForTheGate) {
  consent.updateAfter = -1.0f;  // the first answer never comes
  Begin();
  RunFor(5.0f);
  StartScript::CallShowPrivacyFlag = true;
  RunFor(24.9f);
  EXPECT_EQ(consent.Count("Reset"), 0);
  EXPECT_TRUE(StartScript::CallShowPrivacyFlag);
  RunFor(0.2f);  // the gate runs out at 30 s
  EXPECT_EQ(consent.Count("Reset"), 1);
  EXPECT_EQ(consent.Count("Update under-age=0"), 2);
}

TEST_F(ConsentFlow, TheMenuComesAfterTheCountdown) {
  const struct {
    const char* name;
    float answerAfter;  // of the consent update; -1 never
    bool allowed;
    float menuAt;
  } cases[] = {
      {"no answer", -1.0f, true, 7.0f},
      {"ads allowed after 2 s", 2.0f, true, 3.0f + 0.01f},
      {"ads refused after 2 s", 2.0f, false, 7.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    consent.updateAfter = c.answerAfter;
    consent.canRequestAds = c.allowed;
    Begin();
    RunFor(12.0f);
    ASSERT_EQ(menuLoads.size(), 1u);
    EXPECT_NEAR(menuLoads[0], c.menuAt, 0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_TRUE(Script()) << "the controller stays across the load";
  }
}

// A consent answer after the menu was shown runs the countdown again. It brings the menu back
// only while the menu is on screen: it must not tear down a level or a page.
TEST_F(ConsentFlow, ALateAnswerReloadsTheMenuOnlyFromTheMenu) {
  const struct {
    const char* name;
    bool privacyRun;    // the answer of a privacy-button run, or the first one, late
    const char* scene;  // on screen when the countdown runs out
    size_t menuLoads;   // in all
  } cases[] = {
      {"late first answer, on the menu", false, "Menu", 2},
      {"late first answer, in a level", false, "Level", 1},
      {"privacy run, on the menu", true, "Menu", 2},
      {"privacy run, in a level", true, "Level", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // A privacy run after a first answer that refused ads, or a first answer at 10 s.
    consent.updateAfter = c.privacyRun ? 0.0f : 10.0f;
    consent.canRequestAds = !c.privacyRun;
    Begin();
    RunFor(8.0f);
    ASSERT_EQ(menuLoads.size(), 1u);
    if (std::string(c.scene) != "Menu") LoadScene(c.scene);
    if (c.privacyRun) {
      consent.canRequestAds = true;
      StartScript::CallShowPrivacyFlag = true;
      RunFor(22.5f);  // taken up once the gate, left closed by the refusal, has run out
    } else {
      RunFor(2.5f);
    }
    ASSERT_GT(StartScript::StartTime, 0.0f) << "the answer has not come";
    ASSERT_LT(StartScript::StartTime, 1.01f);
    RunFor(3.0f);
    EXPECT_EQ(menuLoads.size(), c.menuLoads);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    if (menuLoads.size() == 2) {
      EXPECT_NEAR(menuLoads[1], c.privacyRun ? 31.0f : 11.01f, 1.0f);
    }
  }
}

TEST_F(ConsentFlow, TheAppStateListenerIsAddedOnceHoweverOftenAdsAreInitialised) {
  BeginWithGateOpen();
  for (int run = 0; run < 3; ++run) {
    StartScript::CallShowPrivacyFlag = true;
    RunFor(0.5f);
  }
  // Every run still initialises and starts a rewarded load.
  EXPECT_EQ(ads.Count("Initialize"), 3);
  EXPECT_EQ(ads.Count("LoadRewarded " + StartScript::AD_REWARD_ID), 3);
  EXPECT_EQ(ads.Count("SubscribeAppStateChanged"), 0) << "added at the first run, not again";
  EXPECT_TRUE(StartScript::AppStateSubscribed);
  ads.SendAppState(AppState::Foreground);
  EXPECT_EQ(Log::Count("App State is Foreground"), 1);
  RunFor(0.5f);
  EXPECT_EQ(Log::Count("Showing app open ad.") + Log::CountErrors("App open ad is not ready yet."),
            1);

  // A new program subscribes again.
  Fresh();
  EXPECT_FALSE(StartScript::AppStateSubscribed);
  BeginWithGateOpen();
  EXPECT_TRUE(StartScript::AppStateSubscribed);
  ads.SendAppState(AppState::Foreground);
  EXPECT_EQ(Log::Count("App State is Foreground"), 1);
}

TEST_F(ConsentFlow, WithoutConsentOnlyTheSchedulerAsksAndTheRefusalsAreLogged) {
  consent.canRequestAds = false;
  StartScript& s = Begin();
  RunFor(1.0f);
  StartScript::InterstitialReloadFlag = true;
  StartScript::BannerViewReloadFlag = true;
  StartScript::RewarReloadFlag = true;
  StartScript::RewarShowFlag = true;
  RunFor(28.9f);
  EXPECT_GT(s.AdRequectDelayTime, 0.0f);
  EXPECT_EQ(ads.calls, std::vector<std::string>{"SetiOSAppPauseOnBackground true"});

  RunFor(7.5f);  // the gate runs out at 30 s, the app-open request follows at 36.1 s
  EXPECT_EQ(ads.Count("Initialize"), 0);
  const std::vector<std::string> asked = {
      "SetiOSAppPauseOnBackground true",
      "LoadInterstitial " + StartScript::AD_INTER_ID,
      "CreateBannerView " + StartScript::AD_BANNER_ID,
      "Banner.LoadAd",
      "LoadRewarded " + StartScript::AD_REWARD_ID,
      "LoadAppOpen " + StartScript::AD_OPEN_ID,
  };
  EXPECT_EQ(ads.calls, asked);
  const std::string refused = "the ads SDK was never initialised";
  for (const std::string& line : {"Interstitial ad failed to load an ad with error : " + refused,
                                  "Banner view failed to load an ad with error : " + refused,
                                  "Rewarded ad failed to load an ad with error : " + refused,
                                  "App open ad failed to load an ad with error : " + refused,
                                  std::string("Rewarded ad is not ready yet.")})
    EXPECT_EQ(Log::CountErrors(line), 1) << line;
  EXPECT_EQ(StartScript::RewardStatus, StartScript::ST_NONE);
}

}  // namespace
}  // namespace ct
