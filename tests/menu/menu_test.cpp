// The main menu "Menu" as a player meets it: built by its scene builder, pressed through the
// pointer, with the rewarded ad's progress played by hand through the start-up fields and the
// date set by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/menu/ImageFadeoutScript.h"
#include "game/menu/MenuScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "scenes/assets.h"
#include "scenes/scenes.h"
#include "tests/scenes/scene_files_check.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// The tests step the menu one frame at a time and look at what the player would see and at what is
// stored. Open loads the scene and runs its first frame; Press, TapAt and BackKey feed input into
// frames, and Wait lets locks, fades and date checks run out. Choices, ad status and language live
// in static fields of MenuScript and StartScript, so they outlast a scene load, and a test sets
// what the menu reads at its start before it calls Open. Loops over cases call Engine::Reset and
// register the scenes again, because SetUp runs once for a whole test.
constexpr float kDt = 1.0f / 60.0f;
// Obj puts this in front of each path, so tests name objects relative to the canvas, as in
// "MainMenu/PbHelp". What lies elsewhere, such as "Main Camera", is looked up through World
// directly.
const std::string kCanvas = "MenuGroup/Canvas/";

// The helpers are static and keep no pointers: each call finds its object by path again, so they
// go on working after a scene load has replaced the menu's objects.
class MenuTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // Where the two family pages are not built in, stand-ins of their names take the loads.
    for (const char* page : {"LevelChallenge", "LevelRand"})
      if (!SceneManager::Exists(page)) SceneManager::Register(page, [] {});
    // The day all tests start on unless they set another one. A reward stored for month 3, day 5
    // therefore counts as taken today.
    SetToday(2026, 3, 5);
  }
  static void SetToday(int year, int month, int day) {
    // The lambda copies the three numbers, because it is called long after this function has
    // returned. An open menu does not see the new date at once but at its next date check, about a
    // second later at most; a newly opened one reads it at its start.
    Device::today = [=] { return Device::Date{year, month, day}; };
  }
  // LoadScene only asks for the load, ApplyPendingLoad carries it out, and the frame after it lets
  // the menu's start run, so fields and visibility can be checked on return. Every call is a new
  // visit with a new MenuScript; after a second call, take the pointer from its result or from
  // Menu(). The result is null when the menu was not built, which callers assert against.
  static MenuScript* Open() {
    SceneManager::LoadScene("Menu");
    EXPECT_TRUE(SceneManager::ApplyPendingLoad());
    StepFrame(kDt);
    return Menu();
  }
  // Null while another scene is active, since "MenuGroup" is then not found.
  static MenuScript* Menu() {
    GameObject* g = World::Get().Find("MenuGroup").get();
    return g ? g->GetComponent<MenuScript>() : nullptr;
  }
  // A path that finds nothing fails the test here but does not stop it, as a fatal assertion
  // cannot be used in a function that returns a value. The failure matters to Shown: it turns a
  // missing object into false, and without it a misspelt path would satisfy
  // EXPECT_FALSE(Shown(...)).
  static GameObject* Obj(const std::string& path) {
    GameObject* o = World::Get().Find(kCanvas + path).get();
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // True only if the object and all its parents are active, so a button on a closed layer counts
  // as hidden even when its own switch is on.
  static bool Shown(const std::string& path) {
    GameObject* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  static void Wait(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.15 s gives 9. Without
    // it, a quotient a hair below 30 would be cut to 29. A wait of 0 steps no frame at all.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) StepFrame(kDt);
  }
  // Takes two frames, about 0.033 s, which adds to the waits around it. The pointer moves before
  // the button goes down, so the press lands on the new place, and the release gets a frame of its
  // own so that the menu sees both states.
  static void TapAt(Vec2 p) {
    StepFrame(kDt, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    StepFrame(kDt, [] { Input::PointerButton(0, false); });
  }
  // A press and release on the middle of the button, through the pointer.
  static void Press(const std::string& path) {
    // The assertions here leave only this helper; the calling test carries on and fails at its own
    // checks. A button that is not on screen is refused, so tests of a hidden button's handler
    // call that handler directly.
    GameObject* o = Obj(path);
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
    // Read at the moment of the press, so the same test works at whatever screen size and layout
    // the menu was built with.
    const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    TapAt({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
  }
  // Down in one frame and up in the next, so that a second call counts as a new press and not as a
  // key still held.
  static void BackKey() {
    StepFrame(kDt, [] { Input::Key(KeyCode::Escape, true); });
    StepFrame(kDt, [] { Input::Key(KeyCode::Escape, false); });
  }
  static const Sprite* SpriteOf(const std::string& path) {
    GameObject* o = Obj(path);
    // The object must carry an Image; only a missing object is turned into null.
    return o ? o->GetComponent<Image>()->sprite : nullptr;
  }
  // The rewarded ad as the scheduler reports it.
  static void AdLoaded() {
    // The status is static and stays loaded until something writes it again, so a menu opened
    // later finds the same ad ready without another call.
    StartScript::RewardStatus = StartScript::ST_LOADED;
    StepFrame(kDt);
  }
  // The ad spends one frame on screen before it ends. Amount and final status are then both
  // written before the second frame, so the menu meets the end of the ad and its amount together.
  static void AdEnds(int status, double amount) {
    StartScript::RewardStatus = StartScript::ST_OPENED;
    StepFrame(kDt);
    StartScript::RewardAmount = amount;
    StartScript::RewardStatus = status;
    StepFrame(kDt);
  }
  // Only month and day are stored, no year. Call it before Open, which is when the menu compares
  // the stored day with today.
  static void StoreRewardDay(int month, int day) {
    Settings::SetInt("GetRewardMonth", month);
    Settings::SetInt("GetRewardDay", day);
  }
};

// ---- Start ----

TEST_F(MenuTest, StartShowsTheMainLayerAndResetsTheChoices) {
  // Leftovers of an earlier visit, all different from zero, so that a zero after Open proves a
  // reset and the 11 in slot 4 proves that this slot was left alone.
  MenuScript::SelLevel[0] = 7;
  MenuScript::SelLevel[2] = 9;
  MenuScript::SelLevel[4] = 11;
  MenuScript::SelPage = 3;
  MenuScript::SelThemes = 2;
  MenuScript::RunStep = 5;
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
  EXPECT_TRUE(StartScript::BannerViewReloadFlag);
  EXPECT_EQ(MenuScript::SelLevel[0], 0);
  EXPECT_EQ(MenuScript::SelLevel[2], 0);
  EXPECT_EQ(MenuScript::SelLevel[4], 11) << "groups 3 and 4 keep their level";
  EXPECT_EQ(MenuScript::SelPage, 0);
  EXPECT_EQ(MenuScript::SelThemes, 0);
  EXPECT_EQ(MenuScript::RunStep, 0);
  for (const char* on : {"title", "MainMenu", "MainMenu/PbStandard", "MainMenu/PbInnovate",
                         "MainMenu/PbHelp", "StyleMenu"})
    EXPECT_TRUE(Shown(on)) << on;
  // PbReward belongs to the main layer but waits for a loaded ad, and PbPrivacy for the consent
  // flag. Neither is set here, so both stay hidden although their layer is open.
  for (const char* off : {"StdMenu", "InnMenu", "InnAdsMenu", "HelpDialog", "HelpShade",
                          "RewardMenu", "MainMenu/PbReward", "MainMenu/PbPrivacy"})
    EXPECT_FALSE(Shown(off)) << off;
  // The view the tile stack is drawn by, and what it turns round.
  GameObject* cam = World::Get().Find("Main Camera").get();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->GetComponent<Camera>(), nullptr);
  EXPECT_FALSE(cam->GetComponent<Camera>()->orthographic);
  ASSERT_NE(World::Get().Find("MenuTarget").get(), nullptr);
}

// ---- Layers and lock-outs ----

TEST_F(MenuTest, TheMainButtonsOpenTheirLayers) {
  // One press from the main layer, the MainPage value it must lead to, and objects that must be on
  // or off screen afterwards.
  struct Case {
    const char* button;
    int page;
    std::vector<const char*> shown, hidden;
  };
  // Standard and Innovate replace the main layer. Help lies over it instead: MainMenu stays on
  // screen behind the shade, and only the theme buttons go away.
  const Case cases[] = {
      {"MainMenu/PbStandard", 1, {"StdMenu"}, {"MainMenu", "StyleMenu", "InnMenu", "InnAdsMenu"}},
      {"MainMenu/PbInnovate", 2, {"InnMenu"}, {"MainMenu", "StyleMenu", "StdMenu", "InnAdsMenu"}},
      {"MainMenu/PbHelp", 40, {"HelpDialog", "HelpShade", "MainMenu"}, {"StyleMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    Press(c.button);
    EXPECT_EQ(m->MainPage, c.page);
    for (const char* p : c.shown) EXPECT_TRUE(Shown(p)) << p;
    for (const char* p : c.hidden) EXPECT_FALSE(Shown(p)) << p;
  }
}

// The two families with pages of their own: a press opens the page, under the main layer's
// lock-outs (half a second after any press, and only while the main layer is the open one).
TEST_F(MenuTest, TheFamilyButtonsOpenTheirPagesOnlyFromTheMainLayerAndUnlocked) {
  using Act = void (MenuScript::*)();
  // The scene is the one active at the end, so "Menu" means that the press was refused.
  struct Case {
    const char* name;
    std::vector<std::pair<Act, float>> before;  // handlers called first, each with a wait after
    const char* button;
    const char* scene;
  };
  // In the third case Standard runs at 0 s and Return at 0.6 s, past the first lock. Return is
  // accepted and starts a lock of its own, so a press 0.2 s later is still refused. In the fourth
  // case the wait after Return is 0.6 s, the lock is over and the page opens.
  const Case cases[] = {
      {"Challenge", {}, "MainMenu/PbChallenge", "LevelChallenge"},
      {"RandomTile", {}, "MainMenu/PbRandomTile", "LevelRand"},
      {"ChallengeJustAfterReturn",
       {{&MenuScript::OnButtonStandard, 0.6f}, {&MenuScript::OnButtonReturn, 0.2f}},
       "MainMenu/PbChallenge",
       "Menu"},
      {"RandomTileAfterTheLockOfReturn",
       {{&MenuScript::OnButtonStandard, 0.6f}, {&MenuScript::OnButtonReturn, 0.6f}},
       "MainMenu/PbRandomTile",
       "LevelRand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    for (auto [act, wait] : c.before) {
      (m->*act)();
      Wait(wait);
    }
    Press(c.button);
    // Gives an accepted press frames in which its load is carried out, and a refused one the same
    // time to show that no load follows.
    Wait(0.1f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
  }
  // Called straight where their buttons are hidden: the other layers and the help page.
  struct Elsewhere {
    const char* name;
    Act open;
    Act press;
  };
  const Elsewhere elsewhere[] = {
      {"ChallengeOnTheStandardLayer", &MenuScript::OnButtonStandard,
       &MenuScript::OnButtonChallenge},
      {"RandomTileOnTheInnovateLayer", &MenuScript::OnButtonInnovate,
       &MenuScript::OnButtonRandomTile},
      {"ChallengeOnTheHelpPage", &MenuScript::OnButtonHelp, &MenuScript::OnButtonChallenge},
      {"RandomTileOnTheRewardOffer", &MenuScript::OnButtonReward, &MenuScript::OnButtonRandomTile},
  };
  for (const Elsewhere& e : elsewhere) {
    SCOPED_TRACE(e.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    (m->*e.open)();
    // Longer than the half-second lock, so that the page check alone can be what refuses the next
    // call.
    Wait(0.6f);
    (m->*e.press)();
    StepFrame(kDt);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  }
}

TEST_F(MenuTest, ReturnLeadsBackToTheMainLayerOnceTheLockIsOver) {
  for (const char* layer : {"Std", "Inn"}) {
    SCOPED_TRACE(layer);
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    // "Std" leads to "MainMenu/PbStandard" and then "StdMenu/PbReturn", "Inn" to
    // "MainMenu/PbInnovate" and "InnMenu/PbReturn".
    Press(std::string("MainMenu/Pb") + (layer[0] == 'S' ? "Standard" : "Innovate"));
    const std::string ret = std::string(layer) + "Menu/PbReturn";
    Press(ret);  // within half a second of opening: ignored
    EXPECT_NE(m->MainPage, MenuScript::kPageMain);
    // The release that counts comes 34 frames after the one that opened the layer: 2 for the
    // ignored press, 30 here and 2 for the next press. That is about 0.57 s, just past the lock.
    Wait(0.5f);
    Press(ret);
    EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("StyleMenu"));
    EXPECT_FALSE(Shown(std::string(layer) + "Menu"));
  }
}

// Handlers called straight, where the guard, not a hidden button, must keep them out.
TEST_F(MenuTest, ButtonsOfTheMainLayerDoNothingElsewhereOrWhileLocked) {
  using Act = void (MenuScript::*)();
  // A wait of 0 runs the next handler, or the checks, with no frame in between.
  struct Step {
    Act act;
    float waitAfter;
  };
  // The state after the last step: the MainPage value, and whether the help page and the reward
  // offer are on screen.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int page;
    bool help, offer;
  };
  // Pages are 0 main, 1 standard, 2 innovate, 40 help and 80 reward offer. In the first case
  // Return comes 0.2 s after Standard and is locked out, so page 1 stays and the second Standard
  // is refused too. The reward case on the main layer opens its offer with no ad loaded: a loaded
  // ad decides whether the button is shown, not whether its handler works.
  const Case cases[] = {
      {"StandardTwiceWithinHalfASecond",
       {{&MenuScript::OnButtonStandard, 0.2f},
        {&MenuScript::OnButtonReturn, 0.0f},
        {&MenuScript::OnButtonStandard, 0.0f}},
       1,
       false,
       false},
      {"HelpOnTheStandardLayer",
       {{&MenuScript::OnButtonStandard, 0.6f}, {&MenuScript::OnButtonHelp, 0.0f}},
       1,
       false,
       false},
      {"RewardOnTheStandardLayer",
       {{&MenuScript::OnButtonStandard, 0.6f}, {&MenuScript::OnButtonReward, 0.0f}},
       1,
       false,
       false},
      {"RewardOnTheInnovateLayer",
       {{&MenuScript::OnButtonInnovate, 0.6f}, {&MenuScript::OnButtonReward, 0.0f}},
       2,
       false,
       false},
      {"InnovateOnTheHelpPage",
       {{&MenuScript::OnButtonHelp, 0.6f}, {&MenuScript::OnButtonInnovate, 0.0f}},
       40,
       true,
       false},
      {"RewardJustAfterReturn",
       {{&MenuScript::OnButtonStandard, 0.6f},
        {&MenuScript::OnButtonReturn, 0.2f},
        {&MenuScript::OnButtonReward, 0.0f}},
       0,
       false,
       false},
      {"RewardOnTheMainLayer", {{&MenuScript::OnButtonReward, 0.0f}}, 80, false, true},
      {"HelpOnTheMainLayer", {{&MenuScript::OnButtonHelp, 0.0f}}, 40, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    for (const Step& s : c.steps) {
      (m->*s.act)();
      Wait(s.waitAfter);
    }
    // The last step of every case waits 0 s, so these checks also require the handlers to switch
    // page and visibility at once, not in the next frame.
    EXPECT_EQ(m->MainPage, c.page);
    EXPECT_EQ(Shown("HelpDialog"), c.help);
    EXPECT_EQ(Shown("RewardMenu"), c.offer);
  }
}

TEST_F(MenuTest, AnyPressClosesTheHelpPageAndTheButtonUnderItStaysUntouched) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  Press("MainMenu/PbHelp");
  ASSERT_EQ(m->MainPage, MenuScript::kPageHelp);
  Wait(0.6f);
  // A press where the Standard button lies under the shade only closes the page.
  const Rect r = Obj("MainMenu/PbStandard")->GetComponent<RectTransform>()->ScreenRect();
  // The shade has to take this press. If it fell through, Standard would open its layer and the
  // check on StdMenu below would fail.
  TapAt({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
  EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
  EXPECT_FALSE(Shown("HelpDialog"));
  EXPECT_FALSE(Shown("HelpShade"));
  EXPECT_TRUE(Shown("StyleMenu"));
  EXPECT_EQ(MenuScript::SelInnoVate, 0);
  EXPECT_FALSE(Shown("StdMenu"));
}

// Natively the back key quits; in a browser page, which cannot close itself, the same key leaves
// the menu running: no quit, and the menu still takes its buttons.
TEST_F(MenuTest, TheBackKeyQuitsFromEveryLayerWhereTheProgramCanEnd) {
  using Act = void (MenuScript::*)();
  // A null handler means that the menu stays on its main layer.
  const std::pair<const char*, Act> layers[] = {{"main", nullptr},
                                                {"standard", &MenuScript::OnButtonStandard},
                                                {"innovate", &MenuScript::OnButtonInnovate},
                                                {"help", &MenuScript::OnButtonHelp},
                                                {"offer", &MenuScript::OnButtonReward}};
  for (const bool canQuit : {true, false}) {
    for (const auto& [name, open] : layers) {
      SCOPED_TRACE(std::string(name) + (canQuit ? ", native" : ", in a page"));
      Engine::Reset();
      // Set after the reset and before the menu opens, so the whole visit runs under the chosen
      // setting.
      Application::SetCanQuit(canQuit);
      RegisterScenes(test::SourceDir().string() + "/assets");
      MenuScript* m = Open();
      ASSERT_NE(m, nullptr);
      if (open) (m->*open)();
      StepFrame(kDt);
      EXPECT_FALSE(Application::quitRequested());
      // Only a few frames after the layer was opened, well inside its half-second lock: unlike the
      // buttons, the back key is not held back by it.
      BackKey();
      EXPECT_EQ(Application::quitRequested(), canQuit);
      EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
      if (canQuit) continue;
      // Still a menu that plays: frames go on, and on the main layer, once its input lock is
      // over, Standard opens its groups.
      BackKey();
      Wait(0.6f);
      EXPECT_FALSE(Application::quitRequested());
      // The same component as before, so the back key did not reload the menu either.
      ASSERT_EQ(Menu(), m);
      // OnButtonStandard is accepted on the main layer only, so the last check makes sense just
      // for the case that opened no other layer.
      if (open) continue;
      m->OnButtonStandard();
      EXPECT_TRUE(Shown("StdMenu"));
    }
  }
  // The last pass of the loop leaves this at false, and the tests that follow expect a program
  // that can quit.
  Application::SetCanQuit(true);
}

// ---- Tile theme ----

TEST_F(MenuTest, AStoredThemeIsReadAndAboveThreeMeansMahjong) {
  struct Case {
    int stored;  // -1: no key
    int theme;
    const char* selected;
  };
  // 3 is the highest theme number. 4 and 9 lie above it and fall back to 0, the same result as
  // with no key.
  const Case cases[] = {{-1, 0, "mahjong"}, {0, 0, "mahjong"}, {1, 1, "fruit"},  {2, 2, "aquarium"},
                        {3, 3, "flower"},   {4, 0, "mahjong"}, {9, 0, "mahjong"}};
  // In the order of the theme numbers, and also the endings of the button names under StyleMenu.
  const char* names[] = {"mahjong", "fruit", "aquarium", "flower"};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // An empty store for each case; the "no key" case would otherwise find what the case before it
    // stored.
    Settings::Store().OpenInMemory();
    if (c.stored >= 0) Settings::SetInt("SelStyle", c.stored);
    // Differs from the expected theme in every case but the one that stores 2, so a menu that kept
    // the old choice would be noticed.
    MenuScript::SelStyle = 2;  // whatever the last visit chose
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(MenuScript::SelStyle, c.theme);
    for (const char* n : names) {
      // Each theme has two objects in the same role, one for chosen and one for not chosen.
      // Exactly one of the two may be on screen.
      const bool sel = std::string(n) == c.selected;
      EXPECT_EQ(Shown(std::string("StyleMenu/pb_stylesel_") + n), sel) << n;
      EXPECT_EQ(Shown(std::string("StyleMenu/pb_style_") + n), !sel) << n;
    }
  }
}

TEST_F(MenuTest, AChosenThemeIsStoredOnlyByTheButtonsThatLeadToLevels) {
  // The stored number is what the settings must hold after the second press.
  struct Case {
    const char* name;
    const char* then;  // a button, or null for the back key
    int stored;
  };
  // The store starts at 1 and the player picks 2. Buttons that lead on to levels write the 2; help
  // and the back key leave the 1, although SelStyle in memory is already 2.
  const Case cases[] = {{"Standard", "MainMenu/PbStandard", 2},
                        {"Innovate", "MainMenu/PbInnovate", 2},
                        {"Challenge", "MainMenu/PbChallenge", 2},
                        {"RandomTile", "MainMenu/PbRandomTile", 2},
                        {"BackKey", nullptr, 1},
                        {"Help", "MainMenu/PbHelp", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Settings::Store().OpenInMemory();
    Settings::SetInt("SelStyle", 1);
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    Press("StyleMenu/pb_style_aquarium");
    EXPECT_EQ(MenuScript::SelStyle, 2) << "the next level uses it at once";
    EXPECT_TRUE(Shown("StyleMenu/pb_stylesel_aquarium"));
    EXPECT_FALSE(Shown("StyleMenu/pb_style_aquarium"));
    EXPECT_FALSE(Shown("StyleMenu/pb_stylesel_fruit"));
    // Longer than the tenth of a second for which a theme press locks.
    Wait(0.2f);
    if (c.then)
      Press(c.then);
    else
      BackKey();
    EXPECT_EQ(Settings::GetInt("SelStyle"), c.stored);
  }
}

TEST_F(MenuTest, StandardWithoutAThemeChangeWritesNothing) {
  ASSERT_NE(Open(), nullptr);
  Press("MainMenu/PbStandard");
  // Asks for the key and not for its value, because a missing key reads as 0, just like a stored
  // theme 0.
  EXPECT_FALSE(Settings::HasKey("SelStyle"));
}

TEST_F(MenuTest, ThemeButtonsTakeAPressATenthOfASecondApart) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  // Called directly, since two presses through the pointer take two frames each and could not fall
  // into the same frame.
  m->OnSelStyle(1);
  m->OnSelStyle(3);  // same frame: locked
  EXPECT_EQ(MenuScript::SelStyle, 1);
  Wait(0.15f);
  m->OnSelStyle(3);
  EXPECT_EQ(MenuScript::SelStyle, 3);
  EXPECT_TRUE(Shown("StyleMenu/pb_stylesel_flower"));
}

// The solvable-deals switch: it shows the stored setting in the menu's language, a press turns it
// over and stores it at once, and only from the main layer once the lock is over.
TEST_F(MenuTest, TheSolvableSwitchShowsTheStoredSettingAndAPressStoresTheOther) {
  // The setting found at the start and the language. No key must behave like a stored 0, that is,
  // off.
  struct Case {
    int stored;  // -1: no key
    bool zh;
  };
  for (const Case& c : {Case{-1, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + (c.zh ? " zh" : " en"));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Settings::Store().OpenInMemory();
    // Language and stored setting both go in before Open, because the menu picks its pictures by
    // them when it starts.
    StartScript::LangZhFlag = c.zh;
    if (c.stored >= 0) Settings::SetInt("SolvableDeals", c.stored);
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    const char* lang = c.zh ? "_zh" : "_en";
    auto picture = [&](bool on) {
      return Resources::Load<Sprite>(std::string("Menu/pb_solvable_") + (on ? "on" : "off") + lang);
    };
    const bool on = c.stored == 1;
    EXPECT_EQ(m->SolvableDealsFlag, on);
    // Without this, a picture that failed to load would be null, equal a sprite that is also null,
    // and let the comparison pass.
    ASSERT_NE(picture(on), nullptr);
    EXPECT_EQ(SpriteOf("MainMenu/PbSolvable"), picture(on));
    // With 1 stored, this press writes 0, the one straight after it is locked out and leaves the
    // 0, and the one after a quarter of a second writes the 1 back. With 0 or no key the values
    // run the other way round.
    Press("MainMenu/PbSolvable");
    EXPECT_EQ(Settings::GetInt("SolvableDeals"), on ? 0 : 1);
    EXPECT_EQ(SpriteOf("MainMenu/PbSolvable"), picture(!on));
    Press("MainMenu/PbSolvable");  // within the lock: nothing
    EXPECT_EQ(Settings::GetInt("SolvableDeals"), on ? 0 : 1);
    Wait(0.25f);
    Press("MainMenu/PbSolvable");
    EXPECT_EQ(Settings::GetInt("SolvableDeals"), on ? 1 : 0);
    EXPECT_EQ(SpriteOf("MainMenu/PbSolvable"), picture(on));
    // Off the main layer the switch is neither shown nor taken.
    Wait(0.25f);
    Press("MainMenu/PbStandard");
    EXPECT_FALSE(Shown("MainMenu/PbSolvable"));
    Wait(0.6f);
    // Called directly because the button is hidden. The 0.6 s before it have ended the lock, so
    // the setting must be kept by the check on the open layer.
    m->OnButtonSolvable();
    EXPECT_EQ(Settings::GetInt("SolvableDeals"), on ? 1 : 0);
  }
}

// ---- Group buttons ----

TEST_F(MenuTest, GroupButtonsWriteTheSelectionAndOpenTheirPage) {
  // The buttons are pressed in order; the rest is the scene and the selection the last of them
  // must leave.
  struct Case {
    const char* name;
    bool rewarded;
    std::vector<const char*> presses;
    const char* scene;
    int modern, innovate, group;
  };
  // Groups count from 0, so PbClassic5 gives group 4. With today's reward taken, the same innovate
  // groups are pressed on InnAdsMenu and not on InnMenu. The last case visits the innovate layer
  // and then picks a modern group, which must leave the innovate flag at 0.
  const Case cases[] = {
      {"Classic1", false, {"MainMenu/PbStandard", "StdMenu/PbClassic1"}, "Level", 0, 0, 0},
      {"Classic5", false, {"MainMenu/PbStandard", "StdMenu/PbClassic5"}, "Level", 0, 0, 4},
      {"Modern2", false, {"MainMenu/PbStandard", "StdMenu/PbModern2"}, "LevelModern", 1, 0, 1},
      {"Modern3", false, {"MainMenu/PbStandard", "StdMenu/PbModern3"}, "LevelModern", 1, 0, 2},
      {"Innovate3",
       false,
       {"MainMenu/PbInnovate", "InnMenu/ClassicGroup/PbInnovate3"},
       "Level",
       0,
       1,
       2},
      {"InnovateBonus5",
       true,
       {"MainMenu/PbInnovate", "InnAdsMenu/ClassicGroup/PbInnovate5"},
       "Level",
       0,
       1,
       4},
      {"InnovateThenModern",
       false,
       {"MainMenu/PbInnovate", "InnMenu/PbReturn", "MainMenu/PbStandard", "StdMenu/PbModern1"},
       "LevelModern",
       1,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    SetToday(2026, 3, 5);
    Settings::Store().OpenInMemory();
    if (c.rewarded) StoreRewardDay(3, 5);
    // Both flags start at the opposite of the expected value (1 - 0 is 1, 1 - 1 is 0), so they
    // come out right only if the presses write them.
    MenuScript::SelModernMode = 1 - c.modern;
    MenuScript::SelInnoVate = 1 - c.innovate;
    ASSERT_NE(Open(), nullptr);
    for (const char* p : c.presses) {
      Press(p);
      // Lets the lock of this press run out before the next one and, after the last press, gives
      // the load its frames.
      Wait(0.5f);
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    EXPECT_EQ(MenuScript::SelModernMode, c.modern);
    EXPECT_EQ(MenuScript::SelInnoVate, c.innovate);
    EXPECT_EQ(MenuScript::SelThemes, c.group);
    EXPECT_EQ(MenuScript::SelPage, 0);
  }
}

TEST_F(MenuTest, TheLevelPagesHomeButtonAndBackKeyOpenTheMenu) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "home button");
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    std::string error;
    // The level page is chosen before its scene is loaded; the error text is shown if the choice
    // is refused.
    ASSERT_TRUE(SelectLevelPage({false, false, 1, 3, 0}, &error)) << error;
    SceneManager::LoadScene("Level");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    Wait(1.0f);
    if (key) {
      BackKey();
    } else {
      // This button belongs to the level page's own canvas, so Press, which looks under the menu's
      // canvas, cannot reach it.
      const Rect r =
          World::Get().Find("UiGroup/Canvas/PbHome")->GetComponent<RectTransform>()->ScreenRect();
      TapAt({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    MenuScript* m = Menu();
    ASSERT_NE(m, nullptr);
    // One more frame for the new menu. If the Escape press that closed the level page still
    // counted, the menu would take it as its own and ask to quit.
    StepFrame(kDt);
    EXPECT_FALSE(Application::quitRequested()) << "the key that left the page is not the menu's";
    EXPECT_EQ(MenuScript::SelPage, 0);
    EXPECT_EQ(MenuScript::SelThemes, 0);
  }
}

// ---- Language ----

TEST_F(MenuTest, EachLanguageShowsItsPicturesAndHidesTheOthers) {
  // The language flag, then the endings of the pictures that must show and of those that must not.
  struct Case {
    bool zh;
    const char *lang, *other;
  };
  for (const Case& c : {Case{false, "en", "zh"}, Case{true, "zh", "en"}}) {
    SCOPED_TRACE(c.lang);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    StartScript::LangZhFlag = c.zh;
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->LangZhFlag, c.zh);
    auto pic = [&](const char* stem) {
      return Resources::Load<Sprite>(std::string("Menu/") + stem + "_" + c.lang);
    };
    EXPECT_EQ(SpriteOf("title"), pic("title"));
    EXPECT_EQ(SpriteOf("HelpDialog"), pic("help"));
    EXPECT_EQ(SpriteOf("MainMenu/PbStandard"), pic("pb_standard"));
    EXPECT_EQ(SpriteOf("MainMenu/PbInnovate"), pic("pb_innovate"));
    EXPECT_EQ(SpriteOf("StdMenu/PbClassic2"), pic("pb_classic_2"));
    EXPECT_EQ(SpriteOf("StdMenu/PbModern3"), pic("pb_modern_3"));
    EXPECT_EQ(SpriteOf("InnMenu/ClassicGroup/PbInnovate4"), pic("pb_innovate_4"));
    EXPECT_EQ(SpriteOf("InnAdsMenu/ClassicGroup/PbInnovate1"), pic("pb_innovate_1"));
    EXPECT_EQ(SpriteOf("InnAdsMenu/ClassicGroup/BonusCaption"), pic("bonus_day"));
    const std::string img = c.zh ? "Zh" : "En", otherImg = c.zh ? "En" : "Zh";
    // activeSelf and not Shown: the reward offer and the innovate layer are closed here, so Shown
    // would be false for both languages and tell nothing.
    EXPECT_TRUE(Obj("RewardMenu/Image" + img)->activeSelf());
    EXPECT_FALSE(Obj("RewardMenu/Image" + otherImg)->activeSelf());
    EXPECT_TRUE(Obj("InnMenu/ClassicGroup/HintAds" + img + "Dialog")->activeSelf());
    EXPECT_FALSE(Obj("InnMenu/ClassicGroup/HintAds" + otherImg + "Dialog")->activeSelf());
    ASSERT_NE(m->FadeoutScript.get(), nullptr);
    // The fade must run on the tip of the language in use; started on the other one, it would fade
    // a picture nobody sees.
    EXPECT_EQ(m->FadeoutScript.object(),
              World::Get().Find(kCanvas + "InnMenu/ClassicGroup/HintAds" + img + "Dialog"));
  }
}

TEST_F(MenuTest, TheInnovateLayerStartsItsHintAndFadesItAfterFiveSeconds) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  Press("MainMenu/PbInnovate");
  Image* hint = Obj("InnMenu/ClassicGroup/HintAdsEnDialog")->GetComponent<Image>();
  // The tip holds full colour for 5 s and fades for half a second. At 4.5 s it is still untouched;
  // the 1.5 s more below bring it to 6 s, past the end of the fade at 5.5 s.
  Wait(4.5f);
  EXPECT_FLOAT_EQ(hint->color.a, 1.0f);
  Wait(1.5f);
  EXPECT_EQ(hint->color.a, 0.0f);
  // Back and in again: the hint is back at full colour.
  Press("InnMenu/PbReturn");
  Wait(0.5f);
  Press("MainMenu/PbInnovate");
  Wait(0.2f);
  EXPECT_FLOAT_EQ(hint->color.a, 1.0f);
}

// ---- Privacy ----

TEST_F(MenuTest, ThePrivacyButtonIsShownExactlyWhileTheConsentFlowAsksForIt) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  // Covers both changes and a repeated true, so the button must follow the flag from frame to
  // frame and not toggle.
  for (bool flag : {true, false, true, true, false}) {
    StartScript::PrivacyButtonFlag = flag;
    StepFrame(kDt);
    EXPECT_EQ(Shown("MainMenu/PbPrivacy"), flag);
  }
  StartScript::PrivacyButtonFlag = true;
  StepFrame(kDt);
  Press("MainMenu/PbPrivacy");
  EXPECT_TRUE(StartScript::CallShowPrivacyFlag);
  // The request for the form leaves a line in the log; exactly one means that one press asked
  // once.
  EXPECT_EQ(Log::Count("ShowPrivacyOptionsForm"), 1);
  EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
}

// ---- Daily reward ----

TEST_F(MenuTest, TheRewardedDayIsTheStoredMonthAndDay) {
  // The stored day against today's date, and whether the menu must take today as already rewarded.
  struct Case {
    const char* name;
    int storedMonth, storedDay;  // 0: no key
    int year, month, day;
    bool rewarded;
  };
  // Since no year is stored, 5 March 2027 matches a reward of 5 March 2026. 5 April does not, so
  // an equal day number alone is not enough.
  const Case cases[] = {
      {"SameDay", 3, 5, 2026, 3, 5, true},         {"NextDay", 3, 5, 2026, 3, 6, false},
      {"SameDayNextYear", 3, 5, 2027, 3, 5, true}, {"SameDayOtherMonth", 3, 5, 2026, 4, 5, false},
      {"FirstRun", 0, 0, 2026, 3, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Settings::Store().OpenInMemory();
    SetToday(c.year, c.month, c.day);
    if (c.storedMonth) StoreRewardDay(c.storedMonth, c.storedDay);
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->SystemNowMonth, c.month);
    EXPECT_EQ(m->SystemNowDay, c.day);
    EXPECT_EQ(m->RewardDayCheckedFlag, c.rewarded);
    // The button needs both an ad that is ready and a day without a reward. With the ad supplied
    // in every case, the day alone decides.
    AdLoaded();
    EXPECT_EQ(Shown("MainMenu/PbReward"), !c.rewarded) << "offered once a day, when an ad is ready";
    Press("MainMenu/PbInnovate");
    EXPECT_EQ(Shown("InnAdsMenu"), c.rewarded);
    EXPECT_EQ(Shown("InnMenu"), !c.rewarded);
    EXPECT_EQ(Settings::HasKey("GetRewardMonth"), c.storedMonth != 0) << "only a reward writes it";
  }
}

TEST_F(MenuTest, TheRewardIsTakenOnlyWhenTheAdHasEndedWithAnAmount) {
  // How the ad ends, the amount reported by then, and whether that makes a reward.
  struct Case {
    const char* name;
    int endStatus;
    double amount;
    bool rewarded;
  };
  // The limit is 0.01 and counts as enough, while 0.0099 is too little. Closing and failing are
  // treated alike: the amount decides, not the way the ad ended.
  const Case cases[] = {
      {"ClosedWithReward", StartScript::ST_CLOSED, 1.0, true},
      {"FailedWithReward", StartScript::ST_FAIL, 1.0, true},
      {"ClosedAtTheSmallestAmount", StartScript::ST_CLOSED, 0.01, true},
      {"ClosedJustBelow", StartScript::ST_CLOSED, 0.0099, false},
      {"ClosedEarly", StartScript::ST_CLOSED, 0.0, false},
      {"FailedWithout", StartScript::ST_FAIL, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    Settings::Store().OpenInMemory();
    SetToday(2026, 3, 5);
    MenuScript* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(Shown("MainMenu/PbReward")) << "no ad loaded yet";
    AdLoaded();
    ASSERT_TRUE(Shown("MainMenu/PbReward"));
    Press("MainMenu/PbReward");
    EXPECT_EQ(m->MainPage, MenuScript::kPageReward);
    EXPECT_TRUE(Shown("RewardMenu"));
    Wait(0.5f);
    Press("RewardMenu/PbYes");
    EXPECT_TRUE(StartScript::RewarShowFlag);
    EXPECT_FALSE(Shown("RewardMenu"));
    EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
    // On screen, with the amount already reported: not yet a reward.
    StartScript::RewardAmount = 1.0;
    StartScript::RewardStatus = StartScript::ST_OPENED;
    // The amount alone must not pay out while the ad is still open. AdEnds below then replaces the
    // 1.0 by the amount of the case.
    StepFrame(kDt);
    EXPECT_FALSE(m->RewardDayCheckedFlag);
    EXPECT_FALSE(Settings::HasKey("GetRewardDay"));
    AdEnds(c.endStatus, c.amount);
    EXPECT_EQ(m->RewardDayCheckedFlag, c.rewarded);
    // 1 records an ad that ended with a reward, 2 one that ended without.
    EXPECT_EQ(m->RewardShowedCheckedFlag, c.rewarded ? 1 : 2);
    EXPECT_TRUE(StartScript::RewarReloadFlag) << "the next ad is asked for either way";
    EXPECT_FALSE(Shown("MainMenu/PbReward"));
    // Without a reward the keys are never written, and a missing key reads as 0.
    EXPECT_EQ(Settings::GetInt("GetRewardMonth"), c.rewarded ? 3 : 0);
    EXPECT_EQ(Settings::GetInt("GetRewardDay"), c.rewarded ? 5 : 0);
    Wait(1.0f);
    Press("MainMenu/PbInnovate");
    EXPECT_EQ(Shown("InnAdsMenu"), c.rewarded);
  }
}

TEST_F(MenuTest, ARewardOnFiveMarchIsOfferedAgainOnSixMarch) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  AdLoaded();
  m->OnButtonReward();
  Wait(0.5f);
  m->OnButtonRewardYes();
  AdEnds(StartScript::ST_CLOSED, 1.0);
  ASSERT_TRUE(m->RewardDayCheckedFlag);
  EXPECT_TRUE(StartScript::RewarReloadFlag) << "the next day's ad is asked for";

  // Later the same day: no offer, even with the fresh ad in.
  Open();
  AdLoaded();
  // Open has built a new menu, so the component is fetched again; it must have learned of the
  // reward from the settings.
  EXPECT_TRUE(Menu()->RewardDayCheckedFlag);
  EXPECT_FALSE(Shown("MainMenu/PbReward"));

  // The next day, the same ad is offered.
  SetToday(2026, 3, 6);
  // No new ad is reported here. The static status is still "loaded" from before, which is why the
  // button can show right after the start.
  Open();
  EXPECT_FALSE(Menu()->RewardDayCheckedFlag);
  EXPECT_TRUE(Shown("MainMenu/PbReward"));
}

// The menu left open over midnight follows the new day within about a second.
TEST_F(MenuTest, AMenuOpenAtMidnightDropsTheRewardedLayerAndOffersTheVideoAgain) {
  // Matches the day set by SetUp, so the menu opens with the reward already taken and Innovate
  // leads to the bonus layer.
  StoreRewardDay(3, 5);
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  Press("MainMenu/PbInnovate");
  ASSERT_TRUE(Shown("InnAdsMenu"));
  ASSERT_TRUE(Shown("InnAdsMenu/ClassicGroup/BonusCaption"));
  EXPECT_FALSE(Shown("InnMenu"));

  SetToday(2026, 3, 6);
  // 66 frames, a little more than the second within which an open menu notices a new date.
  Wait(1.1f);
  EXPECT_FALSE(m->RewardDayCheckedFlag);
  EXPECT_EQ(m->SystemNowDay, 6);
  EXPECT_EQ(m->MainPage, MenuScript::kPageInnovate) << "the player stays on the layer";
  EXPECT_FALSE(Shown("InnAdsMenu"));
  EXPECT_TRUE(Shown("InnMenu"));
  Image* tip = Obj("InnMenu/ClassicGroup/HintAdsEnDialog")->GetComponent<Image>();
  EXPECT_FLOAT_EQ(tip->color.a, 1.0f) << "the plain layer's tip shows, then fades";
  // Beyond the 5 s hold and the half-second fade, counted from the moment the layers were swapped.
  Wait(6.0f);
  EXPECT_EQ(tip->color.a, 0.0f);

  Press("InnMenu/PbReturn");
  Wait(0.5f);
  EXPECT_FALSE(Shown("MainMenu/PbReward")) << "until an ad is ready";
  AdLoaded();
  EXPECT_TRUE(Shown("MainMenu/PbReward"));
  Press("MainMenu/PbReward");
  EXPECT_TRUE(Shown("RewardMenu"));
}

TEST_F(MenuTest, AVideoWatchedOverMidnightRewardsTheDayItEndsOn) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  AdLoaded();
  Press("MainMenu/PbReward");
  Wait(0.5f);
  Press("RewardMenu/PbYes");
  StartScript::RewardStatus = StartScript::ST_OPENED;
  StepFrame(kDt);
  SetToday(2026, 3, 6);
  // The menu has to notice the new day while the ad is still open, so that the reward is booked on
  // day 6 and not on the day the button was pressed.
  Wait(1.1f);
  AdEnds(StartScript::ST_CLOSED, 1.0);
  EXPECT_TRUE(m->RewardDayCheckedFlag);
  EXPECT_EQ(Settings::GetInt("GetRewardMonth"), 3);
  EXPECT_EQ(Settings::GetInt("GetRewardDay"), 6);
  // Lets another date check pass after the reward, which must find the stored day equal to today
  // and keep the bonus layer.
  Wait(1.1f);
  Press("MainMenu/PbInnovate");
  EXPECT_TRUE(Shown("InnAdsMenu"));
}

TEST_F(MenuTest, DecliningTheOfferChangesNothing) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  AdLoaded();
  Press("MainMenu/PbReward");
  Wait(0.5f);
  Press("RewardMenu/PbNo");
  EXPECT_EQ(m->MainPage, MenuScript::kPageMain);
  EXPECT_FALSE(Shown("RewardMenu"));
  EXPECT_TRUE(Shown("MainMenu/PbReward"));
  // Only Yes may ask for the ad to be shown.
  EXPECT_FALSE(StartScript::RewarShowFlag);
  EXPECT_FALSE(Settings::HasKey("GetRewardMonth"));
  Wait(0.5f);
  Press("MainMenu/PbReward");
  EXPECT_TRUE(Shown("RewardMenu")) << "offered again";
}

TEST_F(MenuTest, AnAdEndedWithoutRewardHidesTheButtonForTheVisitOnly) {
  MenuScript* m = Open();
  ASSERT_NE(m, nullptr);
  AdLoaded();
  m->OnButtonReward();
  Wait(0.5f);
  m->OnButtonRewardYes();
  AdEnds(StartScript::ST_CLOSED, 0.0);
  ASSERT_TRUE(StartScript::RewarReloadFlag);
  AdLoaded();  // the new ad, still in this visit
  // That an ad ended without a reward is remembered by this menu alone and not stored, so a fresh
  // ad does not bring the button back until the menu is opened again.
  EXPECT_FALSE(Shown("MainMenu/PbReward"));
  Open();
  AdLoaded();
  EXPECT_TRUE(Shown("MainMenu/PbReward")) << "the next visit offers it again";
}

// ---- Pictures ----

TEST_F(MenuTest, EveryPictureTheMenuLooksUpIsInItsList) {
  for (bool zh : {false, true})
    for (int theme = 0; theme < 4; ++theme) {
      SCOPED_TRACE(std::string(zh ? "zh" : "en") + ", theme " + std::to_string(theme));
      Engine::Reset();
      RegisterScenes(test::SourceDir().string() + "/assets");
      Settings::Store().OpenInMemory();
      Settings::SetInt("SelStyle", theme);
      MenuScript::SelStyle = theme;
      StartScript::LangZhFlag = zh;
      std::set<std::string> found;
      // Watching starts before Open, so the pictures looked up while the scene is built are
      // collected too. Repeated lookups of one path count once in the set.
      Resources::Watch([&](std::string_view p) { found.emplace(p); });
      MenuScript* m = Open();
      ASSERT_NE(m, nullptr);
      AdLoaded();
      // Each handler opens one page, and the next is accepted only from the main layer. So all
      // three ways to close follow each time: Return for the layers, No for the offer, a tap in
      // the corner for the help page. Those that do not fit the open page do nothing. The waits of
      // 0.6 s keep every step clear of the locks.
      for (auto open : {&MenuScript::OnButtonStandard, &MenuScript::OnButtonInnovate,
                        &MenuScript::OnButtonHelp, &MenuScript::OnButtonReward}) {
        (m->*open)();
        Wait(0.6f);
        m->OnButtonReturn();
        m->OnButtonRewardNo();
        TapAt({1.0f, 1.0f});
        Wait(0.6f);
      }
      // The watcher holds a reference to the local set, so it is removed before the set goes out
      // of scope.
      Resources::Watch(nullptr);
      const std::vector<std::string> files = SceneFiles("Menu", theme);
      EXPECT_EQ(Resources::FilesInUse(), files);
      // The minimum count keeps the test from passing on an empty or nearly empty set of lookups.
      EXPECT_GT(test::ExpectReadsOnlyListed(found, files, "Menu"), 30);
    }
}

// ---- Layout ----

TEST_F(MenuTest, NothingPressableSitsInTheBannerBandOrOffScreen) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 800}, std::pair{720, 1280},
                      std::pair{1920, 1080}, std::pair{480, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // The size must be in place before Open, as the scene is laid out for the screen it is built
    // on.
    Screen::width = w;
    Screen::height = h;
    ASSERT_NE(Open(), nullptr);
    const float band = static_cast<float>(BannerBandHeight(w, h));
    int buttons = 0;
    // Walks the whole canvas with a list of objects still to visit. Children are taken whether
    // active or not, so the buttons of closed layers are measured as well.
    std::vector<ObjectHandle> todo = {World::Get().Find("MenuGroup/Canvas")};
    while (!todo.empty()) {
      GameObject* o = todo.back().get();
      todo.pop_back();
      if (!o) continue;
      for (const ObjectHandle& c : o->transform().children()) todo.push_back(c);
      if (!o->GetComponent<Button>()) continue;
      ++buttons;
      const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
      // y grows upwards and the banner band lies at the bottom, so a button must start at or above
      // the band's height. Half a pixel is allowed for rounding.
      EXPECT_GE(r.y, band - 0.5f) << o->name();
      EXPECT_GE(r.x, -0.5f) << o->name();
      EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << o->name();
      EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << o->name();
      EXPECT_GT(r.width, 40.0f) << o->name();
    }
    // 39 in all: 8 on the main layer, 2 for each of the 4 themes, 9 on the standard layer (5
    // classic, 3 modern, return), 5 groups and a return on each of the two innovate layers, and
    // yes and no. A new button on the menu has to be added here.
    EXPECT_EQ(buttons, 8 + 8 + 9 + 2 * 6 + 2);
  }
}

// Areas that only touch, or share no more than half a pixel, do not count. With a from 0 to 100, a
// b starting at 99.6 is clear of it, while one starting at 99.4 overlaps if their heights meet
// too.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
         b.y < a.y + a.height - 0.5f;
}

TEST_F(MenuTest, TheMiddleIsLeftOpenForTheViewAndNoTwoButtonsOfALayerOverlap) {
  for (auto [w, h] :
       {std::pair{540, 960}, std::pair{1280, 800}, std::pair{720, 1280}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Works on the computed rectangles alone; no scene is opened.
    const MenuLayout l = ComputeMenuLayout(w, h);
    // On a 540 x 960 screen the open middle must be more than 240 high and 135 wide.
    EXPECT_GT(l.view.height, 0.25f * static_cast<float>(h));
    EXPECT_GT(l.view.width, 0.25f * static_cast<float>(w));
    for (const Rect& r : {l.title, l.standard, l.innovate, l.challenge, l.randomTile, l.solvable,
                          l.styles[0], l.styles[1], l.styles[2], l.styles[3]})
      EXPECT_FALSE(Overlap(r, l.view));
    // One list for each set of pieces that can be on screen together. Pieces of different lists
    // may share a place, so they are not compared. Each theme appears once, because its two
    // buttons take turns in one spot.
    const std::vector<std::vector<Rect>> layers = {
        {l.title, l.standard, l.innovate, l.challenge, l.randomTile, l.solvable, l.help, l.privacy,
         l.reward, l.styles[0], l.styles[1], l.styles[2], l.styles[3]},
        {l.title, l.classic[0], l.classic[1], l.classic[2], l.classic[3], l.classic[4], l.modern[0],
         l.modern[1], l.modern[2], l.ret},
        {l.title, l.innovateGroups[0], l.innovateGroups[1], l.innovateGroups[2],
         l.innovateGroups[3], l.innovateGroups[4], l.hint, l.ret},
        {l.rewardImage, l.rewardYes, l.rewardNo},
    };
    // Starting j after i tests each pair once and never a piece against itself; the 13 pieces of
    // the first list make 78 pairs.
    for (size_t k = 0; k < layers.size(); ++k)
      for (size_t i = 0; i < layers[k].size(); ++i)
        for (size_t j = i + 1; j < layers[k].size(); ++j)
          EXPECT_FALSE(Overlap(layers[k][i], layers[k][j]))
              << "layer " << k << ": " << i << " and " << j;
  }
}

}  // namespace
}  // namespace ct
