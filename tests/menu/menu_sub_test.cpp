// The sub-menu "MenuSub" as a player meets it (built by its scene builder, pressed through the
// pointer and the back key), and the main menu's swinging view with its tile stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/levels/LevelTables.h"
#include "game/menu/MenuAniProc.h"
#include "game/menu/MenuScript.h"
#include "game/menu/MenuSubScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/StartScript.h"
#include "scenes/MenuSubScene.h"
#include "scenes/assets.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_files_check.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void Frames(float seconds) {
  const int n = static_cast<int>(std::lround(seconds / kDt));
  for (int i = 0; i < n; ++i) StepFrame(kDt);
}

// ---- The sub-menu ----

class MenuSubTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    loads_.clear();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // The scenes the sub-menu leads to only count their loads here.
    for (const char* name : {"Menu", "Level", "LevelModern"})
      SceneManager::Register(name, [this, name] { ++loads_[name]; });
  }

  // Opens the sub-menu and keeps its objects across the loads it asks for, so that presses
  // after a load still reach it.
  MenuSubScript* Open() {
    SceneManager::LoadScene("MenuSub");
    EXPECT_TRUE(SceneManager::ApplyPendingLoad());
    for (const char* root : {"MenuSub", "Canvas", "Main Camera"})
      World::Get().DontDestroyOnLoad(World::Get().Find(root));
    StepFrame(kDt);
    GameObject* o = World::Get().Find("MenuSub").get();
    return o ? o->GetComponent<MenuSubScript>() : nullptr;
  }
  static Vec2 Centre(const std::string& path) {
    GameObject* o = World::Get().Find(path).get();
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {-1.0f, -1.0f};
    const Vec3 p = o->transform().position();
    return {p.x, p.y};
  }
  static void Tap(const std::string& path) {
    const Vec2 p = Centre(path);
    StepFrame(kDt, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    StepFrame(kDt, [] { Input::PointerButton(0, false); });
  }
  static void BackKey() {
    StepFrame(kDt, [] { Input::Key(KeyCode::Escape, true); });
    StepFrame(kDt, [] { Input::Key(KeyCode::Escape, false); });
  }
  int Loads() const {
    int n = 0;
    for (const auto& [name, count] : loads_) n += count;
    return n;
  }
  std::map<std::string, int> loads_;
};

TEST_F(MenuSubTest, AGroupButtonOpensTheFamilysPageAndLeavesTheInnovateFlag) {
  struct Case {
    int modern, innovate;
    const char* button;
    const char* scene;
    int group;
  };
  const Case cases[] = {
      {0, 0, "Canvas/MenuSubGroupC/PbGroup1", "Level", 0},
      {0, 1, "Canvas/MenuSubGroupC/PbGroup3", "Level", 2},
      {0, 0, "Canvas/MenuSubGroupC/PbGroup5", "Level", 4},
      {1, 0, "Canvas/MenuSubGroupM/PbGroup1", "LevelModern", 0},
      {1, 1, "Canvas/MenuSubGroupM/PbGroup3", "LevelModern", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::string(c.modern ? " modern" : " classic"));
    Engine::Reset();
    SetUp();
    MenuScript::SelModernMode = c.modern;
    MenuScript::SelInnoVate = c.innovate;
    MenuScript::SelThemes = 3;
    ASSERT_NE(Open(), nullptr);
    Frames(0.4f);
    Tap(c.button);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(MenuScript::SelThemes, c.group);
    EXPECT_EQ(MenuScript::SelInnoVate, c.innovate);
    EXPECT_EQ(MenuScript::SelModernMode, c.modern);
    EXPECT_TRUE(StartScript::BannerViewReloadFlag);
  }
}

