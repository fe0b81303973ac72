// The five families of levels, each described once: the page it is chosen on, the settings keys
// of its records, how many levels a page shows and the short name the HUD puts before a level's
// number. The play scene, the pages and the bots read records and pages through this table, so
// the writer and the readers of a record cannot spell its key differently.
#pragma once

#include <string>

namespace ct {

enum class Family { Classic, Innovate, Modern, Challenge, RandomTile };

struct FamilyInfo {
  const char* name;       // "classic", "innovate", "modern", "challenge", "random-tile"
  const char* pageScene;  // the scene its levels are chosen on
  // Record keys: prefix, then the group and "_" when grouped, then the level index (from 0). A
  // family without clear counts has no count prefix.
  const char* timeKey;
  const char* countKey;  // nullptr: no count is kept
  bool grouped;
  int levelsPerPage;
  const char* hudPrefix;    // "Classic " before "1-1"
  const char* hudPrefixZh;  // the same in Chinese: "经典 "
};

// Whether the game speaks Chinese: the device's language (Device::language), as the start-up
// reads it.
bool SpeaksChinese();
// The family's name before a level's number on the HUD and the pages, in the game's language.
const char* HudPrefix(Family family);
// A level's name as the HUD gives it, in the game's language: "Classic 2-5" for group 1, level 4
// (both from 0); the page families' levels without the group: "Challenge 12".
std::string HudLevelName(Family family, int group, int index);

const FamilyInfo& Info(Family family);

// One of the menu's families, as the selection's SelModernMode and SelInnoVate name it (Innovate
// first, as the records have always been read).
Family MenuFamily(bool modern, bool innovate);

struct RecordKeyNames {
  std::string time;
  std::string count;  // empty: no count is kept
};
// The keys of level `index` of group `group` (the page families have one group, 0).
RecordKeyNames RecordKeysOf(Family family, int group, int index);

// The challenge map's progress: the highest open level index.
inline constexpr const char* kChallengeProgressKey = "RunMaxLevelB";

}  // namespace ct
