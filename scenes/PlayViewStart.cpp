#include "scenes/PlayViewStart.h"

#include <algorithm>

#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"

namespace ct {

namespace {
constexpr float kBottomLayer = -2.0f;  // height of the lowest layer of tiles
constexpr float kLayerStep = 0.8f;
}  // namespace

void PlayViewStart::Start() {
  const auto* look = gameObject().GetComponent<FreeLookCam>();
  const float speed = look && look->turnSpeed > 0.0f ? look->turnSpeed : 1.5f;
  // A negative tilt input lifts the camera (the rig subtracts it from its tilt angle).
  FreeLookCam::RotYVal = -tiltDegrees / speed;
}

void PlayViewStart::LateUpdate() {
  if (done_) return;
  FreeLookCam::RotYVal = 0.0f;
  // The controller has sent "Start0" in this frame's updates, so the level's height is known:
  // the rig looks a little above the stack's middle, which sets the stack in the middle of the
  // band between the HUD bar and the buttons (the buttons take more room than the bar).
  const int layers = std::max(MakeCube::DefMaxY - 2, 1);
  const float middle = kBottomLayer + 0.5f * static_cast<float>(layers - 1) * kLayerStep;
  Vec3 p = transform().position();
  transform().SetPosition({p.x, middle + lookAbove, p.z});
  done_ = true;
}

}  // namespace ct
