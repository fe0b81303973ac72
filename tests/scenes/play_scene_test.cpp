// The "MainGame" scene as a player meets it: whole levels cleared through pointer presses with
// their records stored, the scene objects the controller and the board look up, taps, drags and
// the wheel on the board, which presses on the HUD turn the camera, the buttons' bindings, leaving
// to the level page, the benchmarks' largest level, and the layout on phones and
// desktops.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/levels/LevelStats.h"
#include "game/levelselect/LevelPage.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class PlaySceneTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
};

// ---- Whole levels through the real input path ----

struct LevelCase {
  const char* name;
  PlaySelection level;
};

class ClearLevel : public PlaySceneTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ClearLevel, ThroughPointerPressesAndStoresTheRecord) {
  test::TempDir dir;
  ASSERT_TRUE(Settings::Store().Open(dir.path()));
  const PlaySelection& level = GetParam().level;
  PlaySceneBotResult r = PlayPlayScene(level, 7);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.board.cleared);
  ASSERT_TRUE(r.finished) << "the final panel never came up";
  EXPECT_EQ(r.board.matches * 2, r.board.tiles);
  // Every match took two presses the controller turned into rays; none were sent around it.
  EXPECT_GE(r.presses, r.board.tiles);
  EXPECT_EQ(r.refused, 0);

  // The record, read back from the file as the next run of the game would.
  Settings::Store().OpenInMemory();
  ASSERT_TRUE(Settings::Store().Open(dir.path()));
  PlayScript keys;
  keys.SelModernMode = level.modern ? 1 : 0;
  keys.SelInnoVate = level.innovate ? 1 : 0;
  const auto [timeKey, countKey] = keys.RecordKeys(level.group, level.index);
  EXPECT_EQ(Settings::GetInt(countKey), 1);
  const float stored = Settings::GetFloat(timeKey);
  EXPECT_GT(stored, 5.0f);
  // The run's clock starts with the run, after the intro, so it is shorter than the board's.
  EXPECT_LT(stored, r.board.seconds);
  // The panel and the HUD show the frozen time that was stored.
  EXPECT_EQ(r.panelText, PlayScript::TimeText(stored));
  EXPECT_EQ(r.hudTime, r.panelText);
}

INSTANTIATE_TEST_SUITE_P(Families, ClearLevel,
                         ::testing::Values(LevelCase{"Classic_0_0", {false, false, 0, 0, 0}},
                                           LevelCase{"Innovate_4_0", {false, true, 4, 0, 0}},
                                           LevelCase{"Modern_2_0", {true, false, 2, 0, 2}}),
                         [](const ::testing::TestParamInfo<LevelCase>& i) {
                           return std::string(i.param.name);
                         });

// ---- Hints a player can see ----

// H pressed before matches while hints are left: every hint spends one, and once the camera has
// settled both its tiles show it a face, on the first level, the largest and a Modern one, on a
// phone and on a laptop.
TEST_F(PlaySceneTest, EveryHintShownShowsBothTilesOnceTheCameraSettles) {
  struct Case {
    const char* name;
    PlaySelection level;
    int hints;  // the level's allowance
  };
  const Case cases[] = {{"classic 0/0", {false, false, 0, 0, 0}, 5},
                        {"classic 0/71", {false, false, 0, 71, 0}, 2},
                        {"modern 1/40", {true, false, 1, 40, 0}, 1}};
  for (const Case& c : cases)
    for (auto [w, h] : {std::pair{1280, 800}, std::pair{540, 960}}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      test::TempDir dir;
      ASSERT_TRUE(Settings::Store().Open(dir.path()));
      PlaySceneBotOptions o;
      o.width = w;
      o.height = h;
      o.hintCheck = true;
      o.quitAfterMatches = c.hints + 1;  // each hint comes before a match: all are used by then
      const PlaySceneBotResult r = PlayPlayScene(c.level, 3, o);
      ASSERT_TRUE(r.error.empty()) << r.error;
      EXPECT_TRUE(r.hintError.empty()) << r.hintError;
      EXPECT_EQ(r.hintsShown, c.hints);
      EXPECT_EQ(r.hintsVisible, r.hintsShown);
      std::printf("[ hints ] %-13s %4dx%-4d %d of %d shown visible\n", c.name, w, h, r.hintsVisible,
                  r.hintsShown);
    }
}

