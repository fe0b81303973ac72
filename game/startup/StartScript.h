// StartScript, the start-up controller that lives for the whole run and owns the ad and consent
// SDKs. Its class-wide fields are how every scene talks to it: request flags a scene raises and
// only the ad scheduler lowers, the rewarded ad's status, and two flags the menus read.
#pragma once

#include <string>

#include "engine/component.h"

namespace ct {

class StartScript : public Component {
 public:
  // Rewarded-ad states.
  static constexpr int ST_NONE = 0;
  static constexpr int ST_LOADED = 1;
  static constexpr int ST_OPENED = 2;
  static constexpr int ST_CLOSED = 3;
  static constexpr int ST_FAIL = 4;

  // Requests: raised by scenes, lowered by the scheduler when it takes them up.
  static inline bool InterstitialShowFlag = false;
  static inline bool InterstitialReloadFlag = false;
  static inline bool InterstitialCloseFlag = false;
  static inline bool BannerViewReloadFlag = false;
  static inline bool BannerViewCloseFlag = false;
  static inline bool RewarShowFlag = false;
  static inline bool RewarReloadFlag = false;
  static inline bool RewarCloseFlag = false;
  static inline bool CallShowPrivacyFlag = false;

  static inline int RewardStatus = ST_NONE;
  static inline double RewardAmount = 0.0;
  static inline std::string RewardType;

  static inline bool LangZhFlag = false;
  static inline bool PrivacyButtonFlag = false;
};

}  // namespace ct
