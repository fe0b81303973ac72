// The progress bar of the start-up scene: its x scale shows how far the start countdown
// (StartScript::StartTime of StartScript::StartTimeOrg) has run. While a modal dialog (the
// consent form, an ad) is up, the bar and its trough are not drawn: they would show through the
// dialog's veil, behind its buttons.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace ct {

class TimeBarScript : public Component {
 public:
  ObjectHandle trough;  // the bar's back, hidden with it
  void Update() override;
};

}  // namespace ct
