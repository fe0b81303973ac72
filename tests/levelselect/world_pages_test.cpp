// The random-tile page "LevelRand" and the challenge map "LevelChallenge" as a player meets them:
// built by their scene builders, touched and clicked through the page's camera, paged, their
// records read from the settings, their frames locked and opened by the stored progress, and a
// level chosen.
#include <gtest/gtest.h>

#include <limits>

#include <set>
#include <string>
#include <vector>

#include "bots/LevelPageBot.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/levelselect/LevelChallengeScript.h"
#include "game/levelselect/LevelRandScript.h"
#include "game/menu/MenuScript.h"
#include "game/previews/QuickShowRandomProc.h"
#include "game/startup/StartScript.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Which input path a simulated press takes: pointer events or touch events. Tests mix the two so
// that both paths lead to the same page behaviour.
enum class Press { Mouse, Touch };

class WorldPagesTest : public test::EngineTest {
 protected:
  // The base fixture is set up first, then the scenes are registered. Tests that call
  // Engine::Reset for each case repeat the registration themselves before they open a page.
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  static void Frame() { StepFrame(1.0f / 60.0f); }
  // Applies the load at once instead of leaving it to a later frame. A failed ASSERT returns only
  // from this helper, not from the test, so callers still have to check what they get back.
  static void Open(const char* scene) {
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  }
  // Opens the random-tile page and waits until its previews are built.
  static LevelRandScript* OpenRand() {
    Open("LevelRand");
    // Sixty frames is one simulated second. The controller is looked up again after each frame,
    // and a missing controller counts as not ready yet.
    for (int i = 0; i < 60; ++i) {
      Frame();
      if (LevelRandScript* p = Rand(); p && p->RunStep == LevelRandScript::RunStepIdle) return p;
    }
    // ASSERT macros need a void function, so the timeout is recorded as a failure and null is
    // returned. Callers stop on that with their own ASSERT_NE.
    ADD_FAILURE() << "the random-tile page never built its previews";
    return nullptr;
  }
  // Opens the challenge map and waits until it takes touches.
  static LevelChallengeScript* OpenChallenge() {
    Open("LevelChallenge");
    for (int i = 0; i < 60; ++i) {
      Frame();
      // StartRunFlag marks the point from which the map takes presses. Returning earlier would
      // make the tests' first taps go unheard.
      if (LevelChallengeScript* m = Map(); m && m->StartRunFlag) return m;
    }
    ADD_FAILURE() << "the challenge map never took touches";
    return nullptr;
  }
  static LevelRandScript* Rand() {
    GameObject* c = World::Get().Find("PageController").get();
    return c ? c->GetComponent<LevelRandScript>() : nullptr;
  }
  static LevelChallengeScript* Map() {
    GameObject* c = World::Get().Find("PageController").get();
    return c ? c->GetComponent<LevelChallengeScript>() : nullptr;
  }
  // The screen point the page's camera shows world point (x, y) at.
  static Vec2 Screen(float x, float y) {
    const Camera* cam = Camera::main();
    // EXPECT and not ASSERT because the function returns a value. Without a camera the test is
    // already marked as failed and the point falls back to a default one.
    EXPECT_NE(cam, nullptr);
    if (!cam) return {};
    const Vec3 s = cam->WorldToScreenPoint({x, y, -2.9f});
    return {s.x, s.y};
  }
  // A press and its release, a frame each.
  static void Tap(Vec2 p, Press how) {
    // Both branches step exactly two frames, so whatever needs a press frame and one more frame
    // has happened when Tap returns. Work that takes longer needs extra Frame calls in the test.
    if (how == Press::Mouse) {
      StepFrame(1.0f / 60.0f, [&] {
        Input::PointerMove(p);
        Input::PointerButton(0, true);
      });
      StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
    } else {
      // Both events carry finger id 7, which makes the second one the end of the same touch and
      // not a new finger.
      StepFrame(1.0f / 60.0f, [&] { Input::TouchEvent(7, TouchPhase::Began, p); });
      StepFrame(1.0f / 60.0f, [&] { Input::TouchEvent(7, TouchPhase::Ended, p); });
    }
  }
  // The world point is converted through the camera that is current at the call, so the page to be
  // pressed must already be open.
  static void TapWorld(float x, float y, Press how = Press::Mouse) { Tap(Screen(x, y), how); }
  // The level number each slot's preview shows (-1: empty, -2: no preview).
  static std::vector<int> Shown(const LevelRandScript& p) {
    std::vector<int> out;
    for (int s = 0; s < 9; ++s) {
      const GameObject* o = p.LCamManager[static_cast<size_t>(s)].get();
      const auto* q = o ? o->GetComponent<QuickShowRandomProc>() : nullptr;
      out.push_back(q ? q->Level1 : -2);
    }
    return out;
  }
  // The expected numbers for a page of nine slots out of 50 levels, counted from 1. Page 1 gives
  // 10 to 18; page 5 starts at 5 * 9 = 45, so its slots 0 to 4 give 46 to 50 and slots 5 to 8 give
  // -1.
  static std::vector<int> PageLevels(int page) {
    std::vector<int> out;
    for (int s = 0; s < 9; ++s) out.push_back(page * 9 + s < 50 ? page * 9 + s + 1 : -1);
    return out;
  }
  // Gives null for an empty handle as well as for an object without a sprite renderer, so a test
  // can compare sprites without checking the handle first.
  static const Sprite* SpriteOf(const ObjectHandle& h) {
    const GameObject* o = h.get();
    const auto* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite : nullptr;
  }
};

// ---- The random-tile page ----

