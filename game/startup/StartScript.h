// StartScript, the start-up controller that lives for the whole run and owns the ad and consent
// SDKs: the start countdown to the menu, the consent flow and the ad scheduler. Its class-wide
// fields are how every scene talks to it: request flags a scene raises and only the ad scheduler
// lowers, the rewarded ad's status, and two flags the menus read.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/component.h"
#include "game/startup/AdsSdk.h"

namespace ct {

// The ad unit ids the build was configured with (CMake cache CT_AD_BANNER_ID, ...).
extern const char* const kBuildAdBannerId;
extern const char* const kBuildAdInterId;
extern const char* const kBuildAdOpenId;
extern const char* const kBuildAdRewardId;

// What the game knows of the player's consent to ads. Only Granted and NotRequired let a load or a
// show reach the ads SDK; Unknown holds the requests back, Denied drops them.
enum class AdConsent { Unknown, Granted, Denied, NotRequired };
// "unknown", "granted", "denied", "not-required".
const char* AdConsentName(AdConsent consent);

// The class-wide fields of StartScript with their start values; StartScript::ResetClassFields puts
// them back.
struct StartScriptClassWide {
  bool InterstitialShowFlag = false;
  bool InterstitialReloadFlag = false;
  bool InterstitialCloseFlag = false;
  bool BannerViewReloadFlag = false;
  bool BannerViewCloseFlag = false;
  bool RewarShowFlag = false;
  bool RewarReloadFlag = false;
  bool RewarCloseFlag = false;
  bool CallShowPrivacyFlag = false;
  int RewardStatus = 0;  // StartScript::ST_NONE
  double RewardAmount = 0.0;
  std::string RewardType;
  bool LangZhFlag = false;
  bool PrivacyButtonFlag = false;
  AdConsent AdsConsent = AdConsent::Unknown;

  float StartTimeOrg = 7.0f;
  float StartTime = 7.0f;
  std::string AD_BANNER_ID = kBuildAdBannerId;
  std::string AD_INTER_ID = kBuildAdInterId;
  std::string AD_OPEN_ID = kBuildAdOpenId;
  std::string AD_REWARD_ID = kBuildAdRewardId;
  bool AppStateSubscribed = false;

  // Declared but without effect: the interstitial events keep InterstitialOpenFlag, nothing
  // reads any of the four.
  bool InterstitialLoadedFlag = false;
  bool ReqInterstitialFlag = false;
  bool InterstitialOpenFlag = false;
  bool GetRewardAmountFlag = false;
};

class StartScript : public Component {
 public:
  // Rewarded-ad states.
  static constexpr int ST_NONE = 0;
  static constexpr int ST_LOADED = 1;
  static constexpr int ST_OPENED = 2;
  static constexpr int ST_CLOSED = 3;
  static constexpr int ST_FAIL = 4;
  // How long a loaded app-open ad stays good; nothing checks it.
  static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

  // Requests: raised by scenes, lowered by the scheduler when it takes them up.
  static StartScriptClassWide classWide;  // defined with its reset in StartScript.cpp
  static void ResetClassFields() { classWide = StartScriptClassWide{}; }
  static inline bool& InterstitialShowFlag = classWide.InterstitialShowFlag;
  static inline bool& InterstitialReloadFlag = classWide.InterstitialReloadFlag;
  static inline bool& InterstitialCloseFlag = classWide.InterstitialCloseFlag;
  static inline bool& BannerViewReloadFlag = classWide.BannerViewReloadFlag;
  static inline bool& BannerViewCloseFlag = classWide.BannerViewCloseFlag;
  static inline bool& RewarShowFlag = classWide.RewarShowFlag;
  static inline bool& RewarReloadFlag = classWide.RewarReloadFlag;
  static inline bool& RewarCloseFlag = classWide.RewarCloseFlag;
  static inline bool& CallShowPrivacyFlag = classWide.CallShowPrivacyFlag;

  static inline int& RewardStatus = classWide.RewardStatus;
  static inline double& RewardAmount = classWide.RewardAmount;
  static inline std::string& RewardType = classWide.RewardType;

  static inline bool& LangZhFlag = classWide.LangZhFlag;
  static inline bool& PrivacyButtonFlag = classWide.PrivacyButtonFlag;
  // Written by the consent flow only; read by the scheduler, the menu and the bots.
  static inline AdConsent& AdsConsent = classWide.AdsConsent;
  static bool AdsAllowed() {
    return AdsConsent == AdConsent::Granted || AdsConsent == AdConsent::NotRequired;
  }

  // The start countdown to the menu (seconds) and its full length, for the progress bar.
  static inline float& StartTimeOrg = classWide.StartTimeOrg;
  static inline float& StartTime = classWide.StartTime;

  static inline std::string& AD_BANNER_ID = classWide.AD_BANNER_ID;
  static inline std::string& AD_INTER_ID = classWide.AD_INTER_ID;
  static inline std::string& AD_OPEN_ID = classWide.AD_OPEN_ID;
  static inline std::string& AD_REWARD_ID = classWide.AD_REWARD_ID;
  // The app-state listener is added once per process, however often the ads are initialised.
  static inline bool& AppStateSubscribed = classWide.AppStateSubscribed;

  static inline bool& InterstitialLoadedFlag = classWide.InterstitialLoadedFlag;
  static inline bool& ReqInterstitialFlag = classWide.ReqInterstitialFlag;
  static inline bool& InterstitialOpenFlag = classWide.InterstitialOpenFlag;
  static inline bool& GetRewardAmountFlag = classWide.GetRewardAmountFlag;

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
