// The Modern level-select page. For now it holds the class-wide level counts that the level
// lookup, the page and the modern previews read; the page itself comes later.
#pragma once

#include <array>

#include "engine/component.h"

namespace ct {

class LevelModernScript : public Component {
 public:
  // Levels of modern groups 0 to 2.
  static inline constexpr std::array<int, 3> MaxLevel = {200, 150, 180};
  // Levels of each table of a group, in table order; the last table takes the rest.
  static inline constexpr std::array<int, 4> MaxEveryLevelM0 = {50, 50, 50, 50};
  static inline constexpr std::array<int, 3> MaxEveryLevelM1 = {75, 75, 50};
};

}  // namespace ct
