// A steady play frame allocates nothing: the real "MainGame" scene, started and settled, runs
// ten seconds of frames with no input while every operator new is counted. The counting operator
// new (counting_allocator.cpp) replaces the global one, which is why this is a program of its own.
#include <gtest/gtest.h>

#include <string_view>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/board/PathFollower.h"
#include "game/levels/LevelLookup.h"
#include "game/levelselect/LevelPage.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/scenes/counting_allocator.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

TEST(CountingAllocator, SeesAllocations) {
  long seen = 0;
  {
    test::CountAllocations counter;
    std::string s(100, 'x');
    auto* i = new int(3);
    delete i;
    seen = counter.count();
  }
  EXPECT_EQ(seen, 2);
}

struct LevelCase {
  const char* name;
  PlaySelection level;
  bool solvable = false;  // the SolvableDeals setting on
};

// The page families' levels from their tables, or, for a slot the tables leave empty, the first
// classic level in its place.
std::string_view PageLevelOrStandIn(int family, int index) {
  const std::string_view table = MakeCube::TableFamilyLevel(family, index);
  return table.empty() ? LookupLevel(0, 0, 0, 0).string : table;
}

class SteadyFrame : public test::EngineTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript::ResetSelection();
    MakeCube::FamilyLevels = &PageLevelOrStandIn;
  }
  void TearDown() override {
    MakeCube::FamilyLevels = &MakeCube::TableFamilyLevel;
    test::EngineTest::TearDown();
  }
  static void Frame() {
    Input::BeginFrame();
    Engine::Frame(1.0f / 60.0f);
  }
  // Play may begin, every flight has landed (its path is gone) and no settle move is under way.
  static bool Settled(const PlayScript& play, const MakeCube& cube) {
    if (!play.StartRunFlag || MakeCube::BusyTime > 0.0f || cube.MoveTime > 0.0f ||
        play.KeyBusyTime > 0.0f)
      return false;
    for (const ObjectHandle& t : cube.childCubeObj)
      if (GameObject* o = t.get())
        if (auto* f = o->GetComponent<PathFollower>(); f && f->StartFlag != 0 && f->flightPath)
          return false;
    return true;
  }
  static GameObject* scripts() { return World::Get().Find("Scripts").get(); }
};

TEST_P(SteadyFrame, AllocatesNothingWhileTheTimerRuns) {
  if (GetParam().solvable) Settings::SetInt("SolvableDeals", 1);
  std::string error;
  ASSERT_TRUE(SelectPlayLevel(GetParam().level, &error)) << error;
  SceneManager::LoadScene("MainGame");
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  Frame();
  GameObject* controller = World::Get().Find("PlayController").get();
  GameObject* scripts = World::Get().Find("Scripts").get();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(scripts, nullptr);
  PlayScript* play = controller->GetComponent<PlayScript>();
  MakeCube* cube = scripts->GetComponent<MakeCube>();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->DealtSolvable(), GetParam().solvable);
  int waited = 0;
  for (; waited < 3000 && !Settled(*play, *cube); ++waited) Frame();
  ASSERT_TRUE(Settled(*play, *cube)) << "still starting after " << waited << " frames";
  // Past the flights' leftovers (their paths go 35 s after the start) and the first sizes of
  // every reused buffer.
  for (int i = 0; i < 60; ++i) Frame();

  const std::string timeBefore = play->TimeObjText->text;
  const std::string tilesBefore = play->TilesObjText->text;
  long allocations = 0;
  {
    test::CountAllocations counter;
    for (int i = 0; i < 600; ++i) Frame();
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0);
  // The frames measured were real play: the HUD's clock moved on, ten seconds of it.
  EXPECT_EQ(play->RunStep, 1007);
  EXPECT_NE(play->TimeObjText->text, timeBefore);
  EXPECT_EQ(play->TilesObjText->text, tilesBefore);
  EXPECT_FALSE(tilesBefore.empty());
}

TEST_F(SteadyFrame, TheInnovateSettleMoveAllocatesNothing) {
  std::string error;
  ASSERT_TRUE(SelectPlayLevel({false, true, 4, 0, 1}, &error)) << error;
  SceneManager::LoadScene("MainGame");
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  Frame();
  PlayScript* play = World::Get().Find("PlayController")->GetComponent<PlayScript>();
  MakeCube* cube = World::Get().Find("Scripts")->GetComponent<MakeCube>();
  for (int i = 0; i < 3000 && !Settled(*play, *cube); ++i) Frame();
  ASSERT_TRUE(Settled(*play, *cube));
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_GE(cube->enPairHitX1, 0) << "no free pair to clear";
  const int a = (*cube->Cells)(cube->enPairHitX1, cube->enPairHitY1, cube->enPairHitZ1).Idx;
  const int b = (*cube->Cells)(cube->enPairHitX2, cube->enPairHitY2, cube->enPairHitZ2).Idx;
  scripts()->SendMessage(BoardMessages::SeledObject, a);
  Frame();
  scripts()->SendMessage(BoardMessages::SeledObject, b);
  int frames = 0;
  for (; frames < 120 && !(cube->DelayMoveTime <= 0.0f && cube->MoveTime > 0.0f); ++frames) Frame();
  ASSERT_GT(cube->MoveTime, 0.0f) << "the pair did not start a settle move";
  long allocations = 0;
  int settleFrames = 0;
  {
    test::CountAllocations counter;
    for (; settleFrames < 120 && cube->MoveTime > 0.0f; ++settleFrames) Frame();
    allocations = counter.count();
  }
  EXPECT_GT(settleFrames, 30);
  EXPECT_EQ(allocations, 0);
}

