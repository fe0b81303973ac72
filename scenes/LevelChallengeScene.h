// The challenge map "LevelChallenge" (LevelChallengeScript): the page's orthographic camera over
// its backdrop; the map builds its frames, numbers, padlocks and bar in the world itself.
#pragma once

#include "scenes/LevelRandScene.h"

namespace ct {

void BuildLevelChallenge();

}  // namespace ct
