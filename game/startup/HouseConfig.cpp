/*
 * Builds the house providers' configuration afresh on each call: a field set in the overrides
 * wins, otherwise the stored setting is read and checked. The overrides are one process-wide value
 * held in memory, and nothing here writes them to the settings store. The word parsers only
 * translate text and leave storing the result to their caller.
 */
#include "game/startup/HouseConfig.h"

#include "engine/settings.h"

namespace ct {

namespace {

HouseConfigOverrides g_overrides;

template <class E>
E EnumSetting(const char* key, int last) {
  // last is the highest enumerator: with last = 2, a stored 3 or -1 gives E{}, which is None for
  // both enums.
  const int v = Settings::GetInt(key);
  return v >= 0 && v <= last ? static_cast<E>(v) : E{};
}

bool Refuse(std::string_view word, const char* accepted, std::string* error) {
  if (error) *error = "'" + std::string(word) + "' is not one of " + accepted;
  return false;
}

}  // namespace

HouseConfig ReadHouseConfig(const HouseConfigOverrides& o) {
  HouseConfig c;
  // Only a stored 1 counts as true, so 2 reads as false.
  c.consentRequired = o.consentRequired.value_or(Settings::GetInt(kConsentRegionKey) == 1);
  c.adsNoFill = o.adsNoFill.value_or(Settings::GetInt(kAdsNoFillKey) == 1);
  c.adsFail = o.adsFail.value_or(EnumSetting<AdsFail>(kAdsFailKey, 2));
  c.consentFail = o.consentFail.value_or(EnumSetting<ConsentFail>(kConsentFailKey, 2));
  return c;
}

HouseConfig CurrentHouseConfig() {
  return ReadHouseConfig(g_overrides);
}

void SetHouseConfigOverrides(const HouseConfigOverrides& overrides) {
  g_overrides = overrides;
}

const HouseConfigOverrides& HouseConfigOverridesInUse() {
  return g_overrides;
}

// On a refused word *required keeps its old value; error may be null, but required may not.
bool ParseConsentRegion(std::string_view word, bool* required, std::string* error) {
  if (word != "required" && word != "not-required")
    return Refuse(word, "required, not-required", error);
  *required = word == "required";
  return true;
}

bool ParseAdsFail(std::string_view word, AdsFail* fail, std::string* error) {
  if (word == "load")
    *fail = AdsFail::Load;
  else if (word == "show")
    *fail = AdsFail::Show;
  else
    return Refuse(word, "load, show", error);
  return true;
}

bool ParseConsentFail(std::string_view word, ConsentFail* fail, std::string* error) {
  if (word == "update")
    *fail = ConsentFail::Update;
  else if (word == "form")
    *fail = ConsentFail::Form;
  else
    return Refuse(word, "update, form", error);
  return true;
}

}  // namespace ct
