// The consent flow of the start-up controller: what each of its outcomes opens, initialises and
// shows, the privacy button's restart, the start countdown it shortens, and the limits around
// them: a late answer never pulls the player out of a level, the app-state listener is added
// once, nothing reaches the ads SDK without consent (an error is no consent), and a withdrawal
// takes every ad away at once.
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
    AdConsent known;
    const char* line;  // logged once
  } cases[] = {
      // An error says nothing of the player's choice: no ads, and the button offers the form
      // again.
      {"update failed", "offline", std::nullopt, true, Status::Required, true, false, false, true,
       AdConsent::Unknown, "6666 offline"},
      {"form failed", std::nullopt, "form error", true, Status::Required, true, false, false, true,
       AdConsent::Unknown, "A1 "},
      {"ads allowed, privacy options required", std::nullopt, std::nullopt, true, Status::Required,
       true, true, true, true, AdConsent::Granted, "A2 True"},
      {"ads allowed, no privacy options", std::nullopt, std::nullopt, true, Status::NotRequired,
       true, true, true, false, AdConsent::NotRequired, "A2 False"},
      // A no goes on to the menu as soon as a yes does.
      {"ads not allowed", std::nullopt, std::nullopt, false, Status::Required, false, false, true,
       true, AdConsent::Denied, nullptr},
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
    EXPECT_EQ(StartScript::AdsConsent, c.known);
    EXPECT_EQ(ads.calls, c.initialised
                             ? ads.calls
                             : std::vector<std::string>{"SetiOSAppPauseOnBackground true"})
        << "nothing else reaches the ads SDK without consent";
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
      {"ads refused after 2 s", 2.0f, false, 3.0f + 0.01f},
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

// Every way of not having consent, with every ad request raised early and the scheduler given 45
// s: nothing but the start-up's pause setting reaches the ads SDK. A refusal drops the requests;
// while consent is unknown they wait.
TEST_F(ConsentFlow, WithoutConsentNothingReachesTheAdsSdk) {
  const struct {
    const char* name;
    std::optional<std::string> updateError, formError;
    float formAfter;  // -1: the form stays open
    bool canRequestAds;
    bool held;  // the requests are still raised at the end
  } cases[] = {
      {"declined", std::nullopt, std::nullopt, 0.0f, false, false},
      {"update failed", "offline", std::nullopt, 0.0f, true, true},
      {"form failed", std::nullopt, "form error", 0.0f, true, true},
      {"form left open", std::nullopt, std::nullopt, -1.0f, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    consent.updateError = c.updateError;
    consent.formError = c.formError;
    consent.formAfter = c.formAfter;
    consent.canRequestAds = c.canRequestAds;
    consent.privacy = Status::Required;
    Begin();
    RunFor(1.0f);
    StartScript::InterstitialReloadFlag = true;
    StartScript::InterstitialShowFlag = true;
    StartScript::BannerViewReloadFlag = true;
    StartScript::RewarReloadFlag = true;
    StartScript::RewarShowFlag = true;
    RunFor(44.0f);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"SetiOSAppPauseOnBackground true"});
    EXPECT_EQ(StartScript::RewardStatus, StartScript::ST_NONE);
    for (bool raised : {StartScript::InterstitialReloadFlag, StartScript::InterstitialShowFlag,
                        StartScript::BannerViewReloadFlag, StartScript::RewarReloadFlag,
                        StartScript::RewarShowFlag})
      EXPECT_EQ(raised, c.held);
  }
}

