#include "scenes/LevelRandScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/ui.h"
#include "engine/world.h"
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
// The page camera's viewport (the screen above the banner band) and size for the screen.
void FramePage(Camera& cam, const PageBox& box) {
  const float W = static_cast<float>(std::max(Screen::width, 1)),
              H = static_cast<float>(std::max(Screen::height, 1));
  // A banner may lie along the bottom: the page is drawn above its band.
  const float band =
      std::min(static_cast<float>(BannerBandHeight(Screen::width, Screen::height)), H * 0.5f);
  cam.rect = {0.0f, band / H, 1.0f, 1.0f - band / H};
  const float aspect = W / std::max(H - band, 1.0f);
  cam.orthographicSize = std::max(0.5f * (box.top - box.bottom) + kMargin,
                                  (box.halfWidth + kMargin) / std::max(aspect, 0.01f));
}
}  // namespace

ObjectHandle AddWorldPageCamera(const PageBox& box) {
  ObjectHandle o = World::Get().Create("Main Camera");
  o->SetTag("MainCamera");
  o->transform().SetPosition({0.0f, 0.5f * (box.top + box.bottom), kCameraZ});
  auto& cam = o->AddComponent<Camera>();
  cam.orthographic = true;
  FramePage(cam, box);
  o->AddComponent<Relayout>().apply = [o, box] {
    if (GameObject* c = o.get())
      if (auto* page = c->GetComponent<Camera>()) FramePage(*page, box);
  };
  cam.nearClipPlane = 1.0f;
  cam.farClipPlane = 30.0f;
  cam.depth = 0.0f;
  cam.clearFlags = Camera::ClearFlags::Depth;
  cam.cullingMask = Camera::LayerBit(kPageLayer);
  return o;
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
  ObjectHandle camera = AddWorldPageCamera(kRandPageBox);
  ObjectHandle controller = w.Create("PageController");
  auto& page = controller->AddComponent<LevelRandScript>();
  BuildSlots(*camera->GetComponent<Camera>(), page);
  // After the page camera's own (made first): the slots follow where it shows them.
  controller->AddComponent<Relayout>().apply = [camera, controller] {
    GameObject* c = controller.get();
    const auto* layout = c ? c->GetComponent<LevelRandScript>() : nullptr;
    const Camera* pageCam = camera ? camera->GetComponent<Camera>() : nullptr;
    if (!layout || !pageCam) return;
    for (int s = 0; s < 9; ++s)
      if (GameObject* o = World::Get().Find("L" + std::to_string(s + 1) + " Camera").get()) {
        if (auto* cam = o->GetComponent<Camera>()) SetSlotView(*cam, *pageCam, *layout, s);
        if (auto* preview = o->GetComponent<QuickShowRandomProc>()) preview->LayOut();
      }
  };
}

}  // namespace ct