TEST_F(WorldPagesTest, RandPageStartsOnItsPageWithItsPageCountAndAdFlag) {
  // Set before the scene opens, because the page picks its starting page from this static.
  MenuScript::SelPageC = 3;
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  // 50 levels at nine to a page fill five pages and leave five levels for a sixth.
  EXPECT_EQ(MenuScript::SelPageMaxC, 6);
  EXPECT_TRUE(StartScript::InterstitialReloadFlag);
  EXPECT_EQ(Shown(*p), PageLevels(3));
  for (const char* bar :
       {"pblv_randomtile_en", "pblv_left", "pblv_right", "pblv_menu", "pblv_random"})
    EXPECT_TRUE(World::Get().Find(bar)) << bar;
}

// On a wide screen both pages stand otherwise (the arrows beside the grid, home by the title, the
// columns spread): a press where each piece is drawn still does what it says, at the far edge of
// a widened slot too, and a press between the spread frames hits none.
TEST_F(WorldPagesTest, AWideScreensPagesTakePressesWhereTheirPiecesAreDrawn) {
  // The size is set before either page opens, since the layout under test depends on it. Inside
  // this class Screen is also a helper function, but a name before :: is looked up among types and
  // namespaces only, so this still reaches the engine's Screen.
  Screen::width = 1280;
  Screen::height = 800;
  {
    MenuScript::SelPageC = 0;
    LevelRandScript* p = OpenRand();
    ASSERT_NE(p, nullptr);
    // Guards the rest of the block: if the columns kept their upright width, the presses below
    // would pass without testing the wide layout.
    EXPECT_GT(p->LCamWidth2, LevelRandScript::kSlotHalf.x) << "the columns did not spread";
    const GameObject* right = p->MenuRightObj.get();
    ASSERT_NE(right, nullptr);
    const Vec3 at = right->transform().position();
    EXPECT_GT(at.x, p->LCamPos[2].x + p->LCamWidth2) << "the right arrow is not beside the grid";
    TapWorld(at.x, at.y);
    // Leaves time for the turned page to be shown before its previews are read and a slot is
    // pressed.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(p->SelPage, 1);
    EXPECT_EQ(Shown(*p), PageLevels(1));
    // Slot 5's far right edge, past where an upright slot ends.
    const Vec2 slot = p->LCamPos[5];
    // Makes sure the press falls where only a widened slot reaches. With an upright half width of
    // 0.85, the wide half width has to be more than about 0.895 for this to hold.
    ASSERT_GT(slot.x + 0.95f * p->LCamWidth2, slot.x + LevelRandScript::kSlotHalf.x);
    TapWorld(slot.x + 0.95f * p->LCamWidth2, slot.y);
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
    // Levels are stored from 0: page 1 starts at index 9, and slot 5 makes it 14.
    EXPECT_EQ(MenuScript::SelLevelC, 9 + 5);
  }
  {
    MenuScript::SelPageB = 0;
    LevelChallengeScript* m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    EXPECT_GT(m->ColumnSpread, 1.0f) << "the columns did not spread";
    const GameObject* right = m->MenuRightObj.get();
    ASSERT_NE(right, nullptr);
    // Column positions are frame centres, so adding a whole frame width asks for the arrow to
    // stand at least half a frame clear of the last column's edge.
    EXPECT_GT(right->transform().position().x, m->ColumnX(3) + m->FrameWidth)
        << "the right arrow is not beside the frames";
    // Between the first two columns of the top row: no frame.
    const float between = 0.5f * (m->ColumnX(0) + m->ColumnX(1));
    // The midpoint is outside both frames only if the centres are more than one frame width apart.
    // At exactly one width the frames would touch there and the point would belong to the left
    // one.
    ASSERT_GT(m->ColumnX(1) - m->ColumnX(0), m->FrameWidth) << "no room between the frames";
    EXPECT_EQ(m->GetTouchObjXY(between, m->RowY(4)).kind, PageMachine::HitKind::kNone);
    TapWorld(right->transform().position().x, right->transform().position().y);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m->SelPage, 1);
    // Level 1, open, where its frame is drawn.
    MenuScript::SelPageB = 0;
    // Opened afresh because the arrow press left the map on page 1. The pointer is replaced too,
    // as the old one belongs to the earlier scene.
    m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    const GameObject* home = m->MenuHomeObj.get();
    ASSERT_NE(home, nullptr);
    EXPECT_GT(home->transform().position().y, m->RowY(4)) << "home is not up by the title";
    TapWorld(m->ColumnX(0), m->RowY(4));
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  }
}

