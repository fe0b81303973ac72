// The first two scenes as the program builds them: "StartAtt" moves on to "Start", "Start" shows
// its pictures (from its list only) and a progress bar that follows the start countdown, laid out
// for every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "game/startup/TimeBarScript.h"
#include "scenes/StartScene.h"
#include "scenes/assets.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_files_check.h"
#include "tests/startup/startup_fixture.h"

namespace ct {
namespace {

// Swaps the fixture's bare "Start" for the program's own scene builders, so these tests see the
// real objects, pictures and scene change.
class StartScene : public test::StartupTest {
 protected:
  void RegisterScenes() override {
    ::ct::RegisterScenes(test::SourceDir().string() + "/assets");
    // Comes after the program's own scenes, because the bar test reads menuLoads, which only the
    // counting "Menu" builder fills.
    RegisterCountedScenes();
  }
  // Fresh calls this between table cases as well, so the language and the watcher never carry over
  // from one case to the next.
  void TearDown() override {
    Resources::Watch(nullptr);
    Device::language = "English";
    test::StartupTest::TearDown();
  }
  // Returns -1 when the bar is not in the scene, which keeps a missing bar apart from an empty one
  // at 0.
  static float BarScale() {
    ObjectHandle bar = World::Get().Find("Canvas/TimeBar");
    return bar ? bar->transform().localScale().x : -1.0f;
  }
};

TEST_F(StartScene, TheFirstSceneMovesOnToStartATenthOfASecondAfterItStarts) {
  SceneManager::LoadScene("StartAtt");
  SceneManager::ApplyPendingLoad();
  // Time starts at zero with the engine reset, so the returned time is the delay itself; a timeout
  // gives -1 and fails the check below.
  const float at = RunUntil([] { return SceneManager::ActiveSceneName() == "Start"; }, 1.0f);
  EXPECT_NEAR(at, 0.1f, kDt + 1e-3f);
  EXPECT_TRUE(Script());
  ObjectHandle bar = World::Get().Find("Canvas/TimeBar");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->GetComponent<TimeBarScript>());
  EXPECT_FALSE(World::Get().Find("StartAtt")) << "the first scene is gone";
}

TEST_F(StartScene, ShowsOnlyWhatItsListHoldsInEitherLanguage) {
  const struct {
    const char* language;
    const char* title;
  } cases[] = {{"English", "Start/title_en"}, {"ChineseTraditional", "Start/title_zh"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Fresh();
    // Must follow Fresh, whose TearDown puts the language back to English.
    Device::language = c.language;
    std::set<std::string> found;
    // Installed before the first load so that the reads of both scenes are gathered.
    Resources::Watch([&](std::string_view p) { found.emplace(p); });
    SceneManager::LoadScene("StartAtt");
    SceneManager::ApplyPendingLoad();
    // Covers the tenth of a second in "StartAtt" and leaves about 0.4 s of "Start".
    RunFor(0.5f);
    // The callback holds a reference to `found`, which dies at the end of this pass.
    Resources::Watch(nullptr);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Start");
    for (const char* scene : {"StartAtt", "Start"}) {
      const std::vector<std::string> files = SceneFiles(scene, 0);
      EXPECT_EQ(SceneFiles(scene, 3), files) << "the start-up scenes have no theme";
    }
    const std::vector<std::string> files = SceneFiles("Start", 0);
    EXPECT_EQ(test::ExpectReadsOnlyListed(found, files, "Start"), 4)
        << "background, title and the bar's two pieces";
    EXPECT_TRUE(found.count(c.title));
  }
}

TEST_F(StartScene, TheBarFollowsTheCountdown) {
  const struct {
    const char* name;
    float consentAnswer;  // of the update; -1 never
    float menuAt;
  } cases[] = {{"no consent answer", -1.0f, 7.0f}, {"ads allowed after 2 s", 2.0f, 3.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    consent.updateAfter = c.consentAnswer;
    Begin();
    EXPECT_EQ(BarScale(), 0.0f) << "empty before the first frame";
    // A quarter of the 7 s countdown: 1.75 / 7 = 0.25.
    RunFor(1.75f);
    EXPECT_NEAR(BarScale(), 0.25f, 0.01f);
    if (c.consentAnswer > 0.0f) {
      // Without the jump about 4.25 s would still be left when this wait ends at 2.75 s, so
      // getting below 1.02 proves that the answer cut the countdown.
      ASSERT_GE(RunUntil([] { return StartScript::StartTime < 1.02f; }, 1.0f), 0.0f);
      // Frame delivers answers after the step, so the bar shows the new countdown only one step
      // later.
      Frame();  // the answer came between frames
      EXPECT_NEAR(BarScale(), (7.0f - 1.01f) / 7.0f, 0.01f) << "jumps with the countdown";
    }
    float last = BarScale();
    // The scale is read before each step, so `last` keeps the bar's final value in "Start" even if
    // the step opens "Menu" and the bar is gone. The 10 s limit ends the loop if "Menu" never
    // opens.
    while (menuLoads.empty() && Time::time < 10.0f) {
      last = BarScale();
      Frame();
    }
    ASSERT_EQ(menuLoads.size(), 1u);
    EXPECT_NEAR(menuLoads[0], c.menuAt, 0.1f);
    EXPECT_GT(last, 0.99f);
    EXPECT_LE(last, 1.0f);
  }
}

TEST_F(StartScene, TheTitleIsCentredAndTheBarInTheLowerThird) {
  const struct {
    int w, h;
  } sizes[] = {{540, 960}, {1280, 800}, {800, 1280}, {2400, 1080}, {320, 480}, {1080, 2400}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    const StartLayout l = ComputeStartLayout(s.w, s.h);
    // The picture covers the screen in its own shape.
    EXPECT_LE(l.background.x, 0.0f);
    // Covering may mean overflowing: at 540 x 960 a picture 540 wide is 1170 high, 210 more than
    // the screen.
    EXPECT_LE(l.background.y, 0.0f);
    EXPECT_GE(l.background.x + l.background.width, W);
    EXPECT_GE(l.background.y + l.background.height, H);
    EXPECT_NEAR(l.background.width / l.background.height, 720.0f / 1560.0f, 1e-3f);
    // The title on screen, centred, wide enough to read.
    EXPECT_NEAR(l.title.x + l.title.width / 2.0f, W / 2.0f, 0.5f);
    EXPECT_GE(l.title.x, 0.0f);
    EXPECT_LE(l.title.y + l.title.height, H);
    EXPECT_GE(l.title.width, 0.35f * W);
    // The bar below it, in the lower third, no wider than the title, thick enough to see.
    EXPECT_LT(l.barBack.y + l.barBack.height / 2.0f, H / 3.0f);
    // y grows upwards here, so "below" means that the bar's top edge lies under the title's y.
    EXPECT_LT(l.barBack.y + l.barBack.height, l.title.y);
    EXPECT_LE(l.barBack.width, l.title.width);
    EXPECT_GE(l.barBack.height, 14.0f);
    EXPECT_NEAR(l.bar.x, l.barBack.x, 0.5f);
    EXPECT_LE(l.bar.height, l.barBack.height);
  }
}

}  // namespace
}  // namespace ct
