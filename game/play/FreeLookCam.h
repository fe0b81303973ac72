// FreeLookCam, on the camera rig object: turns the rig about the vertical axis (yaw) and its
// pivot child about its horizontal axis (tilt) from the class-wide inputs RotXVal and RotYVal,
// which the play and level-select scenes write, and lets the rig follow a target.
// Rig layout: rig (this) -> pivot (first child) -> camera (the pivot's child).
#pragma once

#include "engine/component.h"

namespace ct {

// The class-wide fields of FreeLookCam with their start values; FreeLookCam::ResetClassFields puts
// them back.
struct FreeLookCamClassWide {
  float RotXVal = 0.0f;
  float RotYVal = 0.0f;
};

class FreeLookCam : public Component {
 public:
  enum class UpdateType { FixedUpdate, LateUpdate, ManualUpdate };

  // ---- Class-wide inputs, written by the scene controllers ----
  static FreeLookCamClassWide classWide;  // defined with its reset in FreeLookCam.cpp
  static void ResetClassFields() { classWide = FreeLookCamClassWide{}; }
  static inline float& RotXVal = classWide.RotXVal;  // yaw input per frame
  static inline float& RotYVal = classWide.RotYVal;  // tilt input per frame

  // ---- Authored settings ----
  ObjectHandle target;
  bool autoTargetPlayer = true;
  UpdateType updateType = UpdateType::FixedUpdate;
  float moveSpeed = 1.0f;      // follow factor per second
  float turnSpeed = 1.5f;      // degrees per unit of input per frame
  float turnSmoothing = 0.1f;  // slerp factor per second; 0 sets the rotations directly
  float tiltMax = 75.0f;
  float tiltMin = 45.0f;  // the tilt may go down to -tiltMin
  bool lockCursor = false;
  bool verticalAutoReturn = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // The follow step for UpdateType::ManualUpdate.
  void ManualUpdate();

  float lookAngle() const { return lookAngle_; }
  float tiltAngle() const { return tiltAngle_; }
  ObjectHandle pivot() const { return pivot_; }

 private:
  void HandleRotationMovement();
  void FindAndTargetPlayer();
  void FollowTarget(float deltaTime);
  void ApplyCursor();

  ObjectHandle pivot_;
  float lookAngle_ = 0.0f;
  float tiltAngle_ = 0.0f;
  Vec3 pivotEulers_{0.0f};
  Quat pivotTargetRot_ = QuatIdentity();
  Quat transformTargetRot_ = QuatIdentity();
};

}  // namespace ct