// Slots include their bounds and bar pieces exclude theirs. Slot 1 is hit at x = 0.85 but not at
// 0.8501, while the left arrow is missed at x = -1.25 and hit at -1.2501.
TEST_F(WorldPagesTest, RandHitTestKeepsSlotBoundsAndBarRectanglesStrict) {
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  using Hit = PageMachine::Hit;
  using enum PageMachine::HitKind;
  // A default Hit stands for nothing hit. The bar cases in the table name only a kind, so their
  // slot keeps its default as well.
  const Hit None{};
  auto Slot = [](int s) { return PageMachine::SlotHit(s); };
  struct Case {
    float x, y;
    Hit hit;
  };
  // The slots reach 0.85 to each side of their centre and 1.0 up and down: slot 0, centred on (-2,
  // 2), covers y from 1 to 3. The left arrow spans x from -2.75 to -1.25 and home from 0.125 to
  // 0.875, both ends left out, so x = 0 between home and random hits nothing.
  const Case cases[] = {
      {-2.0f, 2.0f, Slot(0)},     {0.0f, 2.0f, Slot(1)},     {2.0f, -2.7f, Slot(8)},
      {-2.0f, 3.0f, Slot(0)},     {-2.0f, 1.0f, Slot(0)},    {-2.0f, 3.001f, None},
      {-2.0f, 0.999f, None},      {-1.1501f, 2.0f, Slot(0)}, {-1.149f, 2.0f, None},
      {-1.0f, 2.0f, None},        {-0.8499f, 2.0f, Slot(1)}, {0.85f, 2.0f, Slot(1)},
      {-0.85f, 2.0f, Slot(1)},    {0.8501f, 2.0f, None},     {2.8499f, -3.6999f, Slot(8)},
      {-2.0f, -4.7f, kLeft},      {-1.2501f, -4.7f, kLeft},  {-1.25f, -4.7f, None},
      {-2.75f, -4.7f, None},      {-2.7499f, -4.7f, kLeft},  {2.0f, -4.7f, kRight},
      {1.25f, -4.7f, None},       {1.2501f, -4.7f, kRight},  {0.5f, -4.7f, kHome},
      {0.125f, -4.7f, None},      {0.1251f, -4.7f, kHome},   {0.875f, -4.7f, None},
      {0.8749f, -4.7f, kHome},    {-0.5f, -4.7f, kRandom},   {-0.125f, -4.7f, None},
      {-0.1251f, -4.7f, kRandom}, {-0.875f, -4.7f, None},    {0.0f, -4.7f, None},
      {-2.0f, -4.3f, None},       {-2.0f, -4.33f, kLeft},    {0.5f, -5.08f, None},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(p->HitTest(c.x, c.y) == c.hit) << "at (" << c.x << ", " << c.y << ")";
}

TEST_F(WorldPagesTest, RandTapOnASlotPlaysItsLevelAndEmptySlotsDoNothing) {
  struct Case {
    int page, slot;
    Press how;
    int level;  // -1: nothing happens
  };
  // The level index is page * 9 + slot: page 2 slot 4 gives 22 and page 5 slot 4 gives 49, the
  // last one. Page 5 slot 5 would be 50, which does not exist, so it is the first slot that must
  // do nothing.
  const Case cases[] = {
      {0, 0, Press::Mouse, 0},  {0, 8, Press::Touch, 8},  {2, 4, Press::Mouse, 22},
      {5, 4, Press::Touch, 49}, {5, 5, Press::Mouse, -1}, {5, 8, Press::Touch, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " slot " + std::to_string(c.slot));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript::SelPageC = c.page;
    // -7 is no level index, so a press that chose something is told apart from one that left the
    // selection alone.
    MenuScript::SelLevelC = -7;
    LevelRandScript* p = OpenRand();
    ASSERT_NE(p, nullptr);
    const Vec2 at = p->LCamPos[static_cast<size_t>(c.slot)];
    TapWorld(at.x, at.y, c.how);
    // An empty slot must leave all three traces untouched: the scene, the selection and the ad
    // flag. The cases before it set that flag, so the check also relies on it having been cleared
    // since then.
    if (c.level < 0) {
      EXPECT_EQ(SceneManager::ActiveSceneName(), "LevelRand");
      EXPECT_EQ(MenuScript::SelLevelC, -7);
      EXPECT_FALSE(StartScript::InterstitialShowFlag);
    } else {
      EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
      EXPECT_EQ(MenuScript::SelLevelC, c.level);
      EXPECT_EQ(MenuScript::SelFamily, MenuScript::kFamilyRandomTile);
      EXPECT_TRUE(StartScript::InterstitialShowFlag);
    }
  }
}

TEST_F(WorldPagesTest, RandArrowsWrapBothWaysAndEveryTouchTurnsAPage) {
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  struct Step {
    float x;  // the arrow
    Press how;
    int page;
  };
  // The steps build on one another and cannot be reordered: from page 0 they go to 5, 4, 5, 0, 1
  // and back to 0, which crosses both ends and uses both kinds of press in each direction.
  const Step steps[] = {
      {-2.0f, Press::Mouse, 5}, {-2.0f, Press::Touch, 4}, {2.0f, Press::Mouse, 5},
      {2.0f, Press::Touch, 0},  {2.0f, Press::Mouse, 1},  {-2.0f, Press::Mouse, 0},
  };
  for (const Step& s : steps) {
    // The next press comes at once: the arrows keep no busy time.
    TapWorld(s.x, -4.7f, s.how);
    EXPECT_EQ(p->SelPage, s.page);
    EXPECT_EQ(MenuScript::SelPageC, s.page);
    EXPECT_EQ(Shown(*p), PageLevels(s.page)) << "page " << s.page;
  }
  // Two fingers landing in one frame turn two pages: each is taken where the first landed.
  MenuScript::SelLevelC = -7;
  // The steps above ended on page 0, where slot 0 holds a level. Had the second finger acted at
  // its own point, it would have chosen that level; acting at the first finger's point it presses
  // the right arrow again, which makes page 2.
  StepFrame(1.0f / 60.0f, [] {
    Input::TouchEvent(1, TouchPhase::Began, Screen(2.0f, -4.7f));
    Input::TouchEvent(2, TouchPhase::Began, Screen(-2.0f, 2.0f));
  });
  // Fatal on purpose: the next line reads the page through p, which belongs to this scene.
  ASSERT_EQ(SceneManager::ActiveSceneName(), "LevelRand") << "the second finger's slot was taken";
  EXPECT_EQ(p->SelPage, 2);
  EXPECT_EQ(MenuScript::SelLevelC, -7) << "the second finger's slot was taken";
}

TEST_F(WorldPagesTest, RandLastPageShowsItsFiveLevelsAndClearsTheRest) {
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  std::vector<int> tiles;
  auto preview = [&](int s) {
    return p->LCamManager[static_cast<size_t>(s)]->GetComponent<QuickShowRandomProc>();
  };
  // A slot that showed a level shows nothing once its page has no level for it.
  preview(7)->ShowLevel(7, "###-###z");
  // Two rows of three tiles; the dash between the rows and the closing z add none. This proves the
  // slot had something to clear before the page turns.
  ASSERT_EQ(preview(7)->TileCount, 6);
  TapWorld(-2.0f, -4.7f);  // page 0 -> page 5
  EXPECT_EQ(Shown(*p), (std::vector<int>{46, 47, 48, 49, 50, -1, -1, -1, -1}));
  EXPECT_EQ(preview(7)->TileCount, 0);
  EXPECT_TRUE(preview(7)->LabelText().empty());
  // An empty label and a zero count are not enough: the tile handles must be empty too, so that no
  // tile of the former level stays behind in the slot.
  for (const ObjectHandle& h : preview(7)->childCubeObj) EXPECT_FALSE(h);
  // Empty slots are not drawn; they are again once their page has levels for them.
  auto drawn = [&](int s) {
    return p->LCamManager[static_cast<size_t>(s)]->GetComponent<Camera>()->enabled();
  };
  EXPECT_TRUE(drawn(4));
  // Slots 4 and 5 are the two sides of the boundary on the last page: level 50 is drawn and the
  // slot after it is not. It is the slot's camera that is switched off, not the slot object.
  EXPECT_FALSE(drawn(5));
  EXPECT_FALSE(drawn(8));
  TapWorld(2.0f, -4.7f);  // back to page 0
  EXPECT_TRUE(drawn(5));
  EXPECT_TRUE(drawn(8));
}

TEST_F(WorldPagesTest, RandRandomObjectCanChooseEveryLevel) {
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  TapWorld(-0.5f, -4.7f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  EXPECT_EQ(MenuScript::SelFamily, MenuScript::kFamilyRandomTile);
  EXPECT_TRUE(StartScript::InterstitialShowFlag);
  // Starts the set with the level chosen by the real press, so that result has to lie in the valid
  // range as well.
  std::set<int> seen{MenuScript::SelLevelC};
  Engine::Reset();
  RegisterScenes(test::SourceDir().string() + "/assets");
  p = OpenRand();
  ASSERT_NE(p, nullptr);
  // With 50 equally likely levels, the chance that 1000 draws miss one of them is below one in ten
  // million. Act is called directly and no frame is stepped in between, so the page is not left
  // while p is in use.
  for (int i = 0; i < 1000; ++i) {
    p->Act({PageMachine::HitKind::kRandom});
    seen.insert(MenuScript::SelLevelC);
  }
  // Fifty distinct values with 0 as the smallest and 49 as the largest can only be the full range,
  // so no index is missing and none lies outside.
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 49);
}

TEST_F(WorldPagesTest, RandAnotherLevelGroupIsServedAsGroupZero) {
  // The page keeps the group number it was given but shows the levels of group 0, and a press on
  // slot 5 yields plain index 5 with no offset for the group.
  MenuScript::SelThemes = 3;
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->SelThemes, 3);
  EXPECT_EQ(Shown(*p), PageLevels(0));
  TapWorld(2.0f, -0.4f);  // slot 5
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  EXPECT_EQ(MenuScript::SelLevelC, 5);
}

