// KeepScreenAwake, beside the play scene's controller: keeps the display on while a level is
// being played (Screen::sleepTimeout, which the web runner turns into a Screen Wake Lock) and
// gives it back when the game is paused (the pause button or key, the window or tab loses
// focus, a full-screen ad stops the clock), when the level is over and when the scene goes.
#pragma once

#include "engine/component.h"

namespace ct {

class KeepScreenAwake : public Component {
 public:
  void Update() override;
  void OnDestroy() override;
  // Whether a level of this controller is being played now.
  bool wanted() const { return wanted_; }

 private:
  bool wanted_ = false;
};

}  // namespace ct
