/*
 * Runs a nine-slot page whose slots and bar are laid out in world units. Awake takes the
 * remembered page, Start finds the slot objects and starts the machine, and the machine's first
 * update calls Prepare, which creates the bar. A press is converted from screen to world and
 * tested against the slots, then the bar objects; focus targets go the other way, from world to
 * screen. Page turns and level choices are written to Selection for the next scene.
 */
#include "game/levelselect/LevelRandScript.h"
#include "game/levels/Families.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/settings.h"
#include "engine/world.h"
#include "game/levelselect/PageTouches.h"
#include "game/levelselect/WorldPicture.h"
#include "game/menu/Selection.h"
#include "game/previews/QuickShowRandomProc.h"
#include "game/startup/AdRequests.h"

namespace ct {

// The rules left out keep their defaults: no lock after a turn or a choice, and CheckRayTime
// untouched.
LevelRandScript::LevelRandScript()
    : PageMachine(LevelRandScriptShared::RunStep, {.perPage = 9, .turnPreviews = true}) {}

int LevelRandScript::LevelCount() const {
  // MaxLevel has group 0 only; reading it at another group would run past its end.
  const size_t g = SelThemes >= 0 && SelThemes < static_cast<int>(MaxLevel.size())
                       ? static_cast<size_t>(SelThemes)
                       : 0;
  return MaxLevel[g];
}

int LevelRandScript::PageCount() const {
  return Selection::SelPageMaxC;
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
  // Rounds up: 50 levels give 49 / 9 + 1 = 6 pages, the last holding levels 45 to 49.
  Selection::SelPageMaxC = (MaxLevel[0] - 1) / 9 + 1;
  BeginAt(SelPage);
}

// Reads 100 entries whatever the level count is, so both record arrays must hold at least that
// many. Negative stored values become 0.
void LevelRandScript::ReadRecord(int g) {
  for (int i = 0; i < 100; ++i) {
    const RecordKeyNames keys = RecordKeysOf(Family::RandomTile, g, i);
    const auto k = static_cast<size_t>(i);
    RecordTime[k] = std::max(Settings::GetFloat(keys.time), 0.0f);
    RecordCount[k] = std::max(Settings::GetInt(keys.count), 0);
  }
}

void LevelRandScript::Prepare() {
  ReadRecord(0);
  MakeBarObjects();
}

void LevelRandScript::MakeBarObjects() {
  // The handles are matched by position, so their order here and in PlaceBar must follow the
  // fields of WorldBarPieces.
  PutWorldBar(bar, "Level/pblv_randomtile",
              {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, &MenuRandomObj});
}

void LevelRandScript::PlaceBar() {
  MoveWorldBar(bar, {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, &MenuRandomObj});
}

// Works from the constant grid, so repeated calls do not add up. A stretch of 1.5 moves the left
// column from -2 to -3 and the half width from 0.85 to 1.275; rows and heights stay.
void LevelRandScript::SpreadSlots(float stretch) {
  for (size_t s = 0; s < LCamPos.size(); ++s) LCamPos[s] = {kSlotAt[s].x * stretch, kSlotAt[s].y};
  LCamWidth2 = kSlotHalf.x * stretch;
}

void LevelRandScript::ShowPage(int page) {
  for (int s = 0; s < LCamPosMax; ++s) {
    // On page 5 of 50 levels, slot 4 is level 49 and slots 5 to 8 get -1.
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

// Bar pieces are tested at their present positions, so presses follow a bar that PlaceBar has
// moved. A point in a gap hits nothing: on the upright grid, x = 0.9 is 0.9 from the middle column
// and 1.1 from the right one, both over 0.85.
PageMachine::Hit LevelRandScript::HitTest(float tx, float ty) const {
  for (int s = 0; s < LCamPosMax; ++s) {
    const Vec2 c = LCamPos[static_cast<size_t>(s)];
    if (std::abs(tx - c.x) <= LCamWidth2 && std::abs(ty - c.y) <= LCamHeight2) return SlotHit(s);
  }
  auto inside = [&](const ObjectHandle& o, float halfW) {
    const GameObject* g = o.get();
    if (!g) return false;
    const Vec3 p = g->transform().position();
    return std::abs(tx - p.x) < halfW && std::abs(ty - p.y) < FrameHeight / 2.0f;
  };
  if (inside(MenuLeftObj, FrameWidth / 2.0f)) return {HitKind::kLeft};
  if (inside(MenuRightObj, FrameWidth / 2.0f)) return {HitKind::kRight};
  if (inside(MenuHomeObj, FrameWidth / 4.0f)) return {HitKind::kHome};
  if (inside(MenuRandomObj, FrameWidth / 4.0f)) return {HitKind::kRandom};
  return {};
}

// Uses the same half sizes as HitTest, so the focus ring and presses agree. Bar pieces that are
// missing or inactive are left out, and targets beyond the end of out are dropped.
int LevelRandScript::FocusTargets(std::span<Target> out) const {
  int n = 0;
  auto add = [&](Hit h, Vec2 c, Vec2 half) {
    if (n < static_cast<int>(out.size())) out[static_cast<size_t>(n++)] = {h, PageRect(c, half)};
  };
  for (int s = 0; s < LCamPosMax; ++s)
    add(SlotHit(s), LCamPos[static_cast<size_t>(s)], {LCamWidth2, LCamHeight2});
  auto at = [&](const ObjectHandle& o, Hit h, float halfW) {
    if (const GameObject* g = o.get(); g && g->activeInHierarchy()) {
      const Vec3 p = g->transform().position();
      add(h, {p.x, p.y}, {halfW, FrameHeight / 2.0f});
    }
  };
  at(MenuLeftObj, {HitKind::kLeft}, FrameWidth / 2.0f);
  at(MenuRightObj, {HitKind::kRight}, FrameWidth / 2.0f);
  at(MenuHomeObj, {HitKind::kHome}, FrameWidth / 4.0f);
  at(MenuRandomObj, {HitKind::kRandom}, FrameWidth / 4.0f);
  return n;
}

PageMachine::Hit LevelRandScript::HitAt(Vec2 screen) const {
  const auto at = PagePoint(screen);
  return at ? HitTest(at->x, at->y) : Hit{};
}

// The page is not stored here, because PageTurned already keeps it up to date; a random level thus
// leaves the remembered page as it was.
void LevelRandScript::Choose(int level, bool /*random*/) {
  Selection::SelLevelC = level;
  Selection::SelFamily = Selection::kFamilyRandomTile;
  AdRequests::InterstitialShowFlag = true;
}

void LevelRandScript::PageTurned() {
  Selection::SelPageC = SelPage;
}

}  // namespace ct
