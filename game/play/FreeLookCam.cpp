/*
 * Turns the class-wide yaw and tilt inputs into rotations of the rig and its pivot, and moves the
 * rig toward its target. Update rotates in every mode, while the follow runs from Update or
 * LateUpdate as updateType selects, or from a call to ManualUpdate. The rotation step reads the
 * inputs without clearing them, so a turn goes on until a writer sets them back to zero.
 */
#include "game/play/FreeLookCam.h"

#include <limits>
#include "engine/class_fields.h"

#include "engine/cursor.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"

namespace ct {

CT_CLASS_FIELDS(FreeLookCam, FreeLookCamClassWide, "FreeLookCam")

void FreeLookCam::Awake() {
  pivot_ = transform().GetChild(0);
  if (GameObject* p = pivot_.get()) {
    pivotEulers_ = p->transform().eulerAngles();
    pivotTargetRot_ = p->transform().localRotation();
  }
  transformTargetRot_ = transform().localRotation();
}

void FreeLookCam::Start() {
  if (autoTargetPlayer) FindAndTargetPlayer();
  ApplyCursor();
}

void FreeLookCam::ApplyCursor() {
  if (!lockCursor) return;
  Cursor::lockState = CursorLockMode::Locked;
  Cursor::visible = false;
}

void FreeLookCam::FindAndTargetPlayer() {
  if (target) return;
  // The first active object tagged "Player", depth first from the roots.
  std::vector<ObjectHandle> stack = World::Get().Roots();
  while (!stack.empty()) {
    ObjectHandle h = stack.back();
    stack.pop_back();
    GameObject* o = h.get();
    // An inactive object is skipped together with everything below it.
    if (!o || !o->activeSelf()) continue;
    if (o->tag() == "Player") {
      target = h;
      return;
    }
    for (const auto& c : o->transform().children()) stack.push_back(c);
  }
}

void FreeLookCam::Update() {
  HandleRotationMovement();
  if (lockCursor && Input::GetMouseButtonUp(0)) ApplyCursor();
  // There is no fixed step in this engine: the fixed-update follow runs with the frame.
  if (updateType == UpdateType::FixedUpdate) {
    if (autoTargetPlayer && (!target || !target->activeSelf())) FindAndTargetPlayer();
    FollowTarget(Time::deltaTime);
  }
}

void FreeLookCam::LateUpdate() {
  if (updateType != UpdateType::LateUpdate) return;
  if (autoTargetPlayer && (!target || !target->activeSelf())) FindAndTargetPlayer();
  FollowTarget(Time::deltaTime);
}

void FreeLookCam::ManualUpdate() {
  if (autoTargetPlayer && (!target || !target->activeSelf())) FindAndTargetPlayer();
  FollowTarget(Time::deltaTime);
}

void FreeLookCam::FollowTarget(float deltaTime) {
  GameObject* t = target.get();
  if (!t) return;
  // At 60 frames a second and moveSpeed 1 the factor is 1/60, so a frame closes that share of the
  // remaining gap and the rig slows as it gets near.
  transform().SetPosition(
      Lerp(transform().position(), t->transform().position(), deltaTime * moveSpeed));
}

void FreeLookCam::HandleRotationMovement() {
  // No positive float is below denorm_min, so this returns only for a time scale of zero or less.
  if (Time::timeScale < std::numeric_limits<float>::denorm_min()) return;
  float x = RotXVal, y = RotYVal;
  lookAngle_ += x * turnSpeed;
  transformTargetRot_ = QuatFromEuler({0.0f, lookAngle_, 0.0f});
  if (verticalAutoReturn) {
    // The tilt follows the input and falls back to 0 with it: with the default limits, y = 0.5
    // gives -22.5 degrees and y = -0.5 gives 37.5.
    tiltAngle_ = y > 0.0f ? -tiltMin * std::min(y, 1.0f) : tiltMax * std::min(-y, 1.0f);
  } else {
    tiltAngle_ -= y * turnSpeed;
    tiltAngle_ = glm::clamp(tiltAngle_, -tiltMin, tiltMax);
  }
  // Only the tilt changes; y and z stay as Awake captured them.
  pivotTargetRot_ = QuatFromEuler({tiltAngle_, pivotEulers_.y, pivotEulers_.z});
  GameObject* p = pivot_.get();
  if (turnSmoothing > 0.0f) {
    float k = turnSmoothing * Time::deltaTime;
    if (p)
      p->transform().SetLocalRotation(Slerp(p->transform().localRotation(), pivotTargetRot_, k));
    transform().SetLocalRotation(Slerp(transform().localRotation(), transformTargetRot_, k));
  } else {
    if (p) p->transform().SetLocalRotation(pivotTargetRot_);
    transform().SetLocalRotation(transformTargetRot_);
  }
}

}  // namespace ct
