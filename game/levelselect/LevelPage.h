// What the Classic and the Modern level-select pages (LevelScript, LevelModernScript) share on
// top of the page machine: the four slot cameras and their screen rectangles, the group's level
// count, the preview messages and the selection a tap makes. Each page gives its own record keys,
// level counts, lock-out times and class-wide fields.
#pragma once

#include <array>
#include <span>

#include <optional>

#include "engine/camera.h"
#include "game/board/KeptGame.h"
#include "game/levelselect/PageMachine.h"

namespace ct {

class LevelPage : public PageMachine {
 public:
  int LCamPosMax = 4;
  std::array<ComponentRef<Camera>, 10> LCamManager{};
  std::array<float, 8> LCamPosX{}, LCamPosY{};
  float LCamPosWidth = 0.0f, LCamPosHeight = 0.0f;

  // The slot whose rectangle holds screen point p (pixels, bottom-left origin), or -1.
  int SlotAt(Vec2 p) const;
  // Takes the slots' screen rectangles from their cameras (at the start, and when the screen
  // changes size).
  void TakeSlotRects();
  Hit HitAt(Vec2 screen) const override { return SlotHit(SlotAt(screen)); }
  // Levels in the group shown.
  int LevelsInGroup() const;
  int LevelCount() const override { return LevelsInGroup(); }
  // The slots' rectangles; the arrows and the home button are the UI's own buttons.
  int FocusTargets(std::span<Target> out) const override;
  // The page's own objects: the slot cameras' scene objects.
  ObjectHandle SlotObject(int s) const;

 protected:
  LevelPage(int& runStep, std::span<const int> maxLevel, Rules rules)
      : PageMachine(runStep, rules), maxLevel_(maxLevel) {}

  // Start's common part: slots, "mainmenu0"/"mainmenu1", camera rig, page count and the
  // machine started on the remembered page. modern / innovate: the family the page shows.
  void StartPage(int modern, int innovate);
  // Fills the records of group g (the page's keys and arrays).
  virtual void ReadRecord(int g) = 0;

  int PageCount() const override;
  void Prepare() override { ReadRecord(SelThemes); }
  void ShowPage(int page) override;
  void ClearPage() override;
  void Choose(int level, bool random) override;

 private:
  // The level in play (kept), if it is of this page's family and group: its preview is marked.
  void MarkKeptLevel(int page);
  std::optional<KeptGame> kept_;
  ObjectHandle keptMark_;
  std::span<const int> maxLevel_;
};

}  // namespace ct
