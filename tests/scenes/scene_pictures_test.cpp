// What a scene shows must come from its list in assets/scenes.json: every resource the play
// scene looks up while a whole level is played, and a level page while it turns, for each tile
// theme, has its files in the list, and a theme's list leaves the other themes' faces and
// backgrounds out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/frame.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/menu/MenuScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/assets.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_files_check.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Checks the file lists that SceneFiles gives for a scene and theme against what the running
// engine asks for. The three lookup tests share one path: make the selection, hang a watcher on
// Resources that gathers looked-up paths in a local set, run the scene, take the watcher off, then
// compare the files behind those paths with the list. The selection has to come before the load,
// and the watcher too, so that lookups made while the scene is built are caught. The remaining
// tests check the lists themselves, face registration from the manifest, and the files in use
// after a reload.
class ScenePictures : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  // A failed ASSERT leaves the test body with the watcher still set, and its lambda refers to a
  // set that is gone by then. So the watcher is taken off first, before the base class tears the
  // engine down.
  void TearDown() override {
    Resources::Watch(nullptr);
    test::EngineTest::TearDown();
  }
  static bool Has(const std::vector<std::string>& files, const std::string& f) {
    return std::find(files.begin(), files.end(), f) != files.end();
  }
};

struct ThemeCase {
  PlaySelection level;
  const char* atlas;       // the theme's faces
  const char* background;  // what the scene shows behind the board
};

// The last number of a selection is its theme. The fifth row is theme 0 again in its modern form:
// same faces, another background. SceneFiles is asked by theme alone, so the list of theme 0 has
// to hold both mainmenu0.jpg and mainmenu3.jpg.
const ThemeCase kThemes[] = {
    {{false, false, 0, 0, 0}, "faces/mahjong.png", "ui/bg/mainmenu0.jpg"},
    {{false, false, 0, 0, 1}, "faces/fruit.png", "ui/bg/mainmenu2.jpg"},
    {{false, false, 0, 0, 2}, "faces/aquarium.png", "ui/bg/mainmenu_aq.jpg"},
    {{false, false, 0, 0, 3}, "faces/plant.png", "ui/bg/mainmenu_garden.jpg"},
    {{true, false, 0, 0, 0}, "faces/mahjong.png", "ui/bg/mainmenu3.jpg"},
};

TEST_F(ScenePictures, AWholeLevelLooksUpOnlyWhatItsThemeListHolds) {
  for (const ThemeCase& c : kThemes) {
    SCOPED_TRACE("theme " + std::to_string(c.level.style) + (c.level.modern ? " modern" : ""));
    Settings::Store().OpenInMemory();
    std::set<std::string> found;
    // The set keeps one copy of each path, so a resource looked up many times in a level counts
    // once.
    Resources::Watch([&](std::string_view p) { found.emplace(p); });
    PlaySceneBotResult r = PlayPlayScene(c.level, 3);
    Resources::Watch(nullptr);
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.finished) << "the final panel never came up";

    const std::vector<std::string> files = SceneFiles("MainGame", c.level.style);
    const int withFiles = test::ExpectReadsOnlyListed(found, files, "MainGame");
    // This counts reads, not distinct files: a file read by two resources counts twice, and a
    // resource without files adds nothing. The floor keeps the check above from passing on an
    // empty set.
    EXPECT_GT(withFiles, 20) << "the scene looked up hardly any pictures or sounds";
    EXPECT_TRUE(Has(files, c.atlas));
    EXPECT_TRUE(Has(files, c.background));
  }
}

// Four themes by three kinds of page (classic, innovate, modern) make twelve rounds.
TEST_F(ScenePictures, ALevelPageLooksUpOnlyWhatItsThemeListHolds) {
  for (int style = 0; style < 4; ++style)
    for (const PageSelection& page :
         {PageSelection{false, false, 1, 14, style}, PageSelection{false, true, 4, 0, style},
          PageSelection{true, false, 1, 0, style}}) {
      const char* scene = LevelPageScene(page.modern);
      SCOPED_TRACE(std::string(scene) + (page.innovate ? " innovate" : "") + ", theme " +
                   std::to_string(style));
      Settings::Store().OpenInMemory();
      std::string error;
      ASSERT_TRUE(SelectLevelPage(page, &error)) << error;
      std::set<std::string> found;
      Resources::Watch([&](std::string_view p) { found.emplace(p); });
      // LoadScene only asks for the scene; ApplyPendingLoad makes the change, and without it the
      // frames below would not run the page.
      SceneManager::LoadScene(scene);
      ASSERT_TRUE(SceneManager::ApplyPendingLoad());
      // Two seconds of frames, so lookups made after the build, while the page turns, are caught
      // too.
      for (int i = 0; i < 120; ++i) StepFrame(1.0f / 60.0f);
      Resources::Watch(nullptr);
      // Compares whole lists, order included: loading the scene must put exactly its theme's list
      // in use.
      EXPECT_EQ(Resources::FilesInUse(), SceneFiles(scene, style));
      const std::vector<std::string> files = SceneFiles(scene, style);
      const int withFiles = test::ExpectReadsOnlyListed(found, files, scene);
      EXPECT_GT(withFiles, 5) << "the page looked up hardly any pictures";
      // Each round ends with a reset engine and the scenes registered anew, so the next page does
      // not start on top of this one.
      Engine::Reset();
      RegisterScenes(test::SourceDir().string() + "/assets");
    }
}

