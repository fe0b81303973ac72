// The Classic and Innovate level-select page. For now it holds the class-wide level counts
// (game/levels/LevelCounts.h) that the level lookup, the pages and the previews read; the page
// itself comes later.
#pragma once

#include "engine/component.h"
#include "game/levels/LevelCounts.h"

namespace ct {

class LevelScript : public Component, public LevelScriptCounts {};

}  // namespace ct