TEST_F(WorldPagesTest, RandReadsItsRecordsAndThePreviewShowsTheBestTime) {
  // The key ends in the group and the level index counted from 0, so C0_7 belongs to the level
  // shown as number 8.
  Settings::SetFloat("RecordTimeC0_7", 65.4f);
  Settings::SetInt("RecordCountC0_7", 3);
  // Negative stored values must come out as zero, which the preview then treats as no record.
  Settings::SetFloat("RecordTimeC0_8", -4.0f);
  Settings::SetInt("RecordCountC0_8", -2);
  // Index 99 is the last one read; the key for index 100 is ignored and its entry stays zero.
  Settings::SetFloat("RecordTimeC0_99", 12.0f);
  Settings::SetFloat("RecordTimeC0_100", 12.0f);
  Settings::SetFloat("RecordTimeC1_6", 30.0f);  // another group's key
  LevelRandScript* p = OpenRand();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(LevelRandScript::RecordTime[7], 65.4f);
  EXPECT_EQ(LevelRandScript::RecordCount[7], 3);
  EXPECT_EQ(LevelRandScript::RecordTime[8], 0.0f);
  EXPECT_EQ(LevelRandScript::RecordCount[8], 0);
  EXPECT_FLOAT_EQ(LevelRandScript::RecordTime[99], 12.0f);
  EXPECT_EQ(LevelRandScript::RecordTime[100], 0.0f);
  EXPECT_EQ(LevelRandScript::RecordTime[6], 0.0f);
  auto label = [&](int s) {
    return p->LCamManager[static_cast<size_t>(s)]->GetComponent<QuickShowRandomProc>()->LabelText();
  };
  // 65.4 seconds is one minute and five seconds, with the fraction dropped. Levels without a time
  // get the name alone, with no second line.
  EXPECT_EQ(label(7), "Random 8\nbest 01:05");
  EXPECT_EQ(label(8), "Random 9");
  EXPECT_EQ(label(6), "Random 7");
}

TEST_F(WorldPagesTest, RandHomeAndBackKeyGoToTheMenu) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "home");
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    ASSERT_NE(OpenRand(), nullptr);
    if (key) {
      // The back key needs just this one frame, whereas home needs one more after its tap.
      StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
    } else {
      TapWorld(0.5f, -4.7f);
      Frame();  // home leaves through the state machine
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  }
}

// ---- The random-tile preview ----

