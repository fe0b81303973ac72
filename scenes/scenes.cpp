#include "scenes/scenes.h"

#include <cstdio>
#include <memory>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardPrefabs.h"
#include "game/board/BoardTestbed.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "scenes/DemoController.h"
#include "scenes/MainGameScene.h"
#include "scenes/assets.h"

namespace ct {

std::string StackLevel(std::initializer_list<std::pair<int, int>> layers) {
  std::string s;
  const auto [w0, r0] = *layers.begin();
  for (auto [w, r] : layers) {
    for (int i = 0; i < (r0 - r) / 2; ++i) s += '-';
    for (int row = 0; row < r; ++row) {
      s += std::string(static_cast<size_t>((w0 - w) / 2), '.') +
           std::string(static_cast<size_t>(w), '#');
      s += row + 1 < r ? '-' : '/';
    }
  }
  return s + 'z';
}

std::string BenchLevel() {
  return StackLevel({{12, 10}, {10, 8}, {8, 6}, {6, 2}});
}

void AddBoardLights() {
  World& w = World::Get();
  ObjectHandle sun = w.Create("Directional Light");
  sun->transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
  sun->AddComponent<Light>().intensity = 0.75f;
  // A soft fill that turns with the camera keeps the sides the player looks at ivory, not grey.
  ObjectHandle fill = w.Create("Fill Light", w.Find("Pivot"));
  fill->transform().SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
  auto& f = fill->AddComponent<Light>();
  f.intensity = 0.35f;
  f.color = {1.0f, 0.96f, 0.9f};
  RenderSettings::ambientLight = {0.42f, 0.42f, 0.45f};
}

namespace {

// The board's objects, the orbit rig around them, a light, and a status line.
void BuildDemo(const std::string& level, bool always) {
  BuildBoardObjects();
  World& w = World::Get();
  ObjectHandle rig = w.Find("CameraRig");
  ObjectHandle cam = w.Find("Main Camera");
  cam->SetTag("MainCamera");
  auto& camera = cam->AddComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.backgroundColor = {0.10f, 0.27f, 0.22f, 1.0f};
  auto& look = rig->AddComponent<FreeLookCam>();
  look.turnSmoothing = 0.0f;
  look.autoTargetPlayer = false;
  rig->AddComponent<ProtectCameraFromWallClip>();

  AddBoardLights();

  ObjectHandle ui = w.Create("UiGroup");
  ObjectHandle canvas = w.Create("Canvas", ui);
  canvas->AddComponent<Canvas>();
  ObjectHandle status = w.Create("Status", canvas);
  auto& rt = status->AddComponent<RectTransform>();
  rt.pivot = {0.0f, 1.0f};
  rt.sizeDelta = {static_cast<float>(Screen::width) - 40.0f, 40.0f};
  status->transform().SetPosition({20.0f, static_cast<float>(Screen::height) - 20.0f, 0.0f});
  auto& text = status->AddComponent<Text>();
  text.fontSize = std::max(16, Screen::width / 20);
  text.color = {1.0f, 0.97f, 0.88f, 1.0f};

  auto& controller = w.Create("Controller")->AddComponent<DemoController>();
  controller.fallbackLevel = level;
  controller.useFallback = always;
}

}  // namespace

void RegisterScenes(const std::string& assetsRoot) {
  RegisterAssets(assetsRoot);
  // Level group 0 index 0 when the tables are compiled in, else a small stack.
  SceneManager::Register("Demo", [] { BuildDemo(StackLevel({{8, 6}, {6, 4}, {4, 2}}), false); });
  SceneManager::Register("Demo260", [] { BuildDemo(BenchLevel(), true); });
  SceneManager::Register("MainGame", BuildMainGame);
}

}  // namespace ct
