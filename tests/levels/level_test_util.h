// Helpers shared by the catalogue's tests: finding a table by name, walking every level.
#pragma once

#include <functional>
#include <string_view>

#include "game/levels/LevelTables.h"

namespace ct::test {

const LevelTableEntry& Table(std::string_view name);

// Calls fn for every real level (placeholders skipped) of every table.
void ForEachLevel(const std::function<void(const LevelTableEntry&, int, std::string_view)>& fn);

}  // namespace ct::test
