/*
 * Draws the challenge map page by page and translates touches into page-machine hits. ReadRecord
 * loads progress and times, InitValBall numbers the frames in BallID, and InitPutBall draws from
 * both; hit testing and focus then use the same BallID and the same ColumnX and RowY, so picture
 * and touch area agree. Level numbers in BallID count from 1, while progress, records and slots
 * count from 0. Selection carries the chosen level and page to other scenes and back.
 */
#include "game/levelselect/LevelChallengeScript.h"
#include "game/levels/Families.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/class_fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/levelselect/PageTouches.h"
#include "game/levelselect/WorldPicture.h"
#include "game/menu/Selection.h"

namespace ct {

CT_CLASS_FIELDS(LevelChallengeScript, LevelChallengeScriptClassWide, "LevelChallengeScript")

namespace {
constexpr const char* kDigits[10] = {"NumW/num_0", "NumW/num_1", "NumW/num_2", "NumW/num_3",
                                     "NumW/num_4", "NumW/num_5", "NumW/num_6", "NumW/num_7",
                                     "NumW/num_8", "NumW/num_9"};
}  // namespace

std::string ChallengeTimeGlyphs(float seconds) {
  // The negated test is also true for NaN. Past both guards the minutes lie between 0 and 99, so
  // the casts stay in range.
  if (!(seconds >= 2.0f)) return {};
  // Five glyphs show at most 99:59; a longer (or damaged, infinite) stored time shows that.
  if (!(seconds < 100.0f * 60.0f)) return "99:59";
  const int minutes = static_cast<int>(seconds / 60.0f);
  // Fractions are cut off, not rounded: 125.7 s gives 2 and 5, shown as "02:05".
  const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, rest);
  return std::string(buf).substr(0, 5);
}

// Centres the columns on x 0: with width 1.1 and spread 1, column 0 stands at -1.65 and column 3
// at 1.65.
float LevelChallengeScript::ColumnX(int c) const {
  return (FrameWidth * 0.5f + FrameWidth * (static_cast<float>(c) - DefMaxX * 0.5f)) * ColumnSpread;
}

// Row 0 is the bottom one: with height 1.1 it stands at y -1.65, and row 4 at 2.75.
float LevelChallengeScript::RowY(int r) const {
  return FrameHeight + FrameHeight * (static_cast<float>(r) - DefMaxY * 0.5f);
}

// Lies 1.25 frame heights below the centre of row 0: for 1.1 that is -3.025.
float LevelChallengeScript::BarYFor(float frameHeight) {
  return frameHeight * (1.0f - 0.5f * DefMaxY - 0.5f - 0.75f);
}

WorldBar LevelChallengeScript::UprightBar() {
  const float yb = BarYFor(kFrameSize);
  return {{0.0f, 4.1f, kTitleZ},
          {-1.4f, yb, kPlaneZ},
          {1.4f, yb, kPlaneZ},
          {0.0f, yb, kPlaneZ},
          {},
          1.0f};
}

// Clears the handle after destroying its object, so a cell can be dropped again or dropped while
// empty.
void LevelChallengeScript::Drop(ObjectHandle& o) {
  if (o) World::Get().Destroy(o);
  o = ObjectHandle{};
}

LevelChallengeScript::LevelChallengeScript()
    : PageMachine(classWide.RunStep, {.perPage = DefMaxX * DefMaxY}) {}

void LevelChallengeScript::Start() {
  DefMaxLevelB = Selection::DefMaxLevelB;
  // Rounds up, so a part-filled last page still counts: 100 levels give 5 pages, 101 would give 6.
  // It is set before BeginAt because PageCount returns it.
  SelPageMax = (DefMaxLevelB + 19) / 20;
  BallID = {};
  RecordTime.fill(0.0f);
  FrameWidth = FrameHeight = kFrameSize;
  BeginAt(Selection::SelPageB);
}

void LevelChallengeScript::Prepare() {
  ReadRecord();
  ShowNameAndArrow();
}

void LevelChallengeScript::ShowPage(int page) {
  // The numbers must be filled in first, since InitPutBall reads them from BallID.
  InitValBall(page);
  InitPutBall();
}

void LevelChallengeScript::ReadRecord() {
  RunMaxLevel = Settings::GetInt(kChallengeProgressKey);
  Selection::RunMaxSubLevelB = RunMaxLevel;
  for (int i = 0; i < 500; ++i)
    RecordTime[static_cast<size_t>(i)] =
        std::max(Settings::GetFloat(RecordKeysOf(Family::Challenge, 0, i).time), 0.0f);
  // A negative stored value would lock even level 0; at 0 the first level is open.
  RunMaxLevel = std::max(RunMaxLevel, 0);
}

