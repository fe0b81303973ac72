/*
 * Turns one group of levels into pages of four camera slots. StartPage finds the cameras, measures
 * them and starts the page machine, which later calls ShowPage and ClearPage; SelThemes must be
 * set before it. Hits and focus targets both read the rectangles TakeSlotRects stored. A kept game
 * of the same group is marked on its page and resumed when its level is chosen.
 */
#include "game/levelselect/LevelPage.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui_nodes.h"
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

void LevelPage::StartPage(int modern, int innovate) {
  World& w = World::Get();
  kept_ = KeptGame::Load();
  // All four values must match, since the level index alone would also fit a level of another
  // family or group.
  if (kept_ && (kept_->family != Selection::kFamilyMenu || kept_->modern != modern ||
                kept_->innovate != innovate || kept_->group != SelThemes))
    kept_.reset();
  if (GameObject* hide = w.Find(SelThemes == 0 ? "mainmenu1" : "mainmenu0").get())
    hide->SetActive(false);
  for (int s = 0; s < LCamPosMax; ++s)
    LCamManager[static_cast<size_t>(s)] =
        ComponentRef<Camera>(w.Find("L" + std::to_string(s + 1) + " Camera"));
  TakeSlotRects();
  // Rounds up: 4 levels give 3 / 4 + 1 = 1 page, 5 give 4 / 4 + 1 = 2. With 0 levels, -1 / 4
  // truncates to 0 and one empty page remains.
  Selection::SelPageMax = (LevelsInGroup() - 1) / 4 + 1;
  // A page past the group's end (a stale selection) opens the last page instead.
  BeginAt(std::clamp(Selection::SelPage, 0, std::max(Selection::SelPageMax - 1, 0)));
  // Act drops hits while this runs, so the page takes no press in its first half second.
  BusyTime = 0.5f;
  ProtectCameraFromWallClip::closestDistance1 = 10.0f;
  FreeLookCam::RotYVal = -10.0f;
}

void LevelPage::TakeSlotRects() {
  const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  for (int s = 0; s < LCamPosMax; ++s) {
    const auto i = static_cast<size_t>(s);
    const Camera* cam = LCamManager[i].get();
    if (!cam) continue;
    LCamPosX[i] = cam->rect.x * W;
    LCamPosY[i] = cam->rect.y * H;
    // Slot 0's size stands for all slots, so the cameras are taken to be equally large.
    if (s == 0) {
      LCamPosWidth = cam->rect.width * W;
      LCamPosHeight = cam->rect.height * H;
    }
  }
}

// Edges count as inside, and a point on a shared edge goes to the lower slot.
int LevelPage::SlotAt(Vec2 p) const {
  for (int s = 0; s < LCamPosMax; ++s) {
    const auto i = static_cast<size_t>(s);
    if (LCamPosX[i] <= p.x && p.x <= LCamPosX[i] + LCamPosWidth && LCamPosY[i] <= p.y &&
        p.y <= LCamPosY[i] + LCamPosHeight)
      return s;
  }
  return -1;
}

int LevelPage::FocusTargets(std::span<Target> out) const {
  int n = 0;
  for (int s = 0; s < LCamPosMax && n < static_cast<int>(out.size()); ++s) {
    const auto i = static_cast<size_t>(s);
    out[static_cast<size_t>(n++)] = {SlotHit(s),
                                     {LCamPosX[i], LCamPosY[i], LCamPosWidth, LCamPosHeight}};
  }
  return n;
}

void LevelPage::Choose(int level, bool random) {
  Selection::SelLevel[SelThemes] = level;
  // A random level may lie on another page, so the remembered page is left alone.
  if (!random) Selection::SelPage = SelPage;
  // The marked preview continues the level in play.
  if (kept_ && kept_->index == level) {
    kept_->Select();
    KeptGame::RequestResume(std::move(*kept_));
    // A moved-from optional still counts as filled, so it is emptied here.
    kept_.reset();
  }
}

void LevelPage::ShowPage(int page) {
  for (int s = 0; s < LCamPosMax; ++s) {
    const int level = page * 4 + s;
    if (GameObject* o = SlotObject(s).get())
      o->SendMessage(PreviewMessages::CreateLevel, level < LevelsInGroup() ? level : -1);
  }
  MarkKeptLevel(page);
}

void LevelPage::MarkKeptLevel(int page) {
  // Level index 6 is slot 2 on page 1; on page 0 it gives 6, which is off the page and hides the
  // mark.
  const int slot = kept_ ? kept_->index - 4 * page : -1;
  const bool shown = slot >= 0 && slot < LCamPosMax;
  if (!shown) {
    if (GameObject* m = keptMark_.get()) m->SetActive(false);
    return;
  }
  World& w = World::Get();
  const ObjectHandle canvas = w.Find("UiGroup/Canvas");
  if (!keptMark_ && canvas) {
    keptMark_ = UiNode("KeptMark", canvas, {0.0f, 0.0f, 1.0f, 1.0f});
    AddImage(keptMark_, "Level/kept_mark", false);
  }
  GameObject* m = keptMark_.get();
  if (!m) return;
  // In the slot's top right corner, a fifth of its width.
  const auto i = static_cast<size_t>(slot);
  // A slot 200 pixels wide gets a mark of 40, placed 24 in from the right and top edges; below a
  // width of 120 the minimum of 24 applies.
  const float size = std::max(0.2f * LCamPosWidth, 24.0f);
  const float x = LCamPosX[i] + LCamPosWidth - 0.6f * size;
  const float y = LCamPosY[i] + LCamPosHeight - 0.6f * size;
  if (auto* rt = m->GetComponent<RectTransform>()) rt->sizeDelta = {size, size};
  m->transform().SetPosition({x, y, 0.0f});
  m->SetActive(true);
}

void LevelPage::ClearPage() {
  for (int s = 0; s < LCamPosMax; ++s)
    if (GameObject* o = SlotObject(s).get()) o->SendMessage(PreviewMessages::RemoveCube, s);
}

}  // namespace ct
