#include "game/levels/LevelLookup.h"

namespace ct {

// The level tables are not compiled in yet: every selection reads as a level with no tiles.
LevelRef LookupLevel(int, int, int, int) { return {}; }

int LevelGroupCount(int modern) { return modern ? 3 : 5; }

int LevelCount(int modern, int group) {
  static constexpr int kClassic[] = {148, 250, 150, 150, 180};
  static constexpr int kModern[] = {200, 150, 180};
  if (group < 0 || group >= LevelGroupCount(modern)) return 0;
  return modern ? kModern[group] : kClassic[group];
}

}  // namespace ct
