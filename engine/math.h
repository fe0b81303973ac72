// Vectors, quaternions and matrices for the whole program (glm underneath), plus the
// Euler-angle convention the game's authored data uses.
//
// World space: x right, y up, z forward (away from the viewer), left-handed. Euler angles are in
// degrees and apply about z first, then x, then y, each about the fixed world axes; a positive
// angle about y turns +z towards +x.
#pragma once

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ct {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Rotation of `degrees` about the axis (normalised here). A zero axis gives no rotation.
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees (order above).
Quat QuatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), such that QuatFromEuler gives the same rotation.
Vec3 EulerFromQuat(Quat q);
// Identity rotation.
// Bit for bit, so a signed zero or a NaN reads as a change.
inline bool SameBits(Vec3 a, Vec3 b) {
  static_assert(sizeof(Vec3) == 3 * sizeof(float));
  return std::memcmp(&a, &b, sizeof a) == 0;
}

inline Quat QuatIdentity() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
// Rotation that turns +z to `forward` with +y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Angle in degrees between two rotations.
float AngleBetween(Quat a, Quat b);
// Moves `current` towards `target` with a critically damped spring; `velocity` carries state
// between calls. smoothTime and dt in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);
// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
// Shortest-path spherical interpolation, t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
// Translation * rotation * scale.
Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace ct
