// The first two scenes: "StartAtt", which only moves on to "Start", and "Start", which holds the
// start-up controller (object "StartScript", kept across loads) behind the title picture and the
// progress bar "Canvas/TimeBar" of the start countdown. RegisterScenes registers both.
#pragma once

#include "engine/camera.h"

namespace ct {

// Where the pieces of "Start" go on a screen of width x height pixels (bottom-left origin).
struct StartLayout {
  Rect background;  // covers the screen, cropped to keep the picture's shape
  Rect title;
  Rect barBack;  // the bar's trough
  Rect bar;      // the full bar; the countdown scales it from its left end
};

StartLayout ComputeStartLayout(int width, int height);

void BuildStartAtt();
void BuildStart();

}  // namespace ct
