// PlayViewStart, on the play scene's camera rig: gives the orbit its opening tilt, so the player
// looks down on the stack from the first frame, and lifts the rig to the level's middle once the
// level is known. It writes the rig's tilt input once at start and takes it back after the first
// frame's updates; from then on only the play controller drives the rig. A big level widens the
// camera's view so the whole stack shows at the start.
#pragma once

#include "engine/component.h"

namespace ct {

class PlayViewStart : public Component {
 public:
  float tiltDegrees = 32.0f;  // above the horizon
  float lookAbove = 1.0f;     // world units the rig sits above the stack's middle
  float bandHeight = 0.62f;   // share of the screen height the stack may fill at the start

  void Start() override;
  void LateUpdate() override;

 private:
  // Widens the camera's view when the level's stack would not fit at the opening distance.
  void FitView(int layers);
  bool done_ = false;
};

}  // namespace ct