// The form left open for 45 s, then accepted: what waited goes out, one request a frame.
TEST_F(ConsentFlow, HeldRequestsGoOutOnceConsentIsGiven) {
  consent.updateAfter = 45.0f;  // the player takes that long over the form
  consent.privacy = Status::Required;
  Begin();
  RunFor(1.0f);
  StartScript::BannerViewReloadFlag = true;
  StartScript::InterstitialReloadFlag = true;
  RunFor(44.0f);
  ASSERT_EQ(ads.calls, std::vector<std::string>{"SetiOSAppPauseOnBackground true"});
  ASSERT_GE(RunUntil([] { return StartScript::AdsAllowed(); }, 1.0f), 0.0f);
  RunFor(1.0f);
  EXPECT_EQ(StartScript::AdsConsent, AdConsent::Granted);
  EXPECT_EQ(ads.Count("Initialize"), 1);
  EXPECT_EQ(ads.Count("LoadInterstitial " + StartScript::AD_INTER_ID), 1);
  EXPECT_EQ(ads.Count("CreateBannerView " + StartScript::AD_BANNER_ID), 1);
  EXPECT_FALSE(StartScript::BannerViewReloadFlag);
  EXPECT_FALSE(StartScript::InterstitialReloadFlag);
  EXPECT_LT(ads.TimeOf("LoadInterstitial"), ads.TimeOf("CreateBannerView")) << "in their order";
}

// Accept, then the privacy button and a decline: everything held goes at once and the SDK is
// told; later requests are dropped, an answer still on its way is not kept, and a new accept
// brings the ads back without a restart.
TEST_F(ConsentFlow, AWithdrawalTakesEffectAtOnceAndANewAcceptUndoesIt) {
  consent.privacy = Status::Required;
  StartScript& s = BeginWithGateOpen();
  ASSERT_EQ(StartScript::AdsConsent, AdConsent::Granted);
  StartScript::InterstitialReloadFlag = true;
  StartScript::BannerViewReloadFlag = true;
  ASSERT_GE(RunUntil([&s] { return s.interstitialAd && s.bannerView; }, 1.0f), 0.0f);
  ads.answerAfter = 0.3f;
  StartScript::InterstitialReloadFlag = true;  // its answer comes after the withdrawal
  RunFor(0.15f);
  ASSERT_EQ(ads.Count("LoadInterstitial " + StartScript::AD_INTER_ID), 2);
  ads.ForgetCalls();

  consent.canRequestAds = false;
  StartScript::CallShowPrivacyFlag = true;
  RunFor(0.1f);
  for (const char* gone : {"Banner.Destroy", "Rewarded.Destroy", "Shutdown"})
    EXPECT_EQ(ads.Count(gone), 1) << gone;
  EXPECT_FALSE(s.bannerView);
  EXPECT_FALSE(s.interstitialAd);
  EXPECT_FALSE(s.rewardedAd);
  EXPECT_EQ(StartScript::RewardStatus, StartScript::ST_NONE);
  EXPECT_FALSE(ads.initialized);
  RunFor(0.5f);  // the decline, and the interstitial's late answer
  EXPECT_EQ(StartScript::AdsConsent, AdConsent::Denied);
  EXPECT_FALSE(s.interstitialAd) << "a load that answers after the withdrawal is dropped";

  ads.ForgetCalls();
  StartScript::BannerViewReloadFlag = true;
  StartScript::InterstitialReloadFlag = true;
  StartScript::InterstitialShowFlag = true;
  StartScript::RewarShowFlag = true;
  ads.SendAppState(AppState::Foreground);
  RunFor(10.0f);
  EXPECT_TRUE(ads.calls.empty()) << ads.calls.front();
  EXPECT_FALSE(StartScript::BannerViewReloadFlag) << "dropped, not kept for later";

  consent.canRequestAds = true;
  StartScript::CallShowPrivacyFlag = true;
  RunFor(0.5f);
  EXPECT_EQ(StartScript::AdsConsent, AdConsent::Granted);
  EXPECT_EQ(ads.Count("Initialize"), 1);
  StartScript::BannerViewReloadFlag = true;
  EXPECT_GE(RunUntil([&s] { return static_cast<bool>(s.bannerView); }, 1.0f), 0.0f);
  EXPECT_GE(RunUntil([] { return StartScript::RewardStatus == StartScript::ST_LOADED; }, 1.0f),
            0.0f);
}

}  // namespace
}  // namespace ct
