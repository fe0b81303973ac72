#include "tests/levels/level_test_util.h"

#include <stdexcept>
#include <string>

namespace ct::test {

const LevelTableEntry& Table(std::string_view name) {
  for (const LevelTableEntry& t : kLevelTables)
    if (t.name == name) return t;
  throw std::out_of_range("no table " + std::string(name));
}

void ForEachLevel(const std::function<void(const LevelTableEntry&, int, std::string_view)>& fn) {
  for (const LevelTableEntry& t : kLevelTables)
    for (size_t s = 0; s < t.slots.size(); ++s)
      if (t.slots[s] != "z") fn(t, static_cast<int>(s), t.slots[s]);
}

}  // namespace ct::test
