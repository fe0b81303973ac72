// The progress bar of the start-up scene: its x scale shows how far the start countdown
// (StartScript::StartTime of StartScript::StartTimeOrg) has run.
#pragma once

#include "engine/component.h"

namespace ct {

class TimeBarScript : public Component {
 public:
  void Update() override;
};

}  // namespace ct
