// Box colliders and the physics queries the game makes on them: the tap ray (nearest hit) and
// the camera rig's overlap, ray-cast-all and sphere-cast-all. Boxes turn and scale with their
// object; there is no simulation, only queries, so they work the same with or without a window.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace ct {

class BoxCollider : public Component, public Registered<BoxCollider> {
 public:
  BoxCollider() {
    shape_ = true;
    ShapeChanges::BumpMembers();
  }
  ~BoxCollider() override { ShapeChanges::BumpMembers(); }

  // Set through the setters, which tell the queries' kept list of colliders.
  Vec3 center() const { return center_; }  // in the object's local space
  void SetCenter(Vec3 c) {
    center_ = c;
    ShapeChanges::BumpMembers();
  }
  Vec3 size() const { return size_; }  // local, before the object's scale
  void SetSize(Vec3 s) {
    size_ = s;
    ShapeChanges::BumpMembers();
  }
  bool isTrigger = false;

  // The world box: centre, axes (unit columns) and half extents in world units.
  struct Box {
    Vec3 center;
    glm::mat3 axes;
    Vec3 half;
  };
  Box WorldBox() const;

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

struct RaycastHit {
  Vec3 point{0.0f};   // world
  Vec3 normal{0.0f};  // world, unit
  float distance = 0.0f;
  BoxCollider* collider = nullptr;
  ObjectHandle object() const { return collider ? collider->handle() : ObjectHandle{}; }
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit of the ray within maxDistance; triggers count, as for any collider. A ray that
  // starts inside a box hits it at distance 0.
  static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity);
  // Every collider the ray meets within maxDistance, one hit each, in no particular order.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity);
  // Every collider a sphere of `radius` sweeping along the ray meets. One already overlapping
  // the sphere at the start reports distance 0 with the point on it nearest the start.
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius,
                                               float maxDistance = kInfinity);
  // Colliders within `radius` of the point (touching counts).
  static std::vector<BoxCollider*> OverlapSphere(Vec3 center, float radius);
  // The same three into *out (cleared first), reusing its storage: for queries made every frame.
  static void RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>* out);
  static void SphereCastAll(const Ray& ray, float radius, float maxDistance,
                            std::vector<RaycastHit>* out);
  static void OverlapSphere(Vec3 center, float radius, std::vector<BoxCollider*>* out);
};

}  // namespace ct
