#include "game/levelselect/LevelPage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/world.h"
#include "game/menu/Selection.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/previews/PreviewMessages.h"

namespace ct {

int LevelPage::LevelsInGroup() const {
  return SelThemes >= 0 && SelThemes < static_cast<int>(maxLevel_.size())
             ? maxLevel_[static_cast<size_t>(SelThemes)]
             : 0;
}

ObjectHandle LevelPage::SlotObject(int s) const {
  return LCamManager[static_cast<size_t>(s)].object();
}

int LevelPage::PageCount() const {
  return Selection::SelPageMax;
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
  Selection::SelPageMax = (LevelsInGroup() - 1) / 4 + 1;
  // A page past the group's end (a stale selection) opens the last page instead.
  BeginAt(std::clamp(Selection::SelPage, 0, std::max(Selection::SelPageMax - 1, 0)));
  BusyTime = 0.5f;
  ProtectCameraFromWallClip::closestDistance1 = 10.0f;
  FreeLookCam::RotYVal = -10.0f;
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

void LevelPage::Choose(int level, bool random) {
  Selection::SelLevel[SelThemes] = level;
  if (!random) Selection::SelPage = SelPage;
}

void LevelPage::ShowPage(int page) {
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

}  // namespace ct
