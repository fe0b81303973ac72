// How the house ads and consent providers behave: the consent region and the scripted failures
// that tests and quiet players ask for. Kept in the settings store; a command line may override
// them for one run without writing them (app/, the launch bot). Both providers read it on each
// call, so a change takes effect at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ct {

enum class AdsFail { None = 0, Load = 1, Show = 2 };
enum class ConsentFail { None = 0, Update = 1, Form = 2 };

struct HouseConfig {
  bool consentRequired = false;                 // "ConsentRegion": 0 not required, 1 required
  bool adsNoFill = false;                       // "AdsNoFill": 1 = every load fails with no fill
  AdsFail adsFail = AdsFail::None;              // "AdsFail": 0, 1 load, 2 show
  ConsentFail consentFail = ConsentFail::None;  // "ConsentFail": 0, 1 update, 2 form
};

// Settings keys.
inline constexpr const char* kConsentRegionKey = "ConsentRegion";
inline constexpr const char* kConsentStatusKey = "ConsentStatus";  // 0 none, 1 accepted, 2 declined
inline constexpr const char* kAdsNoFillKey = "AdsNoFill";
inline constexpr const char* kAdsFailKey = "AdsFail";
inline constexpr const char* kConsentFailKey = "ConsentFail";

// One run's overrides (the command line); an empty field leaves the setting.
struct HouseConfigOverrides {
  std::optional<bool> consentRequired;
  std::optional<bool> adsNoFill;
  std::optional<AdsFail> adsFail;
  std::optional<ConsentFail> consentFail;
};

// The settings with `overrides` on top. Values out of range read as their default.
HouseConfig ReadHouseConfig(const HouseConfigOverrides& overrides);
// The same with the overrides set for this run.
HouseConfig CurrentHouseConfig();

// This run's overrides (the program sets them once from its command line).
void SetHouseConfigOverrides(const HouseConfigOverrides& overrides);
const HouseConfigOverrides& HouseConfigOverridesInUse();

// The command-line words: "required" / "not-required", "load" / "show", "update" / "form".
// False, with the accepted words in *error, for anything else.
bool ParseConsentRegion(std::string_view word, bool* required, std::string* error);
bool ParseAdsFail(std::string_view word, AdsFail* fail, std::string* error);
bool ParseConsentFail(std::string_view word, ConsentFail* fail, std::string* error);

}  // namespace ct