TEST_F(PlaySceneTest, ASecondClearCountsTwiceAndKeepsTheBetterTime) {
  const PlaySelection level{true, false, 2, 0, 0};
  PlaySceneBotResult first = PlayPlayScene(level, 3);
  ASSERT_TRUE(first.finished);
  PlaySceneBotResult second = PlayPlayScene(level, 3);
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(second.recordCount, 2);
  EXPECT_FLOAT_EQ(second.recordTime, std::min(first.recordTime, second.recordTime));
  EXPECT_EQ(Settings::GetInt("RecordCountM2_0"), 2);
}

TEST_F(PlaySceneTest, TheBotRefusesALevelThatDoesNotExist) {
  PlaySceneBotResult r = PlayPlayScene({false, false, 0, 100000, 0}, 1);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(r.board.cleared);
}

// ---- Selection from the command line ----

struct SelectCase {
  PlaySelection level;
  bool ok;
};

TEST_F(PlaySceneTest, SelectionIsCheckedAgainstTheCatalogue) {
  const SelectCase cases[] = {
      {{false, false, 0, 0, 0}, true},   {{false, false, 4, 0, 3}, true},
      {{true, false, 2, 0, 1}, true},    {{false, false, 5, 0, 0}, false},
      {{true, false, 3, 0, 0}, false},   {{false, false, -1, 0, 0}, false},
      {{false, false, 0, -1, 0}, false}, {{true, true, 0, 0, 0}, false},
      {{false, false, 0, 0, 4}, false},  {{false, false, 0, 1000, 0}, false},
  };
  for (const SelectCase& c : cases) {
    MenuScript::ResetSelection();
    std::string error;
    EXPECT_EQ(SelectPlayLevel(c.level, &error), c.ok)
        << c.level.group << "/" << c.level.index << " " << error;
    EXPECT_EQ(error.empty(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(MenuScript::SelThemes, 0) << "a refused selection leaves the state alone";
      continue;
    }
    EXPECT_EQ(MenuScript::SelModernMode, c.level.modern ? 1 : 0);
    EXPECT_EQ(MenuScript::SelInnoVate, c.level.innovate ? 1 : 0);
    EXPECT_EQ(MenuScript::SelThemes, c.level.group);
    EXPECT_EQ(MenuScript::SelLevel[c.level.group], c.level.index);
    EXPECT_EQ(MenuScript::SelStyle, c.level.style);
  }
}

// ---- The scene itself ----

class OpenScene : public PlaySceneTest {
 protected:
  void Open(PlaySelection level = {}) {
    std::string error;
    ASSERT_TRUE(SelectPlayLevel(level, &error)) << error;
    SceneManager::LoadScene("MainGame");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    Frame();
    play_ = Play();
    ASSERT_NE(play_, nullptr);
  }
  PlayScript* Play() const {
    GameObject* c = World::Get().Find("PlayController").get();
    return c ? c->GetComponent<PlayScript>() : nullptr;
  }
  void Frame() { StepFrame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A click on a UI element: press and release over its middle.
  void Click(const char* path) { test::PressButton(path); }
  void UntilRun() {
    for (int i = 0; i < 1200 && !play_->StartRunFlag; ++i) Frame();
    ASSERT_TRUE(play_->StartRunFlag);
  }
  // Until a press would reach the board (the controller's and the board's lock-outs are over).
  void UntilPressesCount() {
    for (int i = 0; i < 600 && !LookAtPlayScene().takesPresses; ++i) Frame();
    ASSERT_TRUE(LookAtPlayScene().takesPresses);
  }
  // A quick tap: pressed in one frame, released in the next.
  void Tap(Vec2 p) {
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
  }
  // The name of the object the controller's ray meets first at p, or empty.
  std::string HitAt(Vec2 p) const {
    RaycastHit hit;
    if (!Physics::Raycast(play_->_camPlayer->ScreenPointToRay(p), &hit, play_->_fDistance))
      return "";
    GameObject* o = hit.object().get();
    return o ? o->name() : "";
  }
  PlayScript* play_ = nullptr;
};

// ---- The board under the pointer ----

TEST_F(OpenScene, TapsOnTheTwinsTheBotFindsClearThePair) {
  Open();
  UntilRun();
  UntilPressesCount();
  const PlaySceneView v = LookAtPlayScene();
  ASSERT_TRUE(v.scene);
  ASSERT_TRUE(v.pair) << "no free pair shows both tiles at the start";
  EXPECT_EQ(v.tilesLeft, 66);
  const auto [first, second] = *v.pair;
  const std::string a = HitAt(first), b = HitAt(second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);

  // A tap on the empty felt meets nothing and changes nothing.
  const Vec2 felt{10.0f, static_cast<float>(Screen::height) / 2.0f};
  ASSERT_EQ(HitAt(felt), "");
  Tap(felt);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  UntilPressesCount();

  EXPECT_FALSE(v.twin) << "nothing is selected yet";
  Tap(first);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  const PlaySceneView selected = LookAtPlayScene();
  EXPECT_EQ(selected.selected, 1);
  EXPECT_EQ(World::Get().Find("Scripts")->GetComponent<MakeCube>()->SeledName0, a);
  // The point the view gives for the selected tile's twin is a press on another tile, which the
  // tap below shows to be a twin by clearing the pair.
  ASSERT_TRUE(selected.twin);
  EXPECT_FALSE(HitAt(*selected.twin).empty());
  EXPECT_NE(HitAt(*selected.twin), a);
  UntilPressesCount();
  Tap(*selected.twin);
  for (int i = 0; i < 300 && MakeCube::CardAmount == 66; ++i) Frame();
  EXPECT_EQ(MakeCube::CardAmount, 64);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_EQ(LookAtPlayScene().tilesLeft, 64);
  EXPECT_EQ(play_->TilesObjText->text.rfind("64", 0), 0u)
      << "the HUD shows " << play_->TilesObjText->text;
}

// The twin tapped at once after the first tile, inside the controller's lock-out, is not lost:
// it is taken as the lock-out ends and clears the pair.
TEST_F(OpenScene, ATwinTappedInsideTheLockOutIsTakenWhenItEnds) {
  Open();
  UntilRun();
  UntilPressesCount();
  const PlaySceneView v = LookAtPlayScene();
  ASSERT_TRUE(v.pair);
  Tap((*v.pair)[0]);
  ASSERT_EQ(MakeCube::SeledCount, 1);
  ASSERT_FALSE(LookAtPlayScene().takesPresses) << "no lock-out after a tap";
  Tap((*v.pair)[1]);  // two frames later: still locked out
  EXPECT_EQ(MakeCube::CardAmount, 66) << "taken inside the lock-out";
  for (int i = 0; i < 300 && MakeCube::CardAmount == 66; ++i) Frame();
  EXPECT_EQ(MakeCube::CardAmount, 64) << "the kept tap cleared the pair";
}

// The selected tile tapped again, or a tap on empty space, lets the selection go; a drag from
// empty space (to look for the twin) keeps it.
TEST_F(OpenScene, TheSelectionGoesOnATapOfItOrOfEmptySpaceNotOnADrag) {
  Open();
  UntilRun();
  UntilPressesCount();
  const PlaySceneView v = LookAtPlayScene();
  ASSERT_TRUE(v.pair);
  const Vec2 tile = (*v.pair)[0];
  const Vec2 felt{40.0f, static_cast<float>(Screen::height) / 2.0f};
  ASSERT_EQ(HitAt(felt), "");
  Tap(tile);
  ASSERT_EQ(MakeCube::SeledCount, 1);
  UntilPressesCount();
  Tap(tile);
  EXPECT_EQ(MakeCube::SeledCount, 0) << "the selected tile tapped again";
  UntilPressesCount();
  Tap(tile);
  ASSERT_EQ(MakeCube::SeledCount, 1);
  UntilPressesCount();
  Vec2 p = felt;
  StepFrame(1.0f / 60.0f, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  for (int i = 0; i < 20; ++i) {
    p.x += 6.0f;
    StepFrame(1.0f / 60.0f, [&] { Input::PointerMove(p); });
  }
  StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
  EXPECT_EQ(MakeCube::SeledCount, 1) << "a drag from empty space";
  UntilPressesCount();
  Tap(felt);
  EXPECT_EQ(MakeCube::SeledCount, 0) << "a tap on empty space";
}

TEST_F(OpenScene, ADragOnTheFeltTurnsTheStackAndSelectsNothing) {
  Open();
  UntilRun();
  UntilPressesCount();
  const FreeLookCam* look = World::Get().Find("CameraRig")->GetComponent<FreeLookCam>();
  const float still = look->lookAngle();
  Frames(30);
  ASSERT_FLOAT_EQ(look->lookAngle(), still) << "the stack turns by itself";
  Vec2 p{40.0f, static_cast<float>(Screen::height) / 2.0f};
  ASSERT_EQ(HitAt(p), "");
  StepFrame(1.0f / 60.0f, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  for (int i = 0; i < 40; ++i) {  // 10 pixels a frame to the right
    p.x += 10.0f;
    StepFrame(1.0f / 60.0f, [&] { Input::PointerMove(p); });
  }
  StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
  Frames(30);
  // A drag to the right turns the stack the same way, by tens of degrees.
  EXPECT_GT(look->lookAngle() - still, 20.0f);
  EXPECT_EQ(MakeCube::SeledCount, 0);
}

// The same stroke, as a share of the screen, turns the stack as far on a screen of one pixel a
// point as on one of three (a phone): the turn follows the finger, not the device's pixels.
TEST_F(OpenScene, ADragTurnsByTheShareOfTheScreenItCrossesAtAnyPixelRatio) {
  float turned[2] = {0.0f, 0.0f};
  for (int ratio : {1, 3}) {
    SCOPED_TRACE("pixel ratio " + std::to_string(ratio));
    TearDown();
    SetUp();
    Screen::width = 540 * ratio;
    Screen::height = 960 * ratio;
    Open();
    UntilRun();
    UntilPressesCount();
    const FreeLookCam* look = World::Get().Find("CameraRig")->GetComponent<FreeLookCam>();
    const float still = look->lookAngle();
    const float k = static_cast<float>(ratio);
    Vec2 p{40.0f * k, static_cast<float>(Screen::height) / 2.0f};
    ASSERT_EQ(HitAt(p), "");
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    for (int i = 0; i < 30; ++i) {  // 1.5 % of the width a frame
      p.x += 8.0f * k;
      StepFrame(1.0f / 60.0f, [&] { Input::PointerMove(p); });
    }
    StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
    Frames(30);
    turned[ratio == 1 ? 0 : 1] = look->lookAngle() - still;
  }
  EXPECT_GT(turned[0], 10.0f) << "the stroke turns the stack";
  EXPECT_NEAR(turned[1], turned[0], 0.05f * turned[0])
      << "three pixels a point turn it " << turned[1] << " degrees, one " << turned[0];
}

TEST_F(OpenScene, TheWheelBringsTheCameraNearerDownToItsFloor) {
  using Zoom = ProtectCameraFromWallClip;
  Open();
  UntilRun();
  UntilPressesCount();
  const Transform& cam = World::Get().Find("Main Camera")->transform();
  const Transform& pivot = World::Get().Find("Pivot")->transform();
  auto distance = [&] { return glm::length(cam.position() - pivot.position()); };
  const float before = Zoom::closestDistance1;
  EXPECT_NEAR(distance(), before, 0.05f) << "the camera rests on the zoom floor";
  for (int i = 0; i < 10; ++i) {
    StepFrame(1.0f / 60.0f, [&] { Input::Scroll(1.0f); });
  }
  EXPECT_NEAR(Zoom::closestDistance1, before - 10 * 0.225f, 1e-3f);
  Frames(60);
  EXPECT_NEAR(distance(), Zoom::closestDistance1, 0.05f);
  for (int i = 0; i < 200; ++i) {
    StepFrame(1.0f / 60.0f, [&] { Input::Scroll(1.0f); });
  }
  EXPECT_LE(Zoom::closestDistance1, 8.0f);
  EXPECT_GT(Zoom::closestDistance1, 8.0f - 0.225f - 1e-3f);
}

TEST_F(OpenScene, HoldsEveryObjectTheControllerAndTheBoardLookUp) {
  Open();
  const char* paths[] = {"Scripts",
                         "MjMastObj",
                         "MjPathObj",
                         "View Camera",
                         "MyBubleEffect",
                         "Pivot",
                         "Main Camera",
                         "Background",
                         "mainmenu0",
                         "UiGroup/Canvas/MenuPanel",
                         "UiGroup/Canvas/MenuPanel/LevelText",
                         "UiGroup/Canvas/MenuPanel/TilesText",
                         "UiGroup/Canvas/MenuPanel/TimeText",
                         "UiGroup/Canvas/MenuPanel/BestText",
                         "UiGroup/Canvas/MenuPanel/PbHint/Text",
                         "UiGroup/Canvas/MenuPanel/PbReshuffle/Text",
                         "UiGroup/Canvas/MenuPanel/PbSoundOn",
                         "UiGroup/Canvas/MenuPanel/PbSoundOff",
                         "UiGroup/Canvas/MenuPanel/BottomImage",
                         "UiGroup/Canvas/FinalPanel",
                         "UiGroup/Canvas/FinalPanel/RecordText"};
  for (const char* p : paths) EXPECT_TRUE(World::Get().Find(p)) << p;
  EXPECT_NE(World::Get().Find("Scripts")->GetComponent<MakeCube>(), nullptr);
  EXPECT_EQ(World::Get().Find("Main Camera")->tag(), "MainCamera");
  EXPECT_EQ(play_->_camPlayer.get(), Camera::main());
  EXPECT_NE(World::Get().Find("PlayController")->GetComponent<AudioSource>(), nullptr);
  for (size_t i = 0; i < play_->AudioClips.size(); ++i)
    EXPECT_NE(play_->AudioClips[i], nullptr) << "clip " << i + 1;
  // After the first frame: the panel is hidden, the level is named and the board was started.
  EXPECT_FALSE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
  EXPECT_EQ(play_->LevelObjText->text, "Classic 1-1");
  EXPECT_EQ(MakeCube::CardDefAmount, 66);
}

TEST_F(OpenScene, ButtonsReachTheirHandlers) {
  MenuScript::SelSoundFlag = true;
  Open();
  ObjectHandle on = World::Get().Find("UiGroup/Canvas/MenuPanel/PbSoundOn");
  ObjectHandle off = World::Get().Find("UiGroup/Canvas/MenuPanel/PbSoundOff");
  ASSERT_TRUE(on->activeSelf() != off->activeSelf());
  // The shown button switches to the other state.
  Click(MenuScript::SelSoundFlag ? "UiGroup/Canvas/MenuPanel/PbSoundOn"
                                 : "UiGroup/Canvas/MenuPanel/PbSoundOff");
  const bool after = MenuScript::SelSoundFlag;
  EXPECT_EQ(on->activeSelf(), after);
  Click(after ? "UiGroup/Canvas/MenuPanel/PbSoundOn" : "UiGroup/Canvas/MenuPanel/PbSoundOff");
  EXPECT_EQ(MenuScript::SelSoundFlag, !after);
  EXPECT_TRUE(play_->ChangedSetting);

  UntilRun();
  for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || play_->KeyBusyTime > 0.0f); ++i) Frame();
  const int hints = PlayScript::HintCount, reshuffles = PlayScript::ReshuffleCount;
  Click("UiGroup/Canvas/MenuPanel/PbHint");
  EXPECT_EQ(PlayScript::HintCount, hints - 1);
  EXPECT_EQ(play_->HintObjText->text, std::to_string(hints - 1));
  for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || play_->KeyBusyTime > 0.0f); ++i) Frame();
  Click("UiGroup/Canvas/MenuPanel/PbReshuffle");
  for (int i = 0; i < 600 && PlayScript::ReshuffleCount == reshuffles; ++i) Frame();
  EXPECT_EQ(PlayScript::ReshuffleCount, reshuffles - 1);
}

