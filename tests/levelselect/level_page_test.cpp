// The level-select pages "Level" and "LevelModern" as a player meets them: built by their scene
// builders, paged with their buttons' handlers, tapped through the pointer, their records read
// under each family's keys, and a level played from its page and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bots/LevelPageBot.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/levelselect/LevelModernScript.h"
#include "game/levelselect/LevelScript.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/previews/PreviewLook.h"
#include "game/previews/QuickShowModernProc.h"
#include "game/previews/QuickShowProc.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Shared by every test below. A test opens a page with Open, which stores a selection, loads the
// family's scene and steps frames until the page is ready; it then acts through handlers or taps
// and reads the outcome from the page, the world and the static fields of MenuScript. Time moves
// only when a frame is stepped, so each wait is a frame count at 60 frames to the second.
class LevelPageTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  static void Frame() { StepFrame(1.0f / 60.0f); }
  // Opens the page and waits until its previews are built and it takes taps.
  static LevelPage* Open(const PageSelection& s) {
    // The selection has to be stored before the load, because the scene builder gets no arguments:
    // only the scene's name carries the family, and the rest is read from what SelectLevelPage
    // left behind.
    std::string error;
    EXPECT_TRUE(SelectLevelPage(s, &error)) << error;
    SceneManager::LoadScene(LevelPageScene(s.modern));
    EXPECT_TRUE(SceneManager::ApplyPendingLoad());
    // Gives up after 120 frames, two seconds of game time, so a page that never gets ready fails
    // the test instead of hanging it.
    for (int i = 0; i < 120; ++i) {
      Frame();
      // Both conditions matter: StepCount drops below zero once the previews are built, and
      // BusyTime is the lock-out during which taps and buttons are ignored. A test that went on
      // with either pending would see empty slots or lose its first tap.
      if (LevelPage* p = Page(); p && p->StepCount < 0.0f && p->BusyTime <= 0.0f) return p;
    }
    ADD_FAILURE() << "the page never became ready";
    return nullptr;
  }
  // Looks the page up anew on each call, since a scene load can destroy it, and gives null when
  // there is no controller or it carries no LevelPage.
  static LevelPage* Page() {
    GameObject* c = World::Get().Find("PageController").get();
    return c ? c->GetComponent<LevelPage>() : nullptr;
  }
  // The level number each slot's preview shows (-1: empty).
  static std::vector<int> Shown(const LevelPage& p) {
    std::vector<int> out;
    for (int s = 0; s < 4; ++s) {
      // A slot with no object, or with neither kind of preview, is reported as -2. That keeps it
      // apart from -1, a preview that is there but empty, so a broken slot cannot pass for an
      // empty one in a comparison.
      GameObject* o = p.SlotObject(s).get();
      if (!o) {
        out.push_back(-2);
      } else if (auto* q = o->GetComponent<QuickShowProc>()) {
        out.push_back(q->Level1);
      } else if (auto* m = o->GetComponent<QuickShowModernProc>()) {
        out.push_back(m->Level1);
      } else {
        out.push_back(-2);
      }
    }
    return out;
  }
  // Counts the tiles built for a slot; the stack objects are numbered from 1 while slots count
  // from 0. A missing stack gives -1, which callers testing for more than zero treat like an empty
  // one.
  static int TilesUnder(int slot) {
    GameObject* stack = World::Get().Find("MjMastObj" + std::to_string(slot + 1)).get();
    return stack ? stack->transform().childCount() : -1;
  }
  // Press and release go into separate frames, so the scene sees the button held for one frame and
  // then let go. The pointer is moved before the press so that the press lands on the given point.
  static void Tap(Vec2 p) {
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
  }
  static Vec2 SlotCentre(const LevelPage& p, int s) {
    return {p.LCamPosX[static_cast<size_t>(s)] + p.LCamPosWidth / 2.0f,
            p.LCamPosY[static_cast<size_t>(s)] + p.LCamPosHeight / 2.0f};
  }
};

// ---- Opening a page ----

