/*
 * Answers consent questions from the settings store and shows an accept/decline form when an
 * answer is due. Update has to run first: it records in required_ whether the player must still be
 * asked, and LoadAndShowConsentFormIfRequired builds the form only on that finding. A button press
 * runs Answer, which stores the choice, takes the form down and hands the waiting callback to the
 * pump. Callbacks go through the pump, so none runs inside the call that asked for it.
 */
#include "game/startup/HouseConsent.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/settings.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/startup/HouseConfig.h"
#include "game/startup/HousePump.h"
#include "game/startup/HouseUi.h"

namespace ct {

using house::Aspect;
using house::Localised;

// Any stored number other than 1 or 2 reads as kNone, so in the required region a stray 7 makes
// the form due again.
HouseConsent::Status HouseConsent::StoredStatus() {
  const int v = Settings::GetInt(kConsentStatusKey);
  return v == kAccepted || v == kDeclined ? static_cast<Status>(v) : kNone;
}

void HouseConsent::Update(const ConsentRequestParameters&, ConsentCallback done) {
  // A cleared world (Engine::Reset) forgets what the last update found, as a new program would.
  if (!pump_) updated_ = false;
  HousePump& pump = KeptPump(&pump_, "HouseConsent");
  // A scripted failure returns before updated_ and required_ are written, so an earlier finding
  // stays in force.
  if (CurrentHouseConfig().consentFail == ConsentFail::Update) {
    pump.Post([done = std::move(done)] {
      if (done) done(std::string(kScriptedUpdateFailure));
    });
    return;
  }
  updated_ = true;
  // Fixed until the next Update, Answer or Reset, whereas CanRequestAds reads the settings afresh
  // on each call.
  required_ = CurrentHouseConfig().consentRequired && StoredStatus() == kNone;
  pump.Post([done = std::move(done)] {
    if (done) done(std::nullopt);
  });
}

void HouseConsent::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
  if (!pump_) updated_ = false;
  HousePump& pump = KeptPump(&pump_, "HouseConsent");
  // Moves done away, so each branch that uses it returns at once; formDone_ takes done only when a
  // form is really built.
  auto answer = [&pump, &done](std::optional<std::string> error) {
    pump.Post([done = std::move(done), error] {
      if (done) done(error);
    });
  };
  if (form_) return answer(std::string("the consent form is already on screen"));
  // No update yet, or nothing to ask, counts as success: the caller gets no error and no form.
  if (!updated_ || !required_) return answer(std::nullopt);
  if (CurrentHouseConfig().consentFail == ConsentFail::Form)
    return answer(std::string(kScriptedFormFailure));
  formDone_ = std::move(done);
  BuildForm();
}

bool HouseConsent::CanRequestAds() const {
  return !CurrentHouseConfig().consentRequired || StoredStatus() == kAccepted;
}

PrivacyOptionsRequirementStatus HouseConsent::GetPrivacyOptionsRequirementStatus() const {
  // This const method cannot clear updated_ after a cleared world, so it tests pump_ as well.
  if (!updated_ || !pump_) return PrivacyOptionsRequirementStatus::Unknown;
  return CurrentHouseConfig().consentRequired ? PrivacyOptionsRequirementStatus::Required
                                              : PrivacyOptionsRequirementStatus::NotRequired;
}

// Another Update is needed after this before the form can show again, since updated_ is false.
void HouseConsent::Reset() {
  Settings::DeleteKey(kConsentStatusKey);
  updated_ = false;
  required_ = false;
}

bool HouseConsent::formShown() const {
  return static_cast<bool>(form_);
}

// The answer is stored before the callback is posted, so a caller that then asks CanRequestAds
// sees the new choice.
void HouseConsent::Answer(Status status) {
  Settings::SetInt(kConsentStatusKey, status);
  required_ = false;
  if (form_) World::Get().DestroyImmediate(form_);
  form_ = {};
  KeptPump(&pump_, "HouseConsent").Post([done = std::move(formDone_)] {
    if (done) done(std::nullopt);
  });
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  formDone_ = nullptr;
}

// On the form's root: a resized window gets the form laid out again for its new size.
class ConsentFormLayout : public Component {
 public:
  ConsentFormLayout(std::weak_ptr<HouseConsent*> consent, int w, int h)
      : consent_(std::move(consent)), w_(w), h_(h) {}
  // Sits on the root rather than on the canvas, because LayOutForm destroys the canvas while this
  // Update is still running.
  void Update() override {
    if (Screen::width == w_ && Screen::height == h_) return;
    w_ = Screen::width;
    h_ = Screen::height;
    if (auto p = consent_.lock()) (*p)->LayOutForm();
  }

 private:
  std::weak_ptr<HouseConsent*> consent_;
  int w_, h_;
};

void HouseConsent::BuildForm() {
  form_ = World::Get().Create("ConsentForm");
  World::Get().DontDestroyOnLoad(form_);
  form_->AddComponent<ConsentFormLayout>(std::weak_ptr(self_), Screen::width, Screen::height);
  LayOutForm();
}

void HouseConsent::LayOutForm() {
  if (GameObject* old = form_->transform().Find("Canvas").get())
    World::Get().DestroyImmediate(old->handle());
  const float W = static_cast<float>(std::max(Screen::width, 1)),
              H = static_cast<float>(std::max(Screen::height, 1));
  ObjectHandle canvas = World::Get().Create("Canvas", form_);
  canvas->AddComponent<Canvas>().sortingOrder = kSortingOrder;
  house::ModalBackdrop(UiNode("Veil", canvas, {0.0f, 0.0f, W, H}), {0.01f, 0.02f, 0.05f, 0.82f});

  // The text panel with its two buttons under it, the whole centred on the screen.
  const std::string text = Localised("ConsentForm/form");
  const std::string accept = Localised("ConsentForm/pb_accept");
  // As wide as fits: the text at most 72 % of the height, and text, gap and buttons together
  // within 90 % of it.
  const float fw = std::min({W * 0.92f, 640.0f, H * 0.9f * Aspect(text) * 0.8f,
                             H * 0.9f / (1.0f / Aspect(text) + 0.04f + 0.44f / Aspect(accept))});
  const float fh = fw / Aspect(text);
  const float bw = fw * 0.44f, bh = std::max(bw / Aspect(accept), 44.0f), gap = fw * 0.04f;
  // With a 1280 x 720 screen and both aspects 1, the last limit wins: fw = 648 / 1.48, about 438.
  // Then fh is 438, bh 193 and gap 17.5, so groupH is 648 (90 % of 720) and y0 is 36.
  const float groupH = fh + gap + bh, y0 = (H - groupH) / 2.0f;
  const Rect panel = {(W - fw) / 2.0f, y0 + bh + gap, fw, fh};
  ObjectHandle form = UiNode("Form", canvas, panel);
  AddImage(form, text, true);
  const float by = y0 + bh / 2.0f;
  // Decline goes left of the centre line and accept right, half a gap away each; the row is 0.92
  // of the panel's width.
  for (Status s : {kDeclined, kAccepted}) {
    const bool yes = s == kAccepted;
    ObjectHandle b =
        UiNode(yes ? "PbAccept" : "PbDecline", form,
               Centred(W / 2.0f + (yes ? 1.0f : -1.0f) * (bw / 2.0f + gap / 2.0f), by, bw, bh));
    AddImage(b, Localised(yes ? "ConsentForm/pb_accept" : "ConsentForm/pb_decline"), true);
    b->AddComponent<Button>().onClick.AddListener([self = std::weak_ptr(self_), s] {
      if (auto p = self.lock()) (*p)->Answer(s);
    });
  }
}

}  // namespace ct
