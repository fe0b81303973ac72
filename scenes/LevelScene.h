// The level-select scenes "Level" (Classic and Innovate, LevelScript) and "LevelModern"
// (LevelModernScript): four slot cameras in a 2 x 2 grid, each with its preview, anchor and
// stack object on a layer of its own, the turning camera rig, the two backdrops "mainmenu0" and
// "mainmenu1", and the paging, random-level and home buttons.
#pragma once

#include <array>
#include <string>

#include "engine/camera.h"
#include "game/SceneNames.h"
#include "game/levels/Families.h"

namespace ct {

// Where the pieces go on a screen of width x height pixels (bottom-left origin).
struct LevelPageLayout {
  float unit = 1.0f;           // pixels per pixel of the 1080-wide art
  std::array<Rect, 4> slots;   // screen pixels, slot 0 top left, 1 top right, 2 and 3 below
  Rect home, title, pageText;  // along the top
  Rect leftFast, left, random, right, rightFast;  // along the bottom
};
LevelPageLayout ComputeLevelPageLayout(int width, int height);

void BuildLevel();
void BuildLevelModern();

// A page to open, as the main menu's group buttons will.
struct PageSelection {
  bool modern = false, innovate = false;
  int group = 0;
  int page = 0;
  int style = 0;  // tile theme 0..3
};

// Checks the group and page exist and writes the selection state the page starts from. False,
// with the reason in *error, otherwise.
bool SelectLevelPage(const PageSelection& s, std::string* error);

// The scene a page selection opens: "Level" or "LevelModern".
inline const char* LevelPageScene(bool modern) {
  return Info(modern ? Family::Modern : Family::Classic).pageScene;
}

}  // namespace ct
