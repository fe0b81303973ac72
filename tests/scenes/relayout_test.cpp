// Every screen laid out again when the screen changes size: each scene, started at one size and
// resized at frame 120, shows at frame 240 exactly what a fresh start at the new size shows (the
// UI dump's elements and the cameras' viewports, within 2 pixels), in both languages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/scene.h"
#include "engine/ui_dump.h"
#include "engine/world.h"
#include "game/menu/MenuScript.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct Size {
  int w, h;
};

struct RelayoutCase {
  const char* scene;
  Size from, to;
  bool chinese;
};

void PrintTo(const RelayoutCase& c, std::ostream* os) {
  *os << c.scene << " " << c.from.w << "x" << c.from.h << " to " << c.to.w << "x" << c.to.h
      << (c.chinese ? " zh" : " en");
}

// What a reviewer's dump shows, plus where each camera draws: a viewport left behind by a resize
// shows in the pictures, not in the UI.
nlohmann::json Look() {
  nlohmann::json d = nlohmann::json::parse(DumpUi(SceneManager::ActiveSceneName(), ""));
  nlohmann::json views = nlohmann::json::array();
  Camera::ForEach([&](Camera& c) {
    if (!c.isActiveAndEnabled()) return;
    const Rect r = c.pixelRect();
    views.push_back({{"path", c.gameObject().name()},
                     {"rect", {r.x, r.y, r.width, r.height}},
                     {"view", c.orthographic ? c.orthographicSize : c.fieldOfView}});
  });
  d["views"] = views;
  return d;
}

// Elements by path (a path may hold several elements: kind and order tell them apart).
std::map<std::string, std::vector<nlohmann::json>> ByPath(const nlohmann::json& list) {
  std::map<std::string, std::vector<nlohmann::json>> out;
  for (const auto& e : list)
    out[e["path"].get<std::string>() + " " + e.value("kind", "")].push_back(e);
  return out;
}

void ExpectSame(const nlohmann::json& resized, const nlohmann::json& fresh, const char* list) {
  const auto a = ByPath(resized[list]), b = ByPath(fresh[list]);
  for (const auto& [path, elements] : b) {
    const auto it = a.find(path);
    if (it == a.end()) {
      ADD_FAILURE() << list << ": " << path << " shows on a fresh start only";
      continue;
    }
    ASSERT_EQ(it->second.size(), elements.size()) << path;
    for (size_t i = 0; i < elements.size(); ++i) {
      const auto& x = it->second[i];
      const auto& y = elements[i];
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(x["rect"][k].get<double>(), y["rect"][k].get<double>(), 2.0)
            << list << ": " << path << " " << x["rect"].dump() << " after the resize, "
            << y["rect"].dump() << " on a fresh start";
      if (y.contains("text")) {
        EXPECT_EQ(x["text"], y["text"]) << path;
      }
      if (y.contains("fontSize")) {
        EXPECT_NEAR(x["fontSize"], y["fontSize"], 1.0) << path;
      }
      if (y.contains("view")) {
        EXPECT_NEAR(x["view"], y["view"], 0.05) << path;
      }
    }
  }
  for (const auto& [path, elements] : a)
    if (!b.count(path)) ADD_FAILURE() << list << ": " << path << " shows after the resize only";
}

class Resized : public test::EngineTest, public ::testing::WithParamInterface<RelayoutCase> {
 protected:
  // The scene as the command line opens it (its first level or page), at `start`; at frame 120
  // the screen becomes `then`. The look after 240 frames.
  nlohmann::json Run(const RelayoutCase& c, Size start, Size then) {
    TearDown();
    SetUp();
    Device::language = c.chinese ? "ChineseSimplified" : "English";
    StartScript::ReadDeviceLanguage();
    RegisterScenes(test::SourceDir().string() + "/assets");
    const std::string scene = c.scene;
    if (scene == "MainGame") {
      EXPECT_TRUE(SelectPlayLevel({}, nullptr));
    }
    if (scene == "Level" || scene == "LevelModern") {
      PageSelection p;
      p.modern = scene == "LevelModern";
      EXPECT_TRUE(SelectLevelPage(p, nullptr));
    }
    Screen::width = start.w;
    Screen::height = start.h;
    SceneManager::LoadScene(scene);
    SceneManager::ApplyPendingLoad();
    for (int frame = 0; frame < 240; ++frame) {
      if (frame == 120) {
        Screen::width = then.w;
        Screen::height = then.h;
      }
      StepFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), scene) << "the scene went on to another";
    return Look();
  }
};

TEST_P(Resized, AResizedSceneShowsWhatAFreshStartAtTheNewSizeShows) {
  const RelayoutCase& c = GetParam();
  const nlohmann::json resized = Run(c, c.from, c.to);
  const nlohmann::json fresh = Run(c, c.to, c.to);
  ASSERT_FALSE(fresh["elements"].empty()) << "the scene shows no UI at all";
  ExpectSame(resized, fresh, "elements");
  ExpectSame(resized, fresh, "views");
}

std::vector<RelayoutCase> Cases() {
  const char* scenes[] = {"Menu",      "MenuSub",        "Level",   "LevelModern",
                          "LevelRand", "LevelChallenge", "MainGame"};
  const std::pair<Size, Size> resizes[] = {
      {{540, 960}, {320, 480}}, {{540, 960}, {1280, 800}}, {{1280, 800}, {960, 540}}};
  std::vector<RelayoutCase> out;
  for (const char* s : scenes) {
    for (const auto& [from, to] : resizes) out.push_back({s, from, to, false});
    // The phone turned, in Chinese.
    out.push_back({s, {390, 844}, {844, 390}, true});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Resized, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace ct