// Numbers run from the top left although row 0 is at the bottom: on page 0, column 0 of row 4 gets
// 1 and column 3 of row 0 gets 20. Cells outside the 4 by 5 grid stay 0, which the hit tests read
// as no frame.
void LevelChallengeScript::InitValBall(int page) {
  for (auto& column : BallID) column.fill(0);
  for (int c = 0; c < DefMaxX; ++c)
    for (int r = 0; r < DefMaxY; ++r)
      BallID[static_cast<size_t>(c)][static_cast<size_t>(r)] =
          page * 20 + (DefMaxY - 1 - r) * DefMaxX + c + 1;
}

void LevelChallengeScript::InitPutBall() {
  for (int c = 0; c < DefMaxX; ++c)
    for (int r = 0; r < DefMaxY; ++r) {
      const int n = BallID[static_cast<size_t>(c)][static_cast<size_t>(r)];
      const int a = n - 1;
      // The progress index itself is open: with RunMaxLevel 7, numbers 1 to 8 are open and 9 is
      // the first locked one.
      if (a > RunMaxLevel) {
        PutABall(c, r, n, false);
        ShowALock(c, r, a < DefMaxLevelB);
      } else {
        PutABall(c, r, n, true);
        ShowAUseTime(c, r, n, a < DefMaxLevelB);
      }
    }
}

// Drops the cell's old pictures before drawing, so it can be called again on a page turn or a
// move. A number past the last level keeps its bare frame without digits.
void LevelChallengeScript::PutABall(int c, int r, int n, bool raised) {
  const auto x = static_cast<size_t>(c), y = static_cast<size_t>(r);
  Drop(childFrameObj[x][y]);
  Drop(childNum0Obj[x][y]);
  Drop(childNum1Obj[x][y]);
  Drop(childNum2Obj[x][y]);
  const float cx = ColumnX(c), cy = RowY(r);
  childFrameObj[x][y] = PutWorldPicture("Level/fr__blue", {cx, cy, kPlaneZ}, 1.0f, 0.5f);
  if (n > DefMaxLevelB) return;
  const float dy = cy + (raised ? kRaise : 0.0f);
  auto digit = [&](int d, float dx) {
    return PutWorldPicture(kDigits[d], {cx + dx, dy, kGlyphZ}, 0.22f, 0.5f);
  };
  if (n >= 1 && n <= 9) {
    childNum0Obj[x][y] = digit(n, 0.0f);
  } else if (n >= 10 && n <= 99) {
    childNum0Obj[x][y] = digit(n / 10, -0.1f);
    childNum1Obj[x][y] = digit(n % 10, 0.1f);
  } else if (n >= 100 && n <= 999) {
    // Splits the number by place: 100 gives 1, 0, 0 at offsets -0.2, 0 and 0.2.
    childNum0Obj[x][y] = digit(n / 100, -0.2f);
    childNum1Obj[x][y] = digit(n / 10 % 10, 0.0f);
    childNum2Obj[x][y] = digit(n % 10, 0.2f);
  }
}

void LevelChallengeScript::ShowAUseTime(int c, int r, int n, bool show) {
  const auto x = static_cast<size_t>(c), y = static_cast<size_t>(r);
  // Layer 0 may hold a padlock from the page shown before, so the layers are cleared even when no
  // time follows.
  for (int k = 0; k < 5; ++k) Drop(childTimeObj[static_cast<size_t>(k)][x][y]);
  if (!show || n < 1 || n > static_cast<int>(RecordTime.size())) return;
  const std::string text = ChallengeTimeGlyphs(RecordTime[static_cast<size_t>(n - 1)]);
  for (size_t k = 0; k < text.size(); ++k) {
    const char ch = text[k];
    // ChallengeTimeGlyphs yields just digits and a colon, which keeps the index within kDigits.
    const char* path = ch == ':' ? "NumW/num_colon" : kDigits[ch - '0'];
    childTimeObj[k][x][y] = PutWorldPicture(
        path, {ColumnX(c) - 0.3f + 0.15f * static_cast<float>(k), RowY(r) - 0.2f, kGlyphZ}, 0.15f,
        0.6f);
  }
}

