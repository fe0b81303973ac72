// The records the level-select pages read from the settings store and the previews show, and the
// pages' state machine: class-wide fields of LevelScript and LevelModernScript. They live here,
// with the previews, because the previews read them and sit below the pages; the pages inherit
// them, so everyone writes LevelScript::RecordTime.
#pragma once

#include <array>

#include "game/levels/LevelCounts.h"

namespace ct {

struct LevelScriptClassWide {
  int RunStep = 0;
  std::array<float, 300> RecordTime{};  // best time of each level of the group shown, seconds
  std::array<int, 300> RecordCount{};   // clears of each level of the group shown
};

struct LevelScriptShared : LevelScriptCounts {
  static LevelScriptClassWide classWide;  // defined with its reset in PageRecords.cpp
  static void ResetClassFields() { classWide = LevelScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;
  static inline std::array<float, 300>& RecordTime = classWide.RecordTime;
  static inline std::array<int, 300>& RecordCount = classWide.RecordCount;
};

struct LevelModernScriptClassWide {
  int RunStep = 0;
  std::array<float, 250> RecordTime{};  // entries 0..209 are read from the store
  std::array<int, 250> RecordCount{};
};

struct LevelModernScriptShared : LevelModernScriptCounts {
  static LevelModernScriptClassWide classWide;  // defined with its reset in PageRecords.cpp
  static void ResetClassFields() { classWide = LevelModernScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;
  static inline std::array<float, 250>& RecordTime = classWide.RecordTime;
  static inline std::array<int, 250>& RecordCount = classWide.RecordCount;
};

}  // namespace ct
