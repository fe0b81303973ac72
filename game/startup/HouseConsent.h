// The game's own consent provider (the default ConsentSdk): its own form (accept / decline, in
// English or Chinese) under the kept root "ConsentForm" while it is shown, the answer kept in
// the settings store under "ConsentStatus" (0 none, 1 accepted, 2 declined). The region setting
// "ConsentRegion" (HouseConfig) decides whether the form is required: in the required region it
// is until an answer is stored. Callbacks come on a later frame, from the kept object
// "HouseConsent". HouseConfig scripts a failing update or form.
#pragma once

#include <memory>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/startup/ConsentSdk.h"

namespace ct {

class HouseConsent : public ConsentSdk {
 public:
  enum Status { kNone = 0, kAccepted = 1, kDeclined = 2 };

  void Update(const ConsentRequestParameters& parameters, ConsentCallback done) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
  // Not-required region: always; required region: only once accepted.
  bool CanRequestAds() const override;
  // Unknown before the first update; then Required in the required region, else NotRequired.
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
  // Forgets the stored answer (and what the last update found).
  void Reset() override;

  // The stored answer.
  static Status StoredStatus();
  bool formShown() const;

  static constexpr int kSortingOrder = Canvas::kOverlayOrder + 100;  // over the house ads
  static constexpr const char* kScriptedUpdateFailure =
      "scripted consent update failure (ConsentFail update)";
  static constexpr const char* kScriptedFormFailure =
      "scripted consent form failure (ConsentFail form)";

 private:
  friend class ConsentFormLayout;
  void Answer(Status status);
  void BuildForm();
  // The veil, the panel and the buttons for the screen's size now, in place of any before.
  void LayOutForm();

  ObjectHandle pump_;  // "HouseConsent": delivers the callbacks
  ObjectHandle form_;  // "ConsentForm", while shown
  bool updated_ = false;
  bool required_ = false;  // what the last update found
  ConsentCallback formDone_;
  // The form's buttons reach the provider through this, so a form outliving it does nothing.
  std::shared_ptr<HouseConsent*> self_ = std::make_shared<HouseConsent*>(this);
};

}  // namespace ct
