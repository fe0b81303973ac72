#include "game/levelselect/LevelRandScript.h"
#include "game/levels/Families.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/levelselect/PageTouches.h"
#include "game/levelselect/WorldPicture.h"
#include "game/menu/Selection.h"
#include "game/play/FreeLookCam.h"
#include "game/previews/QuickShowRandomProc.h"
#include "game/startup/AdRequests.h"

namespace ct {

int LevelRandScript::LevelCount() const {
  // MaxLevel has group 0 only; reading it at another group would run past its end.
  const size_t g = SelThemes >= 0 && SelThemes < static_cast<int>(MaxLevel.size())
                       ? static_cast<size_t>(SelThemes)
                       : 0;
  return MaxLevel[g];
}

void LevelRandScript::Awake() {
  SelPage = Selection::SelPageC;
  SelThemes = Selection::SelThemes;
}

void LevelRandScript::Start() {
  LCamPosMax = 9;
  FrameWidth = 1.5f;
  FrameHeight = 0.75f;
  AdRequests::InterstitialReloadFlag = true;
  World& w = World::Get();
  for (int s = 0; s < LCamPosMax; ++s)
    LCamManager[static_cast<size_t>(s)] = w.Find("L" + std::to_string(s + 1) + " Camera");
  ReadRecord(0);
  Selection::SelPageMaxC = (MaxLevel[0] - 1) / 9 + 1;
  StepCount = 0.1f;
  RunStep = RunStepReadRecords;
}

void LevelRandScript::ReadRecord(int g) {
  for (int i = 0; i < 100; ++i) {
    const RecordKeyNames keys = RecordKeysOf(Family::RandomTile, g, i);
    const auto k = static_cast<size_t>(i);
    RecordTime[k] = std::max(Settings::GetFloat(keys.time), 0.0f);
    RecordCount[k] = std::max(Settings::GetInt(keys.count), 0);
  }
}

void LevelRandScript::MakeBarObjects() {
  World& w = World::Get();
  for (ObjectHandle* o : {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, &MenuRandomObj})
    if (*o) w.Destroy(*o);
  MenuNameObj = PutWorldPicture("Level/pblv_randomtile", kTitleAt, 1.0f, 1.0f);
  MenuLeftObj = PutWorldPicture("Level/pblv_left", kLeftAt, 1.0f, 1.0f);
  MenuRightObj = PutWorldPicture("Level/pblv_right", kRightAt, 1.0f, 1.0f);
  MenuHomeObj = PutWorldPicture("Level/pblv_menu", kHomeAt, 1.0f, 1.0f);
  MenuRandomObj = PutWorldPicture("Level/pblv_random", kRandomAt, 1.0f, 1.0f);
}

void LevelRandScript::CreatePage(int page) {
  for (int s = 0; s < LCamPosMax; ++s) {
    const int level = page * 9 + s;
    if (GameObject* o = LCamManager[static_cast<size_t>(s)].get())
      o->SendMessage(RandomPreviewMessages::CreateLevelRandom, level < LevelCount() ? level : -1);
  }
}

void LevelRandScript::ClearPage() {
  for (int s = 0; s < LCamPosMax; ++s)
    if (GameObject* o = LCamManager[static_cast<size_t>(s)].get())
      o->SendMessage(RandomPreviewMessages::RemoveCube, s);
}

int LevelRandScript::HitTest(float tx, float ty) const {
  for (int s = 0; s < LCamPosMax; ++s) {
    const Vec2 c = LCamPos[static_cast<size_t>(s)];
    if (std::abs(tx - c.x) <= LCamWidth2 && std::abs(ty - c.y) <= LCamHeight2) return s + 1;
  }
  auto inside = [&](const ObjectHandle& o, float halfW) {
    const GameObject* g = o.get();
    if (!g) return false;
    const Vec3 p = g->transform().position();
    return std::abs(tx - p.x) < halfW && std::abs(ty - p.y) < FrameHeight / 2.0f;
  };
  if (inside(MenuLeftObj, FrameWidth / 2.0f)) return kHitLeft;
  if (inside(MenuRightObj, FrameWidth / 2.0f)) return kHitRight;
  if (inside(MenuHomeObj, FrameWidth / 4.0f)) return kHitHome;
  if (inside(MenuRandomObj, FrameWidth / 4.0f)) return kHitRandom;
  return 0;
}

void LevelRandScript::HandleHit(int result) {
  if (result >= 1 && result <= 9) {
    const int level = (result - 1) + 9 * SelPage;
    if (level >= LevelCount()) return;  // an empty slot of the last page
    Selection::SelLevelC = level;
    Selection::SelFamily = Selection::kFamilyRandomTile;
    AdRequests::InterstitialShowFlag = true;
    SceneManager::LoadScene(Scenes::MainGame);
    return;
  }
  switch (result) {
    case kHitLeft:
      SelPage = SelPage > 0 ? SelPage - 1 : Selection::SelPageMaxC - 1;
      Selection::SelPageC = SelPage;
      RunStep = RunStepPageLeft;
      break;
    case kHitRight:
      SelPage = SelPage < Selection::SelPageMaxC - 1 ? SelPage + 1 : 0;
      Selection::SelPageC = SelPage;
      RunStep = RunStepPageRight;
      break;
    case kHitHome:
      RunStep = RunStepHome;
      break;
    case kHitRandom:
      Selection::SelLevelC = Random::Range(0, LevelCount());
      Selection::SelFamily = Selection::kFamilyRandomTile;
      AdRequests::InterstitialShowFlag = true;
      SceneManager::LoadScene(Scenes::MainGame);
      break;
    default:
      break;
  }
}

void LevelRandScript::TouchOneProc(Vec2 p) {
  if (const auto at = PagePoint(p)) HandleHit(HitTest(at->x, at->y));
}

void LevelRandScript::Update() {
  FreeLookCam::RotXVal = 1.0f;  // the previews keep turning
  if (StepCount >= 0.0f) StepCount -= Time::deltaTime;
  switch (RunStep) {
    case RunStepReadRecords:
      ReadRecord(0);
      MakeBarObjects();
      StepCount = 0.1f;
      RunStep = RunStepAwaitBuild;
      break;
    case RunStepAwaitBuild:
      if (StepCount > 0.0f) break;
      CreatePage(SelPage);
      StepCount = -1.0f;
      RunStep = RunStepIdle;
      break;
    case RunStepPageLeft:
    case RunStepPageRight:
      ClearPage();
      CreatePage(SelPage);
      RunStep += 1;
      break;
    case RunStepHome:
      SceneManager::LoadScene(Scenes::Menu);
      RunStep = RunStepLeaving;
      break;
    default:
      break;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) SceneManager::LoadScene(Scenes::Menu);
  ForEachPageTouch([this](Vec2 p) { TouchOneProc(p); });
}

}  // namespace ct
