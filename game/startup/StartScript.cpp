/*
 * Runs the consent flow, the move to the menu and the ads from an object kept across scene loads.
 * Start asks the consent provider; the answer sets AdsConsent, which gates loading and showing
 * ads, and restarts the countdown after which Update loads the menu. Ad and privacy requests
 * arrive as flags: while StepCount is 0, Update turns one flag into a step number and RunStep
 * works through it. SDK callbacks return through Guarded and fill the ad pointers and reward
 * fields that later steps use. Losing consent leads through SetAdsConsent to WithdrawAds, which
 * drops the ads and shuts the SDK down.
 */
#include "game/startup/StartScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/startup/ConsentSdk.h"

namespace ct {

namespace {

// A reward amount as the log shows it: the shortest text that reads back the same, without an
// exponent for whole amounts (10, 0.5, 1250).
std::string Amount(double v) {
  const double magnitude = std::fabs(v);
  // Starts at the count of whole digits, because %g switches to an exponent when the precision is
  // smaller than that. 1250 has log10 of about 3.1, so digits starts at 4 and prints "1250";
  // starting at 3 would accept "1.25e+03", which reads back equal too.
  int digits =
      magnitude >= 1.0 && magnitude < 1e15 ? static_cast<int>(std::log10(magnitude)) + 1 : 1;
  char buf[40];
  // 17 significant digits are enough for any finite double to read back unchanged. NaN never
  // compares equal, so it runs the loop out and keeps the last text.
  for (; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string Paid(const char* who, const AdValue& v) {
  return std::string(who) + " paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".";
}

}  // namespace

template <class F>
auto StartScript::Guarded(F f) {
  // Holds only a weak reference to alive_, so waiting callbacks do not prolong its life; once it
  // has expired, a late SDK answer is ignored instead of running f on a dead script. The wrapper
  // is not mutable, so f must be callable as const.
  return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
    if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
  };
}

void StartScript::Awake() {
  // The timers, the steps and the pending callbacks must go on after the menu scene replaces this
  // one.
  World::Get().DontDestroyOnLoad(handle());
  ReadDeviceLanguage();
}

void StartScript::ReadDeviceLanguage() {
  LangZhFlag = false;
  // A null language becomes an empty string, since building a std::string from null is undefined;
  // it then counts as not Chinese.
  const std::string lang = Device::language ? Device::language : "";
  if (lang == "ChineseTraditional" || lang == "ChineseSimplified") LangZhFlag = true;
}

void StartScript::Start() {
  AdsSdk::Get().SetiOSAppPauseOnBackground(true);
  PrivacyButtonFlag = false;
  InitConsent();
  RewardStatus = ST_NONE;
  // Counts down only while ads are allowed, so the first app-open load comes about 6.1 seconds
  // after consent permits it, not after launch.
  ReqOpenAdTime = 6.1f;
}

void StartScript::Update() {
  const float dt = Time::deltaTime;
  // The test for a positive value makes each setting of StartTime fire once; afterwards it rests
  // at or below zero until a consent answer sets it again.
  if (StartTime > 0.0f) {
    StartTime -= dt;
    if (StartTime <= 0.0f) {
      // A consent answer that comes after the menu was shown runs the countdown again; it may
      // bring the menu back, but must not pull the player out of a level or a page.
      if (!menuShown_ || SceneManager::ActiveSceneName() == Scenes::Menu) Start1();
      menuShown_ = true;
    }
  }

  // Holds back everything below, the privacy restart included. The frame that uses up the delay
  // still returns, so work begins on the next one; the consent callbacks write -1 to open the gate
  // early.
  if (AdRequectDelayTime > 0.0f) {
    AdRequectDelayTime -= dt;
    return;
  }
  // The app-open timers wait, like every other ad action, until ads may be requested.
  if (AdsAllowed()) {
    if (ShowAppOpenAdTime > 0.0f) {
      ShowAppOpenAdTime -= dt;
      if (ShowAppOpenAdTime <= 0.0f) ShowAppOpenAd();
    }
    if (ReqOpenAdTime > 0.0f) {
      ReqOpenAdTime -= dt;
      if (ReqOpenAdTime <= 0.0f) RequestAndLoadAppOpenAd();
    }
  }
  // A flag raised while a step is in progress stays set and is looked at again once StepCount is
  // back to 0.
  if (StepCount == 0) TakeUpFlag();
  // Runs before RunStep, so a wait is first reduced on the frame after it was set. With 0.03 s
  // frames a wait of 0.1 goes 0.07, 0.04, 0.01, -0.02, and the load happens on the fourth frame.
  if (StepTime >= 0.0f) StepTime -= dt;
  RunStep();
}

void StartScript::TakeUpFlag() {
  struct Request {
    bool& flag;
    int step;
  };
  // The array order is the priority when several flags are set. If the interstitial and banner
  // reloads are raised together, 2100 and 2101 run to their end before 3100 is taken up. The
  // entries hold references, so clearing r.flag clears the real flag.
  const Request order[] = {
      {InterstitialShowFlag, 2000}, {InterstitialReloadFlag, 2100}, {InterstitialCloseFlag, 2200},
      {BannerViewReloadFlag, 3100}, {BannerViewCloseFlag, 3200},    {RewarShowFlag, 5000},
      {RewarReloadFlag, 5100},      {RewarCloseFlag, 5200},         {CallShowPrivacyFlag, 9000},
  };
  for (const Request& r : order) {
    if (!r.flag) continue;
    // An ad request waits while consent is not known, and is dropped once it was refused; the
    // privacy button's restart is always taken.
    if (r.step != 9000 && !AdsAllowed()) {
      if (AdsConsent == AdConsent::Denied) r.flag = false;
      // Goes on to the next entry rather than returning, so held ad requests cannot block the
      // privacy entry at the end of the list.
      continue;
    }
    r.flag = false;
    StepCount = r.step;
    if (r.step == 9000) Log::Info("CallShowPrivacyFlag 9000");
    return;
  }
}

void StartScript::RunStep() {
  // Consent taken back during a reload's wait: the reload is dropped.
  if (StepCount != 0 && StepCount != 9000 && !AdsAllowed()) {
    StepCount = 0;
    return;
  }
  // Only 2101 and 3101 look at this; the step before each of them sets StepTime.
  const bool waiting = StepTime > 0.0f;
  switch (StepCount) {
    case 2000:
      ShowInterstitialAd();
      StepCount = 0;
      break;
    case 2100:
      // The pointer is kept after Destroy, and RequestAndLoadInterstitialAd calls Destroy on the
      // same object again in step 2101, so an ad must bear being destroyed twice.
      if (interstitialAd) interstitialAd->Destroy();
      Log::Info("Reload  Interstitial ");
      StepTime = 0.1f;
      StepCount = 2101;
      break;
    case 2101:
      if (waiting) break;
      RequestAndLoadInterstitialAd();
      StepCount = 0;
      break;
    case 2200:
      if (interstitialAd) interstitialAd->Destroy();
      Log::Info("Reload  Interstitial ");
      StepTime = 0.1f;
      // Ends here instead of going on to 2101, so no new interstitial is loaded.
      StepCount = 0;
      break;
    case 3100:
      // Nothing is destroyed yet: the old banner stays until RequestBannerAd replaces it after the
      // wait.
      StepTime = 0.1f;
      StepCount = 3101;
      break;
    case 3101:
      if (waiting) break;
      RequestBannerAd();
      StepCount = 0;
      break;
    case 3200:
      if (bannerView) bannerView->Destroy();
      StepCount = 0;
      break;
    case 5000:
      ShowRewardedAd();
      StepCount = 0;
      break;
    case 5100:
      // Cleared before the request so that the last ad's result cannot be taken for the new one's;
      // if the load fails, RewardStatus stays ST_NONE.
      RewardType.clear();
      RewardStatus = ST_NONE;
      RewardAmount = 0.0;
      RequestAndLoadRewardedAd();
      StepCount = 0;
      break;
    case 5200:
      RewardType.clear();
      RewardStatus = ST_NONE;
      RewardAmount = 0.0;
      StepCount = 0;
      break;
    case 9000:
      Log::Info("CallShowPrivacyFlag 9000aaaa");
      // Has to come before InitConsent: with the stored answer gone, the house provider's update
      // finds the form due again in the required region.
      ConsentSdk::Get().Reset();
      // The stored answer is gone: until the player answers again nothing may be asked of the
      // ads SDK, and what it holds goes with it.
      SetAdsConsent(AdConsent::Unknown);
      InitConsent();
      StepCount = 0;
      break;
    default:
      break;
  }
}

void StartScript::Start1() {
  SceneManager::LoadScene(Scenes::Menu);
}

// ---- consent

void StartScript::InitConsent() {
  ConsentRequestParameters parameters;
  parameters.TagForUnderAgeOfConsent = false;
  ConsentSdk::Get().Update(parameters, Guarded([this](const std::optional<std::string>& error) {
                             OnConsentInfoUpdated(error);
                           }));
  // Set after the Update call, so the provider must answer on a later frame, as the house provider
  // does; an answer given inside the call would have its own PrivacyButtonFlag overwritten here.
  PrivacyButtonFlag = true;
}

// An error of the update or the form leaves consent unknown: no ads this run, the privacy button
// offers the form again, and the next launch asks again. The gate opens so that the privacy
// button's restart is taken at once; the ad requests themselves stay held.
void StartScript::OnConsentInfoUpdated(const std::optional<std::string>& error) {
  if (error) {
    Log::DiagnosticError(*error);
    // StartTime is left alone on an error, so a countdown already under way still ends in the
    // menu.
    AdRequectDelayTime = -1.0f;
    Log::Info("6666 " + *error);
    SetAdsConsent(AdConsent::Unknown);
    PrivacyButtonFlag = true;
    return;
  }
  ConsentSdk::Get().LoadAndShowConsentFormIfRequired(Guarded(
      [this](const std::optional<std::string>& formError) { OnConsentFormDismissed(formError); }));
}

void StartScript::OnConsentFormDismissed(const std::optional<std::string>& error) {
  if (error) {
    AdRequectDelayTime = -1.0f;
    Log::Info("A1 ");
    SetAdsConsent(AdConsent::Unknown);
    PrivacyButtonFlag = true;
    return;
  }
  ConsentSdk& consent = ConsentSdk::Get();
  // No error means either that the form was answered or that none was due, so the provider is
  // asked for the outcome. On a refusal PrivacyButtonFlag keeps the true that InitConsent gave it,
  // and the player can still change the answer.
  if (!consent.CanRequestAds()) {
    SetAdsConsent(AdConsent::Denied);
    // Either answer goes on to the menu at the same pace.
    if (!menuShown_) StartTime = 1.01f;
    return;
  }
  // Unknown is treated as required here and recorded as Granted, while the privacy button below
  // appears only for a definite Required.
  const bool required =
      consent.GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::NotRequired;
  SetAdsConsent(required ? AdConsent::Granted : AdConsent::NotRequired);
  AdRequectDelayTime = -1.0f;
  StartTime = 1.01f;
  // Must follow SetAdsConsent: the rewarded load inside AdsInit returns at once while AdsAllowed
  // is false.
  AdsInit();
  PrivacyButtonFlag =
      consent.GetPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required;
  Log::Info(std::string("A2 ") + (PrivacyButtonFlag ? "True" : "False"));
}

// Withdraws only on the change from allowed to not allowed; going from Unknown to Denied has
// nothing to take back. AdsConsent is written first, so WithdrawAds already runs with ads
// disallowed.
void StartScript::SetAdsConsent(AdConsent consent) {
  const bool wasAllowed = AdsAllowed();
  AdsConsent = consent;
  if (wasAllowed && !AdsAllowed()) WithdrawAds();
}

// ---- ads

void StartScript::WithdrawAds() {
  // Each ad is destroyed while the SDK is still up, and its pointer is then emptied so that no
  // later step can show it.
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd.reset();
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
  if (appOpenAd) appOpenAd->Destroy();
  appOpenAd.reset();
  RewardType.clear();
  RewardStatus = ST_NONE;
  RewardAmount = 0.0;
  // The pending show is cancelled because its ad is gone. ReqOpenAdTime keeps what is left of it
  // and resumes when ads are allowed again.
  ShowAppOpenAdTime = -1.0f;
  // Step 9000 is what calls this when consent is reset, and it ends itself once InitConsent has
  // run.
  if (StepCount != 9000) StepCount = 0;
  AdsSdk::Get().Shutdown();
  Log::Info("Ads stopped: no consent");
}

void StartScript::AdsInit() {
  AdsSdk& ads = AdsSdk::Get();
  ads.Initialize();
  // Once per process: every consent run (each privacy-button use) ends here, and a listener per
  // run would show the app-open ad and drop the banner once for each.
  if (!AppStateSubscribed) {
    ads.SubscribeAppStateChanged(Guarded([this](AppState state) { OnAppStateChanged(state); }));
    AppStateSubscribed = true;
  }
  // Only the rewarded ad is loaded straight away; banner and interstitial wait for their reload
  // flags and the app-open ad for ReqOpenAdTime.
  RequestAndLoadRewardedAd();
}

void StartScript::RequestBannerAd() {
  if (!AdsAllowed()) return;
  if (bannerView) bannerView->Destroy();
  AdsSdk& ads = AdsSdk::Get();
  const AdSize size = ads.CurrentOrientationAnchoredAdaptiveBannerAdSize(Screen::width);
  bannerView = ads.CreateBannerView(AD_BANNER_ID, size, AdPosition::Bottom);
  if (!bannerView) return;
  // Attached before LoadAd so that the load's answer finds its handlers in place.
  AttachBannerEvents(*bannerView);
  PrintStatus("Loading banner ad.");
  bannerView->LoadAd(AdRequest{});
}

void StartScript::AttachBannerEvents(BannerView& banner) {
  auto& e = banner.events;
  e.OnBannerAdLoaded = Guarded([this] {
    // Reads the member when the event fires, and WithdrawAds may have emptied it by then; the
    // response is then logged as empty.
    const std::string response = bannerView ? bannerView->ResponseInfo() : std::string();
    Log::Info("Banner view loaded an ad with response : " + response);
  });
  e.OnBannerAdLoadFailed = Guarded([](const std::string& error) {
    Log::DiagnosticError("Banner view failed to load an ad with error : " + error);
  });
  e.OnAdPaid = Guarded([](const AdValue& v) { Log::Info(Paid("Banner view", v)); });
  e.OnAdImpressionRecorded = Guarded([] { Log::Info("Banner view recorded an impression."); });
  e.OnAdClicked = Guarded([] { Log::Info("Banner view was clicked."); });
  e.OnAdFullScreenContentOpened =
      Guarded([] { Log::Info("Banner view full screen content opened."); });
  e.OnAdFullScreenContentClosed =
      Guarded([] { Log::Info("Banner view full screen content closed."); });
}

// A load that answers after consent was taken back brings an ad nobody may show: it is dropped.
template <class Ad>
static bool DroppedWithoutConsent(const std::shared_ptr<Ad>& ad) {
  if (!ad || StartScript::AdsAllowed()) return false;
  ad->Destroy();
  return true;
}

void StartScript::RequestAndLoadInterstitialAd() {
  if (!AdsAllowed()) return;
  // The old ad is destroyed before the request, so a failed load leaves no usable interstitial.
  // The rewarded and app-open loads keep their old ad until a new one arrives.
  if (interstitialAd) interstitialAd->Destroy();
  AdsSdk::Get().LoadInterstitial(
      AD_INTER_ID, AdRequest{},
      Guarded([this](std::shared_ptr<InterstitialAd> ad, const std::optional<std::string>& error) {
        if (error) {
          Log::DiagnosticError("Interstitial ad failed to load an ad with error : " + *error);
          return;
        }
        if (!ad) {
          Log::DiagnosticError(
              "Unexpected error: Interstitial load event fired with null ad and null error.");
          return;
        }
        if (DroppedWithoutConsent(ad)) return;
        Log::Info("Interstitial ad loaded with response : " + ad->ResponseInfo());
        interstitialAd = std::move(ad);
        // Goes through the member because ad was moved from on the line above and is now null.
        AttachInterstitialEvents(*interstitialAd);
      }));
}

// Only the opened event raises InterstitialOpenFlag; each of the other handlers lowers it.
void StartScript::AttachInterstitialEvents(InterstitialAd& ad) {
  auto& e = ad.events;
  e.OnAdPaid = Guarded([](const AdValue& v) {
    InterstitialOpenFlag = false;
    Log::Info(Paid("Interstitial ad", v));
  });
  e.OnAdImpressionRecorded = Guarded([] {
    InterstitialOpenFlag = false;
    Log::Info("Interstitial ad recorded an impression.");
  });
  e.OnAdClicked = Guarded([] {
    InterstitialOpenFlag = false;
    Log::Info("Interstitial ad was clicked.");
  });
  e.OnAdFullScreenContentOpened = Guarded([] {
    InterstitialOpenFlag = true;
    Log::Info("Interstitial ad full screen content opened.");
  });
  e.OnAdFullScreenContentClosed = Guarded([] {
    InterstitialOpenFlag = false;
    Log::Info("Interstitial ad full screen content closed.");
  });
  e.OnAdFullScreenContentFailed = Guarded([](const std::string& error) {
    InterstitialOpenFlag = false;
    Log::DiagnosticError("Interstitial ad failed to open full screen content with error : " +
                         error);
  });
}

void StartScript::ShowInterstitialAd() {
  if (!AdsAllowed()) return;
  // A missing or unready ad is passed over silently, unlike the rewarded and app-open ads, which
  // log an error.
  if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void StartScript::RequestAndLoadRewardedAd() {
  if (!AdsAllowed()) return;
  PrintStatus("Requesting Rewarded ad.");
  AdsSdk::Get().LoadRewarded(
      AD_REWARD_ID, AdRequest{},
      Guarded([this](std::shared_ptr<RewardedAd> ad, const std::optional<std::string>& error) {
        if (error) {
          Log::DiagnosticError("Rewarded ad failed to load an ad with error : " + *error);
          return;
        }
        if (!ad) {
          Log::DiagnosticError(
              "Unexpected error: Rewarded load event fired with null ad and null error.");
          return;
        }
        if (DroppedWithoutConsent(ad)) return;
        Log::Info("Rewarded ad loaded with response : " + ad->ResponseInfo());
        rewardedAd = std::move(ad);
        AttachRewardedEvents(*rewardedAd);
        // Set last, once the ad is stored and its handlers are attached, so ST_LOADED means that
        // ShowRewardedAd has an ad to try.
        RewardStatus = ST_LOADED;
      }));
}

// Moves RewardStatus on from ST_LOADED: ST_OPENED and then ST_CLOSED for an ad that was shown,
// ST_FAIL for one that could not open. Closing does not load the next ad; step 5100 or another
// AdsInit does that.
void StartScript::AttachRewardedEvents(RewardedAd& ad) {
  auto& e = ad.events;
  e.OnAdPaid = Guarded([](const AdValue& v) {
    RewardType = v.CurrencyCode;
    RewardAmount = static_cast<double>(v.Value);
    Log::Info(Paid("Rewarded ad", v));
  });
  e.OnAdImpressionRecorded = Guarded([] { Log::Info("Rewarded ad recorded an impression."); });
  e.OnAdClicked = Guarded([] { Log::Info("Rewarded ad was clicked."); });
  e.OnAdFullScreenContentOpened = Guarded([] {
    RewardStatus = ST_OPENED;
    Log::Info("Rewarded ad full screen content opened.");
  });
  e.OnAdFullScreenContentClosed = Guarded([] {
    RewardStatus = ST_CLOSED;
    Log::Info("Rewarded ad full screen content closed.");
  });
  e.OnAdFullScreenContentFailed = Guarded([](const std::string& error) {
    RewardStatus = ST_FAIL;
    Log::DiagnosticError("Rewarded ad failed to open full screen content with error : " + error);
  });
}

void StartScript::ShowRewardedAd() {
  if (!AdsAllowed()) return;
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    Log::DiagnosticError("Rewarded ad is not ready yet.");
    return;
  }
  Log::Info("Showing rewarded ad.");
  // Earning the reward is reported apart from closing, so ST_CLOSED alone does not prove that the
  // player earned it.
  rewardedAd->Show(Guarded([](const AdReward& reward) {
    RewardType = reward.Type;
    RewardAmount = reward.Amount;
    Log::Info("Rewarded ad granted a reward: " + Amount(reward.Amount) + " " + reward.Type);
  }));
}

void StartScript::RequestAndLoadAppOpenAd() {
  if (!AdsAllowed()) return;
  PrintStatus("Requesting App Open ad.");
  AdsSdk::Get().LoadAppOpen(
      AD_OPEN_ID, AdRequest{},
      Guarded([this](std::shared_ptr<AppOpenAd> ad, const std::optional<std::string>& error) {
        if (error) {
          Log::DiagnosticError("App open ad failed to load an ad with error : " + *error);
          return;
        }
        if (!ad) {
          Log::DiagnosticError(
              "Unexpected error: App open ad load event fired with  null ad and null error.");
          return;
        }
        if (DroppedWithoutConsent(ad)) return;
        Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
        appOpenAd = std::move(ad);
        AttachAppOpenEvents(*appOpenAd);
      }));
}

void StartScript::AttachAppOpenEvents(AppOpenAd& ad) {
  auto& e = ad.events;
  e.OnAdPaid = Guarded([](const AdValue& v) { Log::Info(Paid("App open ad", v)); });
  e.OnAdImpressionRecorded = Guarded([] { Log::Info("App open ad recorded an impression."); });
  e.OnAdClicked = Guarded([] { Log::Info("App open ad was clicked."); });
  e.OnAdFullScreenContentOpened =
      Guarded([] { Log::Info("App open ad full screen content opened."); });
  e.OnAdFullScreenContentClosed = Guarded([this] {
    Log::Info("App open ad full screen content closed.");
    // Loads the next app-open ad as soon as this one closes, so that one can be ready for the next
    // return to the foreground. A failed show does not reload; the ReqOpenAdTime timer covers that
    // case.
    RequestAndLoadAppOpenAd();
  });
  e.OnAdFullScreenContentFailed = Guarded([](const std::string& error) {
    Log::DiagnosticError("App open ad failed to open full screen content with error : " + error);
  });
}

void StartScript::ShowAppOpenAd() {
  if (!AdsAllowed()) return;
  if (!appOpenAd || !appOpenAd->CanShowAd()) {
    Log::DiagnosticError("App open ad is not ready yet.");
    return;
  }
  Log::Info("Showing app open ad.");
  appOpenAd->Show();
}

void StartScript::OnAppStateChanged(AppState state) {
  Log::Info(std::string("App State is ") + AppStateName(state));
  // Going to the background is only logged. Without consent the timers stay unset, so a later
  // grant does not bring up an ad for an old return.
  if (state != AppState::Foreground || !AdsAllowed()) return;
  if (interstitialAd) interstitialAd->Destroy();
  if (bannerView) bannerView->Destroy();
  ReqOpenAdTime = 8.0f;
  // Both timers run in Update: after 0.1 s the ad already loaded is shown, and at 8 s a new one is
  // requested. If none was loaded, the show only logs an error and the request serves the next
  // return.
  ShowAppOpenAdTime = 0.1f;
}

void StartScript::OpenAdInspector() {
  PrintStatus("Open ad Inspector.");
  // Does not check AdsAllowed, so the inspector can be asked for in any consent state.
  AdsSdk::Get().OpenAdInspector(Guarded([this](const std::optional<std::string>& error) {
    if (error)
      PrintStatus("ad Inspector failed to open with error: " + *error);
    else
      PrintStatus("Ad Inspector opened successfully.");
  }));
}

void StartScript::ShowRewardedInterstitialAd() {
  Log::Info("Rewarded Interstitial ad is not ready yet.");
}

void StartScript::DestroyBannerAd() {
  if (bannerView) bannerView->Destroy();
}

void StartScript::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

void StartScript::DestroyAd() {
  if (!rewardedAd) return;
  Log::Info("Destroying rewarded ad.");
  rewardedAd->Destroy();
  // Emptied as well as destroyed, unlike the banner and interstitial versions above, so a second
  // call returns at the first line and LogResponseInfo logs nothing.
  rewardedAd.reset();
}

void StartScript::LogResponseInfo() {
  if (rewardedAd) Log::Info(rewardedAd->ResponseInfo());
}

void StartScript::PrintStatus(const std::string& message) {
  Log::Info(message);
}

}  // namespace ct