TEST_F(MenuSubTest, OnlyTheFamilysButtonsAndTheLanguagesTitleShow) {
  struct Case {
    int modern;
    bool zh;
    const char* shownGroup;
    const char* hiddenGroup;
    const char* shownTitle;
    const char* hiddenTitle;
    const char* firstPicture;  // of the shown group's first button
  };
  const Case cases[] = {
      {0, false, "MenuSubGroupC", "MenuSubGroupM", "title_en", "title_zh", "Menu/pb_classic_1_en"},
      {0, true, "MenuSubGroupC", "MenuSubGroupM", "title_zh", "title_en", "Menu/pb_classic_1_zh"},
      {1, false, "MenuSubGroupM", "MenuSubGroupC", "title_en", "title_zh", "Menu/pb_modern_1_en"},
      {1, true, "MenuSubGroupM", "MenuSubGroupC", "title_zh", "title_en", "Menu/pb_modern_1_zh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shownGroup) + (c.zh ? " zh" : " en"));
    Engine::Reset();
    SetUp();
    MenuScript::SelModernMode = c.modern;
    StartScript::LangZhFlag = c.zh;
    MenuSubScript* s = Open();
    ASSERT_NE(s, nullptr);
    World& w = World::Get();
    EXPECT_TRUE(w.Find(std::string("Canvas/") + c.shownGroup)->activeInHierarchy());
    EXPECT_FALSE(w.Find(std::string("Canvas/") + c.hiddenGroup)->activeInHierarchy());
    EXPECT_TRUE(w.Find(std::string("Canvas/") + c.shownTitle)->activeInHierarchy());
    EXPECT_FALSE(w.Find(std::string("Canvas/") + c.hiddenTitle)->activeInHierarchy());
    EXPECT_EQ(MenuSubScript::SelModernMode, c.modern);
    const Image* img =
        w.Find(std::string("Canvas/") + c.shownGroup + "/PbGroup1")->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite, Resources::Load<Sprite>(c.firstPicture));
    EXPECT_NE(img->sprite, nullptr);
  }
}

TEST_F(MenuSubTest, AHiddenGroupTakesNoPresses) {
  // In Modern mode the Classic column's first button lies where no Modern button is.
  MenuScript::SelModernMode = 1;
  ASSERT_NE(Open(), nullptr);
  Frames(0.5f);
  Tap("Canvas/MenuSubGroupC/PbGroup1");
  Tap("Canvas/MenuSubGroupC/PbGroup5");
  EXPECT_EQ(Loads(), 0);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MenuSub");
}

// The lock: 0.3 s after the start, 2 s after each press. Each step waits, then presses (a press
// takes two frames and counts at the release).
TEST_F(MenuSubTest, PressesDuringTheLockDoNothing) {
  struct Step {
    float wait;  // seconds before the press
    const char* button;
    const char* loads;  // the scene it loads, or null
    int group;          // SelThemes afterwards
  };
  const Step steps[] = {
      {0.1f, "Canvas/MenuSubGroupC/PbGroup2", nullptr, 3},  // inside the start lock
      {0.1f, "Canvas/PbExit", nullptr, 3},
      {0.2f, "Canvas/MenuSubGroupC/PbGroup3", "Level", 2},  // the lock is over
      {0.0f, "Canvas/MenuSubGroupC/PbGroup5", nullptr, 2},  // at once after the press
      {1.5f, "Canvas/PbExit", nullptr, 2},                  // 1.6 s after it
      {0.6f, "Canvas/MenuSubGroupC/PbGroup1", "Level", 0},  // 2.2 s after it
      {2.2f, "Canvas/PbExit", "Menu", 0},
  };
  MenuScript::SelThemes = 3;
  ASSERT_NE(Open(), nullptr);
  int loads = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " after " + std::to_string(s.wait) + " s");
    Frames(s.wait);
    Tap(s.button);
    if (s.loads) {
      ++loads;
      EXPECT_EQ(SceneManager::ActiveSceneName(), s.loads);
    }
    EXPECT_EQ(Loads(), loads);
    EXPECT_EQ(MenuScript::SelThemes, s.group);
  }
}

TEST_F(MenuSubTest, TheExitButtonAndTheBackKeyLeadToTheMenu) {
  struct Case {
    bool backKey;
    float wait;
    bool loads;
  };
  const Case cases[] = {
      {false, 0.4f, true},
      {true, 0.4f, true},
      {true, 0.1f, false},  // the start lock holds the back key too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backKey ? "back key" : "exit button") + " after " +
                 std::to_string(c.wait) + " s");
    Engine::Reset();
    SetUp();
    ASSERT_NE(Open(), nullptr);
    Frames(c.wait);
    if (c.backKey)
      BackKey();
    else
      Tap("Canvas/PbExit");
    EXPECT_EQ(loads_["Menu"], c.loads ? 1 : 0);
    EXPECT_EQ(Loads(), c.loads ? 1 : 0);
    // A second back key at once is locked out.
    BackKey();
    EXPECT_EQ(loads_["Menu"], c.loads ? 1 : 0);
  }
}