// Only a button keeps a press from the game: a drag that starts on the HUD's panel, over no tile,
// turns the camera as one on empty space does, while a drag that starts on a button turns nothing
// (and, released elsewhere, does not click it either).
TEST_F(OpenScene, ADragFromTheHudPanelTurnsTheCameraOneFromAButtonDoesNot) {
  Open();
  UntilRun();
  FreeLookCam* look = World::Get().Find("CameraRig")->GetComponent<FreeLookCam>();
  ASSERT_NE(look, nullptr);
  struct Case {
    const char* path;
    bool turns;
  };
  const Case cases[] = {{"UiGroup/Canvas/MenuPanel/HudBack4", true},
                        {"UiGroup/Canvas/MenuPanel/PbHint", false},
                        {"UiGroup/Canvas/MenuPanel/HudBack3", true},
                        {"UiGroup/Canvas/MenuPanel/PbReshuffle", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Past every lock-out, so the press is examined.
    for (int i = 0; i < 600 && (play_->BusyTime > 0.0f || play_->CheckRayTime >= 0.0f ||
                                MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f ||
                                play_->KeyBusyTime > 0.0f);
         ++i)
      Frame();
    GameObject* o = World::Get().Find(c.path).get();
    ASSERT_NE(o, nullptr);
    const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    Vec2 p(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    ASSERT_EQ(EventSystem::Raycast(p), o->handle()) << "covered";
    RaycastHit hit;
    ASSERT_FALSE(
        Physics::Raycast(play_->_camPlayer.get()->ScreenPointToRay(p), &hit, play_->_fDistance))
        << "over a tile";
    const float angle = look->lookAngle();
    const int hints = PlayScript::HintCount, reshuffles = PlayScript::ReshuffleCount;
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    // Towards the middle of the screen, 1.2 units of "Mouse X" a frame.
    const float step = p.x < static_cast<float>(Screen::width) / 2.0f ? 12.0f : -12.0f;
    for (int i = 0; i < 20; ++i) {
      p.x += step;
      StepFrame(1.0f / 60.0f, [&] { Input::PointerMove(p); });
    }
    StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
    if (c.turns) {
      EXPECT_GT(std::abs(look->lookAngle() - angle), 10.0f);
    } else {
      EXPECT_FLOAT_EQ(look->lookAngle(), angle);
    }
    EXPECT_EQ(MakeCube::SeledCount, 0) << "no tile was tapped";
    EXPECT_EQ(PlayScript::HintCount, hints);
    EXPECT_EQ(PlayScript::ReshuffleCount, reshuffles);
  }
}

struct LeaveCase {
  bool modern;
  const char* page;
};

TEST_F(OpenScene, LeavingOpensThePageOfTheLevelPlayed) {
  for (const LeaveCase& c : {LeaveCase{false, "Level"}, LeaveCase{true, "LevelModern"}}) {
    Log::Clear();
    Open({c.modern, false, 1, 9, 0});
    MenuScript::SelPage = 2;  // as the tap on level 9's preview left it
    Frames(200);              // past the 3 s button lock at the start
    ObjectHandle controller = World::Get().Find("PlayController");
    World::Get().Find("UiGroup/Canvas/FinalPanel")->SetActive(true);  // as at the end of a level
    Click("UiGroup/Canvas/FinalPanel/PbLeave");
    Frames(5);
    EXPECT_EQ(Log::CountErrors(c.page), 0) << c.page;
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.page);
    EXPECT_FALSE(controller) << "the play scene went";
    GameObject* page = World::Get().Find("PageController").get();
    ASSERT_NE(page, nullptr) << c.page;
    EXPECT_EQ(page->GetComponent<LevelPage>()->SelPage, 2) << c.page;
  }
}

// The display stays on (a Screen Wake Lock on the web) while a level is played, and goes back to
// the device's timeout when the game pauses, when the level is over and when the scene goes.
TEST_F(OpenScene, TheScreenIsKeptAwakeOnlyWhileALevelIsPlayed) {
  Open();
  Frames(200);  // past the intro and the 3 s button lock
  ASSERT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep) << "a level is being played";
  struct Pause {
    const char* what;
    std::function<void()> pause, resume;
  };
  const Pause pauses[] = {
      {"the player pauses", [this] { play_->OnButtonPause(); }, [this] { play_->OnButtonGoOn(); }},
      // Away, the game pauses under its veil; the player's tap lifts it.
      {"the window or tab loses focus", [] { Application::SetFocus(false); },
       [this] {
         Application::SetFocus(true);
         play_->OnButtonGoOn();
       }},
      {"a full-screen ad stops the clock", [] { Time::timeScale = 0.0f; },
       [] { Time::timeScale = 1.0f; }},
  };
  for (const Pause& p : pauses) {
    p.pause();
    Frame();
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting) << p.what;
    p.resume();
    Frame();
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep) << "back from: " << p.what;
  }
  // The back key leaves the level for its page.
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, false); });
  Frames(5);
  ASSERT_NE(SceneManager::ActiveSceneName(), "MainGame");
  EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting) << "the player left the level";

  // The level is over: the final panel may wait for ever.
  Open();
  Frames(200);
  ASSERT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep);
  play_->RunStep = PlayScript::RunStepFinished;
  Frame();
  EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting) << "the level is over";
}