TEST_F(WorldPagesTest, RandomPreviewDrawsMaybeTilesSeeThroughWhereTheLevelPutsThem) {
  ASSERT_NE(OpenRand(), nullptr);
  auto* q = World::Get().Find("L1 Camera")->GetComponent<QuickShowRandomProc>();
  ASSERT_NE(q, nullptr);
  // Two layers: row 0 "##@", row 1 "#.@" (a gap), and one tile above the first.
  q->ShowLevel(3, "##@-#.@/#z");
  // Three tiles in the first row, two in the second, where the dot adds none, and one in the upper
  // layer. Only the two '@' tiles count as maybe tiles.
  ASSERT_EQ(q->TileCount, 6);
  EXPECT_EQ(q->MaybeCount, 2);
  // ShowLevel takes an index from 0, while Level1 holds the number from 1.
  EXPECT_EQ(q->Level1, 4);
  std::vector<Vec3> at;
  std::vector<bool> seeThrough;
  for (int i = 0; i < q->TileCount; ++i) {
    GameObject* t = q->childCubeObj[static_cast<size_t>(i)].get();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->layer(), q->layer);
    const auto* r = t->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // A maybe tile has to differ in three ways at once: the translucent flag, an alpha below 0.6
    // and a tint with less than full red.
    seeThrough.push_back(r->translucent && r->tint.a < 0.6f && r->tint.r < 1.0f);
    at.push_back(t->transform().position());
  }
  // Tiles are stored row by row and then layer by layer: 0 to 2 are the first row, 3 and 4 the
  // second row's '#' and '@', and 5 the upper tile. The position checks below rely on this order.
  EXPECT_EQ(seeThrough, (std::vector<bool>{false, false, true, false, true, false}));
  // The gap keeps the column: the second row's '@' stands behind the first row's.
  EXPECT_FLOAT_EQ(at[4].x, at[2].x);
  EXPECT_NE(at[4].z, at[2].z);
  EXPECT_FLOAT_EQ(at[3].x, at[0].x);
  // The upper layer's tile stands on the first one.
  EXPECT_FLOAT_EQ(at[5].x, at[0].x);
  EXPECT_FLOAT_EQ(at[5].z, at[0].z);
  EXPECT_GT(at[5].y, at[0].y);
  // Centred on the anchor across the level's width.
  const Vec3 anchor = q->target->transform().position();
  // Tiles 0 and 2 are the ends of the widest row, so their mean x has to be the anchor's x.
  EXPECT_FLOAT_EQ(at[0].x + at[2].x, 2.0f * anchor.x);

  // The slot camera widens for a larger level, so every level fills its slot.
  const Camera* cam = World::Get().Find("L1 Camera")->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  // Taken while the small level is still shown, since the next call changes this same camera.
  const float small = cam->fieldOfView;
  // Seven rows of ten tiles against the three by two of the first level, large enough that the
  // view has to open by more than half again.
  q->ShowLevel(3, "##########-##########-##########-##########-##########-##########-##########z");
  EXPECT_GT(cam->fieldOfView, small * 1.5f);

  q->ShowLevel(-1, "");
  EXPECT_EQ(q->Level1, -1);
  EXPECT_TRUE(q->LabelText().empty());
  for (const ObjectHandle& h : q->childCubeObj) EXPECT_FALSE(h);

  // Shows a level again because the slot was just cleared; otherwise the message below would have
  // nothing to remove and the check would pass by itself.
  q->ShowLevel(0, "#@#z");
  ASSERT_EQ(q->TileCount, 3);
  World::Get().Find("L1 Camera")->SendMessage(RandomPreviewMessages::RemoveCube, 0);
  for (const ObjectHandle& h : q->childCubeObj) EXPECT_FALSE(h);
}

// ---- The challenge map ----

struct CellLook {
  bool frame = false;
  int digits = 0;
  // True when a digit stands more than 0.1 above the row's centre, which is how an open level
  // looks. A cell without digits stays false, so this says nothing about a bare frame.
  bool raised = false;
  bool lock = false;
  // Leaves out the padlock, which sits in the first of the same five places.
  int timeGlyphs = 0;
};

// Reads a cell from the objects actually built for it and not from the stored progress, so the
// tests compare the drawn map with the rule. Column c counts from the left and row r from the
// bottom.
CellLook LookOf(const LevelChallengeScript& m, int c, int r) {
  CellLook l;
  const auto x = static_cast<size_t>(c), y = static_cast<size_t>(r);
  l.frame = static_cast<bool>(m.childFrameObj[x][y]);
  for (const auto* g : {&m.childNum0Obj, &m.childNum1Obj, &m.childNum2Obj})
    if (const GameObject* d = (*g)[x][y].get()) {
      ++l.digits;
      l.raised = d->transform().position().y > m.RowY(r) + 0.1f;
    }
  const GameObject* first = m.childTimeObj[0][x][y].get();
  const auto* sr = first ? first->GetComponent<SpriteRenderer>() : nullptr;
  l.lock = sr && sr->sprite == Resources::Load<Sprite>("Level/fr__lock");
  // A padlock takes place 0, so counting starts behind it. Time glyphs left in places 1 to 4 of a
  // locked cell would still be counted and so noticed.
  for (int k = l.lock ? 1 : 0; k < 5; ++k)
    if (m.childTimeObj[static_cast<size_t>(k)][x][y]) ++l.timeGlyphs;
  return l;
}

