// The game by keys, in its real scenes: the focus ring's order on each screen, the key cursor in
// the play scene (the arrows by what the screen shows, the layer keys, Tab and Enter), the camera
// that turns to show the cursor's tile, the camera keys, reduced motion, and what is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/access.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/board/PathFollower.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/Speech.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Drives real scenes frame by frame with simulated keys, then checks what the player would notice:
// the text last announced, the scene or page reached, where the cursor's tile lies on screen and
// how far the camera rig has turned. The fixture registers the scenes and opens them, and the play
// tests then wait until the board accepts keys. Input, settings, screen size and the board's
// counters are global, so tests that go through several scenes or modes reset the engine between
// them. The speech test at the end needs no scene and calls the text functions directly. Time
// advances by this fixed step of a sixtieth of a second, so 60 frames make one second.
constexpr float kDt = 1.0f / 60.0f;

void Frames(int n) {
  for (int i = 0; i < n; ++i) StepFrame(kDt);
}
// Down in one frame and up in the next, so every press costs two frames of game time.
void Press(KeyCode k) {
  StepFrame(kDt, [k] { Input::Key(k, true); });
  StepFrame(kDt, [k] { Input::Key(k, false); });
}

class KeysTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Screen::width = 540;
    Screen::height = 960;
  }
  // LoadScene leaves the load pending, and applying it here makes the scene's objects available to
  // the caller before any frame has run.
  void Open(const char* scene) {
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  }
  // The play scene on a level, run until the board takes keys.
  void OpenLevel(const PlaySelection& level) {
    std::string error;
    ASSERT_TRUE(SelectPlayLevel(level, &error)) << error;
    Open("MainGame");
    play_ = World::Get().Find("PlayController")->GetComponent<PlayScript>();
    cube_ = World::Get().Find("Scripts")->GetComponent<MakeCube>();
    // Waits at most 1200 frames, 20 seconds of game time, so a board that stays busy fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 1200 && !Ready(); ++i) Frames(1);
    ASSERT_TRUE(Ready());
  }
  // Accepting keys is not enough: the three timers must also have run down to zero, or a key sent
  // now could fall into a move still under way.
  bool Ready() const {
    return play_->BoardTakesKeys() && play_->BusyTime <= 0.0f && MakeCube::BusyTime <= 0.0f &&
           MakeCube::RepTime <= 0.0f;
  }
  // Drops the depth. Screen y grows upward here, which is why the up arrow is paired with {0, 1}
  // in the cursor test.
  Vec2 OnScreen(const GameObject& t) const {
    const Vec3 s = play_->_camPlayer->WorldToScreenPoint(t.transform().position());
    return {s.x, s.y};
  }
  // Looks the rig up on each call, so it also works after an engine reset and a new load, with no
  // pointer to refresh.
  float Yaw() const {
    return World::Get().Find("CameraRig")->GetComponent<FreeLookCam>()->lookAngle();
  }
  // Both pointers belong to the loaded play scene and are null until it is opened. A test that
  // loads the scene again must fetch them again.
  PlayScript* play_ = nullptr;
  MakeCube* cube_ = nullptr;
};

// ---- The focus ring on each screen ----

struct Screenful {
  const char* scene;
  int settle;  // frames before the first key: the screen's own input lock
  // The announcement expected after each Tab, one press per entry. Where the first name comes back
  // at the end, as "Back" does in MenuSub, the list also checks that the ring wraps round.
  std::vector<const char*> order;
};

TEST_F(KeysTest, TabWalksEachScreensControlsInReadingOrderAndSaysThem) {
  const Screenful screens[] = {
      {"Menu",
       60,
       {"Help", "Solvable deals", "Standard", "Innovate", "Challenge", "Random tiles",
        "Mahjong tiles, chosen"}},
      {"MenuSub", 60, {"Back", "Group 1", "Group 2", "Group 3", "Group 4", "Group 5", "Back"}},
      {"Level",
       60,
       {"Menu", "Level 1", "Level 2", "Level 3", "Level 4", "Five pages back", "Previous page",
        "Random level", "Next page", "Five pages on", "Menu"}},
      {"LevelModern", 60, {"Menu", "Level 1", "Level 2", "Level 3", "Level 4"}},
      {"LevelRand", 60, {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}},
      {"LevelChallenge", 60, {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}},
  };
  for (const Screenful& s : screens) {
    SCOPED_TRACE(s.scene);
    Engine::Reset();
    Screen::width = 540;
    Screen::height = 960;
    Open(s.scene);
    Frames(s.settle);
    std::vector<std::string> said;
    for (size_t i = 0; i < s.order.size(); ++i) {
      Press(KeyCode::Tab);
      // Read after every press, because a later announcement replaces the earlier one.
      said.push_back(Access::LastAnnouncement());
    }
    EXPECT_EQ(said, std::vector<std::string>(s.order.begin(), s.order.end()));
    ASSERT_TRUE(Focus::RingRect().has_value()) << "the ring shows";
  }
}