TEST_F(OpenScene, PlayAgainBuildsAFreshScene) {
  Open();
  Frames(200);
  ObjectHandle controller = World::Get().Find("PlayController");
  World::Get().Find("UiGroup/Canvas/FinalPanel")->SetActive(true);
  Click("UiGroup/Canvas/FinalPanel/PbPlayAgain");
  Frame();
  EXPECT_FALSE(controller) << "the old controller went with its scene";
  PlayScript* fresh = Play();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->RunStep, PlayScript::RunStepIntroSpin);  // started over: "Start0" sent again
  EXPECT_FALSE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
}

TEST_F(PlaySceneTest, Demo260IsThePlaySceneOnTheLargestLevel) {
  SceneManager::LoadScene("Demo260");
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  StepFrame(1.0f / 60.0f);
  GameObject* controller = World::Get().Find("PlayController").get();
  ASSERT_NE(controller, nullptr);
  EXPECT_NE(controller->GetComponent<PlayScript>(), nullptr);
  int largest = 0;
  for (const LevelTableEntry& t : kLevelTables) largest = std::max(largest, StatsOf(t).tilesMax);
  EXPECT_EQ(MakeCube::CardDefAmount, largest);
  EXPECT_EQ(MakeCube::CardDefAmount, 260);
}

// ---- The daily reward ----

