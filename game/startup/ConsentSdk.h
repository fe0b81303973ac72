// The consent SDK as the start-up controller sees it: a consent-information update, the consent
// form when it is required, whether ads may be requested, whether the player must be offered
// privacy options, and a reset. StartScript is its only caller. Callbacks run on the main thread
// inside a frame, never inside the call that caused them. Install() swaps the provider (tests);
// the game's own keeps the answer in the settings store.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ct {

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

using ConsentCallback = std::function<void(const std::optional<std::string>& error)>;

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void Update(const ConsentRequestParameters& parameters, ConsentCallback done) = 0;
  // Shows the form when the last update found it required; done runs when it was dismissed
  // (or at once, on a later frame, when it was not needed).
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback done) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
  // Forgets the stored answer.
  virtual void Reset() = 0;

  // The provider in use.
  static ConsentSdk& Get();
  // Replaces it (tests); nullptr goes back to the game's own.
  static void Install(ConsentSdk* sdk);
};

}  // namespace ct