TEST_F(KeysTest, OnAPageRightAtTheRowsEndTurnsThePageAndEnterOpensTheFocusedLevel) {
  Open("Level");
  Frames(60);
  // The first Tab lands on "Menu", so the fifth reaches the fourth level.
  for (int i = 0; i < 5; ++i) Press(KeyCode::Tab);  // Level 4, the row's end
  ASSERT_EQ(Access::LastAnnouncement(), "Level 4");
  Press(KeyCode::RightArrow);  // nothing to the right of Level 4: the page turns
  Frames(30);
  EXPECT_EQ(Access::LastAnnouncement(), "Level 5") << "the next page, at its first level";
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Access::LastAnnouncement(), "Level 6");
  Press(KeyCode::Return);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame");
  // The selection counts from zero: Level 6 is stored as 5.
  EXPECT_EQ(MenuScript::SelLevel[MenuScript::SelThemes], 5);
}

TEST_F(KeysTest, TheHelpPageOpensAndClosesByKeys) {
  Open("Menu");
  Frames(60);
  Press(KeyCode::Tab);
  ASSERT_EQ(Access::LastAnnouncement(), "Help");
  Press(KeyCode::Return);
  auto* menu = World::Get().Find("MenuGroup")->GetComponent<MenuScript>();
  ASSERT_EQ(menu->MainPage, MenuScript::kPageHelp);
  Press(KeyCode::Tab);  // nothing to focus on the page: Tab waits
  EXPECT_EQ(menu->MainPage, MenuScript::kPageHelp);
  Press(KeyCode::Return);
  EXPECT_EQ(menu->MainPage, MenuScript::kPageMain);
}

// ---- The key cursor ----

TEST_F(KeysTest, ArrowsMoveTheCursorThatWayOnScreenAndTheLayerKeysUpAndDown) {
  // The settings live in a temporary directory, declared first so that it outlasts the scene's use
  // of it in this test.
  test::TempDir dir;
  ASSERT_TRUE(Settings::Store().Open(dir.path()));
  // Indices count from zero, so 71 is the 72nd level of the first group.
  OpenLevel({false, false, 0, 71, 0});
  Press(KeyCode::Tab);
  ASSERT_TRUE(cube_->cursorShown());
  ASSERT_NE(cube_->CursorObject(), nullptr);
  struct Arrow {
    KeyCode key;
    Vec2 dir;
  };
  const Arrow arrows[] = {{KeyCode::RightArrow, {1, 0}},
                          {KeyCode::UpArrow, {0, 1}},
                          {KeyCode::LeftArrow, {-1, 0}},
                          {KeyCode::DownArrow, {0, -1}}};
  int moved = 0;
  for (int round = 0; round < 2; ++round)
    for (const Arrow& a : arrows) {
      const GameObject* from = cube_->CursorObject();
      const Vec2 before = OnScreen(*from);
      Press(a.key);
      const GameObject* to = cube_->CursorObject();
      ASSERT_NE(to, nullptr);
      // An arrow with no tile that way leaves the cursor alone, which is no failure by itself. The
      // count after the loop demands that at least 6 of the 8 presses moved it.
      if (to == from) continue;
      ++moved;
      const Vec2 d = OnScreen(*to) - before;
      // The dot product keeps the part of the move along the arrow, so sideways drift is allowed.
      // For the right arrow a move of (30, -12) gives 30 and passes, while (-5, 40) gives -5 and
      // fails.
      EXPECT_GT(d.x * a.dir.x + d.y * a.dir.y, 0.0f) << KeyName(a.key) << " went the other way";
      EXPECT_TRUE(play_->TileSeen(*to)) << KeyName(a.key) << " went to a tile the camera hides";
      EXPECT_NE(Access::LastAnnouncement().find("layer"), std::string::npos);
    }
  EXPECT_GE(moved, 6) << "a 260-tile stack has a tile every way";
  struct Layer {
    KeyCode key;
    int dy;
  };
  const Layer layers[] = {{KeyCode::PageUp, 1},
                          {KeyCode::RightBracket, 1},
                          {KeyCode::PageDown, -1},
                          {KeyCode::LeftBracket, -1}};
  for (const Layer& l : layers) {
    const int y = cube_->board().Cursor().y;
    Press(l.key);
    const int now = cube_->board().Cursor().y;
    if (now == y) continue;  // the top or the bottom
    // Compares the direction alone, since a key may pass over layers: from layer 2 to 4 the
    // difference of 2 becomes 1, which matches Page Up.
    EXPECT_EQ((now - y) > 0 ? 1 : -1, l.dy) << KeyName(l.key);
  }
  // Tab lands on a free tile; Enter selects it as a tap would, and says so.
  Press(KeyCode::Tab);
  const Board::CellPos c = cube_->board().Cursor();
  EXPECT_EQ(cube_->board().Blocking(c.x, c.y, c.z), Board::kFree);
  // The board may still be busy after the cursor moves, so Enter waits up to two seconds for it.
  for (int i = 0; i < 120 && !Ready(); ++i) Frames(1);
  Press(KeyCode::Return);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(Access::LastAnnouncement().rfind("Selected ", 0), 0u) << Access::LastAnnouncement();
}

