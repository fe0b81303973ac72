#include "game/levelselect/LevelPage.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/menu/Selection.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/previews/PreviewMessages.h"

namespace ct {

namespace {
void CountDown(float& t, float dt) {
  if (t >= 0.0f) t -= dt;
}
}  // namespace

int LevelPage::LevelsInGroup() const {
  return SelThemes >= 0 && SelThemes < static_cast<int>(maxLevel_.size())
             ? maxLevel_[static_cast<size_t>(SelThemes)]
             : 0;
}

ObjectHandle LevelPage::SlotObject(int s) const {
  return LCamManager[static_cast<size_t>(s)].object();
}

void LevelPage::StartPage() {
  World& w = World::Get();
  if (GameObject* hide = w.Find(SelThemes == 0 ? "mainmenu1" : "mainmenu0").get())
    hide->SetActive(false);
  const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  for (int s = 0; s < LCamPosMax; ++s) {
    const auto i = static_cast<size_t>(s);
    LCamManager[i] = ComponentRef<Camera>(w.Find("L" + std::to_string(s + 1) + " Camera"));
    const Camera* cam = LCamManager[i].get();
    if (!cam) continue;
    LCamPosX[i] = cam->rect.x * W;
    LCamPosY[i] = cam->rect.y * H;
    if (s == 0) {
      LCamPosWidth = cam->rect.width * W;
      LCamPosHeight = cam->rect.height * H;
    }
  }
}

void LevelPage::Update() {
  FreeLookCam::RotXVal = 1.0f;  // the previews keep turning
  const float dt = Time::deltaTime;
  CountDown(CheckRayTime, dt);
  CountDown(BusyTime, dt);
  CountDown(StepCount, dt);
  switch (runStep_) {
    case RunStepReadRecords:
      ReadRecord(SelThemes);
      StepCount = 0.1f;
      runStep_ = RunStepAwaitBuild;
      break;
    case RunStepAwaitBuild:
      if (StepCount > 0.0f) break;
      CreatePage(SelPage);
      StepCount = -1.0f;
      runStep_ = RunStepIdle;
      break;
    case RunStepPageLeft:
    case RunStepPageRight:
      ClearPage();
      CreatePage(SelPage);
      runStep_ += 1;
      break;
    default:
      break;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) SceneManager::LoadScene(Scenes::Menu);
}

int LevelPage::SlotAt(Vec2 p) const {
  for (int s = 0; s < LCamPosMax; ++s) {
    const auto i = static_cast<size_t>(s);
    if (LCamPosX[i] <= p.x && p.x <= LCamPosX[i] + LCamPosWidth && LCamPosY[i] <= p.y &&
        p.y <= LCamPosY[i] + LCamPosHeight)
      return s;
  }
  return -1;
}

void LevelPage::OnGUI() {
  if (BusyTime > 0.0f) return;
  if (CheckRayTime > 0.0f || !Input::GetMouseButtonDown(0)) return;
  const int s = SlotAt(Input::mousePosition());
  if (s < 0) return;
  const int level = s + 4 * SelPage;
  if (level >= LevelsInGroup()) return;  // an empty slot of the last page
  Selection::SelLevel[SelThemes] = level;
  Selection::SelPage = SelPage;
  if (rules_.tapCheckRayTime >= 0.0f) CheckRayTime = rules_.tapCheckRayTime;
  BusyTime = 5.0f;
  SceneManager::LoadScene(Scenes::MainGame);
}

void LevelPage::CreatePage(int page) {
  for (int s = 0; s < LCamPosMax; ++s) {
    const int level = page * 4 + s;
    if (GameObject* o = SlotObject(s).get())
      o->SendMessage(PreviewMessages::CreateLevel, level < LevelsInGroup() ? level : -1);
  }
}

void LevelPage::ClearPage() {
  for (int s = 0; s < LCamPosMax; ++s)
    if (GameObject* o = SlotObject(s).get()) o->SendMessage(PreviewMessages::RemoveCube, s);
}

void LevelPage::OnButtonHome() {
  if (BusyTime > 0.0f) return;
  BusyTime = rules_.homeBusyTime;
  SceneManager::LoadScene(Scenes::Menu);
}

void LevelPage::OnButtonReshuffle() {
  if (BusyTime > 0.0f) return;
  const int n = LevelsInGroup();
  if (n <= 0) return;
  Selection::SelLevel[SelThemes] = Random::Range(0, n);
  if (rules_.randomCheckRayTime >= 0.0f) CheckRayTime = rules_.randomCheckRayTime;
  BusyTime = rules_.randomBusyTime;
  SceneManager::LoadScene(Scenes::MainGame);
}

void LevelPage::OnButtonLeft() {
  if (BusyTime > 0.0f) return;
  SelPage = SelPage > 0 ? SelPage - 1 : Selection::SelPageMax - 1;
  runStep_ = RunStepPageLeft;
  BusyTime = 0.3f;
}

void LevelPage::OnButtonRight() {
  if (BusyTime > 0.0f) return;
  SelPage = SelPage < Selection::SelPageMax - 1 ? SelPage + 1 : 0;
  runStep_ = RunStepPageRight;
  BusyTime = 0.3f;
}

void LevelPage::OnButtonLeftFast() {
  if (BusyTime > 0.0f) return;
  SelPage = SelPage < 6 ? 0 : SelPage - 5;
  runStep_ = RunStepPageLeft;
  BusyTime = 0.3f;
}

void LevelPage::OnButtonRightFast() {
  if (BusyTime > 0.0f) return;
  SelPage = SelPage < Selection::SelPageMax - 6 ? SelPage + 5 : Selection::SelPageMax - 1;
  runStep_ = RunStepPageRight;
  BusyTime = 0.3f;
}

}  // namespace ct
