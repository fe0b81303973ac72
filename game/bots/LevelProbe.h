// The level inspector: runs the board's own parser on a level string and reports what the board
// would hold (tile count, live box, the tiles in it, the sections a header set). Used by
// `cubetiles level parse` and by the level catalogue's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ct {

struct InspectedTile {
  int x, y, z;
  char ch;
};
struct InspectedSection {
  int section;
  int faceType;
  float rot[3];
  float pos[3];
};
struct LevelInspection {
  std::string error;      // non-empty when the board refused the level
  int cardDefAmount = 0;  // tiles the parser counted
  int defMaxX = 0, defMaxY = 0, defMaxZ = 0;
  std::vector<InspectedTile> tiles;        // cells of the live box whose Loc is not 0
  std::vector<InspectedSection> sections;  // sections that a header set
};

// Builds a throwaway board in the current world, parses, and removes it again. The board's
// class-wide fields are left as the parse set them, as a level start would.
LevelInspection InspectLevel(std::string_view level, bool modern);

// {"CardDefAmount":4,"DefMaxX":3,...,"tiles":[[1,3,1,"#"]],"sections":[...]} or {"error":"..."}
std::string InspectionJson(const LevelInspection& inspection);

}  // namespace ct
