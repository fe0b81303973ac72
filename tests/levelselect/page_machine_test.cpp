// The one page machine under all four level-select pages: each page is read and shown the same
// way, takes no press before its first page is on screen, turns and wraps with the same arrows
// and leaves on the back key in any state.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/levelselect/PageMachine.h"
#include "scenes/LevelScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct PageCase {
  const char* scene;
  bool modern;  // for the Classic and Modern pages' selection
};
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.scene;
}

class PageMachineTest : public test::EngineTest, public ::testing::WithParamInterface<PageCase> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  static void Frame() { StepFrame(1.0f / 60.0f); }
  static PageMachine* Machine() {
    GameObject* c = World::Get().Find("PageController").get();
    return c ? c->GetComponent<PageMachine>() : nullptr;
  }
  static PageMachine* Open() {
    const PageCase& c = GetParam();
    std::string error;
    if (std::string(c.scene) == "Level" || std::string(c.scene) == "LevelModern") {
      EXPECT_TRUE(SelectLevelPage({.modern = c.modern}, &error)) << error;
    }
    SceneManager::LoadScene(c.scene);
    EXPECT_TRUE(SceneManager::ApplyPendingLoad());
    return Machine();
  }
};

TEST_P(PageMachineTest, ShowsTheFirstPageAfterATenthOfASecondAndOnlyThenTakesPresses) {
  PageMachine* p = Open();
  ASSERT_NE(p, nullptr);
  // A press in the middle of the page (a slot on every page) in every other frame until then.
  const Vec2 middle{Screen::width / 2.0f, Screen::height / 2.0f};
  int frames = 0;
  for (; frames < 30 && !p->StartRunFlag; ++frames) {
    EXPECT_NE(p->StepCount, -1.0f) << "the page was shown before it took presses";
    const bool down = frames % 2 == 0;
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(middle);
      Input::PointerButton(0, down);
    });
    ASSERT_EQ(SceneManager::ActiveSceneName(), GetParam().scene) << "a press was taken early";
  }
  ASSERT_TRUE(p->StartRunFlag);
  // Start, the records, a tenth of a second, then the page: at 60 frames a second.
  EXPECT_GE(frames, 7);
  EXPECT_LE(frames, 9);
  EXPECT_EQ(p->StepCount, -1.0f);
}

TEST_P(PageMachineTest, ArrowsWrapAtBothEndsAndTheTurnedPageIsShownNextFrame) {
  PageMachine* p = Open();
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 60 && !(p->StartRunFlag && p->BusyTime <= 0.0f); ++i) Frame();
  ASSERT_TRUE(p->StartRunFlag);
  const int pages = p->PageCount();
  ASSERT_GT(pages, 1);
  ASSERT_EQ(p->SelPage, 0);
  p->OnButtonLeft();
  EXPECT_EQ(p->SelPage, pages - 1) << "left of the first page is the last";
  for (int i = 0; i < 30 && p->BusyTime > 0.0f; ++i) Frame();
  Frame();
  p->OnButtonRight();
  EXPECT_EQ(p->SelPage, 0) << "right of the last page is the first";
  Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), GetParam().scene);
}

TEST_P(PageMachineTest, TheBackKeyLeavesForTheMenuEvenBeforeThePageIsShown) {
  for (const int wait : {0, 30}) {
    SCOPED_TRACE("after " + std::to_string(wait) + " frames");
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < wait; ++i) Frame();
    StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  }
}

INSTANTIATE_TEST_SUITE_P(AllPages, PageMachineTest,
                         ::testing::Values(PageCase{"Level", false}, PageCase{"LevelModern", true},
                                           PageCase{"LevelRand", false},
                                           PageCase{"LevelChallenge", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace ct
