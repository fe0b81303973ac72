// The start-up controller's class-wide fields, which every scene uses to talk to it: request
// flags a scene raises and only the ad scheduler lowers, the rewarded ad's status, what the game
// knows of the player's consent, and two flags the menus read. A leaf of its own, so that the
// pages and the play scene raise requests without the controller above them; StartScript
// inherits it, so every side spells the fields StartScript::BannerViewReloadFlag.
#pragma once

#include <string>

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

// The class-wide fields with their start values; AdRequests::ResetClassFields puts them back.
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

class AdRequests {
 public:
  // Rewarded-ad states.
  static constexpr int ST_NONE = 0;
  static constexpr int ST_LOADED = 1;
  static constexpr int ST_OPENED = 2;
  static constexpr int ST_CLOSED = 3;
  static constexpr int ST_FAIL = 4;

  // Requests: raised by scenes, lowered by the scheduler when it takes them up.
  static StartScriptClassWide classWide;  // defined with its reset in AdRequests.cpp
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
};

}  // namespace ct
