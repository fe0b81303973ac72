// What a level string holds, read straight from its text (layers, rows, row widths, tiles,
// section headers), and the same summed over a table. Used by `cubetiles level stats` and by
// the catalogue's tests; the board's parser (game/board) stays the authority on placement.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelTables.h"

namespace ct {

struct LevelShape {
  int layers = 0;                         // layers ended by '/' before the final 'z'
  std::vector<int> rowsPerLayer;          // one entry per layer
  std::vector<int> rowWidths;             // every row, in string order
  int usualWidth = 0;                     // the most common row width (0 for no rows)
  int tiles = 0;                          // classic '#' and '@'; modern '#' and 'a'..'n'
  std::vector<std::string_view> headers;  // modern section headers, in order
};

LevelShape AnalyzeLevel(std::string_view level, bool modern);

struct TableStats {
  int slots = 0, levels = 0, placeholders = 0;
  int layersMin = 0, layersMax = 0;
  std::set<int> rowsPerLayer;    // the values found
  std::map<int, int> rowWidths;  // usual width -> number of levels
  int tilesMin = 0, tilesMax = 0;
  long long chars = 0;  // every slot's length, placeholders included
};

// A placeholder slot holds "z" alone; every other slot is a level.
TableStats StatsOf(const LevelTableEntry& table);

}  // namespace ct