void LevelChallengeScript::ShowALock(int c, int r, bool show) {
  const auto x = static_cast<size_t>(c), y = static_cast<size_t>(r);
  for (int k = 0; k < 5; ++k) Drop(childTimeObj[static_cast<size_t>(k)][x][y]);
  if (!show) return;
  // The padlock borrows the first time character's place, so a cell shows either a lock or a time,
  // and both methods clear it.
  childTimeObj[0][x][y] =
      PutWorldPicture("Level/fr__lock", {ColumnX(c), RowY(r), kLockZ}, 1.0f, 0.45f);
}

void LevelChallengeScript::ShowNameAndArrow() {
  PutWorldBar(bar, "Level/pblv_challenge",
              {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, nullptr});
}

void LevelChallengeScript::PlaceBar() {
  MoveWorldBar(bar, {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, nullptr});
  // The frames are redrawn rather than shifted, as their places come from ColumnSpread at drawing
  // time.
  if (BallID[0][0] > 0) InitPutBall();  // a page is shown
}

// Frames are tested before the bar. Their edges are inclusive, so a point on a shared edge goes to
// the lower or left frame, which the scan meets first. Locked frames are hits too; Playable turns
// them down.
PageMachine::Hit LevelChallengeScript::GetTouchObjXY(float tx, float ty) const {
  for (int r = 0; r < DefMaxY; ++r)
    for (int c = 0; c < DefMaxX; ++c) {
      if (BallID[static_cast<size_t>(c)][static_cast<size_t>(r)] <= 0) continue;
      const float x = ColumnX(c), y = RowY(r);
      if (y - FrameHeight / 2.0f <= ty && ty <= y + FrameHeight / 2.0f &&
          x - FrameWidth / 2.0f <= tx && tx <= x + FrameWidth / 2.0f)
        return SlotHit(SlotOf(c, r));
    }
  auto near = [&](const ObjectHandle& o, float halfW) {
    const GameObject* g = o.get();
    if (!g) return false;
    const Vec3 p = g->transform().position();
    return std::abs(ty - p.y) < FrameHeight / 2.0f && std::abs(tx - p.x) < halfW;
  };
  // Arrow areas are twice as wide as home's. With home at x 0 and an arrow at 1.4 they overlap
  // from 0.3 to 0.55, and this order gives that strip to the arrow.
  if (near(MenuLeftObj, FrameWidth)) return {HitKind::kLeft};
  if (near(MenuRightObj, FrameWidth)) return {HitKind::kRight};
  if (near(MenuHomeObj, FrameWidth / 2.0f)) return {HitKind::kHome};
  return {};
}

// Offers the same areas that GetTouchObjXY tests, but leaves out inactive bar objects. Targets
// beyond the span's size are dropped, and the result counts those written.
int LevelChallengeScript::FocusTargets(std::span<Target> out) const {
  int n = 0;
  auto add = [&](Hit h, Vec2 c, Vec2 half) {
    if (n < static_cast<int>(out.size())) out[static_cast<size_t>(n++)] = {h, PageRect(c, half)};
  };
  for (int r = 0; r < DefMaxY; ++r)
    for (int c = 0; c < DefMaxX; ++c)
      if (BallID[static_cast<size_t>(c)][static_cast<size_t>(r)] > 0)
        add(SlotHit(SlotOf(c, r)), {ColumnX(c), RowY(r)}, {FrameWidth / 2.0f, FrameHeight / 2.0f});
  auto at = [&](const ObjectHandle& o, Hit h, float halfW) {
    if (const GameObject* g = o.get(); g && g->activeInHierarchy()) {
      const Vec3 p = g->transform().position();
      add(h, {p.x, p.y}, {halfW, FrameHeight / 2.0f});
    }
  };
  at(MenuLeftObj, {HitKind::kLeft}, FrameWidth);
  at(MenuRightObj, {HitKind::kRight}, FrameWidth);
  at(MenuHomeObj, {HitKind::kHome}, FrameWidth / 2.0f);
  return n;
}

PageMachine::Hit LevelChallengeScript::HitAt(Vec2 screen) const {
  const auto at = PagePoint(screen);
  return at ? GetTouchObjXY(at->x, at->y) : Hit{};
}

bool LevelChallengeScript::Playable(int level) const {
  if (level <= RunMaxLevel) return true;
  Log::Info("sel locked!");
  return false;
}

void LevelChallengeScript::Choose(int level, bool /*random*/) {
  Selection::SelLevelB = level;
  Selection::SelThemes = 0;
  Selection::SelFamily = Selection::kFamilyChallenge;
}

void LevelChallengeScript::PageTurned() {
  // Start passes this value to BeginAt, so the map reopens on the page last turned to.
  Selection::SelPageB = SelPage;
}

}  // namespace ct
