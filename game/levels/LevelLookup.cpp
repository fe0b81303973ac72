#include "game/levels/LevelLookup.h"

namespace ct {

// The level tables are not compiled in yet: every selection reads as a level with no tiles.
LevelRef LookupLevel(int, int, int, int) { return {}; }

}  // namespace ct