TEST_F(LevelPageTest, StartSetsTheSharedFieldsAndHidesOneBackdrop) {
  struct Case {
    PageSelection page;
    int pages;
    const char* hidden;
    const char* shown;
    bool interstitial;
  };
  // The last number of each selection goes with the backdrop: the rows with 0 keep mainmenu0 and
  // those with 3 keep mainmenu1. Page counts round up, as a part-filled page still counts: 250
  // levels at four to a page make 63 pages.
  const Case cases[] = {
      {{false, false, 0, 0, 0}, 37, "mainmenu1", "mainmenu0", true},
      {{false, true, 1, 0, 3}, 63, "mainmenu0", "mainmenu1", true},
      {{true, false, 0, 0, 0}, 50, "mainmenu1", "mainmenu0", false},
      {{true, false, 2, 0, 3}, 45, "mainmenu0", "mainmenu1", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset engine, so flags and fields set by the previous case cannot
    // satisfy the checks of this one.
    Engine::Reset();
    SCOPED_TRACE(std::string(LevelPageScene(c.page.modern)) + " group " +
                 std::to_string(c.page.group));
    LevelPage* p = Open(c.page);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MenuScript::SelPageMax, c.pages);
    EXPECT_TRUE(StartScript::BannerViewReloadFlag);
    EXPECT_EQ(StartScript::InterstitialReloadFlag, c.interstitial);
    EXPECT_FALSE(World::Get().Find(c.hidden)->activeSelf());
    EXPECT_TRUE(World::Get().Find(c.shown)->activeSelf());
    EXPECT_EQ(FreeLookCam::RotXVal, 1.0f);
    // The four slot rectangles: a 2 x 2 grid of equal rectangles that do not overlap.
    EXPECT_GT(p->LCamPosWidth, 100.0f);
    EXPECT_GT(p->LCamPosHeight, 100.0f);
    // The half pixel of slack lets neighbouring rectangles touch after rounding without counting
    // as an overlap. Slots 0 and 1 form one row, and slot 2 shares slot 0's left edge at a smaller
    // y.
    EXPECT_LT(p->LCamPosX[0] + p->LCamPosWidth, p->LCamPosX[1] + 0.5f);
    EXPECT_EQ(p->LCamPosX[0], p->LCamPosX[2]);
    EXPECT_GT(p->LCamPosY[0], p->LCamPosY[2] + p->LCamPosHeight - 0.5f);
    EXPECT_EQ(Shown(*p), (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST_F(LevelPageTest, EachSlotCameraDrawsOnlyItsOwnStack) {
  LevelPage* p = Open({false, false, 0, 0, 0});
  ASSERT_NE(p, nullptr);
  for (int s = 0; s < 4; ++s) {
    const Camera* cam = p->LCamManager[static_cast<size_t>(s)].get();
    ASSERT_NE(cam, nullptr);
    // The mask must equal one single bit, not merely contain it: slot 0 draws layer 1, slot 3
    // draws layer 4. With any further bit set, a camera would also draw another slot's tiles.
    EXPECT_EQ(cam->cullingMask, Camera::LayerBit(s + 1));
    GameObject* stack = World::Get().Find("MjMastObj" + std::to_string(s + 1)).get();
    // Without this check the loop over the children would pass on an empty stack and prove
    // nothing.
    ASSERT_GT(stack->transform().childCount(), 0);
    for (const ObjectHandle& t : stack->transform().children()) EXPECT_EQ(t->layer(), s + 1);
    // The anchor stays in the middle of the slot while the rig turns the camera round it.
    const Vec3 anchor =
        World::Get().Find("L" + std::to_string(s + 1) + " Target")->transform().position();
    const Vec3 before = cam->WorldToScreenPoint(anchor);
    // One second of frames gives the rig time to turn, so the two projections are taken from
    // different camera angles.
    for (int i = 0; i < 60; ++i) Frame();
    const Vec3 after = cam->WorldToScreenPoint(anchor);
    EXPECT_NEAR(before.x, after.x, 0.5f);
    EXPECT_NEAR(before.y, after.y, 0.5f);
    EXPECT_TRUE(p->SlotAt({after.x, after.y}) == s);
  }
}

// ---- Paging ----

enum class Press { Left, Right, LeftFast, RightFast };

// Pages count from 0 and the shown level numbers from 1, so a full page n shows 4n+1 to 4n+4: page
// 6 shows 25 to 28.
struct PagingCase {
  const char* name;
  PageSelection page;  // the page it starts on
  Press press;
  int expected;
  std::vector<int> shown;  // level numbers of the four slots afterwards (-1: empty)
};

class Paging : public LevelPageTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, ButtonsTurnToTheRightPageAndRebuildEverySlot) {
  const PagingCase& c = GetParam();
  LevelPage* p = Open(c.page);
  ASSERT_NE(p, nullptr);
  // Confirms the starting page first; otherwise a wrong start could make a wrong step look right.
  ASSERT_EQ(p->SelPage, c.page.page);
  switch (c.press) {
    case Press::Left:
      p->OnButtonLeft();
      break;
    case Press::Right:
      p->OnButtonRight();
      break;
    case Press::LeftFast:
      p->OnButtonLeftFast();
      break;
    case Press::RightFast:
      p->OnButtonRightFast();
      break;
  }
  EXPECT_EQ(p->SelPage, c.expected);
  // Read before any frame runs, while the lock-out still has its full length.
  EXPECT_FLOAT_EQ(p->BusyTime, 0.3f);
  Frame();  // the page is rebuilt in the frame after the button
  EXPECT_EQ(Shown(*p), c.shown);
  Frame();  // the old tiles go at the end of the frame
  for (int s = 0; s < 4; ++s) {
    // A slot expected to be empty must have lost the tiles of the page before it, and a filled one
    // must have new tiles. This catches a rebuild that updates the level number but leaves the old
    // stack standing.
    const int expectedTiles = c.shown[static_cast<size_t>(s)] < 0 ? 0 : 1;
    EXPECT_EQ(TilesUnder(s) > 0, expectedTiles == 1) << "slot " << s;
  }
  // Paging does not move the page the play scene returns to.
  EXPECT_EQ(MenuScript::SelPage, c.page.page);
}

// The single buttons step by one and wrap round at both ends, while the fast ones step by five and
// stop at the ends: 6 goes to 1, but 3 goes to 0 and 34 to 36. Group 1 of Classic has 250 levels,
// so its last page, 62, starts at 62*4+1 = 249 and leaves two slots empty; Modern's group 1 ends
// the same way at 149 and 150.
INSTANTIATE_TEST_SUITE_P(
    Pages, Paging,
    ::testing::Values(
        PagingCase{"Classic0LeftWrapsToTheLast",
                   {false, false, 0, 0, 0},
                   Press::Left,
                   36,
                   {145, 146, 147, 148}},
        PagingCase{"Classic0RightWrapsToTheFirst",
                   {false, false, 0, 36, 0},
                   Press::Right,
                   0,
                   {1, 2, 3, 4}},
        PagingCase{"Classic0Right", {false, false, 0, 5, 0}, Press::Right, 6, {25, 26, 27, 28}},
        PagingCase{"Classic0FastLeftStopsAtTheFirst",
                   {false, false, 0, 3, 0},
                   Press::LeftFast,
                   0,
                   {1, 2, 3, 4}},
        PagingCase{
            "Classic0FastLeftFromSix", {false, false, 0, 6, 0}, Press::LeftFast, 1, {5, 6, 7, 8}},
        PagingCase{"Classic0FastRightStopsAtTheLast",
                   {false, false, 0, 34, 0},
                   Press::RightFast,
                   36,
                   {145, 146, 147, 148}},
        PagingCase{"Classic0FastRight",
                   {false, false, 0, 30, 0},
                   Press::RightFast,
                   35,
                   {141, 142, 143, 144}},
        PagingCase{"Classic1LeftWrapsToTwoEmptySlots",
                   {false, false, 1, 0, 0},
                   Press::Left,
                   62,
                   {249, 250, -1, -1}},
        PagingCase{"Classic1RightWrapsFromTheLast",
                   {false, false, 1, 62, 0},
                   Press::Right,
                   0,
                   {1, 2, 3, 4}},
        PagingCase{"Classic1FastRightToTheLast",
                   {false, false, 1, 60, 0},
                   Press::RightFast,
                   62,
                   {249, 250, -1, -1}},
        PagingCase{"Classic1Left", {false, false, 1, 15, 0}, Press::Left, 14, {57, 58, 59, 60}},
        PagingCase{"Modern1LeftWrapsToTwoEmptySlots",
                   {true, false, 1, 0, 0},
                   Press::Left,
                   37,
                   {149, 150, -1, -1}},
        PagingCase{"Modern0FastRightToTheLast",
                   {true, false, 0, 47, 0},
                   Press::RightFast,
                   49,
                   {197, 198, 199, 200}}),
    [](const ::testing::TestParamInfo<PagingCase>& i) { return std::string(i.param.name); });

TEST_F(LevelPageTest, ButtonsWaitOutTheLockOut) {
  LevelPage* p = Open({false, false, 0, 5, 0});
  ASSERT_NE(p, nullptr);
  p->OnButtonRight();
  p->OnButtonRight();  // within 0.3 s: ignored
  p->OnButtonLeftFast();
  EXPECT_EQ(p->SelPage, 6);
  // Twenty frames are a third of a second, just past the 0.3 s lock-out. Page 7 afterwards also
  // shows that the ignored presses were dropped, not queued.
  for (int i = 0; i < 20; ++i) Frame();
  p->OnButtonRight();
  EXPECT_EQ(p->SelPage, 7);
}

TEST_F(LevelPageTest, ThePageButtonsOnScreenAreBoundToTheHandlers) {
  LevelPage* p = Open({false, false, 0, 10, 0});
  ASSERT_NE(p, nullptr);
  struct Case {
    const char* button;
    int expected;
  };
  // The cases share one page and build on each other, so their order matters: 10 to 11, back to
  // 10, on to 15, back to 10. The text checked at the end counts from 1 and so reads 11.
  const Case cases[] = {{"PbRight", 11}, {"PbLeft", 10}, {"PbRightFast", 15}, {"PbLeftFast", 10}};
  for (const Case& c : cases) {
    const Rect r = World::Get()
                       .Find(std::string("UiGroup/Canvas/") + c.button)
                       ->GetComponent<RectTransform>()
                       ->ScreenRect();
    Tap({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
    EXPECT_EQ(p->SelPage, c.expected) << c.button;
    // Waits out the lock-out each turn starts; without it the next button's tap would be ignored.
    for (int i = 0; i < 20; ++i) Frame();
  }
  EXPECT_EQ(World::Get().Find("UiGroup/Canvas/PageText")->GetComponent<Text>()->text, "11 / 37");
}

// ---- Taps on the previews ----

struct TapCase {
  const char* name;
  PageSelection page;
  int slot;
  int level;  // -1: an empty slot, the tap is ignored
};

class TapOnPreview : public LevelPageTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapOnPreview, StoresTheChoiceAndOpensThePlaySceneOrIsIgnored) {
  const TapCase& c = GetParam();
  LevelPage* p = Open(c.page);
  ASSERT_NE(p, nullptr);
  // Marker values that no case expects. If they are still there after the tap, nothing was stored;
  // if the tap counted, both must have been replaced. They are set after Open, which stores a
  // selection of its own.
  MenuScript::SelLevel[c.page.group] = 99;
  MenuScript::SelPage = -5;
  Tap(SlotCentre(*p, c.slot));
  if (c.level < 0) {
    EXPECT_EQ(SceneManager::ActiveSceneName(), LevelPageScene(c.page.modern));
    EXPECT_EQ(MenuScript::SelLevel[c.page.group], 99);
    EXPECT_EQ(MenuScript::SelPage, -5);
    return;
  }
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  EXPECT_EQ(MenuScript::SelLevel[c.page.group], c.level);
  EXPECT_EQ(MenuScript::SelPage, c.page.page);
}

// The stored level counts from 0 and is page*4 + slot: page 14, slot 1 gives 57, and page 49, slot
// 0 gives 196. On page 62 of a 250-level group slot 1 is 249, the last level, so slot 2 would be
// 250 and is empty.
INSTANTIATE_TEST_SUITE_P(
    Slots, TapOnPreview,
    ::testing::Values(TapCase{"Classic1Level57", {false, false, 1, 14, 0}, 1, 57},
                      TapCase{"Classic1EmptySlot", {false, false, 1, 62, 0}, 2, -1},
                      TapCase{"Classic1LastLevel", {false, false, 1, 62, 0}, 1, 249},
                      TapCase{"Innovate4", {false, true, 4, 3, 0}, 3, 15},
                      TapCase{"Modern1EmptySlot", {true, false, 1, 37, 0}, 3, -1},
                      TapCase{"Modern0Level196", {true, false, 0, 49, 0}, 0, 196}),
    [](const ::testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

TEST_F(LevelPageTest, ATapBetweenTheSlotsOrDuringTheStartLockIsIgnored) {
  std::string error;
  // Open is not used here because it waits until the page takes taps, and the first tap must fall
  // before that.
  ASSERT_TRUE(SelectLevelPage({false, false, 0, 0, 0}, &error));
  SceneManager::LoadScene("Level");
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  Frame();
  LevelPage* p = Page();
  ASSERT_NE(p, nullptr);
  Tap(SlotCentre(*p, 0));  // within the page's first half second
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
  for (int i = 0; i < 60; ++i) Frame();
  // Two pixels left of slot 1, at half its height. The point is in the gap only while the gap
  // between the columns is wider than that.
  Tap({p->LCamPosX[1] - 2.0f, p->LCamPosY[1] + p->LCamPosHeight / 2.0f});  // the gap
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
}

TEST_F(LevelPageTest, ASecondTapWithinFiveSecondsIsIgnored) {
  // The page is kept across the load here, so its lock-out is what stops the second tap.
  int loads = 0;
  // Puts a counter in place of the play scene's builder, so a load is counted and nothing is
  // built.
  SceneManager::Register("MainGame", [&loads] { ++loads; });
  LevelPage* p = Open({false, false, 1, 14, 0});
  ASSERT_NE(p, nullptr);
  World::Get().DontDestroyOnLoad(p->handle());
  Tap(SlotCentre(*p, 1));
  ASSERT_EQ(loads, 1);
  EXPECT_EQ(MenuScript::SelLevel[1], 57);
  for (int i = 0; i < 240; ++i) Frame();  // four seconds
  Tap(SlotCentre(*p, 2));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(MenuScript::SelLevel[1], 57);
  // With the 240 frames before, this makes 310, past the 300 of five seconds counted from the
  // first tap. The ignored tap in between must not restart the lock-out, or the last tap would be
  // refused too. Slot 2 of page 14 is level 14*4+2 = 58.
  for (int i = 0; i < 70; ++i) Frame();  // past five
  Tap(SlotCentre(*p, 2));
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(MenuScript::SelLevel[1], 58);
}

TEST_F(LevelPageTest, TheRandomLevelKeepsThePageToComeBackTo) {
  int loads = 0;
  SceneManager::Register("MainGame", [&loads] { ++loads; });
  LevelPage* p = Open({false, false, 1, 14, 0});
  ASSERT_NE(p, nullptr);
  // Differs from the open page, 14, so storing that page by mistake would show. The level itself
  // is random, so only its range can be checked: 0 to 249 for this group.
  MenuScript::SelPage = 3;
  p->OnButtonReshuffle();
  Frame();
  EXPECT_EQ(loads, 1);
  EXPECT_GE(MenuScript::SelLevel[1], 0);
  EXPECT_LT(MenuScript::SelLevel[1], 250);
  EXPECT_EQ(MenuScript::SelPage, 3);
}

// ---- Records ----

TEST_F(LevelPageTest, RecordsAreReadUnderTheKeysOfTheFamilyShown) {
  // Level 57 of group 1 with a different record in each family, and a damaged negative one.
  Settings::SetFloat("RecordTime1_57", 61.0f);
  Settings::SetInt("RecordCount1_57", 2);
  Settings::SetFloat("RecordTimeI1_57", 75.5f);
  Settings::SetInt("RecordCountI1_57", 3);
  Settings::SetFloat("RecordTimeM1_57", 3725.0f);
  Settings::SetInt("RecordCountM1_57", 4);
  Settings::SetFloat("RecordTime1_58", -4.0f);
  Settings::SetInt("RecordCount1_58", -1);
  Settings::SetFloat("RecordTimeM1_58", 12.0f);  // another family's record of the next level
  struct Case {
    PageSelection page;
    float time;
    int count;
    const char* label;
  };
  // Labels count group and level from 1, so group 1, level 57 reads 2-58. Times drop the fraction,
  // 75.5 s giving 01:15, and minutes run on past the hour: 3725 s is 62 minutes and 5 seconds,
  // shown as 62:05.
  const Case cases[] = {
      {{false, false, 1, 14, 0}, 61.0f, 2, "Level 2-58\nbest 01:01, 2 clears"},
      {{false, true, 1, 14, 0}, 75.5f, 3, "Level 2-58\nbest 01:15, 3 clears"},
      {{true, false, 1, 14, 0}, 3725.0f, 4, "Level 2-58\nbest 62:05, 4 clears"},
  };
  for (const Case& c : cases) {
    // The records are written once, before the loop, so this relies on the reset leaving the
    // settings store alone. It must clear the static record tables, though, or the Modern case
    // would find Innovate's 75.5 in LevelScript below.
    Engine::Reset();
    SCOPED_TRACE(c.label);
    LevelPage* p = Open(c.page);
    ASSERT_NE(p, nullptr);
    const bool modern = c.page.modern;
    // Classic and Innovate pages fill the same table, LevelScript, from different keys; Modern has
    // its own class. Reading the wrong key would therefore give a plausible but different number,
    // which is why each family's record differs.
    const float t57 = modern ? LevelModernScript::RecordTime[57] : LevelScript::RecordTime[57];
    const int n57 = modern ? LevelModernScript::RecordCount[57] : LevelScript::RecordCount[57];
    EXPECT_FLOAT_EQ(t57, c.time);
    EXPECT_EQ(n57, c.count);
    const float t58 = modern ? LevelModernScript::RecordTime[58] : LevelScript::RecordTime[58];
    // The negative time stored for Classic must come out as 0, meaning no record. Innovate has
    // nothing stored for level 58 and gives 0 as well, while Modern gives its own 12.
    EXPECT_FLOAT_EQ(t58, modern ? 12.0f : 0.0f);
    if (!modern) {
      EXPECT_EQ(LevelScript::RecordCount[58], 0);
    }
    // The preview of level 57 (slot 1) shows it, drawn by the GUI pass.
    Frame();
    std::vector<std::string> drawn;
    for (const GUI::LabelCommand& l : GUI::Commands()) drawn.push_back(l.text);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.label), drawn.end());
    // The other families' classes were not filled.
    const float other = modern ? LevelScript::RecordTime[57] : LevelModernScript::RecordTime[57];
    EXPECT_EQ(other, 0.0f);
  }
}

// ---- The command line's page selection ----

TEST_F(LevelPageTest, APageSelectionIsCheckedAgainstTheCatalogue) {
  struct Case {
    PageSelection page;
    bool ok;
  };
  // Pairs sit on either side of the limits: page 36 is the last of 37 and 37 is refused; Modern's
  // group 1 ends at page 37. Modern and Innovate together are refused, as are a negative page and
  // a last number of 4, where 3 is accepted.
  const Case cases[] = {{{false, false, 0, 36, 0}, true}, {{false, false, 0, 37, 0}, false},
                        {{false, false, 1, 62, 3}, true}, {{false, true, 4, 44, 0}, true},
                        {{false, false, 5, 0, 0}, false}, {{true, false, 1, 37, 0}, true},
                        {{true, false, 1, 38, 0}, false}, {{true, false, 3, 0, 0}, false},
                        {{true, true, 0, 0, 0}, false},   {{false, false, 0, -1, 0}, false},
                        {{false, false, 0, 0, 4}, false}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SelectLevelPage(c.page, &error), c.ok)
        << c.page.group << " " << c.page.page << " " << error;
    // The error text is filled exactly when the selection is refused, so a caller can rely on
    // either sign.
    EXPECT_EQ(error.empty(), c.ok);
  }
}

// ---- From the page to the play scene and back ----

struct RoundTripCase {
  const char* name;
  PlaySelection level;
};

class RoundTrip : public LevelPageTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, ALevelPlayedFromItsPageComesBackToThatPageWithItsNewRecord) {
  const PlaySelection& level = GetParam().level;
  LevelPageBotResult r = PlayFromLevelPage(level, 11);
  // Asserted in the order the bot works, so the first stage that failed is the one reported and
  // the later fields are not read after a failure.
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.tapped);
  ASSERT_TRUE(r.play.board.cleared);
  ASSERT_TRUE(r.play.finished);
  ASSERT_TRUE(r.returned);
  // Each match takes two tiles, so a cleared board has half as many matches as it had tiles.
  EXPECT_EQ(r.play.board.matches * 2, r.play.board.tiles);
  // Integer division gives the page holding the level: 57 / 4 is 14, and levels 1 and 2 are both
  // on page 0.
  EXPECT_EQ(r.page, level.index / 4);
  EXPECT_EQ(r.play.recordCount, 1);
  EXPECT_GT(r.play.recordTime, 5.0f);
  // The whole label is compared with what PreviewLabel builds from the stored record. The search
  // after it pins the wording itself, which a comparison with the same function's output could
  // not.
  EXPECT_EQ(r.label, PreviewLabel(level.group + 1, level.index + 1, r.play.recordTime, 1));
  EXPECT_NE(r.label.find("best " + PreviewTimeText(r.play.recordTime) + ", 1 clear"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Families, RoundTrip,
                         ::testing::Values(RoundTripCase{"Classic_1_57", {false, false, 1, 57, 0}},
                                           RoundTripCase{"Modern_2_1", {true, false, 2, 1, 2}},
                                           RoundTripCase{"Innovate_4_2", {false, true, 4, 2, 3}}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// The level in play is marked on its page, and a tap on its preview continues it: the same board,
// not a new deal. Another group's page shows no mark.
TEST_F(LevelPageTest, TheKeptLevelIsMarkedOnItsPageAndItsPreviewContinuesIt) {
  PlaySceneBotOptions options;
  // Leaves the game part way through, after three matches, so there is an unfinished board to
  // keep.
  options.quitAfterMatches = 3;
  const PlaySceneBotResult left = PlayPlayScene({false, false, 0, 2, 0}, 5, options);
  ASSERT_TRUE(left.quit) << left.error;
  const std::optional<KeptGame> kept = KeptGame::Load();
  ASSERT_TRUE(kept.has_value());
  ASSERT_EQ(kept->index, 2);

  // Resetting the engine drops the running scenes, so whatever the page shows next must come from
  // the kept game in storage. The scenes are registered again before a page is opened.
  Engine::Reset();
  RegisterScenes(test::SourceDir().string() + "/assets");
  LevelPage* other = Open({false, false, 1, 0, 0});
  ASSERT_NE(other, nullptr);
  const GameObject* none = World::Get().Find("UiGroup/Canvas/KeptMark").get();
  // The mark may be missing altogether or present but switched off; both count as unmarked.
  EXPECT_TRUE(none == nullptr || !none->activeSelf()) << "marked on another group's page";

  Engine::Reset();
  RegisterScenes(test::SourceDir().string() + "/assets");
  LevelPage* p = Open({false, false, 0, 0, 0});
  ASSERT_NE(p, nullptr);
  const GameObject* mark = World::Get().Find("UiGroup/Canvas/KeptMark").get();
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->activeSelf());
  const Vec3 at = mark->transform().position();
  // Level index 2 of group 0 is on page 0 in slot 2. The mark's position is used directly as a
  // screen point, the same space SlotAt takes taps in.
  EXPECT_EQ(p->SlotAt({at.x, at.y}), 2) << "the mark is not on the kept level's preview";

  Tap(SlotCentre(*p, 2));
  ASSERT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  const PlayScript* play = World::Get().Find("PlayController")->GetComponent<PlayScript>();
  const MakeCube* cube = World::Get().Find("Scripts")->GetComponent<MakeCube>();
  // Allows up to 900 frames, 15 seconds, for the board to be set up. The loop ends at the first
  // frame in which the run has started, so the clock compared below has not yet moved on from the
  // kept time.
  for (int i = 0; i < 900 && !play->StartRunFlag; ++i) Frame();
  ASSERT_TRUE(play->StartRunFlag);
  EXPECT_TRUE(play->Resumed);
  EXPECT_EQ(MakeCube::CardAmount, kept->TilesLeft());
  // The tile count alone could match on a new deal of the same size; the hash ties the board to
  // the one that was left.
  EXPECT_EQ(cube->board().Hash(), kept->boardHash) << "a new deal, not the kept board";
  EXPECT_FLOAT_EQ(play->CurrentRunTime, kept->seconds);
}

}  // namespace
}  // namespace ct
