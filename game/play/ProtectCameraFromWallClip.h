// ProtectCameraFromWallClip, on the camera rig: keeps the camera at its rest distance behind the
// pivot, pulled in front of anything between pivot and camera, but never nearer than the
// class-wide floor closestDistance1, which every scene raises and lowers to zoom.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/physics.h"

namespace ct {

// The class-wide fields of ProtectCameraFromWallClip with their start values;
// ProtectCameraFromWallClip::ResetClassFields puts them back.
struct ProtectCameraFromWallClipClassWide {
  float closestDistance1 = 0.5f;
};

class ProtectCameraFromWallClip : public Component {
 public:
  // ---- Class-wide: the camera distance floor (the zoom), world units ----
  static ProtectCameraFromWallClipClassWide
      classWide;  // defined with its reset in ProtectCameraFromWallClip.cpp
  static void ResetClassFields() { classWide = ProtectCameraFromWallClipClassWide{}; }
  static inline float& closestDistance1 = classWide.closestDistance1;

  // ---- Authored settings ----
  float clipMoveTime = 0.05f;  // smoothing time when pulling in, seconds
  float returnTime = 0.4f;     // smoothing time when going back out
  float sphereCastRadius = 0.1f;
  float closestDistance = 0.5f;  // authored but unused: closestDistance1 takes its place
  std::string dontClipTag = "Player";

  void Start() override;
  void LateUpdate() override;

  bool protecting() const { return protecting_; }
  float restDistance() const { return originalDist_; }
  float currentDistance() const { return currentDist_; }

 private:
  bool Ignored(const BoxCollider& c) const;

  ObjectHandle cam_, pivot_;
  float originalDist_ = 0.0f;
  float currentDist_ = 0.0f;
  float moveVelocity_ = 0.0f;
  Ray ray_;
  std::vector<RaycastHit> hits_;
  std::vector<BoxCollider*> overlaps_;  // kept across frames, as hits_, so a frame reuses them
  bool protecting_ = false;
};

}  // namespace ct
