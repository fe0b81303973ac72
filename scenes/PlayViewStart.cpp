#include "scenes/PlayViewStart.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"

#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"

namespace ct {

namespace {
constexpr float kBottomLayer = -2.0f;  // height of the lowest layer of tiles
constexpr float kLayerStep = 0.8f;
}  // namespace

void PlayViewStart::FitView(int layers) {
  Camera* cam = gameObject().GetComponentInChildren<Camera>();
  if (!cam) return;
  // The stack's bounding sphere seen from the opening distance must fit in the band between the
  // HUD bar and the buttons, and across the screen; big levels widen the view, small ones keep
  // the authored one.
  const float cols = static_cast<float>(std::max(MakeCube::DefMaxX - 1, 1));
  const float rows = static_cast<float>(std::max(MakeCube::DefMaxZ - 1, 1));
  const float r = 0.5f * kLayerStep *
                  std::sqrt(cols * cols + rows * rows + static_cast<float>(layers * layers));
  const float d = std::max(ProtectCameraFromWallClip::closestDistance1, r * 1.2f);
  const float seen = r / std::sqrt(d * d - r * r);  // tangent of the half angle the sphere fills
  const float aspect = cam->aspect() > 0.0f ? cam->aspect() : 1.0f;
  // Wide windows keep their buttons over a larger share of the height.
  const float band = aspect > 1.0f ? bandHeight * 0.8f : bandHeight;
  const float need = std::max(seen / band, seen / (0.92f * aspect));
  const float have = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
  if (need > have) cam->fieldOfView = std::min(2.0f * std::atan(need) * kRad2Deg, 90.0f);
}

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
  FitView(layers);
  done_ = true;
}

}  // namespace ct
