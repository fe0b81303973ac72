#include "game/levelselect/LevelScript.h"
#include "game/levels/Families.h"

#include <algorithm>

#include "engine/settings.h"
#include "game/menu/Selection.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/startup/AdRequests.h"

namespace ct {

LevelScript::LevelScript()
    : LevelPage(LevelScriptShared::RunStep, LevelScriptCounts::MaxLevel,
                {/*tapCheckRayTime*/ 5.0f, /*randomBusyTime*/ 5.0f, /*randomCheckRayTime*/ 5.0f,
                 /*homeBusyTime*/ 0.5f}) {}

void LevelScript::Awake() {
  for (int g = 0; g < 3; ++g) Selection::SelLevel[g] = 0;
}

std::pair<std::string, std::string> LevelScript::RecordKeys(int g, int i) const {
  RecordKeyNames keys = RecordKeysOf(SelInnoVate == 1 ? Family::Innovate : Family::Classic, g, i);
  return {std::move(keys.time), std::move(keys.count)};
}

void LevelScript::ReadRecord(int g) {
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
  StartPage();
  ReadRecord(Selection::SelThemes);
  const int levels = LevelsInGroup();
  Selection::SelPageMax = (levels - 1) / 4 + 1;
  // A page past the group's end (a stale selection) opens the last page instead.
  SelPage = std::clamp(Selection::SelPage, 0, std::max(Selection::SelPageMax - 1, 0));
  StepCount = 0.1f;
  BusyTime = 0.5f;
  RunStep = RunStepReadRecords;
  ProtectCameraFromWallClip::closestDistance1 = 10.0f;
  FreeLookCam::RotYVal = -10.0f;
}

}  // namespace ct