// The level-select pages: their previews built, the rig turning them and the labels drawn.
TEST_F(SteadyFrame, ALevelPageAllocatesNothingWhileThePreviewsTurn) {
  struct Case {
    PageSelection page;
  };
  const Case cases[] = {
      {{false, false, 1, 62, 0}}, {{false, true, 4, 3, 3}}, {{true, false, 0, 5, 2}}};
  for (const Case& c : cases) {
    Engine::Reset();
    std::string error;
    ASSERT_TRUE(SelectLevelPage(c.page, &error)) << error;
    SceneManager::LoadScene(LevelPageScene(c.page.modern));
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    for (int i = 0; i < 60; ++i) Frame();
    GameObject* controller = World::Get().Find("PageController").get();
    ASSERT_NE(controller, nullptr);
    const LevelPage* page = controller->GetComponent<LevelPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_LT(page->StepCount, 0.0f) << "the previews were not built";
    const float yaw = World::Get().Find("CameraRig")->GetComponent<FreeLookCam>()->lookAngle();
    long allocations = 0;
    {
      test::CountAllocations counter;
      for (int i = 0; i < 600; ++i) Frame();
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << LevelPageScene(c.page.modern) << " group " << c.page.group;
    // The frames measured were the page's: the rig turned and the labels were drawn.
    EXPECT_GT(World::Get().Find("CameraRig")->GetComponent<FreeLookCam>()->lookAngle(),
              yaw + 50.0f);
    EXPECT_GE(GUI::Commands().size(), 2u);
  }
}

// The random-tile page with its nine previews turning and labelled, and the challenge map with
// its frames, on a page with open levels, best times and padlocks.
TEST_F(SteadyFrame, TheRandomTilePageAndTheChallengeMapAllocateNothingWhenIdle) {
  for (const char* scene : {"LevelRand", "LevelChallenge"}) {
    Engine::Reset();
    Settings::SetInt("RunMaxLevelB", 3);
    Settings::SetFloat("RecordTimeB_1", 75.0f);
    Settings::SetFloat("RecordTimeC0_2", 75.0f);
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(SceneManager::ApplyPendingLoad()) << scene;
    for (int i = 0; i < 60; ++i) Frame();
    const size_t objects = World::Get().Roots().size();
    long allocations = 0;
    {
      test::CountAllocations counter;
      for (int i = 0; i < 600; ++i) Frame();
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << scene;
    // The frames measured were the page's, built and standing.
    EXPECT_EQ(SceneManager::ActiveSceneName(), scene);
    EXPECT_EQ(World::Get().Roots().size(), objects);
    EXPECT_GT(objects, 15u) << scene;
    if (std::string_view(scene) == "LevelRand") {
      EXPECT_GE(GUI::Commands().size(), 9u);
    }
  }
}

// The front door: the start screen with its bar filling, the main menu with its stack swinging
// and its reward and privacy checks, the sub-menu; the start-up controller and its ad scheduler
// run in every one of them.
TEST_F(SteadyFrame, TheStartScreenAndTheMenusAllocateNothing) {
  for (const char* scene : {"Start", "Menu", "MenuSub"}) {
    Engine::Reset();
    // The consent form stays open, so the start screen stays for its 7 s.
    Settings::SetInt("ConsentRegion", std::string_view(scene) == "Start" ? 1 : 0);
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(SceneManager::ApplyPendingLoad()) << scene;
    // Past the menus' input locks, the consent answer and the first ad loads.
    for (int i = 0; i < 60; ++i) Frame();
    if (std::string_view(scene) == "Start") {
      ASSERT_TRUE(World::Get().Find("Canvas/TimeBar"));
    }
    long allocations = 0;
    {
      test::CountAllocations counter;
      for (int i = 0; i < 240; ++i) Frame();
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << scene;
    EXPECT_EQ(SceneManager::ActiveSceneName(), scene) << "the frames measured were the scene's";
  }
  Settings::DeleteKey("ConsentRegion");
}

INSTANTIATE_TEST_SUITE_P(
    Families, SteadyFrame,
    ::testing::Values(LevelCase{"Classic_0_0", {false, false, 0, 0, 0}},
                      LevelCase{"Innovate_4_0", {false, true, 4, 0, 1}},
                      LevelCase{"Modern_2_0", {true, false, 2, 0, 2}},
                      LevelCase{"Challenge_0", {false, false, 0, 0, 0, 1}},
                      LevelCase{"RandomTile_7", {false, false, 0, 7, 3, 2}},
                      LevelCase{"Innovate_4_0_Solvable", {false, true, 4, 0, 1}, true}),
    [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ct
