#include "game/levelselect/PageMachine.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/SceneNames.h"
#include "game/levelselect/PageTouches.h"
#include "game/play/FreeLookCam.h"

namespace ct {

namespace {
void CountDown(float& t, float dt) {
  if (t >= 0.0f) t -= dt;
}
}  // namespace

void PageMachine::BeginAt(int page) {
  SelPage = page;
  StartRunFlag = false;
  StepCount = 0.1f;
  runStep_ = RunStepReadRecords;
}

void PageMachine::Update() {
  if (rules_.turnPreviews) FreeLookCam::RotXVal = 1.0f;  // the previews keep turning
  const float dt = Time::deltaTime;
  CountDown(CheckRayTime, dt);
  CountDown(BusyTime, dt);
  CountDown(StepCount, dt);
  switch (runStep_) {
    case RunStepReadRecords:
      Prepare();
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
      runStep_ += 1;
      break;
    default:
      break;
  }
  if (runStep_ == RunStepLeaving) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Leave();
    return;
  }
  if (StartRunFlag) ForEachPageTouch([this](Vec2 p) { Act(HitAt(p)); });
}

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
      Turn(SelPage > 0 ? SelPage - 1 : pages - 1, RunStepPageLeft);
      return;
    case HitKind::kRight:
      Turn(SelPage < pages - 1 ? SelPage + 1 : 0, RunStepPageRight);
      return;
    case HitKind::kLeftFast:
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
