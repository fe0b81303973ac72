#include "engine/physics.h"

#include <cmath>
#include <cstdint>

namespace ct {

BoxCollider::Box BoxCollider::WorldBox() const {
  const Transform& t = transform();
  Box b;
  b.center = t.TransformPoint(center);
  b.axes = glm::mat3_cast(t.rotation());
  b.half = glm::abs(size * t.lossyScale()) * 0.5f;
  return b;
}

namespace {

bool Live(const BoxCollider& c) {
  return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
}

// Slab test in the box's own frame; t is in world units because the axes are unit length.
bool RayBox(const Ray& ray, const BoxCollider::Box& b, float maxDist, float* tHit, Vec3* normal) {
  glm::mat3 toBox = glm::transpose(b.axes);
  Vec3 o = toBox * (ray.origin - b.center);
  Vec3 d = toBox * ray.direction;
  float tNear = -Physics::kInfinity, tFar = Physics::kInfinity;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-9f) {
      if (std::abs(o[i]) > b.half[i]) return false;
      continue;
    }
    float t1 = (-b.half[i] - o[i]) / d[i], t2 = (b.half[i] - o[i]) / d[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (tFar < 0.0f) return false;
  float t = std::max(tNear, 0.0f);
  if (t > maxDist) return false;
  *tHit = t;
  Vec3 n(0.0f);
  if (tNear >= 0.0f && axis >= 0)
    n[axis] = sign;
  else
    n = -d;  // started inside: face the ray
  *normal = glm::normalize(b.axes * n);
  return true;
}

Vec3 ClosestPoint(const BoxCollider::Box& b, Vec3 p) {
  glm::mat3 toBox = glm::transpose(b.axes);
  Vec3 local = glm::clamp(toBox * (p - b.center), -b.half, b.half);
  return b.center + b.axes * local;
}

// Signed distance from p to the box.
float BoxDistance(const BoxCollider::Box& b, Vec3 p) {
  Vec3 q = glm::abs(glm::transpose(b.axes) * (p - b.center)) - b.half;
  return glm::length(glm::max(q, Vec3(0.0f))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
}

}  // namespace

// The sphere round the box, for a quick reject ahead of the exact test: a query that misses it
// misses the box. Grown a little, so rounding never rejects a box the exact test meets.
const BoxCollider::Bound& BoxCollider::BoundingSphere() const {
  const Transform& t = transform();
  const uint64_t stamp = t.worldStamp();
  if (bound_.stamp != stamp || !SameBits(bound_.center, center) || !SameBits(bound_.size, size)) {
    const float r = glm::length(glm::abs(size * t.lossyScale()) * 0.5f);
    // A centred box sits at the object's place, which takes the parent's matrix only.
    const Vec3 at = SameBits(center, Vec3(0.0f)) ? t.position() : t.TransformPoint(center);
    bound_ = {stamp, center, size, at, r * 1.001f + 1e-4f};
  }
  return bound_;
}

namespace {
// The ray's line passes outside the bound (false for a ray without a direction).
bool LineMisses(const Ray& ray, Vec3 unitDir, const BoxCollider::Bound& b) {
  Vec3 toC = b.worldCenter - ray.origin;
  return glm::length(toC - unitDir * glm::dot(toC, unitDir)) > b.reach;
}
}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) {
  bool found = false;
  RaycastHit best;
  best.distance = kInfinity;
  const Vec3 dir = glm::normalize(ray.direction);
  BoxCollider::ForEach([&](BoxCollider& c) {
    if (!Live(c) || LineMisses(ray, dir, c.BoundingSphere())) return;
    float t;
    Vec3 n;
    if (RayBox(ray, c.WorldBox(), maxDistance, &t, &n) && t < best.distance) {
      best = {ray.GetPoint(t), n, t, &c};
      found = true;
    }
  });
  if (found && hit) *hit = best;
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> out;
  RaycastAll(ray, maxDistance, &out);
  return out;
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>* hits) {
  std::vector<RaycastHit>& out = *hits;
  out.clear();
  const Vec3 dir = glm::normalize(ray.direction);
  BoxCollider::ForEach([&](BoxCollider& c) {
    if (!Live(c) || LineMisses(ray, dir, c.BoundingSphere())) return;
    float t;
    Vec3 n;
    if (RayBox(ray, c.WorldBox(), maxDistance, &t, &n)) out.push_back({ray.GetPoint(t), n, t, &c});
  });
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance) {
  std::vector<RaycastHit> out;
  SphereCastAll(ray, radius, maxDistance, &out);
  return out;
}

void Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                            std::vector<RaycastHit>* hits) {
  std::vector<RaycastHit>& out = *hits;
  out.clear();
  const Vec3 dir = glm::normalize(ray.direction);
  BoxCollider::ForEach([&](BoxCollider& c) {
    if (!Live(c)) return;
    // Every hit lies on the line within the radius of the box.
    BoxCollider::Bound grown = c.BoundingSphere();
    grown.reach += radius * 1.001f + 1e-4f;
    if (LineMisses(ray, dir, grown)) return;
    BoxCollider::Box b = c.WorldBox();
    // The swept sphere meets the box where the ray meets the box grown by the radius; march the
    // exact distance to the box, which converges on that point from outside.
    float t = 0.0f;
    float d = BoxDistance(b, ray.origin) - radius;
    if (d <= 0.0f) {
      Vec3 p = ClosestPoint(b, ray.origin);
      Vec3 n = ray.origin - p;
      out.push_back({p, glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction, 0.0f, &c});
      return;
    }
    // A quick reject: the ray must pass within the grown bounding sphere.
    float reach = glm::length(b.half) + radius;
    Vec3 toC = b.center - ray.origin;
    float along = glm::dot(toC, ray.direction);
    if (glm::length(toC - ray.direction * along) > reach) return;
    for (int i = 0; i < 96 && t <= maxDistance; ++i) {
      d = BoxDistance(b, ray.GetPoint(t)) - radius;
      if (d < 1e-5f) {
        if (t > maxDistance) return;
        Vec3 centre = ray.GetPoint(t);
        Vec3 p = ClosestPoint(b, centre);
        Vec3 n = centre - p;
        out.push_back({p, glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction, t, &c});
        return;
      }
      t += d;
    }
  });
}

std::vector<BoxCollider*> Physics::OverlapSphere(Vec3 center, float radius) {
  std::vector<BoxCollider*> out;
  OverlapSphere(center, radius, &out);
  return out;
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<BoxCollider*>* found) {
  std::vector<BoxCollider*>& out = *found;
  out.clear();
  BoxCollider::ForEach([&](BoxCollider& c) {
    if (!Live(c)) return;
    const BoxCollider::Bound& b = c.BoundingSphere();
    if (glm::length(b.worldCenter - center) > radius + b.reach) return;
    Vec3 p = ClosestPoint(c.WorldBox(), center);
    if (glm::length(p - center) <= radius) out.push_back(&c);
  });
}

}  // namespace ct