TEST_F(KeysTest, TheRigTurnsUntilTheCursorsTileShowsAFaceAndShiftArrowsTurnIt) {
  test::TempDir dir;
  ASSERT_TRUE(Settings::Store().Open(dir.path()));
  OpenLevel({false, false, 0, 71, 0});
  // A tile that shows a face to some side but not to this camera: the back of the stack.
  const Board& b = cube_->board();
  // A negative x means "not found yet". The search starts at 1, so a found cell can't be mistaken
  // for it, and the same check in all three loop conditions ends them together at the first match.
  Board::CellPos hidden{-1, -1, -1};
  for (int y = 1; y < MakeCube::DefMaxY && hidden.x < 0; ++y)
    for (int z = 1; z < MakeCube::DefMaxZ && hidden.x < 0; ++z)
      for (int x = 1; x < MakeCube::DefMaxX && hidden.x < 0; ++x)
        if (b.Exposed(x, y, z) &&
            !play_->TileSeen(
                *cube_->childCubeObj[static_cast<size_t>(b.Cells()(x, y, z).Idx)].get()))
          hidden = {x, y, z};
  ASSERT_GE(hidden.x, 0) << "every exposed tile shows: no test";
  Press(KeyCode::Tab);
  // Puts the cursor straight on the hidden tile, with the cell packed into one value. No key press
  // is involved, so the play script is told of the move by hand on the next line.
  World::Get().Find("Scripts")->SendMessage(BoardMessages::CursorTo,
                                            MakeCube::PackCell(hidden.x, hidden.y, hidden.z));
  play_->CursorMoved();
  const float yaw = Yaw();
  int frames = 0;
  while (frames < 400 && !play_->TileSeen(*cube_->CursorObject())) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(play_->TileSeen(*cube_->CursorObject())) << "after " << frames << " frames";
  // The turn may go either way, hence the absolute value.
  EXPECT_GT(std::abs(Yaw() - yaw), 5.0f) << "the rig turned";
  // Shift+Right held turns the camera; the cursor stays.
  const GameObject* at = cube_->CursorObject();
  // Gives the turn towards the tile half a second to finish, so that it doesn't count as part of
  // the turn by keys.
  Frames(30);
  const float before = Yaw();
  // Shift and the arrow go down in one frame and come up in one frame. A frame with the arrow held
  // alone would be a cursor key, and the check that the cursor stayed would fail.
  StepFrame(kDt, [] {
    Input::Key(KeyCode::LeftShift, true);
    Input::Key(KeyCode::RightArrow, true);
  });
  Frames(40);
  StepFrame(kDt, [] {
    Input::Key(KeyCode::RightArrow, false);
    Input::Key(KeyCode::LeftShift, false);
  });
  // Signed on purpose: Shift+Right has to raise the angle, not merely change it.
  EXPECT_GT(Yaw() - before, 20.0f);
  EXPECT_EQ(cube_->CursorObject(), at);
}

// ---- Reduced motion ----

