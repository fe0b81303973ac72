// Cameras: where the view is drawn on the screen (a viewport rectangle in normalised screen
// units), how it projects (perspective or orthographic), and the conversions the game uses to
// turn a tap into a ray and a world point into a screen point. Screen pixels have their origin at
// the bottom left. The renderer draws every enabled camera each frame, lowest depth first.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace ct {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
};

class Camera : public Component, public Registered<Camera> {
 public:
  enum class ClearFlags { SolidColor, Depth, Nothing };

  Rect rect;  // viewport in normalised screen units (0..1), bottom-left origin
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // drawing order: lower first
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // The layers this camera draws, one bit per layer (LayerBit); every layer by default.
  uint32_t cullingMask = 0xFFFFFFFFu;
  static constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

  // The viewport in screen pixels.
  Rect pixelRect() const;
  float aspect() const;
  // World to the camera's view space (right-handed, looking down -z, as GL expects).
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  // A ray from the near plane through screen point (pixels; z ignored).
  Ray ScreenPointToRay(Vec2 screen) const;
  // Screen pixels (x, y) and z = distance in front of the camera along its forward axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The inverse: screen (x, y) at distance z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  // The first enabled camera whose object is tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then creation order).
  static std::vector<Camera*> allCameras();
  // The same into *out, reusing its storage (the renderer's per-frame call).
  static void allCameras(std::vector<Camera*>* out);
};

}  // namespace ct
