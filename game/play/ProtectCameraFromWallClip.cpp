/*
 * Every LateUpdate casts backwards from the pivot, turns the nearest accepted hit into a target
 * distance and eases the camera towards it along the pivot's local z axis. Start must have found a
 * camera with a parent first; without either, LateUpdate changes nothing. Ignored filters both the
 * overlap test and the hits, and the eased distance and its velocity carry over from frame to
 * frame.
 */
#include "game/play/ProtectCameraFromWallClip.h"

#include <algorithm>
#include "engine/class_fields.h"

#include "engine/camera.h"
#include "engine/time.h"

namespace ct {

CT_CLASS_FIELDS(ProtectCameraFromWallClip, ProtectCameraFromWallClipClassWide,
                "ProtectCameraFromWallClip")

void ProtectCameraFromWallClip::Start() {
  if (auto* c = gameObject().GetComponentInChildren<Camera>()) {
    cam_ = c->handle();
    pivot_ = c->transform().parent();
    // Only the length of the rest offset is kept: a camera at (0, 3, -4) gets 5, and with nothing
    // in the way LateUpdate puts it at (0, 0, -5).
    originalDist_ = glm::length(c->transform().localPosition());
    currentDist_ = originalDist_;
  }
}

bool ProtectCameraFromWallClip::Ignored(const BoxCollider& c) const {
  return c.isTrigger || c.gameObject().tag() == dontClipTag;
}

void ProtectCameraFromWallClip::LateUpdate() {
  GameObject* cam = cam_.get();
  GameObject* pivot = pivot_.get();
  if (!cam || !pivot) return;
  const Transform& pt = pivot->transform();
  float targetDist = originalDist_;
  ray_.origin = pt.position() + pt.forward() * sphereCastRadius;
  ray_.direction = -pt.forward();

  bool initialIntersect = false;
  Physics::OverlapSphere(ray_.origin, sphereCastRadius, &overlaps_);
  for (BoxCollider* c : overlaps_)
    if (!Ignored(*c)) {
      initialIntersect = true;
      break;
    }
  if (initialIntersect) {
    ray_.origin += pt.forward() * sphereCastRadius;
    Physics::RaycastAll(ray_, originalDist_ - sphereCastRadius, &hits_);
  } else {
    Physics::SphereCastAll(ray_, sphereCastRadius, originalDist_ + sphereCastRadius, &hits_);
  }
  std::sort(hits_.begin(), hits_.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });

  bool hitSomething = false;
  float nearest = Physics::kInfinity;
  for (const RaycastHit& h : hits_) {
    if (h.distance < nearest && !Ignored(*h.collider)) {
      nearest = h.distance;
      // The camera side is negative z in the pivot's space, so a hit at z -2 gives a distance of
      // 2.
      targetDist = -pt.InverseTransformPoint(h.point).z;
      hitSomething = true;
    }
  }
  protecting_ = hitSomething;

  currentDist_ = SmoothDamp(currentDist_, targetDist, moveVelocity_,
                            currentDist_ > targetDist ? clipMoveTime : returnTime, Time::deltaTime);
  // The floor is tested first and so wins over the rest distance: floor 6 and rest 5 give 6.
  if (currentDist_ < closestDistance1)
    currentDist_ = closestDistance1;
  else if (currentDist_ > originalDist_)
    currentDist_ = originalDist_;
  cam->transform().SetLocalPosition(Vec3(0.0f, 0.0f, -currentDist_));
}

}  // namespace ct
