// StartScript, the start-up controller that lives for the whole run and owns the ad and consent
// SDKs: the start countdown to the menu, the consent flow and the ad scheduler. Its class-wide
// fields, how every scene talks to it, are in AdRequests.h.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "game/startup/AdRequests.h"
#include "game/startup/AdsSdk.h"

namespace ct {

class StartScript : public Component, public AdRequests {
 public:
  // How long a loaded app-open ad stays good; nothing checks it.
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

  // Ads held by the controller; a destroyed banner or interstitial stays held until replaced.
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitialAd;
  std::shared_ptr<RewardedAd> rewardedAd;
  std::shared_ptr<AppOpenAd> appOpenAd;
  std::shared_ptr<RewardedAd> rewardedInterstitialAd;  // never loaded

  // The ad gate: while positive the scheduler only counts it down; the consent flow opens it (-1).
  float AdRequectDelayTime = 30.0f;
  float ShowAppOpenAdTime = -1.0f;
  float ReqOpenAdTime = -1.0f;
  // The scheduler's state (0 idle) and the timer of its waits.
  int StepCount = 0;
  float StepTime = 0.0f;

  // LangZhFlag from the device's language: the Chinese flag for "ChineseTraditional" and
  // "ChineseSimplified" only. Awake reads it; a scene opened directly reads it the same way.
  static void ReadDeviceLanguage();
  void Awake() override;
  void Start() override;
  void Update() override;

  // Loads the menu.
  void Start1();

  // Consent.
  void InitConsent();
  void OnConsentInfoUpdated(const std::optional<std::string>& error);
  void OnConsentFormDismissed(const std::optional<std::string>& error);

  // Ads.
  void AdsInit();
  void RequestBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  void OnAppStateChanged(AppState state);
  void OpenAdInspector();
  void ShowRewardedInterstitialAd();
  void DestroyBannerAd();
  void DestroyInterstitialAd();
  void DestroyAd();
  // Consent taken back (or no longer known): every held ad goes, the banner leaves the screen,
  // the reward results are cleared and the ads SDK is shut down.
  void WithdrawAds();
  void LogResponseInfo();
  void PrintStatus(const std::string& message);

 private:
  // Wraps a callback so that it does nothing once this controller is gone (an SDK may answer
  // after a test has torn the world down).
  template <class F>
  auto Guarded(F f);
  void TakeUpFlag();
  // The end of a consent run: what it leaves the game knowing.
  void SetAdsConsent(AdConsent consent);
  void RunStep();
  void AttachBannerEvents(BannerView& banner);
  void AttachInterstitialEvents(InterstitialAd& ad);
  void AttachRewardedEvents(RewardedAd& ad);
  void AttachAppOpenEvents(AppOpenAd& ad);

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // Set when the first countdown has loaded the menu; later countdowns are consent's re-runs.
  bool menuShown_ = false;
};

}  // namespace ct
