/*
 * Answers questions about a level family from one constant table, indexed by the enum value. HUD
 * names and record keys are both built from the row found there, but HUD names count from 1 and
 * record keys from 0.
 */
#include "game/levels/Families.h"

#include <string_view>

#include "engine/engine.h"
#include "game/SceneNames.h"

namespace ct {

namespace {

// Rows stand in the order of the Family enumerators, because Info turns the enumerator straight
// into an index without a range check.
const FamilyInfo kFamilies[] = {
    {"classic", Scenes::Level, "RecordTime", "RecordCount", true, 4, "Classic ", "经典 "},
    {"innovate", Scenes::Level, "RecordTimeI", "RecordCountI", true, 4, "Innovate ", "创新 "},
    {"modern", Scenes::LevelModern, "RecordTimeM", "RecordCountM", true, 4, "Modern ", "现代 "},
    {"challenge", Scenes::LevelChallenge, "RecordTimeB_", nullptr, false, 20, "Challenge ",
     "挑战 "},
    {"random-tile", Scenes::LevelRand, "RecordTimeC", "RecordCountC", true, 9, "Random ", "随机 "},
};

}  // namespace

const FamilyInfo& Info(Family family) {
  return kFamilies[static_cast<int>(family)];
}

bool SpeaksChinese() {
  // A null language becomes empty text first, since a string_view must not be built from a null
  // pointer.
  const std::string_view lang = Device::language ? Device::language : "";
  return lang == "ChineseSimplified" || lang == "ChineseTraditional";
}

const char* HudPrefix(Family family) {
  return SpeaksChinese() ? Info(family).hudPrefixZh : Info(family).hudPrefix;
}

std::string HudLevelName(Family family, int group, int index) {
  const bool page = family == Family::Challenge || family == Family::RandomTile;
  return HudPrefix(family) + (page ? std::string() : std::to_string(group + 1) + "-") +
         std::to_string(index + 1);
}

Family MenuFamily(bool modern, bool innovate) {
  return innovate ? Family::Innovate : modern ? Family::Modern : Family::Classic;
}

// Classic group 1, index 4 gives "RecordTime1_4" and "RecordCount1_4"; Challenge index 4 gives
// "RecordTimeB_4" and an empty count key, whatever the group.
RecordKeyNames RecordKeysOf(Family family, int group, int index) {
  const FamilyInfo& f = Info(family);
  const std::string at =
      (f.grouped ? std::to_string(group) + "_" : std::string()) + std::to_string(index);
  return {f.timeKey + at, f.countKey ? f.countKey + at : std::string()};
}

}  // namespace ct
