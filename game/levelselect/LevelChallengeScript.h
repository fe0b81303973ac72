// LevelChallengeScript, the controller of the "LevelChallenge" scene: the challenge map, on the
// page machine. The 100
// challenge levels stand as numbered frames, 20 to a page (4 columns x 5 rows), in the world in
// front of the page's orthographic main camera. Levels unlock one after another: a frame past
// the stored progress shows a padlock, an open one its number raised and its best time. Arrows
// turn the pages, home leads back to the menu, and a touch on an open frame starts "MainGame" on
// that level.
#pragma once

#include <array>
#include <string>

#include "engine/math.h"
#include "game/levelselect/PageMachine.h"
#include "game/levelselect/WorldPicture.h"

namespace ct {

struct LevelChallengeScriptClassWide {
  int RunStep = 0;
  std::array<float, 501> RecordTime{};  // best time of each challenge level, seconds (0: none)
};

class LevelChallengeScript : public PageMachine {
 public:
  LevelChallengeScript();
  static LevelChallengeScriptClassWide classWide;  // defined with its reset in the .cpp
  static void ResetClassFields() { classWide = LevelChallengeScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;
  static inline std::array<float, 501>& RecordTime = classWide.RecordTime;

  static constexpr int DefMaxX = 4;
  static constexpr int DefMaxY = 5;
  static constexpr int kTimeLayers = 6;
  template <class T>
  using Grid = std::array<std::array<T, DefMaxY>, DefMaxX>;  // [column][row]

  static constexpr float kFrameSize = 1.1f;
  float FrameWidth = kFrameSize, FrameHeight = kFrameSize;
  // The columns stand this many times as far apart as on a phone (a wide screen's map); the
  // frames keep their size.
  float ColumnSpread = 1.0f;
  int DefMaxLevelB = 100;
  int SelPageMax = 5;
  int RunMaxLevel = 0;
  std::array<std::array<int, DefMaxY + 2>, DefMaxX + 2> BallID{};  // [column][row]: level number
  Grid<ObjectHandle> childFrameObj{}, childNum0Obj{}, childNum1Obj{}, childNum2Obj{};
  std::array<Grid<ObjectHandle>, kTimeLayers> childTimeObj{};  // [k]: k-th time character / padlock
  ObjectHandle MenuNameObj, MenuLeftObj, MenuRightObj, MenuHomeObj;

  static constexpr float kPlaneZ = -2.9f;
  static constexpr float kTitleZ = -2.7f;
  static constexpr float kGlyphZ = -2.92f;
  static constexpr float kLockZ = -2.91f;
  static constexpr float kRaise = 0.12f;  // an open frame's number stands this much higher
  // Where the title and the bar stand: over the frames and under them, unless the scene says
  // otherwise for a wide screen (the map has no random-level piece).
  static WorldBar UprightBar();
  WorldBar bar = UprightBar();
  // Moves the title and the bar pieces to where `bar` now says, and the page's frames to where
  // ColumnSpread now puts them.
  void PlaceBar();

  void Start() override;

  float ColumnX(int c) const;
  float RowY(int r) const;
  float BarY() const { return BarYFor(FrameHeight); }
  static float BarYFor(float frameHeight);
  void ReadRecord();
  void InitValBall(int page);
  void InitPutBall();
  void PutABall(int c, int r, int n, bool raised);
  void ShowAUseTime(int c, int r, int n, bool show);
  void ShowALock(int c, int r, bool show);
  void ShowNameAndArrow();
  // The frame's slot on the page: 0 the top left, row by row.
  static int SlotOf(int c, int r) { return (DefMaxY - 1 - r) * DefMaxX + c; }
  // What world point (tx, ty) hits: a frame, a bar object or nothing.
  Hit GetTouchObjXY(float tx, float ty) const;
  // The press at screen point p, converted by the main camera at depth 0.
  Hit HitAt(Vec2 screen) const override;
  int FocusTargets(std::span<Target> out) const override;
  int LevelCount() const override { return DefMaxLevelB; }

 protected:
  int PageCount() const override { return SelPageMax; }
  void Prepare() override;
  void ShowPage(int page) override;
  bool Playable(int level) const override;
  void Choose(int level, bool random) override;
  void PageTurned() override;

 private:
  static void Drop(ObjectHandle& o);
};

// The five characters the map draws of a best time: minutes and seconds, each at least two
// digits, with a colon between ("01:05" for 65 s); "" below 2 s. A text longer than five
// characters is cut ("100:0" of 6005 s).
std::string ChallengeTimeGlyphs(float seconds);

}  // namespace ct
