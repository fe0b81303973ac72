// StartScript, the start-up controller that lives for the whole run and owns the ad and consent
// SDKs. Its class-wide fields are how every scene talks to it: request flags a scene raises and
// only the ad scheduler lowers, the rewarded ad's status, and two flags the menus read.
#pragma once

#include <string>

#include "engine/component.h"

namespace ct {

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
};

class StartScript : public Component {
 public:
  // Rewarded-ad states.
  static constexpr int ST_NONE = 0;
  static constexpr int ST_LOADED = 1;
  static constexpr int ST_OPENED = 2;
  static constexpr int ST_CLOSED = 3;
  static constexpr int ST_FAIL = 4;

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
};

}  // namespace ct
