#include "scenes/LevelRandScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/levelselect/LevelChallengeScript.h"
#include "game/levelselect/LevelRandScript.h"
#include "game/levelselect/WorldPicture.h"
#include "game/menu/MenuScript.h"
#include "game/previews/QuickShowRandomProc.h"
#include "game/startup/BannerBand.h"
#include "scenes/scenes.h"

namespace ct {

namespace {

// The backdrop is drawn by its own camera far from the page, as on the other pages.
constexpr Vec3 kBackdropAt{0.0f, 5000.0f, 0.0f};
constexpr float kBackdropHalfHeight = 5.0f;
// Where the page's camera stands: in front of the page plane (z about -2.9), looking at it.
constexpr float kCameraZ = -12.0f;
// Empty world around the page's box, so nothing touches the screen's edge.
constexpr float kMargin = 0.25f;
// The preview anchors sit on the rig's vertical axis, far enough apart that a slot camera
// orbiting its own anchor never has another stack in view, and clear of the page itself.
constexpr float kAnchorSpacing = 120.0f;
constexpr float kTurnSpeed = 0.2f;  // degrees per frame: a turn in half a minute
// A slot camera relative to its anchor, and the radius of the largest stack it must show.
constexpr Vec3 kEye{0.0f, 19.0f, -30.0f};
constexpr float kStackRadius = 6.4f;

}  // namespace

namespace {

// A banner may lie along the bottom: the page is drawn above its band.
float PageBand(int width, int height) {
  return std::min(static_cast<float>(BannerBandHeight(width, height)),
                  static_cast<float>(std::max(height, 1)) * 0.5f);
}

// Width over height of the screen above the band.
float PageAspect(int width, int height) {
  return static_cast<float>(std::max(width, 1)) /
         std::max(static_cast<float>(height) - PageBand(width, height), 1.0f);
}

// Half the height of the plane the page's camera shows for `box` on the screen: the smaller, the
// larger the page is drawn.
float ShownHalfHeight(const PageBox& box, int width, int height) {
  return std::max(0.5f * (box.top - box.bottom) + kMargin,
                  (box.halfWidth + kMargin) / std::max(PageAspect(width, height), 0.01f));
}

// Of the page's two arrangements, the one that draws it the larger on this screen; upright on a
// near tie.
WorldPageFrame Larger(const WorldPageFrame& upright, const WorldPageFrame& wide, int width,
                      int height) {
  return ShownHalfHeight(wide.box, width, height) <
                 0.98f * ShownHalfHeight(upright.box, width, height)
             ? wide
             : upright;
}

// The title's scale and its place over a grid whose top is at gridTop on a wide screen, with
// the page number in a slim strip between them, as the other level pages have it; also the top
// of the box that takes them.
constexpr float kWideTitleScale = 0.7f, kTitleHigh = 1.0f;  // the title picture is 1 unit high
constexpr float kPageNumberHigh = 0.3f, kStripGap = 0.06f;
struct TopStrip {
  float titleY, pageY, top;
};
TopStrip WideTop(float gridTop) {
  const float pageY = gridTop + kStripGap + kPageNumberHigh / 2.0f;
  const float titleY = pageY + kPageNumberHigh / 2.0f + kWideTitleScale * kTitleHigh / 2.0f;
  return {titleY, pageY, titleY + kWideTitleScale * kTitleHigh / 2.0f + kStripGap};
}

// The half width of the plane the camera shows for a box of that height on the screen.
float VisibleHalfWidth(int width, int height, float boxHeight) {
  return (0.5f * boxHeight + kMargin) * PageAspect(width, height) - kMargin;
}

// The page camera's viewport (the screen above the banner band) and size for the screen.
void FramePage(Camera& cam, const PageBox& box) {
  const float H = static_cast<float>(std::max(Screen::height, 1));
  const float band = PageBand(Screen::width, Screen::height);
  cam.rect = {0.0f, band / H, 1.0f, 1.0f - band / H};
  const float aspect = PageAspect(Screen::width, Screen::height);
  cam.orthographicSize = std::max(0.5f * (box.top - box.bottom) + kMargin,
                                  (box.halfWidth + kMargin) / std::max(aspect, 0.01f));
  cam.transform().SetPosition({0.0f, 0.5f * (box.top + box.bottom), kCameraZ});
}

// A rectangle of the page's plane on the screen, through its camera (bottom-left origin).
Rect OnScreen(const Camera& cam, Vec2 centre, Vec2 half) {
  const Vec3 a = cam.WorldToScreenPoint({centre.x - half.x, centre.y - half.y, 0.0f});
  const Vec3 b = cam.WorldToScreenPoint({centre.x + half.x, centre.y + half.y, 0.0f});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

WorldPageFrame RandPageFrame(int width, int height) {
  WorldPageFrame f, upright;
  f.bar = {LevelRandScript::kTitleAt, LevelRandScript::kLeftAt,   LevelRandScript::kRightAt,
           LevelRandScript::kHomeAt,  LevelRandScript::kRandomAt, 1.0f};
  const Vec2 half = LevelRandScript::kSlotHalf;
  const float gridTop = LevelRandScript::kSlotAt[0].y + half.y,
              gridBottom = LevelRandScript::kSlotAt[8].y - half.y;
  const float z = LevelRandScript::kLeftAt.z;
  // Upright: the title, the page number under it, the grid, the bar.
  upright = f;
  upright.box = {3.0f, -5.15f, 4.7f};
  upright.pageAt = {0.0f, 0.5f * (gridTop + LevelRandScript::kTitleAt.y - kTitleHigh / 2.0f)};
  upright.pageHalf = {1.5f, 0.22f};
  const TopStrip strip = WideTop(gridTop);
  const float midY = 0.5f * (gridTop + gridBottom);
  // The columns spread to the screen's width less the arrows beside them, the cards no more
  // than twice their upright width.
  const float arrowHalf = 0.75f, gap = 0.25f;
  const float room =
      VisibleHalfWidth(width, height, strip.top - gridBottom) - 2.0f * arrowHalf - gap;
  const float gridHalf = LevelRandScript::kSlotAt[2].x + half.x;
  f.stretch = std::clamp(room / gridHalf, 1.0f, 2.0f);
  const float arrowX = gridHalf * f.stretch + gap + arrowHalf;
  f.box = {arrowX + arrowHalf, gridBottom, strip.top};
  f.bar.title = {0.0f, strip.titleY, LevelRandScript::kTitleAt.z};
  f.bar.titleScale = kWideTitleScale;
  f.bar.left = {-arrowX, midY, z};
  f.bar.right = {arrowX, midY, z};
  // Home on the left of the title and the random level on its right, as on the other pages.
  f.bar.home = {-arrowX, strip.titleY, z};
  f.bar.random = {arrowX, strip.titleY, z};
  f.pageAt = {0.0f, strip.pageY};
  f.pageHalf = {1.5f, kPageNumberHigh / 2.0f};
  return Larger(upright, f, width, height);
}

WorldPageFrame ChallengePageFrame(int width, int height) {
  WorldPageFrame f, upright;
  f.bar = LevelChallengeScript::UprightBar();
  // The frames' rows and columns, a frame apart, centred on x = 0 and on y = a frame's height
  // above it.
  const float frame = LevelChallengeScript::kFrameSize;
  const float rowsHalf = 0.5f * frame * LevelChallengeScript::DefMaxY;
  const float gridTop = frame * 0.5f + rowsHalf, gridBottom = frame * 0.5f - rowsHalf;
  const float gridHalf = 0.5f * frame * LevelChallengeScript::DefMaxX;
  const float z = LevelChallengeScript::kPlaneZ;
  // Upright: the title a little smaller than the picture's own size, so that the page number
  // fits between it and the frames.
  upright = f;
  upright.box = {2.6f, -3.5f, 4.7f};
  upright.bar.titleScale = 0.8f;
  upright.bar.title.y = 4.7f - 0.1f - 0.4f;
  upright.pageAt = {0.0f, 0.5f * (gridTop + upright.bar.title.y - 0.4f)};
  upright.pageHalf = {1.5f, 0.2f};

  const TopStrip strip = WideTop(gridTop);
  // The columns spread over the screen's width (at most 1.8 times as far apart), the arrows
  // beside them clear of the hit width they take (a frame's width each side).
  const float clear = frame + 0.05f, arrowHalf = 0.75f;
  const float room = VisibleHalfWidth(width, height, strip.top - gridBottom) - arrowHalf - clear;
  const float outer = gridHalf - 0.5f * frame;  // the outer columns' centres
  f.stretch = std::clamp((room - 0.5f * frame) / outer, 1.0f, 1.8f);
  const float arrowX = outer * f.stretch + 0.5f * frame + clear;
  f.box = {arrowX + 0.75f, gridBottom, strip.top};
  f.bar.title = {0.0f, strip.titleY, LevelChallengeScript::kTitleZ};
  f.bar.titleScale = kWideTitleScale;
  const float midY = 0.5f * (gridTop + gridBottom);
  f.bar.left = {-arrowX, midY, z};
  f.bar.right = {arrowX, midY, z};
  f.bar.home = {-arrowX, strip.titleY, z};
  f.pageAt = {0.0f, strip.pageY};
  f.pageHalf = {1.5f, kPageNumberHigh / 2.0f};
  return Larger(upright, f, width, height);
}

ObjectHandle AddWorldPageCamera(WorldPageFrameFor frame) {
  ObjectHandle o = World::Get().Create("Main Camera");
  o->SetTag("MainCamera");
  auto& cam = o->AddComponent<Camera>();
  cam.orthographic = true;
  FramePage(cam, frame(Screen::width, Screen::height).box);
  o->AddComponent<Relayout>().apply = [o, frame] {
    if (GameObject* c = o.get())
      if (auto* page = c->GetComponent<Camera>())
        FramePage(*page, frame(Screen::width, Screen::height).box);
  };
  cam.nearClipPlane = 1.0f;
  cam.farClipPlane = 30.0f;
  cam.depth = 0.0f;
  cam.clearFlags = Camera::ClearFlags::Depth;
  cam.cullingMask = Camera::LayerBit(kPageLayer);
  return o;
}

namespace {
const Vec4 kPageNumberColour{1.0f, 0.98f, 0.94f, 1.0f};

// The page number's canvas for the screen: at build, and into a scratch tree on a resize.
void BuildPageNumber(ObjectHandle canvas, ObjectHandle controller, const Rect& at) {
  ObjectHandle o = UiNode("PageText", canvas, at);
  AddText(o, at.height * 0.8f, TextAnchor::MiddleCenter, kPageNumberColour);
  o->AddComponent<PageCaption>().controller = controller;
}

// Where the frame puts the page number on this screen, through the page's camera (which lays
// itself out first).
Rect PageNumberRect(WorldPageFrameFor frame) {
  const WorldPageFrame f = frame(Screen::width, Screen::height);
  const GameObject* o = World::Get().Find("Main Camera").get();
  const Camera* cam = o ? o->GetComponent<Camera>() : nullptr;
  return cam ? OnScreen(*cam, f.pageAt, f.pageHalf) : Rect{0.0f, 0.0f, 0.0f, 0.0f};
}
}  // namespace

void AddWorldPageNumber(ObjectHandle controller, WorldPageFrameFor frame) {
  World& w = World::Get();
  ObjectHandle canvas = w.Create("Canvas", w.Create("UiGroup"));
  canvas->AddComponent<Canvas>();
  BuildPageNumber(canvas, controller, PageNumberRect(frame));
  canvas->AddComponent<Relayout>().apply = [canvas, controller, frame] {
    const Rect at = PageNumberRect(frame);
    if (GameObject* c = canvas.get())
      RelayoutFrom(*c, [&](ObjectHandle root) { BuildPageNumber(root, controller, at); });
  };
}

void AddWorldPageBackdrop(const char* picture) {
  AddBackdropCamera(kBackdropAt, kBackdropHalfHeight, 0, {0.06f, 0.22f, 0.18f, 1.0f});
  AddBackdropPicture("mainmenu0", picture, kBackdropAt, kBackdropHalfHeight, 0);
}

namespace {

const char* RandBackdrop(int style) {
  if (style == 3) return "Menu/mainmenu_garden";
  if (style == 2) return "Menu/mainmenu_aq";
  return "Menu/mainmenu0";
}

// The nine slot cameras, each drawing its preview's layer in the viewport that the page's camera
// gives the slot's world rectangle.
// Slot s's viewport, where the page camera shows the slot's world rectangle, and its view: the
// largest stack across the slot's narrower side, with room above it for the label.
void SetSlotView(Camera& cam, const Camera& page, const LevelRandScript& layout, int s) {
  const float W = static_cast<float>(std::max(Screen::width, 1)),
              H = static_cast<float>(std::max(Screen::height, 1));
  const Vec2 c = layout.LCamPos[static_cast<size_t>(s)];
  const Vec3 lo = page.WorldToScreenPoint(
      {c.x - layout.LCamWidth2, c.y - layout.LCamHeight2, LevelRandScript::kLeftAt.z});
  const Vec3 hi = page.WorldToScreenPoint(
      {c.x + layout.LCamWidth2, c.y + layout.LCamHeight2, LevelRandScript::kLeftAt.z});
  cam.rect = {lo.x / W, lo.y / H, (hi.x - lo.x) / W, (hi.y - lo.y) / H};
  const float aspect = (hi.x - lo.x) / std::max(hi.y - lo.y, 1.0f);
  const float tanHalf = kStackRadius / glm::length(kEye) * std::max(1.0f, 1.0f / aspect) * 1.12f;
  cam.fieldOfView = 2.0f * std::atan(tanHalf) * 180.0f / kPi;
}

void BuildSlots(const Camera& page, const LevelRandScript& layout) {
  World& w = World::Get();
  ObjectHandle rig = AddPreviewRig(kTurnSpeed);
  const Vec4 card = PreviewCardColour(false, MenuScript::SelStyle);
  for (int s = 0; s < 9; ++s) {
    const int layer = s + 1;
    const Vec3 at{0.0f, kAnchorSpacing * static_cast<float>(layer), 0.0f};
    ObjectHandle anchor = w.Create("L" + std::to_string(layer) + " Target");
    anchor->transform().SetPosition(at);
    anchor->SetLayer(layer);

    GameObject& camObj = AddSlotCamera(rig, "L" + std::to_string(layer) + " Camera", at + kEye, at,
                                       {}, layer, card, 1.0f + static_cast<float>(s));
    SetSlotView(*camObj.GetComponent<Camera>(), page, layout, s);
    auto& preview = camObj.AddComponent<QuickShowRandomProc>();
    preview.target = anchor;
    preview.layer = layer;
    preview.skin = &PreviewLabelSkin();
  }
  AddBoardLights();
}

}  // namespace

void BuildLevelRand() {
  World& w = World::Get();
  AddWorldPageBackdrop(RandBackdrop(MenuScript::SelStyle));
  ObjectHandle camera = AddWorldPageCamera(RandPageFrame);
  ObjectHandle controller = w.Create("PageController");
  auto& page = controller->AddComponent<LevelRandScript>();
  const WorldPageFrame f = RandPageFrame(Screen::width, Screen::height);
  page.bar = f.bar;
  page.SpreadSlots(f.stretch);
  BuildSlots(*camera->GetComponent<Camera>(), page);
  AddWorldPageNumber(controller, RandPageFrame);
  // After the page camera's own (made first): the slots follow where it shows them.
  controller->AddComponent<Relayout>().apply = [camera, controller] {
    GameObject* c = controller.get();
    auto* layout = c ? c->GetComponent<LevelRandScript>() : nullptr;
    const Camera* pageCam = camera ? camera->GetComponent<Camera>() : nullptr;
    if (!layout || !pageCam) return;
    const WorldPageFrame now = RandPageFrame(Screen::width, Screen::height);
    layout->bar = now.bar;
    layout->SpreadSlots(now.stretch);
    layout->PlaceBar();
    for (int s = 0; s < 9; ++s)
      if (GameObject* o = World::Get().Find("L" + std::to_string(s + 1) + " Camera").get()) {
        if (auto* cam = o->GetComponent<Camera>()) SetSlotView(*cam, *pageCam, *layout, s);
        if (auto* preview = o->GetComponent<QuickShowRandomProc>()) preview->LayOut();
      }
  };
}

}  // namespace ct
