/*
 * Builds rotations, smoothing and transforms on glm, with angles in degrees at the interface and
 * radians inside. QuatFromEuler and EulerFromQuat share one turn order, so a change to one must be
 * matched in the other; a round trip keeps the rotation but not always the same three angles.
 */
#include "engine/math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ct {

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return QuatIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat QuatFromEuler(Vec3 d) {
  // z first, then x, then y, about fixed axes: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in a float; this test turns
  // that into 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 EulerFromQuat(Quat q) {
  // Matrix of qy * qx * qz; row/column naming follows glm (m[col][row]).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];  // -r12: sin(x)
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Both arguments of each atan2 carry the factor cos(x), so near 90 degrees they shrink to
  // rounding noise. The limit 0.9999 lies at about 89.2 degrees.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all the remaining turn into y.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-12f) return QuatIdentity();
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes, so world z stands in for up, and the x
  // axis is taken if forward lies along z too.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where x, y, z go
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, so the absolute value gives the shorter angle; the min below
  // keeps a dot rounded above 1 from making acos return NaN.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(glm::min(d, 1.0f)) * kRad2Deg;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = glm::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x), the decay of a critically damped spring over this step, without calling
  // exp.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = glm::clamp(change, -maxChange, maxChange);
  // The goal moves to match the clamped distance, while original keeps the true one for the
  // overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
  Vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  return out;
}

Quat Slerp(Quat a, Quat b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

Mat4 TRS(Vec3 p, Quat r, Vec3 s) {
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so a point
  // is scaled, then turned, then moved.
  Mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1.0f);
  return m;
}

}  // namespace ct
