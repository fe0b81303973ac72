// The Modern level-select page. For now it holds the class-wide level counts
// (game/levels/LevelCounts.h) that the level lookup, the page and the modern previews read; the
// page itself comes later.
#pragma once

#include "engine/component.h"
#include "game/levels/LevelCounts.h"

namespace ct {

class LevelModernScript : public Component, public LevelModernScriptCounts {};

}  // namespace ct
