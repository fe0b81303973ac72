// How many levels each level group holds, and how a group's levels split over its tables. The
// level-select pages own these counts (LevelScript::MaxLevel, LevelModernScript::MaxLevel, ...)
// and inherit them from here, so the level lookup reads them without depending on the pages.
#pragma once

#include <array>

namespace ct {

struct LevelScriptCounts {
  // Levels of classic groups 0 to 4; the Innovate groups have the same counts.
  static constexpr std::array<int, 5> MaxLevel = {148, 250, 150, 150, 180};
  // Levels of each table of a group, in table order. The lookup reads only the split points:
  // the group's last table takes every index past them, so trailing values are never read.
  static constexpr std::array<int, 5> MaxEveryLevel = {10, 30, 32, 16, 60};
  static constexpr std::array<int, 4> MaxEveryLevel1 = {50, 50, 50, 100};
  static constexpr std::array<int, 4> MaxEveryLevel2 = {50, 50, 50, 100};
  static constexpr std::array<int, 3> MaxEveryLevel3 = {75, 75, 50};
};

struct LevelModernScriptCounts {
  // Levels of modern groups 0 to 2.
  static constexpr std::array<int, 3> MaxLevel = {200, 150, 180};
  // Levels of each table of a group, in table order; the last table takes the rest.
  static constexpr std::array<int, 4> MaxEveryLevelM0 = {50, 50, 50, 50};
  static constexpr std::array<int, 3> MaxEveryLevelM1 = {75, 75, 50};
};

}  // namespace ct