TEST_F(MenuSubTest, TheSceneLooksUpOnlyWhatItsListHolds) {
  for (int modern : {0, 1})
    for (bool zh : {false, true}) {
      SCOPED_TRACE(std::to_string(modern) + (zh ? " zh" : " en"));
      Engine::Reset();
      SetUp();
      MenuScript::SelModernMode = modern;
      StartScript::LangZhFlag = zh;
      std::set<std::string> found;
      Resources::Watch([&](std::string_view p) { found.emplace(p); });
      ASSERT_NE(Open(), nullptr);
      Frames(0.5f);
      Resources::Watch(nullptr);
      for (int theme = 0; theme < 4; ++theme) {
        const std::vector<std::string> files = SceneFiles("MenuSub", theme);
        EXPECT_GE(test::ExpectReadsOnlyListed(found, files, "MenuSub"), 10);
      }
    }
}

TEST(MenuSubLayout, EveryPieceIsOnScreenAboveTheBannerAndApart) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1280, 800}, std::pair{720, 1560},
                             std::pair{1920, 1080}, std::pair{480, 640}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const MenuSubLayout l = ComputeMenuSubLayout(w, h);
    const float band = static_cast<float>(BannerBandHeight(w, h));
    // What each family's screen shows.
    for (bool modern : {false, true}) {
      SCOPED_TRACE(modern ? "modern" : "classic");
      std::vector<Rect> pieces = {l.title, l.exit};
      if (modern)
        pieces.insert(pieces.end(), l.modern.begin(), l.modern.end());
      else
        pieces.insert(pieces.end(), l.classic.begin(), l.classic.end());
      for (const Rect& r : pieces) {
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.width, static_cast<float>(w));
        EXPECT_GE(r.y, band);
        EXPECT_LE(r.y + r.height, static_cast<float>(h));
        // Large enough to press with a finger.
        EXPECT_GE(r.height, 48.0f);
      }
      for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
          const Rect& a = pieces[i];
          const Rect& b = pieces[j];
          const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                             a.y + a.height <= b.y || b.y + b.height <= a.y;
          EXPECT_TRUE(apart) << "pieces " << i << " and " << j << " overlap";
        }
      // Reading order: each group button starts below or to the right of the one before.
      for (size_t i = 3; i < pieces.size(); ++i)
        EXPECT_TRUE(pieces[i].y < pieces[i - 1].y || pieces[i].x > pieces[i - 1].x) << i;
    }
    // The backdrop covers the screen.
    EXPECT_LE(l.backdrop.x, 0.0f);
    EXPECT_LE(l.backdrop.y, 0.0f);
    EXPECT_GE(l.backdrop.x + l.backdrop.width, static_cast<float>(w));
    EXPECT_GE(l.backdrop.y + l.backdrop.height, static_cast<float>(h));
  }
}

// ---- The menu's swinging view ----

class MenuAniTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  // "MenuTarget" at `at` and the view turning around it, as the main menu sets them up.
  static MenuAniProc& Make(Vec3 at) {
    ObjectHandle t = World::Get().Create("MenuTarget");
    t->transform().SetPosition(at);
    ObjectHandle cam = World::Get().Create("Main Camera");
    return cam->AddComponent<MenuAniProc>(t);
  }
  static std::vector<GameObject*> Tiles() {
    std::vector<GameObject*> out;
    for (ObjectHandle h : World::Get().Roots())
      if (h->name().rfind("Mjbox_", 0) == 0) out.push_back(h.get());
    return out;
  }
};

TEST_F(MenuAniTest, TheViewSwingsAboutTheTargetsForwardAxis) {
  const Vec3 at{2.0f, 1.0f, 5.0f};
  const Vec3 start = MenuAniProc::kViewOffset;
  // Degrees about +z from the first place: 45 to one side, 7 per second for 10 s, then back.
  struct Case {
    float t;
    float degrees;
  };
  const Case cases[] = {{0.0f, -45.0f},  {5.0f, -10.0f},  {10.0f, 25.0f},
                        {15.0f, -10.0f}, {20.0f, -45.0f}, {25.0f, -10.0f}};
  MenuAniProc& view = Make(at);
  EXPECT_EQ(view.TarPos, at);
  float elapsed = 0.0f;
  StepFrame(0.0f);  // the start, no time yet
  for (const Case& c : cases) {
    SCOPED_TRACE("after " + std::to_string(c.t) + " s");
    Frames(c.t - elapsed);
    elapsed = c.t;
    const Vec3 want = at + AngleAxis(c.degrees, {0.0f, 0.0f, 1.0f}) * start;
    const Vec3 got = view.transform().position();
    EXPECT_NEAR(glm::length(got - want), 0.0f, 0.03f) << got.x << " " << got.y << " " << got.z;
    EXPECT_NEAR(glm::length(got - at), glm::length(start), 1e-3f);
    // Still looking at the target.
    EXPECT_GT(glm::dot(view.transform().forward(), glm::normalize(at - got)), 0.9999f);
  }
}

