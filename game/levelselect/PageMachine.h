// What every level-select page shares: the Classic and Modern pages (LevelPage), the random-tile
// page (LevelRandScript) and the challenge map (LevelChallengeScript). The machine reads the
// records and puts the page's own objects, waits a tenth of a second, shows the first page and
// from then on takes presses; it turns pages, wraps at both ends, starts "MainGame" on a chosen
// level and leaves for the menu (home, or the back key at any time). Presses come from touches
// and the mouse alike (PageTouches.h); each page says what a press hits, how many levels it
// shows and holds, how it shows a page and what choosing a level selects.
#pragma once

#include <array>
#include <span>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace ct {

class PageMachine : public Component {
 public:
  // The states of the page's RunStep.
  static constexpr int RunStepReadRecords = 1000;
  static constexpr int RunStepAwaitBuild = 1001;
  static constexpr int RunStepIdle = 1002;
  static constexpr int RunStepPageLeft = 4000;  // +1 once the page is shown
  static constexpr int RunStepPageRight = 5000;
  static constexpr int RunStepLeaving = 9999;

  // What a press lands on.
  enum class HitKind { kNone, kSlot, kLeft, kRight, kLeftFast, kRightFast, kHome, kRandom };
  struct Hit {
    HitKind kind = HitKind::kNone;
    int slot = -1;  // kSlot: the slot on the page, 0 first
    bool operator==(const Hit&) const = default;
  };
  static Hit SlotHit(int slot) { return slot >= 0 ? Hit{HitKind::kSlot, slot} : Hit{}; }

  int SelPage = 0;
  int SelThemes = 0;
  float BusyTime = 0.0f;      // nothing is taken while > 0
  float CheckRayTime = 0.0f;  // no slot is taken while > 0
  float StepCount = 0.0f;
  bool StartRunFlag = false;  // the first page is shown: presses are taken

  void Update() override;

  // What the press at screen point p (pixels, bottom-left origin) hits.
  virtual Hit HitAt(Vec2 screen) const = 0;
  // Acts on a hit as a press on it would.
  void Act(Hit hit);
  // What the focus ring can stand on besides the UI's buttons: the hit and its screen rectangle
  // (pixels, bottom-left origin). Written into `out`; returns how many.
  struct Target {
    Hit hit;
    Rect screen;
  };
  static constexpr int kMaxTargets = 32;
  virtual int FocusTargets(std::span<Target> out) const = 0;
  // The focus ring activated offer `id` (a hit, EncodeHit).
  void FocusActivated(int id);
  static int EncodeHit(Hit h) {
    return static_cast<int>(h.kind) * 1000 + (h.slot < 0 ? 0 : h.slot);
  }
  static Hit DecodeHit(int id) {
    const auto kind = static_cast<HitKind>(id / 1000);
    return {kind, kind == HitKind::kSlot ? id % 1000 : -1};
  }
  // Levels the page holds in all, and the pages they take.
  virtual int LevelCount() const = 0;
  virtual int PageCount() const = 0;

  // ---- Buttons ----
  void OnButtonHome() { Act({HitKind::kHome}); }
  void OnButtonReshuffle() { Act({HitKind::kRandom}); }  // a random level
  void OnButtonLeft() { Act({HitKind::kLeft}); }
  void OnButtonRight() { Act({HitKind::kRight}); }
  void OnButtonLeftFast() { Act({HitKind::kLeftFast}); }  // five pages at a time
  void OnButtonRightFast() { Act({HitKind::kRightFast}); }

 protected:
  // How the pages differ in their timing.
  struct Rules {
    int perPage = 4;                // levels a page shows
    float turnBusyTime = 0.0f;      // after an arrow
    float levelBusyTime = 0.0f;     // after a tap on a level
    float tapCheckRayTime = -1.0f;  // likewise; < 0: left as it is
    float randomBusyTime = 0.0f;    // after the random-level button
    float randomCheckRayTime = -1.0f;
    float homeBusyTime = 0.0f;
    bool turnPreviews = false;  // the slots show turning previews
  };
  PageMachine(int& runStep, Rules rules);

  // Starts the machine on page `page`.
  void BeginAt(int page);

  // Reads the records and puts the page's own objects (once, before the first page).
  virtual void Prepare() = 0;
  virtual void ShowPage(int page) = 0;
  virtual void ClearPage() {}
  // Whether `level` may be started now (a page says why not in the log).
  virtual bool Playable(int /*level*/) const { return true; }
  // Selects `level` for the play scene; `random` when the random-level button chose it.
  virtual void Choose(int level, bool random) = 0;
  // SelPage changed by an arrow.
  virtual void PageTurned() {}
  // The screen rectangle of a rectangle on the page's plane (centre and half sizes in the page's
  // units), through the main camera; empty without one.
  static Rect PageRect(Vec2 centre, Vec2 half);

 private:
  void Turn(int page, int runStep);
  void Leave();
  // Offers the page's targets to the focus ring, and turns the page when Left or Right finds no
  // control that way (the ring then goes to the near end of the new page).
  void OfferTargets();
  void TurnByKey(bool right);
  std::array<Target, kMaxTargets> targets_{};

  int& runStep_;
  Rules rules_;
};

}  // namespace ct