TEST_F(WorldPagesTest, ChallengeLocksFollowTheStoredProgress) {
  struct Case {
    int progress;  // "RunMaxLevelB"; -1: none stored
    int page;
    int firstLocked;  // 1-based number of the first locked level
  };
  // The first locked number is the progress plus 2: progress 25 opens levels 1 to 26 and locks 27.
  // With 99 it would be 101, past the last level, so nothing is locked; no stored value behaves as
  // 0.
  const Case cases[] = {{-1, 0, 2}, {-1, 3, 2}, {25, 1, 27}, {25, 0, 27}, {99, 4, 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE("progress " + std::to_string(c.progress) + " page " + std::to_string(c.page));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // Written after the reset and before the map opens, because the map takes its locks from the
    // stored value.
    if (c.progress >= 0) Settings::SetInt("RunMaxLevelB", c.progress);
    MenuScript::SelPageB = c.page;
    LevelChallengeScript* m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MenuScript::RunMaxSubLevelB, std::max(c.progress, 0));
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 4; ++col) {
        const int n = m->BallID[static_cast<size_t>(col)][static_cast<size_t>(r)];
        // Row 4 is the top row and holds the lowest numbers. On page 1, column 2 of row 3 gives 20
        // + 4 + 2 + 1 = 27.
        EXPECT_EQ(n, c.page * 20 + (4 - r) * 4 + col + 1);
        const CellLook l = LookOf(*m, col, r);
        const bool open = n < c.firstLocked;
        EXPECT_TRUE(l.frame) << n;
        EXPECT_EQ(l.digits, n < 10 ? 1 : n < 100 ? 2 : 3) << n;
        EXPECT_EQ(l.raised, open) << n;
        EXPECT_EQ(l.lock, !open) << n;
        EXPECT_EQ(l.timeGlyphs, 0) << n;
      }
  }
}

TEST_F(WorldPagesTest, ChallengeWithNoProgressHasOneOpenLevelAnd99Padlocks) {
  LevelChallengeScript* m = OpenChallenge();
  ASSERT_NE(m, nullptr);
  int locks = 0, open = 0;
  // Looks at each page and then presses the right arrow. The fifth press wraps back to page 0,
  // which the last check confirms.
  for (int page = 0; page < 5; ++page) {
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 4; ++c) {
        const CellLook l = LookOf(*m, c, r);
        locks += l.lock ? 1 : 0;
        open += l.raised ? 1 : 0;
      }
    TapWorld(1.4f, m->BarY());
  }
  // Both totals are needed: a page that failed to turn or to rebuild would be counted twice and
  // shift them, as only page 0 holds the open level.
  EXPECT_EQ(locks, 99);
  EXPECT_EQ(open, 1);
  EXPECT_EQ(m->SelPage, 0);
}

TEST_F(WorldPagesTest, ChallengeBestTimeGlyphs) {
  struct Case {
    float seconds;
    const char* drawn;  // the glyphs, in order
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Minutes run on past the hour, so 3725 s is 62 minutes and 5 seconds. Fractions are dropped,
  // 59.99 giving 00:59, and 1.9 s draws nothing while 2 s does. The ceiling is 99:59, or 5999 s.
  const Case cases[] = {{65.0f, "01:05"},
                        {3725.0f, "62:05"},
                        {1.9f, ""},
                        {2.0f, "00:02"},
                        {59.99f, "00:59"},
                        // What five glyphs cannot show, and what no clear leaves behind (a damaged
                        // or edited store): the longest time they can show, or nothing.
                        {5999.9f, "99:59"},
                        {6005.0f, "99:59"},
                        {2e11f, "99:59"},
                        {std::numeric_limits<float>::max(), "99:59"},
                        {-5.0f, ""}};
  // The store keeps no infinity or NaN, but the text is made from any float.
  EXPECT_EQ(ChallengeTimeGlyphs(kInf), "99:59");
  EXPECT_EQ(ChallengeTimeGlyphs(-kInf), "");
  // NaN compares false with any bound, so it needs its own check: it must end as no text, like a
  // negative time.
  EXPECT_EQ(ChallengeTimeGlyphs(std::numeric_limits<float>::quiet_NaN()), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s");
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // Progress 30 opens levels up to 31, which puts the two timed levels on different sides of the
    // lock.
    Settings::SetInt("RunMaxLevelB", 30);
    Settings::SetFloat("RecordTimeB_26", c.seconds);  // level 27: page 1, column 2, row 3
    Settings::SetFloat("RecordTimeB_38", c.seconds);  // level 39, locked: column 2, row 0
    MenuScript::SelPageB = 1;
    LevelChallengeScript* m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->BallID[2][3], 27);
    const std::string drawn = c.drawn;
    for (size_t k = 0; k < 5; ++k) {
      const ObjectHandle& g = m->childTimeObj[k][2][3];
      // Places beyond the text must hold no object at all. For an empty text that means all five.
      if (k >= drawn.size()) {
        EXPECT_FALSE(g) << "glyph " << k;
        continue;
      }
      const std::string path =
          drawn[k] == ':' ? "NumW/num_colon" : "NumW/num_" + std::string(1, drawn[k]);
      EXPECT_EQ(SpriteOf(g), Resources::Load<Sprite>(path)) << "glyph " << k;
      // SpriteOf copes with an empty handle, but the position checks below go through it, so they
      // must not run without an object.
      ASSERT_TRUE(g);
      // Five glyphs 0.15 apart, starting 0.3 left of the column's centre, end 0.3 right of it,
      // which puts the colon in the middle.
      EXPECT_NEAR(g->transform().position().x, m->ColumnX(2) - 0.3f + 0.15f * k, 1e-5f);
      EXPECT_NEAR(g->transform().position().y, m->RowY(3) - 0.2f, 1e-5f);
    }
    // A locked level's time is not drawn.
    const CellLook locked = LookOf(*m, 2, 0);
    EXPECT_TRUE(locked.lock);
    EXPECT_EQ(locked.timeGlyphs, 0);
  }
}

