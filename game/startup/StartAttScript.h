// The first scene's only component: it moves on to the start-up scene "Start" a tenth of a
// second after it starts.
#pragma once

#include "engine/component.h"

namespace ct {

class StartAttScript : public Component {
 public:
  // Countdown to loading "Start", seconds.
  float StartTime = 0.0f;

  void Start() override;
  void Update() override;
  // Loads "Start".
  void Start1();
};

}  // namespace ct
