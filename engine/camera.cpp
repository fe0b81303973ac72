/*
 * Converts between world space and screen pixels, and finds the cameras in use. The conversions
 * rest on pixelRect, the viewport cut to the screen, which also sets the aspect and so the
 * projection. Going from screen to world runs the chain backwards, through ToNdc and then inverted
 * matrices. The matrices are rebuilt on each call, so a moved camera or resized screen needs no
 * refresh.
 */
#include "engine/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"

namespace ct {

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  float x0 = glm::clamp(rect.x, 0.0f, 1.0f), y0 = glm::clamp(rect.y, 0.0f, 1.0f);
  // Clamps the edges, not the size: x = -0.25 with width 1 leaves 0 to 0.75, three quarters of the
  // screen.
  float x1 = glm::clamp(rect.x + rect.width, 0.0f, 1.0f),
        y1 = glm::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // The camera's own frame looks down +z (left-handed world); GL's view space looks down -z.
  Mat4 camToWorld = TRS(transform().position(), transform().rotation(), Vec3(1.0f));
  Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
  return flip * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float h = orthographicSize;
    return glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(fieldOfView * kDeg2Rad, a, nearClipPlane, farClipPlane);
}

namespace {
// Screen pixels to normalised device coordinates of the camera's viewport.
Vec2 ToNdc(const Camera& c, Vec2 s) {
  Rect r = c.pixelRect();
  // An empty viewport counts as one pixel to keep the division finite.
  float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
  return {(s.x - r.x) / w * 2.0f - 1.0f, (s.y - r.y) / h * 2.0f - 1.0f};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec2 ndc = ToNdc(*this, screen);
  Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  // Unprojects the pixel at both ends of GL's depth range, -1 (near) and 1 (far). The division by
  // w is needed because the inverse of a perspective matrix leaves w different from 1.
  Vec4 n = inv * Vec4(ndc, -1.0f, 1.0f);
  Vec4 f = inv * Vec4(ndc, 1.0f, 1.0f);
  Vec3 pn = Vec3(n) / n.w, pf = Vec3(f) / f.w;
  return {pn, glm::normalize(pf - pn)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  Rect r = pixelRect();
  // In perspective, w is 0 for a point level with the camera, where the division would fail.
  float w = clip.w != 0.0f ? clip.w : 1e-6f;
  Vec2 ndc = Vec2(clip) / w;
  // View space looks down -z, so the negated z is positive in front of the camera and negative
  // behind it.
  return {r.x + (ndc.x + 1.0f) * 0.5f * r.width, r.y + (ndc.y + 1.0f) * 0.5f * r.height, -view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 ndc = ToNdc(*this, Vec2(screen));
  Mat4 invProj = glm::inverse(projectionMatrix());
  Vec3 viewPoint;
  if (orthographic) {
    // Depth does not affect x and y in an orthographic view, so any depth does here; z comes from
    // the caller.
    Vec4 v = invProj * Vec4(ndc, 0.0f, 1.0f);
    viewPoint = Vec3(v.x / v.w, v.y / v.w, -screen.z);
  } else {
    // A view-space direction through the pixel, scaled to reach view depth z.
    Vec4 v = invProj * Vec4(ndc, 1.0f, 1.0f);
    Vec3 dir = Vec3(v) / v.w;
    // dir.z is negative in front of the camera: with dir.z = -1000 and screen.z = 10 the factor is
    // 0.01, which puts the point at view z -10.
    viewPoint = dir * (screen.z / -dir.z);
  }
  return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(viewPoint, 1.0f));
}

Camera* Camera::main() {
  Camera* found = nullptr;
  ForEach([&](Camera& c) {
    if (!found && c.isActiveAndEnabled() && c.gameObject().tag() == "MainCamera") found = &c;
  });
  return found;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(&out);
  return out;
}

void Camera::allCameras(std::vector<Camera*>* out) {
  out->clear();
  ForEach([&](Camera& c) {
    if (c.isActiveAndEnabled()) out->push_back(&c);
  });
  // A stable insertion sort: a handful of cameras, and std::stable_sort would allocate.
  InsertionSort(*out, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace ct
