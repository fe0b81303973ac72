// Helpers shared by the catalogue's tests: finding a table by name, walking every level, reading
// a level's tile cells, and the rank trend of a sequence.
#pragma once

#include <functional>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/levels/LevelTables.h"

namespace ct::test {

const LevelTableEntry& Table(std::string_view name);

// Calls fn for every real level (placeholders skipped) of every table.
void ForEachLevel(const std::function<void(const LevelTableEntry&, int, std::string_view)>& fn);

// The tables of the challenge map and the random-tile page, after the menu families' tables.
inline constexpr std::string_view kPagedTables[] = {"LevelCTable0", "LevelCTable1",
                                                    "LevelRandTable"};
bool IsPaged(std::string_view table);

using Cell = std::tuple<int, int, int>;  // column, layer, row (all from 0)

// Tile cells read from the string, layers counted from the level's first. '@' (a random tile)
// counts only when asked.
std::set<Cell> TileCells(std::string_view s, bool modern, bool randomTiles = false);

// Spearman's rank correlation of the values with their positions.
double Spearman(const std::vector<int>& v);

}  // namespace ct::test
