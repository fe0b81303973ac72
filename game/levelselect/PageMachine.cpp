/*
 * Drives a level-select page through a small state machine, from reading records to idle, page
 * turns and leaving. Touches, UI buttons, arrow keys and the focus ring all end in Act, which
 * applies the locks and then turns the page, leaves or starts a level. A turn merely changes
 * SelPage and the state; the next Update redraws the slots. The state lives outside the object,
 * behind the runStep_ reference, and BeginAt must set it before the first Update.
 */
#include "game/levelselect/PageMachine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/focus.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/SceneNames.h"
#include "game/levelselect/PageTouches.h"
#include "game/play/FreeLookCam.h"
#include "game/play/Speech.h"

namespace ct {

namespace {
// A timer stops once it is below zero, so an idle one does not drift and -1 stays -1.
void CountDown(float& t, float dt) {
  if (t >= 0.0f) t -= dt;
}
}  // namespace

PageMachine::PageMachine(int& runStep, Rules rules) : runStep_(runStep), rules_(rules) {
  Receive(Focus::kActivate, &PageMachine::FocusActivated);
}

// The id carries kind and slot: 1003 is kind 1 (kSlot) with slot 3, and 2000 is kLeft.
void PageMachine::FocusActivated(int id) {
  Act(DecodeHit(id));
}

void PageMachine::OfferTargets() {
  const int n = FocusTargets(targets_);
  char name[64];
  for (int i = 0; i < n; ++i) {
    const Target& t = targets_[static_cast<size_t>(i)];
    std::string_view said;
    std::string words;
    switch (t.hit.kind) {
      case HitKind::kSlot: {
        // With 4 levels a page, slot 2 of page 3 is level 14, which is spoken as 15.
        const int level = t.hit.slot + rules_.perPage * SelPage;
        if (level >= LevelCount()) continue;  // an empty slot of the last page
        words = Speech::Level(level + 1, "");
        break;
      }
      case HitKind::kLeft:
      case HitKind::kLeftFast:
        words = Speech::PreviousPage();
        break;
      case HitKind::kRight:
      case HitKind::kRightFast:
        words = Speech::NextPage();
        break;
      case HitKind::kHome:
        words = Speech::Home();
        break;
      case HitKind::kRandom:
        words = Speech::RandomLevel();
        break;
      case HitKind::kNone:
        continue;
    }
    // The words are cut to the 64 bytes of the buffer, and the length goes along because no
    // terminator is written.
    const size_t len = std::min(words.size(), sizeof name);
    std::copy_n(words.data(), len, name);
    said = {name, len};
    Focus::Offer(gameObject().handle(), EncodeHit(t.hit), t.screen, said);
  }
}

void PageMachine::TurnByKey(bool right) {
  Act({right ? HitKind::kRight : HitKind::kLeft});
  // The ring goes on from the near end of the new page: its first level after a turn right, its
  // last after a turn left.
  const int n = FocusTargets(targets_);
  // Looks for the lowest slot after a turn right and the highest after a turn left, whatever order
  // the page lists its targets in.
  int pick = -1;
  for (int i = 0; i < n; ++i) {
    const Target& t = targets_[static_cast<size_t>(i)];
    if (t.hit.kind != HitKind::kSlot) continue;
    if (pick < 0 || (right ? t.hit.slot < targets_[static_cast<size_t>(pick)].hit.slot
                           : t.hit.slot > targets_[static_cast<size_t>(pick)].hit.slot))
      pick = i;
  }
  // The ring is moved only if it already stands somewhere; otherwise the key just turns the page.
  if (pick >= 0 && Focus::Current()) {
    const Target& t = targets_[static_cast<size_t>(pick)];
    const int level = t.hit.slot + rules_.perPage * SelPage;
    if (level < LevelCount())
      Focus::Set({gameObject().handle(), EncodeHit(t.hit), t.screen}, Speech::Level(level + 1, ""));
  }
}

Rect PageMachine::PageRect(Vec2 centre, Vec2 half) {
  const Camera* cam = Camera::main();
  if (!cam) return {0, 0, 0, 0};
  const Vec3 a = cam->WorldToScreenPoint({centre.x - half.x, centre.y - half.y, 0.0f});
  const Vec3 b = cam->WorldToScreenPoint({centre.x + half.x, centre.y + half.y, 0.0f});
  // Taking the minimum and the absolute difference keeps the size from going negative if the
  // camera swaps the corners.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void PageMachine::BeginAt(int page) {
  SelPage = page;
  StartRunFlag = false;
  StepCount = 0.1f;
  runStep_ = RunStepReadRecords;
}

// Timers run down first, so a lock that ends in this frame no longer blocks this frame's presses.
// The state step comes before input, so a turn made below is drawn in the next Update.
void PageMachine::Update() {
  if (rules_.turnPreviews) FreeLookCam::RotXVal = 1.0f;  // the previews keep turning
  const float dt = Time::deltaTime;
  CountDown(CheckRayTime, dt);
  CountDown(BusyTime, dt);
  CountDown(StepCount, dt);
  switch (runStep_) {
    case RunStepReadRecords:
      Prepare();
      // The wait starts after Prepare, so time spent there is not taken from it directly. At 0.016
      // seconds a frame, the page is shown on the seventh update after this one.
      StepCount = 0.1f;
      runStep_ = RunStepAwaitBuild;
      break;
    case RunStepAwaitBuild:
      if (StepCount > 0.0f) break;
      ShowPage(SelPage);
      StepCount = -1.0f;
      StartRunFlag = true;
      runStep_ = RunStepIdle;
      break;
    case RunStepPageLeft:
    case RunStepPageRight:
      ClearPage();
      ShowPage(SelPage);
      // 4000 becomes 4001 and 5000 becomes 5001, which no case handles, so the page is drawn once
      // and then behaves as idle.
      runStep_ += 1;
      break;
    default:
      break;
  }
  if (runStep_ == RunStepLeaving) return;
  // Stands before the StartRunFlag test and calls Leave directly, so the back key works while the
  // page is being built and while BusyTime runs.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Leave();
    return;
  }
  if (StartRunFlag) ForEachPageTouch([this](Vec2 p) { Act(HitAt(p)); });
  // A touch handled just above may have hit home, so the state is tested again before keys and
  // focus offers.
  if (!StartRunFlag || runStep_ == RunStepLeaving) return;
  // The arrows the focus ring left alone (no control that way) turn the page.
  if (Input::GetKeyDown(KeyCode::LeftArrow)) TurnByKey(false);
  if (Input::GetKeyDown(KeyCode::RightArrow)) TurnByKey(true);
  OfferTargets();
}

