// The random-tile page's class-wide fields: its level count, the records it reads and the random
// preview shows, and its state machine. Here, below the page, because the preview reads them;
// LevelRandScript inherits them, so everyone writes LevelRandScript::RecordTime.
#pragma once

#include <array>

namespace ct {

struct LevelRandScriptClassWide {
  int RunStep = 0;
  std::array<float, 250> RecordTime{};  // best time of each random-tile level, seconds
  std::array<int, 250> RecordCount{};   // clears of each random-tile level
};

struct LevelRandScriptShared {
  // Levels of random-tile group 0, the only group the page serves.
  static constexpr std::array<int, 1> MaxLevel = {50};
  static LevelRandScriptClassWide classWide;  // defined with its reset in PageRecordsRand.cpp
  static void ResetClassFields() { classWide = LevelRandScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;
  static inline std::array<float, 250>& RecordTime = classWide.RecordTime;
  static inline std::array<int, 250>& RecordCount = classWide.RecordCount;
};

}  // namespace ct
