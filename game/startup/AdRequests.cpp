/*
 * Compiles the configured ad unit ids into constants, sets up the shared class-wide field block
 * and gives consent values their names.
 */
#include "game/startup/AdRequests.h"

#include "engine/class_fields.h"

namespace ct {

const char* const kBuildAdBannerId = CT_AD_BANNER_ID;
const char* const kBuildAdInterId = CT_AD_INTER_ID;
const char* const kBuildAdOpenId = CT_AD_OPEN_ID;
const char* const kBuildAdRewardId = CT_AD_REWARD_ID;

CT_CLASS_FIELDS(AdRequests, StartScriptClassWide, "StartScript")

const char* AdConsentName(AdConsent consent) {
  switch (consent) {
    case AdConsent::Granted:
      return "granted";
    case AdConsent::Denied:
      return "denied";
    case AdConsent::NotRequired:
      return "not-required";
    case AdConsent::Unknown:
      break;
  }
  // Unknown and values outside the enum both end here.
  return "unknown";
}

}  // namespace ct
