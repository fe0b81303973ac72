/*
 * Registers a build function under each scene name and holds the lights, cameras and pictures that
 * scenes have in common. Registration only stores the functions. When one runs, it builds its
 * scene first and then puts that scene's files in use for the tile theme held in
 * MenuScript::SelStyle at that moment. The helpers create their objects in the current World and
 * hand back handles or references, so a scene can go on setting them up.
 */
#include "scenes/scenes.h"

#include <algorithm>
#include <cstdio>

#include "engine/access.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/levelselect/PageMachine.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/Speech.h"
#include "scenes/LevelChallengeScene.h"
#include "scenes/LevelRandScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MenuSubScene.h"
#include "scenes/StartScene.h"
#include "scenes/assets.h"

namespace ct {

// Needs "Pivot" to exist already: the fill light's parent is looked up by name once, here, and not
// again later.
void AddBoardLights() {
  World& w = World::Get();
  ObjectHandle sun = w.Create("Directional Light");
  sun->transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
  sun->AddComponent<Light>().intensity = 0.75f;
  // A soft fill that turns with the camera keeps the sides the player looks at ivory, not grey.
  ObjectHandle fill = w.Create("Fill Light", w.Find("Pivot"));
  // Local angles keep the fill at a fixed tilt to its parent, whereas the sun above is set in
  // world angles and stays put as the view turns.
  fill->transform().SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
  auto& f = fill->AddComponent<Light>();
  f.intensity = 0.35f;
  f.color = {1.0f, 0.96f, 0.9f};
  RenderSettings::ambientLight = {0.42f, 0.42f, 0.45f};
}

// The camera stands 10 units before `at` on the z axis and sees from 1 to 20 units ahead, so a
// picture at `at` falls well inside its range. Moving the camera or the clip planes alone can cut
// the picture off.
ObjectHandle AddBackdropCamera(Vec3 at, float halfHeight, int layer, Vec4 background) {
  ObjectHandle back = World::Get().Create("Backdrop Camera");
  back->transform().SetPosition(at + Vec3(0.0f, 0.0f, -10.0f));
  auto& bc = back->AddComponent<Camera>();
  bc.orthographic = true;
  bc.orthographicSize = halfHeight;
  bc.nearClipPlane = 1.0f;
  bc.farClipPlane = 20.0f;
  bc.depth = -1.0f;
  bc.cullingMask = Camera::LayerBit(layer);
  bc.backgroundColor = background;
  return back;
}

// The Modern card ignores `style`. Otherwise style 0 and any value outside 1 to 3 get the default
// card.
Vec4 PreviewCardColour(bool modern, int style) {
  if (modern) return {0.86f, 0.85f, 0.95f, 1.0f};
  switch (style) {
    case 1:
      return {0.97f, 0.88f, 0.80f, 1.0f};
    case 2:
      return {0.80f, 0.89f, 0.97f, 1.0f};
    case 3:
      return {0.86f, 0.93f, 0.78f, 1.0f};
    default:
      return {0.80f, 0.90f, 0.86f, 1.0f};
  }
}

// The skin is built on the first call and shared by every later one, so callers may keep the
// reference.
const GUISkin& PreviewLabelSkin() {
  static const GUISkin skin = [] {
    GUISkin s;
    s.label.textColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return s;
  }();
  return skin;
}

ObjectHandle AddPreviewRig(float turnSpeed) {
  World& w = World::Get();
  ObjectHandle rig = w.Create("CameraRig");
  w.Create("Pivot", rig);  // the rig's first child: FreeLookCam tilts it
  auto& look = rig->AddComponent<FreeLookCam>();
  look.autoTargetPlayer = false;
  look.turnSpeed = turnSpeed;
  look.turnSmoothing = 0.0f;
  return rig;
}

// `eye` and `lookAt` are world positions, even though the camera is a child of the rig. The
// position is set before LookAt because the direction is worked out from where the camera stands.
GameObject& AddSlotCamera(ObjectHandle rig, const std::string& name, Vec3 eye, Vec3 lookAt,
                          Rect rect, int layer, Vec4 card, float depth) {
  ObjectHandle camObj = World::Get().Create(name, rig);
  camObj->transform().SetPosition(eye);
  camObj->transform().LookAt(lookAt);
  auto& cam = camObj->AddComponent<Camera>();
  cam.rect = rect;
  cam.cullingMask = Camera::LayerBit(layer);
  cam.clearFlags = Camera::ClearFlags::SolidColor;
  cam.backgroundColor = card;
  cam.farClipPlane = 100.0f;
  cam.depth = depth;
  return *camObj.get();
}

namespace {
// Scales the backdrop to cover the screen with the picture it shows now (a scene may change it).
void CoverScreen(GameObject& pic, float halfHeight) {
  const auto* sr = pic.GetComponent<SpriteRenderer>();
  if (!sr || !sr->sprite) return;
  const Vec2 size = sr->sprite->pixelSize / sr->sprite->pixelsPerUnit;
  const float aspect =
      static_cast<float>(Screen::width) / static_cast<float>(std::max(Screen::height, 1));
  // The larger of the two ratios fills both directions. With halfHeight 5, a picture of 10 by 10
  // units and a 1600 by 900 screen, height needs 1.0 and width 1.78, so k is 1.78 and the top and
  // bottom are cropped. The smaller ratio would leave bare strips.
  const float k = std::max(2.0f * halfHeight / size.y, 2.0f * halfHeight * aspect / size.x);
  pic.transform().SetLocalScale({k, k, 1.0f});
}
}  // namespace

ObjectHandle AddBackdropPicture(const std::string& name, const char* sprite, Vec3 at,
                                float halfHeight, int layer) {
  ObjectHandle pic = World::Get().Create(name);
  if (layer != 0) pic->SetLayer(layer);
  pic->transform().SetPosition(at);
  auto& sr = pic->AddComponent<SpriteRenderer>();
  sr.sprite = Resources::Load<Sprite>(sprite);
  sr.sortingOrder = -100;
  CoverScreen(*pic.get(), halfHeight);
  // The same fit is kept to run again for a new layout. It holds the handle, not a pointer, so it
  // does nothing once the picture is gone.
  pic->AddComponent<Relayout>().apply = [pic, halfHeight] {
    if (GameObject* p = pic.get()) CoverScreen(*p, halfHeight);
  };
  return pic;
}

namespace {

// The largest level the game has (260 tiles), which the benchmarks draw.
constexpr PlaySelection kLargestLevel{false, false, 0, 71, 0};

}  // namespace

void RegisterScenes(const std::string& assetsRoot) {
  RegisterAssets(assetsRoot);
  // The focus ring names the game's buttons in the game's words.
  Access::SetDescriber(&Speech::CanvasLabel);
  Focus::SetNamer(
      [](std::string_view name, std::string_view text) { return Speech::ControlName(name, text); });
  // Each scene keeps the pictures of its list (scenes/assets.h) and lets the others go.
  SceneManager::Register(Scenes::MainGame, [] {
    BuildMainGame();
    UseSceneFiles(Scenes::MainGame, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::Level, [] {
    BuildLevel();
    UseSceneFiles(Scenes::Level, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::LevelModern, [] {
    BuildLevelModern();
    UseSceneFiles(Scenes::LevelModern, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::LevelRand, [] {
    BuildLevelRand();
    UseSceneFiles(Scenes::LevelRand, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::LevelChallenge, [] {
    BuildLevelChallenge();
    UseSceneFiles(Scenes::LevelChallenge, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::MenuSub, [] {
    BuildMenuSub();
    UseSceneFiles(Scenes::MenuSub, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::Menu, [] {
    BuildMenu();
    UseSceneFiles(Scenes::Menu, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::First, [] {
    BuildStartAtt();
    UseSceneFiles(Scenes::First, MenuScript::SelStyle);
  });
  SceneManager::Register(Scenes::Start, [] {
    BuildStart();
    UseSceneFiles(Scenes::Start, MenuScript::SelStyle);
  });
  // The level is selected before the play scene is built. The files come from MainGame's list
  // because the same builder makes both scenes.
  SceneManager::Register(Scenes::Demo260, [] {
    SelectPlayLevel(kLargestLevel, nullptr);
    BuildMainGame();
    UseSceneFiles(Scenes::MainGame, MenuScript::SelStyle);
  });
}

void PageCaption::Update() {
  const GameObject* c = controller.get();
  const PageMachine* page = c ? c->GetComponent<PageMachine>() : nullptr;
  Text* t = gameObject().GetComponent<Text>();
  // Without a page machine or a text the caption stays as it is. Both remembered values start at
  // -1, so the first real page differs from them and is written.
  if (!page || !t || (page->SelPage == shown_ && page->PageCount() == pages_)) return;
  shown_ = page->SelPage;
  pages_ = page->PageCount();
  char buf[32];
  // SelPage counts from 0: page 0 of 5 reads "1 / 5". Two ints of full length still fit in the
  // buffer.
  std::snprintf(buf, sizeof buf, "%d / %d", shown_ + 1, pages_);
  t->text.assign(buf);
}

}  // namespace ct
