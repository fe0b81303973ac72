#include "scenes/scenes.h"

#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/menu/MenuScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/MenuSubScene.h"
#include "scenes/StartScene.h"
#include "scenes/assets.h"

namespace ct {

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

// The largest level the game has (260 tiles), which the benchmarks draw.
constexpr PlaySelection kLargestLevel{false, false, 0, 71, 0};

}  // namespace

void RegisterScenes(const std::string& assetsRoot) {
  RegisterAssets(assetsRoot);
  // Each scene keeps the pictures of its list (scenes/assets.h) and lets the others go.
  SceneManager::Register("MainGame", [] {
    BuildMainGame();
    UseSceneFiles("MainGame", MenuScript::SelStyle);
  });
  SceneManager::Register("Level", [] {
    BuildLevel();
    UseSceneFiles("Level", MenuScript::SelStyle);
  });
  SceneManager::Register("LevelModern", [] {
    BuildLevelModern();
    UseSceneFiles("LevelModern", MenuScript::SelStyle);
  });
  SceneManager::Register("MenuSub", [] {
    BuildMenuSub();
    UseSceneFiles("MenuSub", MenuScript::SelStyle);
  });
  SceneManager::Register("Menu", [] {
    BuildMenu();
    UseSceneFiles("Menu", MenuScript::SelStyle);
  });
  SceneManager::Register("StartAtt", [] {
    BuildStartAtt();
    UseSceneFiles("StartAtt", MenuScript::SelStyle);
  });
  SceneManager::Register("Start", [] {
    BuildStart();
    UseSceneFiles("Start", MenuScript::SelStyle);
  });
  SceneManager::Register("Demo260", [] {
    SelectPlayLevel(kLargestLevel, nullptr);
    BuildMainGame();
    UseSceneFiles("MainGame", MenuScript::SelStyle);
  });
}

}  // namespace ct
