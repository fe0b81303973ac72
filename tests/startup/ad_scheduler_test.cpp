// The ad scheduler of the start-up controller against scripted SDKs: which flag it takes up
// when, the waits before reloads, the gate that holds everything back until consent has ended,
// the app-open timers, the rewarded ad's status and what each load's answer leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/startup/startup_fixture.h"

namespace ct {
namespace {

using Flag = bool StartScriptClassWide::*;
using test::LoadOutcome;

// Reads the flag out of StartScript::classWide at each call and hands back a reference, so the
// same helper serves for raising a flag and for seeing whether the scheduler has lowered it.
bool& Raised(Flag f) {
  return StartScript::classWide.*f;
}

// The scheduler's request flags in the order it takes them up.
struct FlagCase {
  const char* name;
  Flag flag;
};
// The positions matter. The order test refers to entries 2 and 4 by number, and the SDK-call test
// names its cases by their index here, so a flag added or moved has to be matched in both.
const FlagCase kOrder[] = {
    {"InterstitialShowFlag", &StartScriptClassWide::InterstitialShowFlag},
    {"InterstitialReloadFlag", &StartScriptClassWide::InterstitialReloadFlag},
    {"InterstitialCloseFlag", &StartScriptClassWide::InterstitialCloseFlag},
    {"BannerViewReloadFlag", &StartScriptClassWide::BannerViewReloadFlag},
    {"BannerViewCloseFlag", &StartScriptClassWide::BannerViewCloseFlag},
    {"RewarShowFlag", &StartScriptClassWide::RewarShowFlag},
    {"RewarReloadFlag", &StartScriptClassWide::RewarReloadFlag},
    {"RewarCloseFlag", &StartScriptClassWide::RewarCloseFlag},
    {"CallShowPrivacyFlag", &StartScriptClassWide::CallShowPrivacyFlag},
};

class AdScheduler : public test::StartupTest {
 protected:
  // With the gate open, an interstitial and a banner loaded as well as the rewarded ad.
  StartScript& BeginWithAdsHeld() {
    // The rewarded ad needs no flag, since its load starts by itself once consent is given. The
    // other two are requested through theirs and become available only after the reload waits.
    StartScript& s = BeginWithGateOpen();
    StartScript::InterstitialReloadFlag = true;
    StartScript::BannerViewReloadFlag = true;
    // RunUntil gives the time at which the condition first held, or a negative number when the
    // limit passed without it. That is why a comparison with zero is the check for success.
    EXPECT_GE(RunUntil([&s] { return s.interstitialAd && s.bannerView; }, 1.0f), 0.0f);
    RunFor(0.1f);  // the banner's answer
    // The loads made here would otherwise be found by TimeOf and Count, and the tests compare
    // whole call lists. They start from an empty record with the ads still held.
    ads.ForgetCalls();
    Log::Clear();
    return s;
  }
};

TEST_F(AdScheduler, TakesUpOneFlagPerFrameInItsOrder) {
  BeginWithAdsHeld();
  // With every flag up at once, the order in which they go down can come from the scheduler alone
  // and not from the order of raising.
  for (const FlagCase& c : kOrder) Raised(c.flag) = true;
  // The frame in which each flag went down.
  std::vector<long long> lowered(std::size(kOrder), -1);
  for (int frame = 0; frame < 120; ++frame) {
    Frame();
    int downThisFrame = 0;
    // A flag's first lowering is recorded and -1 means still raised, so a flag counts towards
    // downThisFrame in one frame at most.
    for (size_t i = 0; i < std::size(kOrder); ++i)
      if (lowered[i] < 0 && !Raised(kOrder[i].flag)) {
        lowered[i] = Time::frameCount;
        ++downThisFrame;
      }
    EXPECT_LE(downThisFrame, 1) << "frame " << Time::frameCount;
  }
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    SCOPED_TRACE(kOrder[i].name);
    ASSERT_GE(lowered[i], 0) << "never taken up";
    if (i > 0) {
      EXPECT_GT(lowered[i], lowered[i - 1]);
    }
  }
  // A reload's wait holds the next flag back until the reload has been requested.
  const float interstitialLoad = ads.TimeOf("LoadInterstitial");
  const float bannerLoad = ads.TimeOf("CreateBannerView");
  ASSERT_GT(interstitialLoad, 0.0f);
  ASSERT_GT(bannerLoad, 0.0f);
  // Entry 2 is the close flag that follows the interstitial's reload, entry 4 the one after the
  // banner's. Dividing the time by kDt gives the frame of the load, rounded because the float
  // quotient may fall just short of a whole number. A load in frame 20 means the close flag must
  // go down in frame 21.
  EXPECT_EQ(lowered[2], std::lround(interstitialLoad / kDt) + 1);
  EXPECT_EQ(lowered[4], std::lround(bannerLoad / kDt) + 1);
}

TEST_F(AdScheduler, EachFlagLeadsToItsSdkCalls) {
  struct Case {
    // Both lists are complete and in order, so an extra call fails the case as surely as a missing
    // one. An empty list means that no call may be made.
    Flag flag;
    std::vector<std::string> ads;
    std::vector<std::string> consent;
  };
  const std::string inter = "LoadInterstitial " + StartScript::AD_INTER_ID;
  const std::string reward = "LoadRewarded " + StartScript::AD_REWARD_ID;
  const std::string banner = "CreateBannerView " + StartScript::AD_BANNER_ID;
  const Case cases[] = {
      {&StartScriptClassWide::InterstitialShowFlag, {"Interstitial.Show"}, {}},
      // The old one goes when the state is entered and again as the load begins.
      {&StartScriptClassWide::InterstitialReloadFlag,
       {"Interstitial.Destroy", "Interstitial.Destroy", inter},
       {}},
      {&StartScriptClassWide::InterstitialCloseFlag, {"Interstitial.Destroy"}, {}},
      {&StartScriptClassWide::BannerViewReloadFlag,
       {"Banner.Destroy", banner, "Banner.LoadAd"},
       {}},
      {&StartScriptClassWide::BannerViewCloseFlag, {"Banner.Destroy"}, {}},
      {&StartScriptClassWide::RewarShowFlag, {"Rewarded.Show"}, {}},
      {&StartScriptClassWide::RewarReloadFlag, {reward}, {}},
      {&StartScriptClassWide::RewarCloseFlag, {}, {}},
      // Consent again from a reset: the reset takes every held ad and the SDK down; the new
      // answer, which allows ads again, initialises it once more.
      {&StartScriptClassWide::CallShowPrivacyFlag,
       {"Banner.Destroy", "Interstitial.Destroy", "Rewarded.Destroy", "Shutdown", "Initialize",
        reward},
       {"Reset", "Update under-age=0", "LoadAndShowConsentFormIfRequired"}},
  };
  for (const Case& c : cases) {
    // The name comes from kOrder by the case's position, so the cases must stand in the same order
    // as that table.
    SCOPED_TRACE(std::string("flag ") + kOrder[&c - cases].name);
    Fresh();
    BeginWithAdsHeld();
    // BeginWithAdsHeld forgets the calls to the ads SDK but not those to the consent SDK, which
    // made its own during the start.
    consent.calls.clear();
    Raised(c.flag) = true;
    // Long enough for a reload's tenth of a second and the answer, and short enough to end before
    // the app-open request, due about six seconds after consent, could add itself to the list.
    RunFor(0.5f);
    EXPECT_FALSE(Raised(c.flag));
    EXPECT_EQ(ads.calls, c.ads);
    EXPECT_EQ(consent.calls, c.consent);
  }
}

TEST_F(AdScheduler, ReloadsWaitATenthOfASecondAndHoldOtherFlagsBack) {
  const struct {
    Flag flag;
    const char* call;
  } cases[] = {
      {&StartScriptClassWide::InterstitialReloadFlag, "LoadInterstitial"},
      {&StartScriptClassWide::BannerViewReloadFlag, "CreateBannerView"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    Fresh();
    BeginWithGateOpen();
    Raised(c.flag) = true;
    // The flag goes down when the wait begins, not when the load is requested, so this is the
    // start of the measured wait.
    const float taken = RunUntil([&c] { return !Raised(c.flag); }, 1.0f);
    ASSERT_GE(taken, 0.0f);
    StartScript::RewarCloseFlag = true;  // raised while the wait runs
    // Closing the rewarded ad makes no SDK call; its visible trace is the amount set back to zero.
    // A value other than zero is put there first so that the later check proves the flag was acted
    // on.
    StartScript::RewardAmount = 3.0;
    const float requested = RunUntil([&] { return ads.TimeOf(c.call) >= 0.0f; }, 1.0f);
    ASSERT_GE(requested, 0.0f);
    // The wait can end only on a frame, so it may be off by up to one frame; the extra thousandth
    // covers float rounding.
    EXPECT_NEAR(requested - taken, 0.1f, kDt + 1e-3f);
    EXPECT_TRUE(StartScript::RewarCloseFlag) << "taken up during the wait";
    Frame();
    EXPECT_FALSE(StartScript::RewarCloseFlag);
    EXPECT_EQ(StartScript::RewardAmount, 0.0);
  }
}

TEST_F(AdScheduler, AnInterstitialShownAndABannerReloadRaisedTogether) {
  BeginWithAdsHeld();
  StartScript::InterstitialShowFlag = true;
  StartScript::BannerViewReloadFlag = true;
  Frame();
  const float shown = ads.TimeOf("Interstitial.Show");
  // Exact equality holds because the call's time and the clock are read in the same frame, with no
  // arithmetic between them.
  EXPECT_EQ(shown, Time::time) << "the interstitial shows in the frame that raised both";
  EXPECT_TRUE(StartScript::BannerViewReloadFlag);
  const float banner = RunUntil([&] { return ads.TimeOf("CreateBannerView") >= 0.0f; }, 1.0f);
  ASSERT_GE(banner, 0.0f);
  // One frame to take the flag up, then the wait.
  EXPECT_NEAR(banner - shown, kDt + 0.1f, kDt + 1e-3f);
}

// The gate runs out at 30 s, but a request waits on until consent is known: it is taken in the
// first frame after the answer.
TEST_F(AdScheduler, FlagsRaisedBehindTheGateAreTakenInTheFirstFrameAfterConsent) {
  // Later than the 30 s gate, so that the two conditions end at different times and the test can
  // tell which one releases the flag.
  consent.updateAfter = 40.0f;
  StartScript& s = Begin();
  RunFor(1.0f);
  StartScript::InterstitialReloadFlag = true;
  StartScript::InterstitialReloadFlag = true;  // twice is one request
  while (s.AdRequectDelayTime > 0.0f) {
    Frame();
    // Stops the loop with a failure if the gate never runs out, where it would otherwise spin for
    // ever.
    ASSERT_LT(Time::time, 31.0f);
  }
  EXPECT_NEAR(Time::time, 30.0f, 2 * kDt);
  // From about 30 s, the 11 s limit reaches just past the answer at 40 s. The lower bound shows
  // that the end of the gate alone did not allow ads.
  ASSERT_GE(RunUntil([] { return StartScript::AdsAllowed(); }, 11.0f), 39.9f);
  EXPECT_TRUE(StartScript::InterstitialReloadFlag) << "taken in the frame after the answer";
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"SetiOSAppPauseOnBackground true", "Initialize",
                                                 "SubscribeAppStateChanged",
                                                 "LoadRewarded " + StartScript::AD_REWARD_ID}));
  Frame();
  EXPECT_FALSE(StartScript::InterstitialReloadFlag);
  // One line in the log shows that raising the flag twice left nothing over for a second take-up.
  EXPECT_EQ(Log::Count("Reload  Interstitial "), 1);
  RunFor(0.5f);
  EXPECT_EQ(ads.Count("LoadInterstitial " + StartScript::AD_INTER_ID), 1);
}