void SetToday(int year, int month, int day) {
  Device::today = [=] { return Device::Date{year, month, day}; };
}
void StoreRewardDay(int month, int day) {
  Settings::SetInt("GetRewardMonth", month);
  Settings::SetInt("GetRewardDay", day);
}
bool MarkShown(const char* button) {
  GameObject* m =
      World::Get().Find(std::string("UiGroup/Canvas/MenuPanel/") + button + "/BonusMark").get();
  return m && m->activeInHierarchy();
}
std::string CountOn(const char* button) {
  return World::Get()
      .Find(std::string("UiGroup/Canvas/MenuPanel/") + button + "/Text")
      ->GetComponent<Text>()
      ->text;
}

TEST_F(OpenScene, ALevelStartedOnTheRewardedDayHasOneMoreHintAndReshuffleAndShowsTheGift) {
  constexpr int kChallenge = MenuScript::kFamilyChallenge, kRandom = MenuScript::kFamilyRandomTile;
  struct Case {
    const char* name;
    int storedMonth, storedDay;  // 0: never rewarded
    int year, month, day;
    PlaySelection level;
    int hints, reshuffles;
    bool bonus;
  };
  const Case cases[] = {
      {"ClassicNeverRewarded", 0, 0, 2026, 3, 5, {false, false, 0, 0, 0}, 5, 3, false},
      {"ClassicRewardedToday", 3, 5, 2026, 3, 5, {false, false, 0, 0, 0}, 6, 4, true},
      {"ClassicLateLevelRewarded", 3, 5, 2026, 3, 5, {false, false, 2, 20, 0}, 3, 1, true},
      {"ClassicTheDayAfter", 3, 5, 2026, 3, 6, {false, false, 2, 20, 0}, 2, 0, false},
      {"InnovateRewardedLastYearsDay", 3, 5, 2027, 3, 5, {false, true, 4, 12, 1}, 4, 2, true},
      {"InnovateSameDayOtherMonth", 3, 5, 2026, 4, 5, {false, true, 4, 12, 1}, 3, 1, false},
      {"ModernRewardedToday", 12, 31, 2026, 12, 31, {true, false, 1, 0, 2}, 2, 2, true},
      {"ModernTheDayBefore", 12, 31, 2026, 12, 30, {true, false, 1, 0, 2}, 1, 1, false},
      {"ChallengeRewardedToday",
       3,
       5,
       2026,
       3,
       5,
       {false, false, 0, 99, 0, kChallenge},
       3,
       1,
       true},
      {"RandomTileRewardedToday", 3, 5, 2026, 3, 5, {false, false, 0, 0, 3, kRandom}, 6, 4, true},
      {"RandomTileOtherDay", 3, 5, 2026, 5, 3, {false, false, 0, 0, 3, kRandom}, 5, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript::ResetSelection();
    SetToday(c.year, c.month, c.day);
    if (c.storedMonth) StoreRewardDay(c.storedMonth, c.storedDay);
    Open(c.level);
    EXPECT_EQ(PlayScript::HintCount, c.hints);
    EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles);
    EXPECT_EQ(play_->BonusLevel, c.bonus);
    Frame();
    EXPECT_EQ(CountOn("PbHint"), std::to_string(c.hints));
    EXPECT_EQ(CountOn("PbReshuffle"), std::to_string(c.reshuffles));
    EXPECT_EQ(MarkShown("PbHint"), c.bonus);
    EXPECT_EQ(MarkShown("PbReshuffle"), c.bonus);
  }
}

