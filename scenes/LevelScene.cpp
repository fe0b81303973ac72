#include "scenes/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/levels/LevelLookup.h"
#include "game/levelselect/LevelModernScript.h"
#include "game/levelselect/LevelScript.h"
#include "game/menu/MenuScript.h"
#include "game/previews/PreviewLook.h"
#include "game/previews/QuickShowModernProc.h"
#include "game/previews/QuickShowProc.h"
#include "game/startup/BannerBand.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

namespace ct {

namespace {

// The backdrops are drawn by their own camera far above the previews, as in the play scene.
constexpr Vec3 kBackdropAt{0.0f, 5000.0f, 0.0f};
constexpr float kBackdropHalfHeight = 5.0f;
// The four anchors sit on the rig's vertical axis, far enough apart that a slot camera orbiting
// its own anchor never has another stack in view.
constexpr float kAnchorSpacing = 120.0f;
// Degrees the rig turns per frame of its input: one full turn in half a minute.
constexpr float kTurnSpeed = 0.2f;
// How far the top of the tallest stack shows above its anchor, world units across the view.
constexpr float kTallestRise = 4.6f;
// Art sizes of the 1080-wide set.
constexpr float kButton = 150.0f;  // Level/pb_* are 160

const Vec4 kWhite{1.0f, 0.98f, 0.94f, 1.0f};

struct Family {
  bool modern;
  Vec3 eye;      // slot camera relative to its anchor (the previews place it there)
  float radius;  // of the largest stack, world units, for the field of view
};
constexpr Family kClassic{false, {0.0f, 19.0f, -30.0f}, 6.2f};
constexpr Family kModern{true, {0.0f, 8.0f, 10.0f}, 6.6f};

// The two backdrops: "mainmenu0" for group 0, "mainmenu1" for the others.
std::array<const char*, 2> Backdrops(bool modern, int style) {
  if (style == 3) return {"Menu/mainmenu_garden", "Menu/mainmenu_garden"};
  if (style == 2) return {"Menu/mainmenu_aq", "Menu/mainmenu_aq"};
  if (modern) return {"Menu/mainmenu3", "Menu/mainmenu3"};
  return {"Menu/mainmenu0", "Menu/mainmenu1"};
}

void BuildBackdrop(bool modern) {
  AddBackdropCamera(kBackdropAt, kBackdropHalfHeight, 0, {0.06f, 0.22f, 0.18f, 1.0f});
  const auto pictures = Backdrops(modern, MenuScript::SelStyle);
  for (int i = 0; i < 2; ++i)
    AddBackdropPicture("mainmenu" + std::to_string(i), pictures[static_cast<size_t>(i)],
                       kBackdropAt, kBackdropHalfHeight, 0);
}

// A slot camera's viewport (the slot r, screen pixels) and its view: wide enough for the largest
// stack across the slot's narrower side, and small enough that the tallest stack stays under its
// label, which sits a fixed number of pixels above the anchor (the previews place it so).
void SetSlotView(Camera& cam, const Family& f, const Rect& r) {
  const float W = static_cast<float>(std::max(Screen::width, 1)),
              H = static_cast<float>(std::max(Screen::height, 1));
  cam.rect = {r.x / W, r.y / H, r.width / W, r.height / H};
  const float aspect = r.width / std::max(r.height, 1.0f);
  const float d = glm::length(f.eye);
  // The label takes the top of the slot; the anchor sits about its middle.
  const float labelRoom =
      r.height / 2.0f - PreviewLabelRect(r, kPreviewLabelLetters, Screen::height).height;
  const float tanHalf = std::max(f.radius / d * std::max(1.0f, 1.0f / aspect),
                                 kTallestRise / d * r.height / (2.0f * std::max(labelRoom, 1.0f)));
  cam.fieldOfView = 2.0f * std::atan(tanHalf) * 180.0f / kPi;
}

template <class Preview>
void BuildSlots(const Family& f, const LevelPageLayout& l) {
  World& w = World::Get();
  ObjectHandle rig = AddPreviewRig(kTurnSpeed);
  const Vec4 card = PreviewCardColour(f.modern, MenuScript::SelStyle);
  for (int s = 0; s < 4; ++s) {
    const int layer = s + 1;
    const Vec3 at{0.0f, kAnchorSpacing * static_cast<float>(s), 0.0f};
    ObjectHandle anchor = w.Create("L" + std::to_string(layer) + " Target");
    anchor->transform().SetPosition(at);
    anchor->SetLayer(layer);
    ObjectHandle stack = w.Create("MjMastObj" + std::to_string(layer));
    stack->transform().SetPosition(at);
    stack->SetLayer(layer);

    const Rect& r = l.slots[static_cast<size_t>(s)];
    GameObject& camObj =
        AddSlotCamera(rig, "L" + std::to_string(layer) + " Camera", at + f.eye,
                      at + Vec3(0.0f, 0.8f, 0.0f), {}, layer, card, static_cast<float>(s));
    SetSlotView(*camObj.GetComponent<Camera>(), f, r);
    auto& preview = camObj.AddComponent<Preview>();
    preview.target = anchor;
    preview.skin = &PreviewLabelSkin();
  }
  AddBoardLights();
}

void BuildPageCanvas(const Family& f, ObjectHandle canvas, ObjectHandle controller,
                     const LevelPageLayout& l);

template <class Page, class Preview>
void BuildPage(const Family& f) {
  const LevelPageLayout l = ComputeLevelPageLayout(Screen::width, Screen::height);
  World& w = World::Get();
  BuildBackdrop(f.modern);
  BuildSlots<Preview>(f, l);

  ObjectHandle controller = w.Create("PageController");
  controller->AddComponent<Page>();

  ObjectHandle canvas = w.Create("Canvas", w.Create("UiGroup"));
  canvas->AddComponent<Canvas>();
  BuildPageCanvas(f, canvas, controller, l);
  canvas->AddComponent<Relayout>().apply = [f, canvas, controller] {
    const LevelPageLayout now = ComputeLevelPageLayout(Screen::width, Screen::height);
    if (GameObject* c = canvas.get())
      RelayoutFrom(*c, [&](ObjectHandle root) { BuildPageCanvas(f, root, controller, now); });
    World& world = World::Get();
    for (int s = 0; s < 4; ++s)
      if (GameObject* o = world.Find("L" + std::to_string(s + 1) + " Camera").get()) {
        if (auto* cam = o->GetComponent<Camera>())
          SetSlotView(*cam, f, now.slots[static_cast<size_t>(s)]);
        if (auto* preview = o->GetComponent<Preview>()) preview->LayOut();
      }
    if (GameObject* c = controller.get())
      if (auto* page = c->GetComponent<LevelPage>()) page->TakeSlotRects();
  };
}

// The title, the page number and the buttons on the canvas, laid out by l: at the build and
// again, into a scratch tree whose geometry goes onto the live one, when the screen changes size.
void BuildPageCanvas(const Family& f, ObjectHandle canvas, ObjectHandle controller,
                     const LevelPageLayout& l) {
  const float u = l.unit;
  const std::string title =
      std::string(HudPrefix(MenuFamily(f.modern, MenuScript::SelInnoVate != 0))) +
      std::to_string(MenuScript::SelThemes + 1);
  AddText(UiNode("TitleText", canvas, l.title), 64.0f * u, TextAnchor::MiddleCenter, kWhite).text =
      title;
  ObjectHandle pageText = UiNode("PageText", canvas, l.pageText);
  AddText(pageText, 40.0f * u, TextAnchor::MiddleCenter, kWhite);
  pageText->AddComponent<PageCaption>().controller = controller;

  AddButton<LevelPage>("PbHome", canvas, l.home, "Level/pb_home", controller,
                       [](LevelPage& p) { p.OnButtonHome(); });
  AddButton<LevelPage>("PbLeftFast", canvas, l.leftFast, "Level/pb_left_fast", controller,
                       [](LevelPage& p) { p.OnButtonLeftFast(); });
  AddButton<LevelPage>("PbLeft", canvas, l.left, "Level/pb_left", controller,
                       [](LevelPage& p) { p.OnButtonLeft(); });
  AddButton<LevelPage>("PbRandom", canvas, l.random, "Level/pb_random", controller,
                       [](LevelPage& p) { p.OnButtonReshuffle(); });
  AddButton<LevelPage>("PbRight", canvas, l.right, "Level/pb_right", controller,
                       [](LevelPage& p) { p.OnButtonRight(); });
  AddButton<LevelPage>("PbRightFast", canvas, l.rightFast, "Level/pb_right_fast", controller,
                       [](LevelPage& p) { p.OnButtonRightFast(); });
}

}  // namespace

LevelPageLayout ComputeLevelPageLayout(int width, int height) {
  LevelPageLayout l;
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  const float u = std::min(W / 1080.0f, H / 1600.0f);
  l.unit = u;
  const float m = 28.0f * u, b = kButton * u;
  const float g = 20.0f * u;
  float areaX = m, areaY = 0.0f, areaW = W - 2.0f * m, areaH = 0.0f;
  // A banner ad may lie along the bottom: the buttons and previews keep above its band.
  const float ad = static_cast<float>(BannerBandHeight(width, height));
  if (W > H * 1.1f) {
    // Wide screens: the buttons in a column on each side, the title in a slim strip on top, so
    // the previews get the height.
    const float col = b + 1.4f * m, top = b * 0.95f;
    const float lx = 0.7f * m + b / 2.0f, rx = W - 0.7f * m - b / 2.0f, mid = (H - top) / 2.0f;
    l.home = Centred(lx, H - m - b / 2.0f, b, b);
    l.left = Centred(lx, mid + b * 0.7f, b, b);
    l.leftFast = Centred(lx, mid - b * 0.7f, b, b);
    l.random = Centred(rx, H - m - b / 2.0f, b, b);
    l.right = Centred(rx, mid + b * 0.7f, b, b);
    l.rightFast = Centred(rx, mid - b * 0.7f, b, b);
    l.title = {col, H - top * 0.6f, W - 2.0f * col, top * 0.53f};
    l.pageText = {col, H - top, W - 2.0f * col, top * 0.4f};
    areaX = col;
    areaW = W - 2.0f * col;
    areaY = m + ad;
    areaH = H - top - 2.0f * m - ad;
  } else {
    // Phones: the five buttons in a row along the bottom; home, the title and the page number
    // along the top.
    const float bottom = b + 2.0f * m + ad, top = b + 2.0f * m;
    const float cy = ad + m + b / 2.0f;
    const float step = std::min(b * 1.5f, (W - 2.0f * m - b) / 4.0f);
    l.leftFast = Centred(W / 2.0f - 2.0f * step, cy, b, b);
    l.left = Centred(W / 2.0f - step, cy, b, b);
    l.random = Centred(W / 2.0f, cy, b, b);
    l.right = Centred(W / 2.0f + step, cy, b, b);
    l.rightFast = Centred(W / 2.0f + 2.0f * step, cy, b, b);
    const float ty = H - m - b / 2.0f;
    l.home = Centred(m + b / 2.0f, ty, b, b);
    l.title = Centred(W / 2.0f, ty + b * 0.2f, W - 4.0f * (b + m), b * 0.6f);
    l.pageText = Centred(W / 2.0f, ty - b * 0.3f, W - 4.0f * (b + m), b * 0.38f);
    areaY = bottom;
    areaH = H - bottom - top;
  }
  const float sw = (areaW - g) / 2.0f, sh = (areaH - g) / 2.0f;
  for (int s = 0; s < 4; ++s) {
    const int col = s % 2, row = s / 2;
    l.slots[static_cast<size_t>(s)] = {areaX + static_cast<float>(col) * (sw + g),
                                       areaY + static_cast<float>(1 - row) * (sh + g), sw, sh};
  }
  return l;
}

void BuildLevel() {
  BuildPage<LevelScript, QuickShowProc>(kClassic);
}

void BuildLevelModern() {
  BuildPage<LevelModernScript, QuickShowModernProc>(kModern);
}

bool SelectLevelPage(const PageSelection& s, std::string* error) {
  if (!CheckFamilyGroup(s.modern, s.innovate, s.style, s.group, error)) return false;
  const int family = s.modern ? 1 : 0;
  const char* name = FamilyName(s.modern, s.innovate);
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const int pages = (LevelCount(family, s.group) - 1) / 4 + 1;
  if (s.page < 0 || s.page >= pages)
    return fail(std::string(name) + " group " + std::to_string(s.group) + " has pages 0 to " +
                std::to_string(pages - 1) + ", not " + std::to_string(s.page));
  MenuScript::SelModernMode = family;
  MenuScript::SelInnoVate = s.innovate ? 1 : 0;
  MenuScript::SelThemes = s.group;
  MenuScript::SelPage = s.page;
  MenuScript::SelStyle = s.style;
  return true;
}

}  // namespace ct
