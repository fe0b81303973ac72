#include "game/levels/Families.h"

#include "game/SceneNames.h"

namespace ct {

namespace {

const FamilyInfo kFamilies[] = {
    {"classic", Scenes::Level, "RecordTime", "RecordCount", true, 4, "Classic "},
    {"innovate", Scenes::Level, "RecordTimeI", "RecordCountI", true, 4, "Innovate "},
    {"modern", Scenes::LevelModern, "RecordTimeM", "RecordCountM", true, 4, "Modern "},
    {"challenge", Scenes::LevelChallenge, "RecordTimeB_", nullptr, false, 20, "Challenge "},
    {"random-tile", Scenes::LevelRand, "RecordTimeC", "RecordCountC", true, 9, "Random "},
};

}  // namespace

const FamilyInfo& Info(Family family) {
  return kFamilies[static_cast<int>(family)];
}

Family MenuFamily(bool modern, bool innovate) {
  return innovate ? Family::Innovate : modern ? Family::Modern : Family::Classic;
}

RecordKeyNames RecordKeysOf(Family family, int group, int index) {
  const FamilyInfo& f = Info(family);
  const std::string at =
      (f.grouped ? std::to_string(group) + "_" : std::string()) + std::to_string(index);
  return {f.timeKey + at, f.countKey ? f.countKey + at : std::string()};
}

}  // namespace ct
