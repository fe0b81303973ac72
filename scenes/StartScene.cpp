#include "scenes/StartScene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/startup/StartAttScript.h"
#include "game/startup/StartScript.h"
#include "game/startup/TimeBarScript.h"

namespace ct {

namespace {

// Art sizes in pixels.
constexpr float kBackgroundW = 720.0f, kBackgroundH = 1560.0f;
constexpr float kTitleW = 1000.0f, kTitleH = 340.0f;
constexpr float kBackH = 22.0f, kBarH = 20.0f;  // the bar and its trough are 900 wide

const Vec4 kDark{0.04f, 0.09f, 0.14f, 1.0f};  // the background picture's own darkest blue

void AddClearCamera() {
  auto& cam = World::Get().Create("Main Camera")->AddComponent<Camera>();
  cam.backgroundColor = kDark;
}

}  // namespace

StartLayout ComputeStartLayout(int width, int height) {
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  StartLayout l;
  const float k = std::max(W / kBackgroundW, H / kBackgroundH);
  l.background = Centred(W / 2.0f, H / 2.0f, kBackgroundW * k, kBackgroundH * k);
  // The title as wide as the screen allows, no taller than a third of it, a little above the
  // middle; the bar in the lower third, no wider than the title.
  const float titleW = std::min(0.86f * W, 0.3f * H * kTitleW / kTitleH);
  l.title = Centred(W / 2.0f, 0.6f * H, titleW, titleW * kTitleH / kTitleW);
  const float barW = std::min(0.72f * W, 0.9f * titleW);
  const float backH = std::max(14.0f, 0.018f * H);
  l.barBack = Centred(W / 2.0f, 0.22f * H, barW, backH);
  l.bar = Centred(W / 2.0f, 0.22f * H, barW, backH * kBarH / kBackH);
  return l;
}

void BuildStartAtt() {
  World& w = World::Get();
  AddClearCamera();
  w.Create("StartAtt")->AddComponent<StartAttScript>();
}

void BuildStart() {
  World& w = World::Get();
  AddClearCamera();
  // First: its creation decides the language the title is shown in.
  w.Create("StartScript")->AddComponent<StartScript>();

  const StartLayout l = ComputeStartLayout(Screen::width, Screen::height);
  ObjectHandle canvas = w.Create("Canvas");
  canvas->AddComponent<Canvas>();
  AddImage(UiNode("Background", canvas, l.background), "Start/start_bg", false);
  AddImage(UiNode("Title", canvas, l.title),
           StartScript::LangZhFlag ? "Start/title_zh" : "Start/title_en", false);
  ObjectHandle trough = UiNode("TimeBarBack", canvas, l.barBack);
  AddImage(trough, "Start/progress_back", false);
  ObjectHandle bar = UiNode("TimeBar", canvas, l.bar);
  AddImage(bar, "Start/progress_bar", false);
  // Anchored at its left end, so the countdown's x scale fills it from the left; empty until the
  // first frame sets it.
  bar->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
  bar->transform().SetPosition({l.bar.x, l.bar.y + l.bar.height / 2.0f, 0.0f});
  bar->transform().SetLocalScale({0.0f, 1.0f, 1.0f});
  bar->AddComponent<TimeBarScript>().trough = trough;
}

}  // namespace ct