TEST_F(OpenScene, ALevelStartedBeforeMidnightKeepsItsBonusAndTheNextOneAfterItHasNone) {
  SetToday(2026, 3, 5);
  StoreRewardDay(3, 5);
  Open();
  ASSERT_EQ(PlayScript::HintCount, 6);
  UntilRun();
  SetToday(2026, 3, 6);
  Frames(120);
  EXPECT_EQ(PlayScript::HintCount, 6) << "the level keeps what it started with";
  EXPECT_EQ(PlayScript::ReshuffleCount, 4);
  EXPECT_TRUE(MarkShown("PbHint"));
  // A hint spent after midnight comes off the bonus allowance.
  for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || play_->KeyBusyTime > 0.0f); ++i) Frame();
  Click("UiGroup/Canvas/MenuPanel/PbHint");
  EXPECT_EQ(PlayScript::HintCount, 5);
  EXPECT_TRUE(MarkShown("PbHint"));

  Frames(60);
  play_->OnButtonPlay();
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  Frame();
  play_ = Play();
  ASSERT_NE(play_, nullptr);
  EXPECT_EQ(PlayScript::HintCount, 5) << "the same level again, on the new day";
  EXPECT_EQ(PlayScript::ReshuffleCount, 3);
  EXPECT_FALSE(play_->BonusLevel);
  EXPECT_FALSE(MarkShown("PbHint"));
  EXPECT_FALSE(MarkShown("PbReshuffle"));
}

