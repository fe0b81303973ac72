// The sub-menu scene "MenuSub": the object "MenuSub" with MenuSubScript, and under the root
// "Canvas" the backdrop, the two titles ("title_en", "title_zh"), the Classic group buttons
// ("MenuSubGroupC/PbGroup1".."PbGroup5", groups 0..4), the Modern ones ("MenuSubGroupM/PbGroup1"..
// "PbGroup3", groups 0..2) and the return button "PbExit".
#pragma once

#include <array>

#include "engine/camera.h"

namespace ct {

// Where the pieces go on a screen of width x height pixels (bottom-left origin). The buttons of
// both groups share one column; the Modern group's three are centred on it.
struct MenuSubLayout {
  float unit = 1.0f;  // pixels per pixel of the 1080-wide art
  Rect backdrop;      // covers the screen, the picture's shape kept
  Rect title, exit;
  std::array<Rect, 5> classic;
  std::array<Rect, 3> modern;
};
MenuSubLayout ComputeMenuSubLayout(int width, int height);

void BuildMenuSub();

}  // namespace ct