TEST_F(ScenePictures, TheWorldPagesLookUpOnlyWhatTheirListsHold) {
  for (int style = 0; style < 4; ++style)
    for (const char* scene : {"LevelRand", "LevelChallenge"}) {
      SCOPED_TRACE(std::string(scene) + ", theme " + std::to_string(style));
      Settings::Store().OpenInMemory();
      // Progress and a best time are stored before the load, so that the page is built with
      // something to show for them.
      Settings::SetInt("RunMaxLevelB", 2);
      Settings::SetFloat("RecordTimeB_0", 65.0f);
      // These pages are not opened through SelectLevelPage, so the theme is set directly. It must
      // match the style passed to SceneFiles below.
      MenuScript::SelStyle = style;
      std::set<std::string> found;
      Resources::Watch([&](std::string_view p) { found.emplace(p); });
      SceneManager::LoadScene(scene);
      ASSERT_TRUE(SceneManager::ApplyPendingLoad());
      for (int i = 0; i < 60; ++i) StepFrame(1.0f / 60.0f);
      Resources::Watch(nullptr);
      EXPECT_EQ(Resources::FilesInUse(), SceneFiles(scene, style));
      const std::vector<std::string> files = SceneFiles(scene, style);
      const int withFiles = test::ExpectReadsOnlyListed(found, files, scene);
      EXPECT_GE(withFiles, 5) << "the page looked up hardly any pictures";
      Engine::Reset();
      RegisterScenes(test::SourceDir().string() + "/assets");
    }
}

TEST_F(ScenePictures, AThemeLeavesTheOtherThemesOut) {
  const std::vector<std::string> atlases = {"faces/mahjong.png", "faces/fruit.png",
                                            "faces/aquarium.png", "faces/plant.png"};
  for (int theme = 0; theme < 4; ++theme) {
    const std::vector<std::string> files = SceneFiles("MainGame", theme);
    // Tests presence and absence at once: for theme 1, fruit.png must be in the list and the other
    // three atlases must not.
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(Has(files, atlases[static_cast<size_t>(other)]), other == theme)
          << "theme " << theme << ", atlas " << atlases[static_cast<size_t>(other)];
    EXPECT_FALSE(Has(files, "ui/menu/help_en.png")) << "the play scene shows no help page";
    // SceneShows is asked by resource path, not by file name as in the checks above.
    EXPECT_TRUE(SceneShows("MainGame", theme, "Audio/AudioPaired"));
    EXPECT_FALSE(SceneShows("MainGame", theme, "Menu/title_en"));
  }
  // An unknown scene gives an empty list. Theme 4, one past the last, must give a shorter list
  // than theme 0.
  EXPECT_TRUE(SceneFiles("NoSuchScene", 0).empty());
  EXPECT_TRUE(SceneFiles("MainGame", 4).size() < SceneFiles("MainGame", 0).size());
}

// On the web the other themes' atlases arrive after the first scene starts: their faces must be
// registered all the same, placed by the manifest's atlas size, not by opening the file.
TEST_F(ScenePictures, FacesAreRegisteredBeforeTheirAtlasArrives) {
  test::TempDir dir;
  const std::filesystem::path src = test::SourceDir() / "assets";
  // Only the two JSON files are copied, so there is no atlas under this folder to open. A failed
  // copy throws and fails the test.
  for (const char* f : {"manifest.json", "scenes.json"})
    std::filesystem::copy_file(src / f, dir.path() / f);
  ASSERT_TRUE(RegisterAssets(dir.path().string()));
  for (const char* path : {"Cells/Mahjong/mjpng_w1", "Cells/Fruit/frpng_01",
                           "Cells/Aquarium/aqpng_01", "Cells/Plant/plmat_01"}) {
    SCOPED_TRACE(path);
    const Material* m = Resources::Load<Material>(path);
    ASSERT_NE(m, nullptr) << "no face material without its atlas file";
    // One 128-pixel face of an atlas 768 pixels wide.
    EXPECT_FLOAT_EQ(m->uvRect.z, 128.0f / 768.0f);
    // The height is only bounded: above zero, and with the face's far edge, y + w, no further than
    // the atlas's own edge at 1.
    EXPECT_GT(m->uvRect.w, 0.0f);
    EXPECT_LE(m->uvRect.y + m->uvRect.w, 1.0f);
  }
}

// A theme change is a new play scene: its files become the ones in use, the old theme's go.
TEST_F(ScenePictures, LoadingTheSceneAgainWithAnotherThemeChangesTheFilesInUse) {
  Settings::Store().OpenInMemory();
  const struct {
    int style;
    const char* in;
    const char* out;
  } steps[] = {{0, "faces/mahjong.png", "faces/fruit.png"},
               {1, "faces/fruit.png", "faces/mahjong.png"},
               {2, "ui/play/play_bottom_aq.png", "faces/fruit.png"},
               {0, "faces/mahjong.png", "ui/play/play_bottom_aq.png"}};
  // Read before the first load, so that this load has to raise the serial as well.
  uint32_t serial = Resources::FilesInUseSerial();
  // From the second step on, `out` is the file the step before had as `in`, so a list that merely
  // grew would fail. The last step goes back to theme 0, which must change the files again.
  for (const auto& step : steps) {
    SCOPED_TRACE("theme " + std::to_string(step.style));
    std::string error;
    ASSERT_TRUE(SelectPlayLevel({false, false, 0, 0, step.style}, &error)) << error;
    SceneManager::LoadScene("MainGame");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    EXPECT_GT(Resources::FilesInUseSerial(), serial);
    serial = Resources::FilesInUseSerial();
    const std::vector<std::string>& files = Resources::FilesInUse();
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end())) << "the renderer searches them";
    // With the sorted check above, this also requires SceneFiles to return its list in sorted
    // order.
    EXPECT_EQ(files, SceneFiles("MainGame", step.style));
    EXPECT_TRUE(Has(files, step.in));
    EXPECT_FALSE(Has(files, step.out));
  }
}

}  // namespace
}  // namespace ct
