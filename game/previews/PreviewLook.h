// What the two level previews share: the faces of the chosen tile theme dealt round their tiles,
// and the label's time format. Internal to game/levels.
#pragma once

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace ct {

// The face materials of tile theme `style` (0 mahjong, 1 fruit, 2 aquarium, 3 plant) in path
// order; empty when the theme's faces are not registered.
std::vector<const Material*> ThemeFaces(int style);

// Gives a freshly built preview tile its face (tile n of level `level`) and drawing layer.
void DressPreviewTile(GameObject& tile, const std::vector<const Material*>& faces, int n, int level,
                      int layer);

// A preview's label in the top left corner of its slot (screen pixels, bottom-left origin): its
// font size, so that a line of `letters` ("best 62:05, 12 clears": 21) fits across the slot and
// the two lines take about a fifth of its height, and its rectangle in GUI coordinates (top-left
// origin).
int PreviewLabelFont(const Rect& slot, int letters);
Rect PreviewLabelRect(const Rect& slot, int letters, int screenHeight);
// The longest line of the level pages' labels, and of the random-tile page's ("best 62:05").
inline constexpr int kPreviewLabelLetters = 21, kRandomLabelLetters = 10;

// Lays out a level-page preview's label (QuickShowProc, QuickShowModernProc) in the slot its
// camera draws: the screen's scales, the label's font size, its corner and its size.
template <class Preview>
void LayOutPreviewLabel(Preview& p) {
  p.DevScale = static_cast<float>(Screen::width) / 720.0f;
  p.DevVScale = static_cast<float>(Screen::height) / 1280.0f;
  // In the slot's top left corner, sized for the slot: never above it, never over the stack.
  const Camera* cam = p.gameObject().template GetComponent<Camera>();
  if (!cam) return;
  const Rect slot = cam->pixelRect();
  p.smallFont.fontSize = PreviewLabelFont(slot, kPreviewLabelLetters);
  const Rect r = PreviewLabelRect(slot, kPreviewLabelLetters, Screen::height);
  p.GuiLabelStartX = r.x;
  p.GuiLabelStartY = r.y;
  p.labelSize_ = {r.width, r.height};
}

// "mm:ss" of a time in seconds, minutes counting the hours (62:05 for 3725 s).
std::string PreviewTimeText(float seconds);

// "Level G-N" (group and level from 1), then a second line "best mm:ss, C clears" when the best
// time is 5 s or more; in Chinese "第 G-N 关" and "最佳 mm:ss，通关 C 次".
std::string PreviewLabel(int group1, int level1, float recordTime, int recordCount);

}  // namespace ct
