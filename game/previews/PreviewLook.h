// What the two level previews share: the faces of the chosen tile theme dealt round their tiles,
// and the label's time format. Internal to game/levels.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/resources.h"

namespace ct {

// The face materials of tile theme `style` (0 mahjong, 1 fruit, 2 aquarium, 3 plant) in path
// order; empty when the theme's faces are not registered.
std::vector<const Material*> ThemeFaces(int style);

// Gives a freshly built preview tile its face (tile n of level `level`) and drawing layer.
void DressPreviewTile(GameObject& tile, const std::vector<const Material*>& faces, int n, int level,
                      int layer);

// "mm:ss" of a time in seconds, minutes counting the hours (62:05 for 3725 s).
std::string PreviewTimeText(float seconds);

// "Level:G-N" (group and level from 1), then " (mm:ss#count)" when the best time is 5 s or more.
std::string PreviewLabel(int group1, int level1, float recordTime, int recordCount);

}  // namespace ct