// ---- Layout (the layout at every size: play_layout_test.cpp) ----

bool Inside(const Rect& in, const Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
         in.x + in.width <= out.x + out.width + 0.5f &&
         in.y + in.height <= out.y + out.height + 0.5f;
}
TEST_F(OpenScene, TheBuiltHudMatchesItsLayout) {
  Screen::width = 1280;
  Screen::height = 800;
  Open();
  const PlayLayout l = ComputePlayLayout(1280, 800);
  auto rect = [](const char* path) {
    return World::Get().Find(path)->GetComponent<RectTransform>()->ScreenRect();
  };
  const Rect hint = rect("UiGroup/Canvas/MenuPanel/PbHint");
  EXPECT_FLOAT_EQ(hint.x, l.hint.x);
  EXPECT_FLOAT_EQ(hint.y, l.hint.y);
  const Rect time = rect("UiGroup/Canvas/MenuPanel/TimeText");
  EXPECT_FLOAT_EQ(time.y, l.timeText.y);
  // The count sits on the badge of its button.
  const Rect badge = rect("UiGroup/Canvas/MenuPanel/PbHint/Text");
  EXPECT_TRUE(Inside(
      badge, {hint.x, hint.y, hint.width + badge.width / 2, hint.height + badge.height / 2}));
  EXPECT_GT(badge.x, hint.x + hint.width / 2);
  EXPECT_GT(badge.y, hint.y + hint.height / 2);
}