int TileChars(std::string_view level) {
  const size_t end = level.find('z');
  return static_cast<int>(std::count(level.begin(), level.begin() + static_cast<long>(end), '#'));
}

TEST_F(MenuAniTest, TheStackIsTheLevelsTilesAroundTheTarget) {
  const Vec3 at{0.0f, 0.5f, 1.0f};
  MenuAniProc& view = Make(at);
  StepFrame(kDt);
  const std::string_view level = LevelTable0::TabDef0[1];
  const std::vector<GameObject*> tiles = Tiles();
  ASSERT_EQ(static_cast<int>(tiles.size()), TileChars(level));
  EXPECT_EQ(view.TilesBuilt(), TileChars(level));

  // Its tiles take columns 2..8, rows 1..7 and 6 layers: half of each times its pitch, around
  // TarPos.
  const Vec3 step{view.MasterStepX, view.MasterStepY, view.MasterStepZ};
  const Vec3 half = Vec3(3.5f, 3.5f, 3.0f) * step;
  std::set<std::string> kinds;
  std::set<std::tuple<int, int, int>> cells;
  Vec3 reach{0.0f};
  for (GameObject* t : tiles) {
    const Vec3 d = t->transform().position() - at;
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(d[k]), half[k] + 1e-4f) << t->name() << " axis " << k;
      reach[k] = std::max(reach[k], std::abs(d[k]));
    }
    EXPECT_EQ(t->transform().rotation(), QuatIdentity());
    cells.insert({static_cast<int>(std::lround(d.x / view.MasterStepX * 2.0f)),
                  static_cast<int>(std::lround(d.y / view.MasterStepY * 2.0f)),
                  static_cast<int>(std::lround(d.z / view.MasterStepZ * 2.0f))});
    kinds.insert(t->name());
    const auto& names = MenuAniProc::TabDefName;
    EXPECT_NE(std::find(names.begin(), names.end(), t->name()), names.end()) << t->name();
    // Each shows its own face.
    const auto* r = t->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_GE(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[1],
              Resources::Load<Material>("Cells/Mahjong/mjpng_" + t->name().substr(6)));
  }
  // No two tiles share a cell, and the stack spans its box (the outermost tiles are half a
  // pitch inside it).
  EXPECT_EQ(cells.size(), tiles.size());
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(reach[k], half[k] - 0.5f * step[k], 1e-4f) << k;
  // Random kinds, not one.
  EXPECT_GT(kinds.size(), 15u);

  // Built again, it replaces the old stack.
  view.CreateLevel(1);
  StepFrame(kDt);
  EXPECT_EQ(static_cast<int>(Tiles().size()), TileChars(level));
  // A slot the table does not have leaves no stack.
  view.CreateLevel(9999);
  StepFrame(kDt);
  EXPECT_TRUE(Tiles().empty());
}

// Which way the level's columns, rows and layers run: columns to +x, the first row on top,
// higher layers towards the view (-z). Two tiles each; from the one further left to the other.
TEST_F(MenuAniTest, ColumnsRowsAndLayersRunAsTheViewSeesThem) {
  struct Case {
    const char* level;
    Vec3 steps;  // in pitches
  };
  const Case cases[] = {
      {"#.-../.#-../z", {1.0f, 0.0f, -1.0f}},  // next column, one layer up
      {"#.-.#-../z", {1.0f, -1.0f, 0.0f}},     // next column, next row
      {"#.#-.../z", {2.0f, 0.0f, 0.0f}},       // two columns on
  };
  MenuAniProc& view = Make({1.0f, 2.0f, 3.0f});
  StepFrame(kDt);
  const Vec3 step{view.MasterStepX, view.MasterStepY, view.MasterStepZ};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    view.BuildStack(c.level);
    StepFrame(kDt);
    std::vector<GameObject*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    std::sort(tiles.begin(), tiles.end(), [](GameObject* a, GameObject* b) {
      return a->transform().position().x < b->transform().position().x;
    });
    const Vec3 a = tiles[0]->transform().position(), b = tiles[1]->transform().position();
    const Vec3 d = (b - a) / step;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], c.steps[k], 1e-4f) << "axis " << k;
    // The pair's middle is the target.
    EXPECT_NEAR(glm::length((a + b) * 0.5f - view.TarPos), 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace ct
