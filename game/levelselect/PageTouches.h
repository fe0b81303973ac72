// How the random-tile page and the challenge map read their taps: every touch that began in this
// frame is handled, each at the position of the first touch; a frame with no new touch but a
// primary pointer press handles the press as one touch, so the pages work with a mouse. (On the
// web a finger also presses the primary pointer: the touch alone counts then.)
#pragma once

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

}  // namespace ct