// The reward's gift sits on its aid button, clear of the count, at every screen shape.
TEST_F(OpenScene, TheBonusMarkSitsOnItsButtonAwayFromTheCount) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 800}, std::pair{320, 480},
                      std::pair{2560, 1080}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript::ResetSelection();
    Screen::width = w;
    Screen::height = h;
    SetToday(2026, 3, 5);
    StoreRewardDay(3, 5);
    Open();
    auto rect = [](const std::string& path) {
      return World::Get()
          .Find("UiGroup/Canvas/MenuPanel/" + path)
          ->GetComponent<RectTransform>()
          ->ScreenRect();
    };
    for (const char* b : {"PbHint", "PbReshuffle"}) {
      SCOPED_TRACE(b);
      ASSERT_TRUE(MarkShown(b));
      const Rect button = rect(b), mark = rect(std::string(b) + "/BonusMark"),
                 count = rect(std::string(b) + "/Text");
      EXPECT_TRUE(Inside(mark, button));
      EXPECT_GT(mark.width, 0.3f * button.width) << "big enough to read as a gift";
      EXPECT_LT(mark.x + mark.width, count.x) << "left of the count";
      EXPECT_LT(mark.y + mark.height, count.y) << "below the count";
      // A press on the gift is the button's.
      EXPECT_EQ(EventSystem::Raycast({mark.x + mark.width / 2, mark.y + mark.height / 2}),
                World::Get().Find(std::string("UiGroup/Canvas/MenuPanel/") + b));
    }
  }
}

}  // namespace
}  // namespace ct
