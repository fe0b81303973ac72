#include "scenes/MenuSubScene.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/menu/MenuSubScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/StartScript.h"

namespace ct {

namespace {

// Art sizes (pixels of the 1080-wide set).
constexpr float kTitleW = 900.0f, kTitleH = 160.0f;         // MenuSub/title_*
constexpr float kButtonW = 560.0f, kButtonH = 150.0f;       // Menu/pb_classic_*, pb_modern_*
constexpr float kExit = 160.0f;                             // Menu/pb_return
constexpr float kBackdropW = 720.0f, kBackdropH = 1560.0f;  // Menu/menu_bg
constexpr float kMargin = 30.0f, kGap = 36.0f, kTitleGap = 70.0f, kColumnGap = 80.0f;

const char* const kClassicPictures[5][2] = {{"Menu/pb_classic_1_en", "Menu/pb_classic_1_zh"},
                                            {"Menu/pb_classic_2_en", "Menu/pb_classic_2_zh"},
                                            {"Menu/pb_classic_3_en", "Menu/pb_classic_3_zh"},
                                            {"Menu/pb_classic_4_en", "Menu/pb_classic_4_zh"},
                                            {"Menu/pb_classic_5_en", "Menu/pb_classic_5_zh"}};
const char* const kModernPictures[3][2] = {{"Menu/pb_modern_1_en", "Menu/pb_modern_1_zh"},
                                           {"Menu/pb_modern_2_en", "Menu/pb_modern_2_zh"},
                                           {"Menu/pb_modern_3_en", "Menu/pb_modern_3_zh"}};

}  // namespace

MenuSubLayout ComputeMenuSubLayout(int width, int height) {
  MenuSubLayout l;
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  const float band = static_cast<float>(BannerBandHeight(width, height));
  const float cover = std::max(W / kBackdropW, H / kBackdropH);
  l.backdrop = Centred(W / 2.0f, H / 2.0f, kBackdropW * cover, kBackdropH * cover);

  // The return button sits in the top left corner; the title shares its row when the screen is
  // wide enough, else goes below it. The buttons are centred in the height between the title and
  // the banner band: one column on a tall screen, on a wide one the Classic five in two (three and
  // two) so that they can be larger.
  const bool twoColumns = W > H;
  const int rows = twoColumns ? 3 : 5;
  const float column = static_cast<float>(rows) * kButtonH + static_cast<float>(rows - 1) * kGap;
  const float buttonsW = twoColumns ? 2.0f * kButtonW + kColumnGap : kButtonW;
  auto topRows = [](bool ownRow) {
    return ownRow ? kExit + kGap + kTitleH : std::max(kExit, kTitleH);
  };
  auto unitFor = [&](bool ownRow) {
    const float wide =
        std::max(ownRow ? kTitleW + 2.0f * kMargin : 2.0f * (kMargin + kExit + kGap) + kTitleW,
                 buttonsW + 2.0f * kMargin);
    const float high = kMargin + topRows(ownRow) + kTitleGap + column + kMargin;
    return std::min(W / wide, (H - band) / high);
  };
  const bool ownRow = unitFor(true) > unitFor(false);
  const float u = unitFor(ownRow);
  l.unit = u;

  const float m = kMargin * u;
  l.exit = {m, H - m - kExit * u, kExit * u, kExit * u};
  const float titleBottom = H - m - topRows(ownRow) * u;
  l.title = {W / 2.0f - kTitleW * u / 2.0f, titleBottom, kTitleW * u, kTitleH * u};
  const float free = titleBottom - kTitleGap * u - band;
  const float firstTop = band + (free + column * u) / 2.0f;
  const float bw = kButtonW * u, bh = kButtonH * u, pitch = (kButtonH + kGap) * u;
  // Row r (fractions centre a shorter column) of the column whose left edge is x.
  auto at = [&](float x, float r) { return Rect{x, firstTop - pitch * r - bh, bw, bh}; };
  const float middle = W / 2.0f - bw / 2.0f;
  if (twoColumns) {
    const float left = W / 2.0f - kColumnGap * u / 2.0f - bw,
                right = W / 2.0f + kColumnGap * u / 2.0f;
    for (int i = 0; i < 3; ++i) l.classic[static_cast<size_t>(i)] = at(left, static_cast<float>(i));
    for (int i = 0; i < 2; ++i)
      l.classic[static_cast<size_t>(i + 3)] = at(right, static_cast<float>(i) + 0.5f);
    for (int i = 0; i < 3; ++i)
      l.modern[static_cast<size_t>(i)] = at(middle, static_cast<float>(i));
  } else {
    for (int i = 0; i < 5; ++i)
      l.classic[static_cast<size_t>(i)] = at(middle, static_cast<float>(i));
    // The three Modern buttons in the middle of the same column.
    for (int i = 0; i < 3; ++i)
      l.modern[static_cast<size_t>(i)] = at(middle, static_cast<float>(i + 1));
  }
  return l;
}

namespace {
// The sub-menu's canvas, laid out by l: at the build and again, into a scratch tree whose geometry
// goes onto the live one, when the screen changes size.
void BuildMenuSubCanvas(ObjectHandle canvas, ObjectHandle controller, const MenuSubLayout& l) {
  AddImage(UiNode("Backdrop", canvas, l.backdrop), "Menu/menu_bg", false);
  AddImage(UiNode("title_en", canvas, l.title), "MenuSub/title_en", false);
  AddImage(UiNode("title_zh", canvas, l.title), "MenuSub/title_zh", false);

  // The buttons' pictures follow the language when the scene is built, as the titles do when
  // the sub-menu starts.
  const int lang = StartScript::LangZhFlag ? 1 : 0;
  ObjectHandle groupC = UiNode("MenuSubGroupC", canvas, {0.0f, 0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 5; ++i)
    AddButton<MenuSubScript>("PbGroup" + std::to_string(i + 1), groupC,
                             l.classic[static_cast<size_t>(i)], kClassicPictures[i][lang],
                             controller, [i](MenuSubScript& s) { s.OnGotoLevel(i); });
  ObjectHandle groupM = UiNode("MenuSubGroupM", canvas, {0.0f, 0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 3; ++i)
    AddButton<MenuSubScript>("PbGroup" + std::to_string(i + 1), groupM,
                             l.modern[static_cast<size_t>(i)], kModernPictures[i][lang], controller,
                             [i](MenuSubScript& s) { s.OnGotoLevel(i); });
  AddButton<MenuSubScript>("PbExit", canvas, l.exit, "Menu/pb_return", controller,
                           [](MenuSubScript& s) { s.OnGotoExit(); });
}
}  // namespace

void BuildMenuSub() {
  World& w = World::Get();
  const MenuSubLayout l = ComputeMenuSubLayout(Screen::width, Screen::height);
  ObjectHandle cam = w.Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>().backgroundColor = {0.05f, 0.16f, 0.13f, 1.0f};

  ObjectHandle controller = w.Create("MenuSub");
  controller->AddComponent<MenuSubScript>();

  ObjectHandle canvas = w.Create("Canvas");
  canvas->AddComponent<Canvas>();
  BuildMenuSubCanvas(canvas, controller, l);
  canvas->AddComponent<Relayout>().apply = [canvas, controller] {
    const MenuSubLayout now = ComputeMenuSubLayout(Screen::width, Screen::height);
    if (GameObject* c = canvas.get())
      RelayoutFrom(*c, [&](ObjectHandle root) { BuildMenuSubCanvas(root, controller, now); });
  };
}

}  // namespace ct