TEST_F(WorldPagesTest, ChallengeHitTestGivesSharedEdgesToTheLowerAndLeftFrame) {
  LevelChallengeScript* m = OpenChallenge();
  ASSERT_NE(m, nullptr);
  // Half sizes, so a centre plus w or h lies exactly on a frame's edge. The shared-edge cases
  // depend on the upright layout, where neighbouring frames touch.
  const float h = m->FrameHeight / 2.0f, w = m->FrameWidth / 2.0f, yb = m->BarY();
  using enum PageMachine::HitKind;
  const PageMachine::Hit None{};
  auto AtFrame = [](int c, int r) {
    return PageMachine::SlotHit(LevelChallengeScript::SlotOf(c, r));
  };
  struct Case {
    float x, y;
    PageMachine::Hit hit;
  };
  // A point on a shared edge must give one frame and not two or none: the lower one between rows
  // and the left one between columns. At the right and top rim there is no neighbour, so the edge
  // still counts and 0.01 further out hits nothing.
  const Case cases[] = {
      {m->ColumnX(0), m->RowY(0) + h, AtFrame(0, 0)},      // edge of rows 0 and 1
      {m->ColumnX(2), m->RowY(3) + h, AtFrame(2, 3)},      // edge of rows 3 and 4
      {m->ColumnX(0) + w, m->RowY(2), AtFrame(0, 2)},      // edge of columns 0 and 1
      {m->ColumnX(2) + w, m->RowY(4), AtFrame(2, 4)},      // edge of columns 2 and 3
      {m->ColumnX(1) + w, m->RowY(1) + h, AtFrame(1, 1)},  // corner of four frames
      {m->ColumnX(3) + w, m->RowY(4) + h, AtFrame(3, 4)},  // outer corner, bounds included
      {m->ColumnX(3) + w + 0.01f, m->RowY(4), None},
      {m->ColumnX(0), m->RowY(4) + h + 0.01f, None},
      {-1.4f, yb, kLeft},
      {-2.49f, yb, kLeft},  // the arrows reach a full frame width each side
      {-2.51f, yb, None},
      {-0.4f, yb, kLeft},  // left of home, still the left arrow's
      {0.0f, yb, kHome},
      {0.4f, yb, kRight},
      {2.49f, yb, kRight},
      {0.0f, yb - h - 0.01f, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
    const PageMachine::Hit hit = m->GetTouchObjXY(c.x, c.y);
    EXPECT_TRUE(hit == c.hit) << "kind " << static_cast<int>(hit.kind) << " slot " << hit.slot;
  }
}

TEST_F(WorldPagesTest, ChallengeTapChoosesAnOpenLevelAndRefusesALockedOne) {
  struct Case {
    int page, c, r;
    Press how;
    int level;  // -1: locked
  };
  // Progress 25: levels 1..26 are open.
  const Case cases[] = {
      {0, 0, 4, Press::Mouse, 0},  {1, 1, 3, Press::Touch, 25}, {1, 1, 4, Press::Mouse, 21},
      {1, 2, 3, Press::Mouse, -1}, {4, 3, 0, Press::Touch, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + " cell " + std::to_string(c.c) + "," +
                 std::to_string(c.r));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Settings::SetInt("RunMaxLevelB", 25);
    MenuScript::SelPageB = c.page;
    // Choosing a level must set the group to 0 and a refusal must leave it alone, so it starts at
    // a value that shows the difference.
    MenuScript::SelThemes = 2;
    MenuScript::SelLevelB = -7;
    LevelChallengeScript* m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    // Cleared after the map is open, so the counts below cover the tap alone.
    Log::Clear();
    TapWorld(m->ColumnX(c.c), m->RowY(c.r), c.how);
    if (c.level < 0) {
      // Exactly one message: the press is refused once, and the release in the next frame does not
      // count as another press.
      EXPECT_EQ(Log::Count("sel locked!"), 1);
      EXPECT_EQ(SceneManager::ActiveSceneName(), "LevelChallenge");
      EXPECT_EQ(MenuScript::SelLevelB, -7);
      EXPECT_EQ(MenuScript::SelThemes, 2);
    } else {
      EXPECT_EQ(Log::Count("sel locked!"), 0);
      EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
      EXPECT_EQ(MenuScript::SelLevelB, c.level);
      EXPECT_EQ(MenuScript::SelThemes, 0);
      EXPECT_EQ(MenuScript::SelFamily, MenuScript::kFamilyChallenge);
    }
  }
}

TEST_F(WorldPagesTest, ChallengeAPagePastTheLastLevelShowsBareFramesOutOfRange) {
  // Progress far beyond the last level rules out the lock as the cause, so the refusal below can
  // only come from the range check.
  Settings::SetInt("RunMaxLevelB", 200);
  MenuScript::SelPageB = 5;  // levels 101..120 do not exist
  LevelChallengeScript* m = OpenChallenge();
  ASSERT_NE(m, nullptr);
  const CellLook l = LookOf(*m, 0, 4);
  EXPECT_TRUE(l.frame);
  // The frame is drawn though the number would be 101, but without digits, padlock or time.
  EXPECT_EQ(l.digits, 0);
  EXPECT_FALSE(l.lock);
  EXPECT_EQ(l.timeGlyphs, 0);
  Log::Clear();
  TapWorld(m->ColumnX(0), m->RowY(4));
  EXPECT_EQ(Log::Count("sel Out Range!"), 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "LevelChallenge");
}

TEST_F(WorldPagesTest, ChallengeArrowsWrapBothWaysAndEveryTouchTurnsAPage) {
  LevelChallengeScript* m = OpenChallenge();
  ASSERT_NE(m, nullptr);
  struct Step {
    float x;
    Press how;
    int page;
  };
  // Each step starts where the last one ended: 0, 4, 3, 4, 0, 1. Both ends are crossed, and each
  // arrow is pressed with the mouse and by touch.
  const Step steps[] = {{-1.4f, Press::Mouse, 4},
                        {-1.4f, Press::Touch, 3},
                        {1.4f, Press::Mouse, 4},
                        {1.4f, Press::Touch, 0},
                        {1.4f, Press::Mouse, 1}};
  for (const Step& s : steps) {
    TapWorld(s.x, m->BarY(), s.how);
    EXPECT_EQ(m->SelPage, s.page);
    EXPECT_EQ(MenuScript::SelPageB, s.page);
    Frame();  // the rebuild
    // Column 0 of row 4 is the top left cell and holds the page's first number, 61 on page 3 for
    // example, so this shows that the cells were renumbered and not just the page index.
    EXPECT_EQ(m->BallID[0][4], s.page * 20 + 1);
    // Touches stay accepted while the page rebuilds.
    EXPECT_TRUE(m->StartRunFlag);
  }
}

TEST_F(WorldPagesTest, ChallengeTakesTouchesOnlyAfterATenthOfASecond) {
  Open("LevelChallenge");
  Frame();
  LevelChallengeScript* m = Map();
  ASSERT_NE(m, nullptr);
  const Vec2 right = Screen(1.4f, m->BarY());
  // Six frames at 60 per second, a press in every other one: all within the first 0.1 s.
  for (int i = 0; i < 2; ++i) Tap(right, Press::Mouse);
  // The same wait must hold for touches, so the last two frames before the limit use a finger on
  // the right arrow instead of the mouse.
  StepFrame(1.0f / 60.0f, [] { Input::TouchEvent(3, TouchPhase::Began, Screen(1.4f, -3.025f)); });
  StepFrame(1.0f / 60.0f, [] { Input::TouchEvent(3, TouchPhase::Ended, Screen(1.4f, -3.025f)); });
  EXPECT_FALSE(m->StartRunFlag);
  EXPECT_EQ(m->SelPage, 0) << "a touch was taken before the map was ready";
  // Brings the total to ten frames since the map was opened, about 0.17 s, which is past the wait.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(m->StartRunFlag);
  // The same point that was ignored before now turns the page, which shows that the earlier
  // presses did aim at the arrow.
  Tap(right, Press::Mouse);
  EXPECT_EQ(m->SelPage, 1);
}

TEST_F(WorldPagesTest, ChallengeHomeAndBackKeyGoToTheMenu) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "home");
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    LevelChallengeScript* m = OpenChallenge();
    ASSERT_NE(m, nullptr);
    if (key)
      StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
    else
      TapWorld(0.0f, m->BarY());
    // Home leaves one frame later than the tap; for the back key the extra frame changes nothing.
    Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  }
}

