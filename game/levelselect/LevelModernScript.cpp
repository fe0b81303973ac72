/*
 * Fits the shared level-select page to the Modern family: the constructor hands over its level
 * counts and lock-out times, and the overrides supply its records and entry state. RecordTime and
 * RecordCount hold one group at a time, so ReadRecord must run for a group before its records are
 * used.
 */
#include "game/levelselect/LevelModernScript.h"
#include "game/levels/Families.h"

#include <algorithm>

#include "engine/settings.h"
#include "game/menu/Selection.h"
#include "game/startup/AdRequests.h"

namespace ct {

namespace {
// Records read for a group: more than any Modern group holds.
constexpr int kRecordsRead = 210;
}  // namespace

LevelModernScript::LevelModernScript()
    : LevelPage(LevelModernScriptShared::RunStep, LevelModernScriptCounts::MaxLevel,
                {.perPage = 4,
                 .turnBusyTime = 0.3f,
                 .levelBusyTime = 5.0f,
                 .tapCheckRayTime = -1.0f,
                 .randomBusyTime = 2.3f,
                 .randomCheckRayTime = -1.0f,
                 .homeBusyTime = 0.3f,
                 .turnPreviews = true}) {}

// The bound matches the three Modern groups in LevelModernScriptCounts::MaxLevel.
void LevelModernScript::Awake() {
  for (int g = 0; g < 3; ++g) Selection::SelLevel[g] = 0;
}

std::pair<std::string, std::string> LevelModernScript::RecordKeys(int g, int i) const {
  RecordKeyNames keys = RecordKeysOf(Family::Modern, g, i);
  return {std::move(keys.time), std::move(keys.count)};
}

void LevelModernScript::ReadRecord(int g) {
  // Reading the same number of slots for each group overwrites what a larger group left behind;
  // negative stored values become 0.
  for (int i = 0; i < kRecordsRead; ++i) {
    const auto [timeKey, countKey] = RecordKeys(g, i);
    RecordTime[static_cast<size_t>(i)] = std::max(Settings::GetFloat(timeKey), 0.0f);
    RecordCount[static_cast<size_t>(i)] = std::max(Settings::GetInt(countKey), 0);
  }
}

void LevelModernScript::Start() {
  Selection::SelFamily = Selection::kFamilyMenu;  // a level chosen here is of the menu's families
  SelThemes = Selection::SelThemes;
  AdRequests::BannerViewReloadFlag = true;
  StartPage(1, 0);
}

}  // namespace ct
