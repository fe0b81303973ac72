// How the level-select pages read their presses: every touch that began in this
// frame is handled, each at the position of the first touch; a frame with no new touch but a
// primary pointer press handles the press as one touch, so the pages work with a mouse. (On the
// web a finger also presses the primary pointer: the touch alone counts then.)
#pragma once

#include <optional>

#include "engine/camera.h"
#include "engine/input.h"

namespace ct {

template <class Handle>
void ForEachPageTouch(Handle&& handle) {
  const int n = Input::touchCount();
  int began = 0;
  for (int i = 0; i < n; ++i)
    if (Input::GetTouch(i).phase == TouchPhase::Began) ++began;
  if (began > 0) {
    const Vec2 at = Input::GetTouch(0).position;
    for (int k = 0; k < began; ++k) handle(at);
    return;
  }
  if (Input::GetMouseButtonDown(0)) handle(Input::mousePosition());
}

// The page's point (x, y) under a screen position: the main camera faces the page orthographically,
// so depth 0 gives the same point as the page's plane. None without a main camera.
inline std::optional<Vec2> PagePoint(Vec2 screen) {
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  return Vec2{world.x, world.y};
}

}  // namespace ct