// The whole round as a player makes it: level 1 chosen on the map, cleared in the play scene with
// pointer presses, left through the final panel, and the map it comes back to has level 2 open
// and level 1's best time on its frame; a tap on level 2 then plays it.
TEST_F(WorldPagesTest, ChallengeClearingLevelOneOpensLevelTwoOnTheMap) {
  LevelChallengeScript* m = OpenChallenge();
  ASSERT_NE(m, nullptr);
  // Without this, a map that left level 2 open from the start would pass the checks at the end.
  ASSERT_TRUE(LookOf(*m, 1, 4).lock) << "level 2 is open before level 1 was cleared";
  TapWorld(m->ColumnX(0), m->RowY(4));
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  ASSERT_EQ(MenuScript::SelFamily, MenuScript::kFamilyChallenge);
  ASSERT_EQ(MenuScript::SelLevelB, 0);

  BotHand hand(1.0f / 60.0f);
  PlaySelection level;
  level.family = MenuScript::kFamilyChallenge;
  LevelPageBotResult out;
  // Plays the level and leaves through the final panel; if it fails, out.error says why.
  ASSERT_TRUE(ClearAndLeave(hand, level, {}, out)) << out.error;
  EXPECT_TRUE(out.play.board.cleared);
  // The stored progress 1 means that levels 1 and 2 are open and level 3 is the first locked one.
  EXPECT_EQ(Settings::GetInt("RunMaxLevelB"), 1);
  const float best = Settings::GetFloat("RecordTimeB_0");
  // Also well above the 2 s under which the map draws no time, so the five glyphs expected below
  // must appear.
  EXPECT_GE(best, 5.0f) << "a clear of the first level takes longer than 5 s";

  // The old pointer belongs to the map that was left for the play scene, so it is dropped and the
  // new map is looked up.
  m = nullptr;
  // The comma assigns m before it is tested, once before each frame, and stops as soon as the new
  // map takes presses. After 60 frames the loop gives up, and the two asserts below tell a missing
  // map from one that is not ready.
  for (int i = 0; i < 60 && !(m = Map(), m && m->StartRunFlag); ++i) Frame();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->StartRunFlag);
  EXPECT_EQ(m->RunMaxLevel, 1);
  const CellLook one = LookOf(*m, 0, 4), two = LookOf(*m, 1, 4), three = LookOf(*m, 2, 4);
  EXPECT_TRUE(one.raised);
  EXPECT_EQ(one.timeGlyphs, 5);
  EXPECT_TRUE(two.raised);
  EXPECT_FALSE(two.lock);
  // Opening a level does not give it a time: level 2 has not been cleared yet.
  EXPECT_EQ(two.timeGlyphs, 0);
  EXPECT_TRUE(three.lock);

  // Presses the newly opened level to show that the open look and the accepted press agree; its
  // index is 1, counted from 0.
  TapWorld(m->ColumnX(1), m->RowY(4));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  EXPECT_EQ(MenuScript::SelLevelB, 1);
}

}  // namespace
}  // namespace ct
