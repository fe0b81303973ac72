// The main menu scene "Menu": the object "MenuGroup" with MenuScript and its canvas
// "MenuGroup/Canvas" (title, main layer, theme buttons, the Standard and both Innovate layers,
// help page and reward offer), the backdrop, and the view "Main Camera" that turns round
// "MenuTarget" in the open middle of the screen.
#pragma once

#include <array>

#include "engine/camera.h"

namespace ct {

// Where the pieces go on a screen of width x height pixels (bottom-left origin). Nothing that
// takes presses reaches into the banner band at the bottom.
struct MenuLayout {
  float bandHeight = 0.0f;
  Rect title;
  Rect standard, innovate;     // the mode buttons
  Rect challenge, randomTile;  // the two families with pages of their own
  Rect solvable;               // the solvable-deals switch
  Rect help, privacy, reward;
  std::array<Rect, 4> styles;  // mahjong, fruit, aquarium, flower
  Rect view;                   // the open middle where the tile stack swings
  Rect groupView;  // where it swings while a layer of group buttons shows (empty: it steps aside)
  Rect notice;     // under the title, clear of the corner buttons: records not saved
  std::array<Rect, 5> classic;
  std::array<Rect, 3> modern;
  std::array<Rect, 5> innovateGroups;
  Rect ret;   // the layers' return button
  Rect hint;  // the Innovate layer's fading hint (and the bonus caption on a rewarded day)
  Rect helpPage;
  Rect rewardImage, rewardYes, rewardNo;
  // With a kept level: the Continue button and, over it, what it continues (the view gives way).
  Rect resume, resumeInfo;
};
MenuLayout ComputeMenuLayout(int width, int height, bool withContinue = false);

void BuildMenu();

}  // namespace ct
