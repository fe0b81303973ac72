/*
 * Sets up the four-slot page for the Classic or the Innovate family and supplies its records.
 * Start copies the selected group and family before it calls StartPage, which needs the group, and
 * before ReadRecord, which picks its keys by the family.
 */
#include "game/levelselect/LevelScript.h"
#include "game/levels/Families.h"

#include <algorithm>

#include "engine/settings.h"
#include "game/menu/Selection.h"
#include "game/startup/AdRequests.h"

namespace ct {

// Choosing a level does not put the machine in its leaving state, so the 5 second locks are what
// hold off a second choice while the scene loads.
LevelScript::LevelScript()
    : LevelPage(LevelScriptShared::RunStep, LevelScriptCounts::MaxLevel,
                {.perPage = 4,
                 .turnBusyTime = 0.3f,
                 .levelBusyTime = 5.0f,
                 .tapCheckRayTime = 5.0f,
                 .randomBusyTime = 5.0f,
                 .randomCheckRayTime = 5.0f,
                 .homeBusyTime = 0.5f,
                 .turnPreviews = true}) {}

void LevelScript::Awake() {
  for (int g = 0; g < 3; ++g) Selection::SelLevel[g] = 0;
}

// Any SelInnoVate other than 1 reads the Classic keys.
std::pair<std::string, std::string> LevelScript::RecordKeys(int g, int i) const {
  RecordKeyNames keys = RecordKeysOf(SelInnoVate == 1 ? Family::Innovate : Family::Classic, g, i);
  return {std::move(keys.time), std::move(keys.count)};
}

void LevelScript::ReadRecord(int g) {
  // Fills the whole array, not just the group's levels, so no entry of a group read earlier
  // remains.
  for (int i = 0; i < static_cast<int>(RecordTime.size()); ++i) {
    const auto [timeKey, countKey] = RecordKeys(g, i);
    RecordTime[static_cast<size_t>(i)] = std::max(Settings::GetFloat(timeKey), 0.0f);
    RecordCount[static_cast<size_t>(i)] = std::max(Settings::GetInt(countKey), 0);
  }
}

void LevelScript::Start() {
  Selection::SelFamily = Selection::kFamilyMenu;  // a level chosen here is of the menu's families
  SelThemes = Selection::SelThemes;
  SelInnoVate = Selection::SelInnoVate;
  AdRequests::BannerViewReloadFlag = true;
  AdRequests::InterstitialReloadFlag = true;
  StartPage(0, SelInnoVate);
  ReadRecord(Selection::SelThemes);
}

}  // namespace ct