TEST_F(KeysTest, ReducedMotionKeepsTheIntroStillTheTilesUnflownAndBlockedTilesUnshaken) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    Engine::Reset();
    Screen::width = 540;
    Screen::height = 960;
    test::TempDir dir;
    ASSERT_TRUE(Settings::Store().Open(dir.path()));
    // Written after the store is opened and before the scene loads, so the setting is in place
    // from the intro's first frame.
    Settings::SetInt(PlayScript::kReducedMotionKey, reduced ? 1 : 0);
    std::string error;
    ASSERT_TRUE(SelectPlayLevel({false, false, 0, 0, 0}, &error));
    // OpenLevel would not do here: it runs on until the board is ready, and the intro to be
    // measured would be over.
    Open("MainGame");
    play_ = World::Get().Find("PlayController")->GetComponent<PlayScript>();
    cube_ = World::Get().Find("Scripts")->GetComponent<MakeCube>();
    float turned = 0.0f;
    int flying = 0;
    const float start = Yaw();
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      // Keeps the largest deviation seen, since a spin that ends where it began would show nothing
      // at the end.
      turned = std::max(turned, std::abs(Yaw() - start));
      for (const ObjectHandle& t : cube_->childCubeObj)
        if (const GameObject* o = t.get(); o && o->GetComponent<PathFollower>()) ++flying;
    }
    EXPECT_EQ(turned > 5.0f, !reduced) << "the intro spin turned " << turned;
    EXPECT_EQ(flying > 0, !reduced);
    for (int i = 0; i < 1200 && !Ready(); ++i) Frames(1);
    ASSERT_TRUE(Ready());
    // A press on a blocked tile: shaken only with full motion.
    const Board& b = cube_->board();
    int blocked = -1;
    for (int y = 1; y < MakeCube::DefMaxY && blocked < 0; ++y)
      for (int z = 1; z < MakeCube::DefMaxZ && blocked < 0; ++z)
        for (int x = 1; x < MakeCube::DefMaxX && blocked < 0; ++x)
          if (b.HasTile(x, y, z) && b.Blocking(x, y, z) != Board::kFree)
            blocked = b.Cells()(x, y, z).Idx;
    ASSERT_GE(blocked, 0);
    // Sends the tile's index to the board as a message, so the tile need not be in the camera's
    // view. The shake flags are read straight afterwards, with no frame in between.
    World::Get().Find("Scripts")->SendMessage(BoardMessages::SeledObject, blocked);
    bool shaking = false;
    for (bool s : cube_->ShakeCubeExist) shaking = shaking || s;
    EXPECT_EQ(shaking, !reduced);
  }
}

// ---- What is said, in both languages ----

TEST(Speech, SaysTilesMatchesTheEndAndControlsInEnglishAndChinese) {
  // The language is global and this test has no fixture to reset it, so the old value is kept and
  // put back on the last line. The checks in between are EXPECTs, which carry on after a failure.
  // An ASSERT could return before the language is restored.
  const char* saved = Device::language;
  struct Case {
    const char* language;
    std::string tile, blocked, matched, cleared, level, hint, group, theme;
  };
  const Case cases[] = {
      {"English", "East wind, free, layer 3 of 5",
       "3 of Bamboo, blocked left and right, layer 1 of 2",
       "Pair cleared. 64 tiles left, 1 free pair.", "Level cleared in 01:23. New best!",
       "Level 5, best 00:42", "Hint, 2 left", "Group 3", "Fruit tiles, chosen"},
      {"ChineseSimplified", "东风，可选，第3层，共5层", "三条，左右被挡，第1层，共2层",
       "消除一对。剩余64张牌，1对可选。", "过关，用时01:23。新纪录！", "第5关，最佳00:42",
       "提示，剩余2", "第3组", "水果牌，已选"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Device::language = c.language;
    // The second number is the face, counted from zero with nine to a suit: 20 is 2 * 9 + 2, the
    // third Bamboo, 13 is 9 + 4, the fifth Dots, and 27 is the first after three suits, East wind.
    // The third number is the blocking: 0 free, -1 left and right, -2 in front and behind.
    EXPECT_EQ(Speech::Tile({0, 27, 0, 3, 5, false}), c.tile);
    EXPECT_EQ(Speech::Tile({0, 20, -1, 1, 2, false}), c.blocked);
    EXPECT_EQ(Speech::Matched(64, 1), c.matched);
    EXPECT_EQ(Speech::Cleared("01:23", true), c.cleared);
    EXPECT_EQ(Speech::Level(5, "00:42"), c.level);
    EXPECT_EQ(Speech::ControlName("PbHint", "2"), c.hint);
    EXPECT_EQ(Speech::ControlName("PbGroup3"), c.group);
    EXPECT_EQ(Speech::ControlName("pb_stylesel_fruit"), c.theme);
  }
  Device::language = "English";
  EXPECT_EQ(Speech::Tile({0, 13, -2, 2, 4, true}),
            "5 of Dots, selected, blocked in front and behind, layer 2 of 4");
  EXPECT_EQ(Speech::FaceName(3, 6), "Flower 7");
  // This control has no phrase of its own: the name loses its "Pb" and is split at the capitals.
  EXPECT_EQ(Speech::ControlName("PbPauseGame"), "Pause game")
      << "a new button is named from its words";
  Device::language = saved;
}

}  // namespace
}  // namespace ct
