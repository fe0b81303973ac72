#include "scenes/PlayViewStart.h"

#include "game/play/FreeLookCam.h"

namespace ct {

void PlayViewStart::Start() {
  const auto* look = gameObject().GetComponent<FreeLookCam>();
  const float speed = look && look->turnSpeed > 0.0f ? look->turnSpeed : 1.5f;
  // A negative tilt input lifts the camera (the rig subtracts it from its tilt angle).
  FreeLookCam::RotYVal = -tiltDegrees / speed;
}

void PlayViewStart::LateUpdate() {
  if (done_) return;
  FreeLookCam::RotYVal = 0.0f;
  done_ = true;
}

}  // namespace ct
