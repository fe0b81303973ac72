// The level lookup: turns a selection (family, level group, level index) into one level string
// of the compiled-in tables. Used by the board when a level starts and by the level previews.
#pragma once

#include <string_view>

namespace ct {

// Where a selection's level string comes from. `table` is null when the selection names no
// table (an unknown group, or an index past the table's slots); `string` is then empty.
struct LevelRef {
  const char* table = nullptr;
  int slot = -1;
  std::string_view string;
};

// modern: 0 classic or Innovate, 1 Modern. innovate only matters for classic group 4.
// Group -1 (the level file) is the board's own business and gives no table here.
LevelRef LookupLevel(int modern, int group, int innovate, int index);

// The two families with pages of their own. Challenge level i (0..99) is slot i of LevelCTable0
// for i < 50 and slot i - 50 of LevelCTable1 otherwise; random-tile level i (0..49) is slot i of
// LevelRandTable. Their '@' cells are random tiles, decided when the level is dealt.
inline constexpr int kChallengeLevelCount = 100;
inline constexpr int kRandomTileLevelCount = 50;
LevelRef LookupChallengeLevel(int index);
LevelRef LookupRandomTileLevel(int index);

// Level groups of a family (5 classic and Innovate, 3 Modern) and levels in one group.
int LevelGroupCount(int modern);
int LevelCount(int modern, int group);

}  // namespace ct
