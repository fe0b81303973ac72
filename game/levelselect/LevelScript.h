// The Classic and Innovate level-select page. For now it holds the class-wide level counts
// that the level lookup, the pages and the previews read; the page itself comes later.
#pragma once

#include <array>

#include "engine/component.h"

namespace ct {

class LevelScript : public Component {
 public:
  // Levels of classic groups 0 to 4; the Innovate groups have the same counts.
  static inline constexpr std::array<int, 5> MaxLevel = {148, 250, 150, 150, 180};
  // Levels of each table of a group, in table order. The lookup reads only the split points:
  // the group's last table takes every index past them, so trailing values are never read.
  static inline constexpr std::array<int, 5> MaxEveryLevel = {10, 30, 32, 16, 60};
  static inline constexpr std::array<int, 4> MaxEveryLevel1 = {50, 50, 50, 100};
  static inline constexpr std::array<int, 4> MaxEveryLevel2 = {50, 50, 50, 100};
  static inline constexpr std::array<int, 3> MaxEveryLevel3 = {75, 75, 50};
};

}  // namespace ct