// SelPage must change before PageTurned, because a page may store the new value there.
void PageMachine::Turn(int page, int runStep) {
  SelPage = page;
  PageTurned();
  runStep_ = runStep;
  BusyTime = rules_.turnBusyTime;
}

void PageMachine::Leave() {
  BusyTime = rules_.homeBusyTime;
  runStep_ = RunStepLeaving;
  SceneManager::LoadScene(Scenes::Menu);
}

void PageMachine::Act(Hit hit) {
  // BusyTime blocks all kinds of hit, while CheckRayTime below holds back slots alone.
  if (BusyTime > 0.0f || runStep_ == RunStepLeaving) return;
  const int pages = PageCount();
  switch (hit.kind) {
    case HitKind::kSlot: {
      if (CheckRayTime > 0.0f) return;
      const int level = hit.slot + rules_.perPage * SelPage;
      if (level >= LevelCount()) {
        Log::Info("sel Out Range!");  // an empty slot of the last page
        return;
      }
      if (!Playable(level)) return;
      // The selection is made before the scene is loaded, so that it is in place for the play
      // scene.
      Choose(level, false);
      if (rules_.tapCheckRayTime >= 0.0f) CheckRayTime = rules_.tapCheckRayTime;
      BusyTime = rules_.levelBusyTime;
      SceneManager::LoadScene(Scenes::MainGame);
      return;
    }
    case HitKind::kRandom: {
      const int n = LevelCount();
      if (n <= 0) return;
      Choose(Random::Range(0, n), true);
      if (rules_.randomCheckRayTime >= 0.0f) CheckRayTime = rules_.randomCheckRayTime;
      BusyTime = rules_.randomBusyTime;
      SceneManager::LoadScene(Scenes::MainGame);
      return;
    }
    case HitKind::kLeft:
      // Single steps wrap: with 6 pages, left from page 0 goes to 5 and right from 5 goes to 0.
      Turn(SelPage > 0 ? SelPage - 1 : pages - 1, RunStepPageLeft);
      return;
    case HitKind::kRight:
      Turn(SelPage < pages - 1 ? SelPage + 1 : 0, RunStepPageRight);
      return;
    case HitKind::kLeftFast:
      // Fast steps stop at the ends instead of wrapping: page 7 goes to 2, page 5 to 0. To the
      // right with 12 pages, page 5 goes to 10 and page 6 to the last, 11.
      Turn(SelPage < 6 ? 0 : SelPage - 5, RunStepPageLeft);
      return;
    case HitKind::kRightFast:
      Turn(SelPage < pages - 6 ? SelPage + 5 : pages - 1, RunStepPageRight);
      return;
    case HitKind::kHome:
      Leave();
      return;
    case HitKind::kNone:
      return;
  }
}

}  // namespace ct