// Six seconds of open gate with consent: an answer after the gate ran out starts the count.
TEST_F(AdScheduler, TheAppOpenAdIsRequestedSixSecondsAfterConsent) {
  const struct {
    float consentAnswer;  // -1: never
    // The answer's time plus six seconds and a further tenth: 2 + 6.1 = 8.1 and 40 + 6.1 = 46.1.
    float request;        // when the app-open ad is asked for; -1 never
  } cases[] = {{2.0f, 8.1f}, {40.0f, 46.1f}, {-1.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE("consent at " + std::to_string(c.consentAnswer));
    Fresh();
    consent.updateAfter = c.consentAnswer;
    Begin();
    // Without an answer this runs through its whole 45 s and returns a negative time; the next
    // wait adds 10 s more in which no request may appear.
    const float allowed = RunUntil([] { return StartScript::AdsAllowed(); }, 45.0f);
    const float at = RunUntil([&] { return ads.TimeOf("LoadAppOpen") >= 0.0f; }, 10.0f);
    if (c.request < 0.0f) {
      EXPECT_LT(allowed, 0.0f);
      EXPECT_LT(at, 0.0f);
      EXPECT_EQ(ads.Count("LoadAppOpen"), 0);
      continue;
    }
    EXPECT_NEAR(at - allowed, 6.1f, 2 * kDt);
    EXPECT_NEAR(at, c.request, 0.1f);
    EXPECT_EQ(ads.Count("LoadAppOpen " + StartScript::AD_OPEN_ID), 1);
    EXPECT_EQ(ads.Count("AppOpen.Show"), 0) << "never shown at the first launch";
  }
}

TEST_F(AdScheduler, BackInTheForegroundTheAppOpenAdShowsAndAnotherIsRequested) {
  const struct {
    LoadOutcome appOpen;
    const char* atTenth;  // what happens 0.1 s after the return
  } cases[] = {{LoadOutcome::Fill, "Showing app open ad."},
               {LoadOutcome::NoFill, "App open ad is not ready yet."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atTenth);
    Fresh();
    ads.appOpen = c.appOpen;
    StartScript& s = BeginWithAdsHeld();
    // More than the 6.1 s from consent to the first request, which leaves time for its answer.
    // With NoFill nothing is held afterwards, and the return must cope with that.
    RunFor(7.0f);  // the first app-open request and its answer
    EXPECT_EQ(static_cast<bool>(s.appOpenAd), c.appOpen == LoadOutcome::Fill);
    ads.ForgetCalls();
    Log::Clear();

    ads.SendAppState(AppState::Background);
    RunFor(1.0f);
    EXPECT_EQ(Log::Count("App State is Background"), 1);
    EXPECT_TRUE(ads.calls.empty()) << ads.calls.front();

    const float back = Time::time;
    ads.SendAppState(AppState::Foreground);
    // No frame has run since the event was sent, so the log line and the two destroys below must
    // come from the listener itself and not from a later update.
    EXPECT_EQ(Log::Count("App State is Foreground"), 1);
    // Both go at once and are not reloaded here.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Interstitial.Destroy", "Banner.Destroy"}));
    const float tenth = RunUntil([&] { return Log::Count(c.atTenth) > 0; }, 1.0f);
    EXPECT_NEAR(tenth - back, 0.1f, kDt + 1e-3f);
    EXPECT_EQ(ads.Count("AppOpen.Show"), c.appOpen == LoadOutcome::Fill ? 1 : 0);
    // The next request is timed from the return, not from the show: the 8 s include the first
    // tenth, and they apply as well when there was no ad to show.
    const float request = RunUntil([&] { return ads.TimeOf("LoadAppOpen") >= 0.0f; }, 9.0f);
    EXPECT_NEAR(request - back, 8.0f, kDt + 1e-3f);
    EXPECT_EQ(ads.Count("CreateBannerView " + StartScript::AD_BANNER_ID), 0)
        << "the banner stays away until a scene asks for it";
  }
}

TEST_F(AdScheduler, AClosedAppOpenAdIsReplacedAtOnce) {
  StartScript& s = BeginWithGateOpen();
  RunFor(7.0f);
  ASSERT_TRUE(s.appOpenAd);
  ads.SendAppState(AppState::Foreground);
  RunFor(0.5f);
  ASSERT_EQ(ads.Count("AppOpen.Show"), 1);
  ads.ForgetCalls();
  ads.CloseShown();
  // Checked with no frame in between, so the new load has to start inside the close callback,
  // without the 8 s timer.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"LoadAppOpen " + StartScript::AD_OPEN_ID});
  EXPECT_EQ(Log::Count("App open ad full screen content closed."), 1);
}

TEST_F(AdScheduler, ARewardedShowEndsInClosedOrFailed) {
  const struct {
    const char* name;
    bool showFails;
    int status;  // at the end
    // Used twice: as the reward the scripted SDK will grant and as the RewardAmount that must
    // remain after the close.
    double amount;
    // The amount's format is part of the test. Default stream output would turn 1250000 into
    // 1.25e+06, and whole numbers must appear without decimals while 0.25 keeps its own.
    const char* line;
    bool error;
  } cases[] = {
      {"watched", false, StartScript::ST_CLOSED, 10.0, "Rewarded ad granted a reward: 10 coins",
       false},
      {"watched, a small reward", false, StartScript::ST_CLOSED, 0.25,
       "Rewarded ad granted a reward: 0.25 coins", false},
      {"watched, a large reward", false, StartScript::ST_CLOSED, 1250000.0,
       "Rewarded ad granted a reward: 1250000 coins", false},
      {"failed to show", true, StartScript::ST_FAIL, 0.0,
       "Rewarded ad failed to open full screen content with error : the ad could not be shown",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ads.rewardedShowFails = c.showFails;
    ads.reward.Amount = c.amount;
    BeginWithGateOpen();
    ASSERT_EQ(StartScript::RewardStatus, StartScript::ST_LOADED);
    StartScript::RewarShowFlag = true;
    RunFor(0.2f);
    if (!c.showFails) {
      // The status stays at opened until the ad is closed, even with frames passing. A failed show
      // never gets here and needs no close.
      EXPECT_EQ(StartScript::RewardStatus, StartScript::ST_OPENED);
      ads.CloseShown();
    }
    EXPECT_EQ(StartScript::RewardStatus, c.status);
    // Exact comparison works since 10, 0.25 and 1250000 have exact binary forms. Closing the ad
    // leaves the amount in place for whoever pays out the reward; RewarCloseFlag is what clears
    // it.
    EXPECT_EQ(StartScript::RewardAmount, c.amount);
    EXPECT_EQ(c.error ? Log::CountErrors(c.line) : Log::Count(c.line), 1);
  }
}

TEST_F(AdScheduler, APaidEventWithoutARewardStillLeavesItsValue) {
  StartScript& s = BeginWithGateOpen();
  ASSERT_TRUE(s.rewardedAd);
  // The event is fired by hand with no show before it. Its value and currency code go into the
  // same two fields as a reward, so a paid event overwrites what was there.
  s.rewardedAd->events.OnAdPaid(AdValue{25000, "USD"});
  EXPECT_EQ(StartScript::RewardAmount, 25000.0);
  EXPECT_EQ(StartScript::RewardType, "USD");
  EXPECT_EQ(Log::Count("Rewarded ad paid 25000 USD."), 1);
}

TEST_F(AdScheduler, ShowingARewardedAdThatIsNotThereIsAnError) {
  // Set before the start because the first rewarded load goes out as soon as consent is known.
  ads.rewarded = LoadOutcome::NoFill;
  Begin();
  RunFor(0.5f);
  EXPECT_EQ(Log::CountErrors("Rewarded ad failed to load an ad with error : no fill"), 1);
  StartScript::RewarShowFlag = true;
  Frame();
  EXPECT_EQ(Log::CountErrors("Rewarded ad is not ready yet."), 1);
  EXPECT_EQ(ads.Count("Rewarded.Show"), 0);
  // Neither the failed load nor the refused show may move the status away from none.
  EXPECT_EQ(StartScript::RewardStatus, StartScript::ST_NONE);
}

TEST_F(AdScheduler, WhatEachLoadAnswerLeavesBehind) {
  enum Format { Interstitial, Rewarded, AppOpen };
  const struct {
    Format format;
    LoadOutcome outcome;
    // Matched against the log as written, so spacing counts, including the two spaces in the
    // app-open line.
    const char* line;
    bool error;
  } cases[] = {
      {Interstitial, LoadOutcome::NoFill,
       "Interstitial ad failed to load an ad with error : no fill", true},
      {Interstitial, LoadOutcome::Neither,
       "Unexpected error: Interstitial load event fired with null ad and null error.", true},
      {Interstitial, LoadOutcome::Fill, "Interstitial ad loaded with response : fake Interstitial",
       false},
      {Rewarded, LoadOutcome::NoFill, "Rewarded ad failed to load an ad with error : no fill",
       true},
      {Rewarded, LoadOutcome::Neither,
       "Unexpected error: Rewarded load event fired with null ad and null error.", true},
      {Rewarded, LoadOutcome::Fill, "Rewarded ad loaded with response : fake Rewarded", false},
      {AppOpen, LoadOutcome::NoFill, "App open ad failed to load an ad with error : no fill", true},
      {AppOpen, LoadOutcome::Neither,
       "Unexpected error: App open ad load event fired with  null ad and null error.", true},
      {AppOpen, LoadOutcome::Fill, "App open ad loaded with response : fake AppOpen", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    ads.rewarded = LoadOutcome::Neither;  // the first one, at consent, holds nothing
    StartScript& s = Begin();
    RunFor(0.2f);
    ASSERT_TRUE(ads.initialized);
    ASSERT_FALSE(s.rewardedAd);
    ads.interstitial = ads.rewarded = ads.appOpen = c.outcome;
    // Needed for the count of one below: the first rewarded load has already logged the very line
    // that the Rewarded case with Neither expects, and would make it two.
    Log::Clear();
    bool held = false;
    switch (c.format) {
      case Interstitial:
        // Called directly, past the flags and their wait, so the tenth of a second that follows is
        // for the answer alone.
        s.RequestAndLoadInterstitialAd();
        RunFor(0.1f);
        held = static_cast<bool>(s.interstitialAd);
        break;
      case Rewarded:
        s.RequestAndLoadRewardedAd();
        RunFor(0.1f);
        held = static_cast<bool>(s.rewardedAd);
        break;
      case AppOpen:
        s.RequestAndLoadAppOpenAd();
        RunFor(0.1f);
        held = static_cast<bool>(s.appOpenAd);
        break;
    }
    EXPECT_EQ(c.error ? Log::CountErrors(c.line) : Log::Count(c.line), 1);
    EXPECT_EQ(held, c.outcome == LoadOutcome::Fill);
    // The status follows the rewarded ad only. A filled interstitial or app-open ad leaves it at
    // none, as does a rewarded load that brings no ad.
    const bool rewardedIn = c.format == Rewarded && c.outcome == LoadOutcome::Fill;
    EXPECT_EQ(StartScript::RewardStatus,
              rewardedIn ? StartScript::ST_LOADED : StartScript::ST_NONE);
  }
}

}  // namespace
}  // namespace ct
