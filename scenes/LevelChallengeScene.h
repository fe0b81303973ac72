// The challenge map "LevelChallenge" (LevelChallengeScript): the page's orthographic camera over
// its backdrop; the map builds its frames, numbers, padlocks and bar in the world itself.
#pragma once

#include "scenes/LevelRandScene.h"

namespace ct {

// The map's box: the title at the top, the bar under the frames.
inline constexpr PageBox kChallengePageBox{2.6f, -3.5f, 4.7f};

void BuildLevelChallenge();

}  // namespace ct
