#include "engine/physics.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ct {

BoxCollider::Box BoxCollider::WorldBox() const {
  const Transform& t = transform();
  Box b;
  b.center = t.TransformPoint(center_);
  b.axes = glm::mat3_cast(t.rotation());
  b.half = glm::abs(size_ * t.lossyScale()) * 0.5f;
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

namespace {

// The live colliders' bounding spheres in creation order, in one flat array the queries sweep
// without touching the colliders. Worked out afresh when which colliders are live may have
// changed (ShapeChanges::members); otherwise only the entries of the transforms that moved since
// are refreshed, reached through each transform's chain of entries.
struct Proxy {
  Vec3 center;  // of the sphere round the world box
  float reach;
  BoxCollider* collider;
  // What the sphere is worked out from, copied when the list is made (a resize makes it anew),
  // so a refresh reads the transform only.
  const Transform* transform;
  Vec3 localCenter, size;
  int32_t next;  // the next entry of the same transform's colliders, -1 at the end
};

// The sphere round the box, for a quick reject ahead of the exact test: a query that misses it
// misses the box. Grown a little, so rounding never rejects a box the exact test meets. Reading
// the world scale keeps the transform's values known, so its next change queues it again.
void Refresh(Proxy& p) {
  const Transform& t = *p.transform;
  const float r = glm::length(glm::abs(p.size * t.lossyScale()) * 0.5f);
  // A centred box sits at the object's place, which takes the parent's matrix only.
  p.center = SameBits(p.localCenter, Vec3(0.0f)) ? t.position() : t.TransformPoint(p.localCenter);
  p.reach = r * 1.001f + 1e-4f;
}

const std::vector<Proxy>& LiveColliders() {
  static std::vector<Proxy> live;
  static uint64_t keptAt = 0;  // ShapeChanges::members starts at 1
  if (keptAt != ShapeChanges::members()) {
    live.clear();
    // Every collider's transform is watched, a live one's or not: its object switched on or
    // marked to go then counts as a change of members.
    BoxCollider::ForEach([&](BoxCollider& c) {
      c.transform().Watch();
      c.transform().proxy_ = -1;
    });
    BoxCollider::ForEach([&](BoxCollider& c) {
      if (!Live(c)) return;
      const Transform& t = c.transform();
      Proxy p{Vec3(0.0f), 0.0f, &c, &t, c.center(), c.size(), t.proxy_};
      Refresh(p);
      t.proxy_ = static_cast<int32_t>(live.size());
      live.push_back(p);
    });
    keptAt = ShapeChanges::members();
  } else {
    // No collider came or went since the list was made, so every queued transform is alive.
    for (const Transform* t : ShapeChanges::moved())
      for (int32_t i = t->proxy_; i >= 0; i = live[static_cast<size_t>(i)].next)
        Refresh(live[static_cast<size_t>(i)]);
  }
  ShapeChanges::TakeMoves();
  return live;
}

// The ray's line passes outside the sphere (false for a ray without a direction).
bool LineMisses(const Ray& ray, Vec3 unitDir, Vec3 center, float reach) {
  Vec3 toC = center - ray.origin;
  return glm::length(toC - unitDir * glm::dot(toC, unitDir)) > reach;
}

// The last answer of one kind of query, given again while the query and every collider stay as
// they were: the camera rig asks the same each frame while nothing moves.
struct QueryKey {
  Vec3 origin, direction;
  float radius, maxDistance;
};
template <class Hit>
struct Kept {
  uint64_t at = 0;  // ShapeChanges starts at 1
  QueryKey key{};
  std::vector<Hit> hits;
  // Gives the kept answer when the query is the last one and nothing changed since.
  bool Reuse(const QueryKey& k, std::vector<Hit>* out) const {
    if (at != ShapeChanges::count() || std::memcmp(&k, &key, sizeof k) != 0) return false;
    *out = hits;
    return true;
  }
  void Keep(const QueryKey& k, const std::vector<Hit>& answer) {
    at = ShapeChanges::count();
    key = k;
    hits = answer;
  }
};
static_assert(sizeof(QueryKey) == 8 * sizeof(float));  // no padding for memcmp to read

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) {
  bool found = false;
  RaycastHit best;
  best.distance = kInfinity;
  const Vec3 dir = glm::normalize(ray.direction);
  for (const Proxy& p : LiveColliders()) {
    if (LineMisses(ray, dir, p.center, p.reach)) continue;
    float t;
    Vec3 n;
    if (RayBox(ray, p.collider->WorldBox(), maxDistance, &t, &n) && t < best.distance) {
      best = {ray.GetPoint(t), n, t, p.collider};
      found = true;
    }
  }
  if (found && hit) *hit = best;
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
  std::vector<RaycastHit> out;
  RaycastAll(ray, maxDistance, &out);
  return out;
}

void Physics::RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>* hits) {
  static Kept<RaycastHit> kept;
  const QueryKey key{ray.origin, ray.direction, 0.0f, maxDistance};
  if (kept.Reuse(key, hits)) return;
  std::vector<RaycastHit>& out = *hits;
  out.clear();
  const Vec3 dir = glm::normalize(ray.direction);
  for (const Proxy& p : LiveColliders()) {
    if (LineMisses(ray, dir, p.center, p.reach)) continue;
    float t;
    Vec3 n;
    if (RayBox(ray, p.collider->WorldBox(), maxDistance, &t, &n))
      out.push_back({ray.GetPoint(t), n, t, p.collider});
  }
  kept.Keep(key, out);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance) {
  std::vector<RaycastHit> out;
  SphereCastAll(ray, radius, maxDistance, &out);
  return out;
}

void Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                            std::vector<RaycastHit>* hits) {
  static Kept<RaycastHit> kept;
  const QueryKey key{ray.origin, ray.direction, radius, maxDistance};
  if (kept.Reuse(key, hits)) return;
  std::vector<RaycastHit>& out = *hits;
  out.clear();
  const Vec3 dir = glm::normalize(ray.direction);
  // Every hit lies on the line within the radius of the box.
  const float grow = radius * 1.001f + 1e-4f;
  for (const Proxy& p : LiveColliders()) {
    if (LineMisses(ray, dir, p.center, p.reach + grow)) continue;
    BoxCollider& c = *p.collider;
    BoxCollider::Box b = c.WorldBox();
    // The swept sphere meets the box where the ray meets the box grown by the radius; march the
    // exact distance to the box, which converges on that point from outside.
    float t = 0.0f;
    float d = BoxDistance(b, ray.origin) - radius;
    if (d <= 0.0f) {
      Vec3 q = ClosestPoint(b, ray.origin);
      Vec3 n = ray.origin - q;
      out.push_back({q, glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction, 0.0f, &c});
      continue;
    }
    // A quick reject: the ray must pass within the grown bounding sphere.
    float reach = glm::length(b.half) + radius;
    Vec3 toC = b.center - ray.origin;
    float along = glm::dot(toC, ray.direction);
    if (glm::length(toC - ray.direction * along) > reach) continue;
    for (int i = 0; i < 96 && t <= maxDistance; ++i) {
      d = BoxDistance(b, ray.GetPoint(t)) - radius;
      if (d < 1e-5f) {
        if (t > maxDistance) break;
        Vec3 centre = ray.GetPoint(t);
        Vec3 q = ClosestPoint(b, centre);
        Vec3 n = centre - q;
        out.push_back({q, glm::length(n) > 1e-6f ? glm::normalize(n) : -ray.direction, t, &c});
        break;
      }
      t += d;
    }
  }
  kept.Keep(key, out);
}

std::vector<BoxCollider*> Physics::OverlapSphere(Vec3 center, float radius) {
  std::vector<BoxCollider*> out;
  OverlapSphere(center, radius, &out);
  return out;
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<BoxCollider*>* found) {
  static Kept<BoxCollider*> kept;
  const QueryKey key{center, Vec3(0.0f), radius, 0.0f};
  if (kept.Reuse(key, found)) return;
  std::vector<BoxCollider*>& out = *found;
  out.clear();
  for (const Proxy& p : LiveColliders()) {
    if (glm::length(p.center - center) > radius + p.reach) continue;
    Vec3 q = ClosestPoint(p.collider->WorldBox(), center);
    if (glm::length(q - center) <= radius) out.push_back(p.collider);
  }
  kept.Keep(key, out);
}

}  // namespace ct
