// The launch bot's own steps, against stand-ins of the start-up, consent, ads and menu scenes
// built on the object paths they share with the real ones (a start screen that waits for the
// form, a modal form, an interstitial the play scene asks for, a menu that ignores presses for
// half a second after each): the bot answers the form as told, waits out the menu's lock instead
// of tapping into it, closes the interstitial, and names the step that failed. The real scenes
// are tested from the launch in launch_test.cpp; its own program, as it registers the stand-ins
// under the real scenes' names.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bots/LaunchBot.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/menu/MenuScript.h"
#include "game/startup/StartScript.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// How the stand-ins behave in a case.
struct Stage {
  bool formShows = true;        // the form shows where consent is required
  bool formRegardless = false;  // ... and also where it is not
  bool adOverMenu = false;      // an interstitial covers the menu from its start
  int ignored = 0;              // presses the menu ignored in its lock
} g_stage;

// Loads `next` after `delay` seconds; with `waitForm`, not while the consent form is open (up to
// 7 s).
class LoadAfter : public Component {
 public:
  float delay = 0.0f;
  std::string next;
  bool waitForm = false;
  void Update() override {
    t_ += Time::deltaTime;
    const bool form = waitForm && World::Get().Find("ConsentForm") && t_ < 7.0f;
    if (!done_ && !form && t_ >= delay) {
      done_ = true;
      SceneManager::LoadScene(next);
    }
  }

 private:
  float t_ = 0.0f;
  bool done_ = false;
};

// Shows the interstitial when a scene asks for one.
class HouseAds : public Component {
 public:
  void Update() override {
    if (!StartScript::InterstitialShowFlag) return;
    StartScript::InterstitialShowFlag = false;
    World::Get().Find("HouseAds/Canvas/Interstitial")->SetActive(true);
  }
};

class MenuLock : public Component {
 public:
  void Update() override { lock_ -= Time::deltaTime; }
  // Whether a press is taken now; each taken one locks again.
  bool Take() {
    if (lock_ > 0.0f) {
      ++g_stage.ignored;
      return false;
    }
    lock_ = 0.5f;
    return true;
  }

 private:
  float lock_ = 0.5f;
};

ObjectHandle CanvasUnder(const std::string& root, int order, bool kept) {
  World& w = World::Get();
  ObjectHandle r = w.Create(root);
  if (kept) w.DontDestroyOnLoad(r);
  ObjectHandle c = w.Create("Canvas", r);
  c->AddComponent<Canvas>().sortingOrder = order;
  return c;
}

// A full-screen panel that takes every press (a modal ad or form).
ObjectHandle Modal(const std::string& name, ObjectHandle canvas) {
  ObjectHandle o = UiNode(name, canvas, {0, 0, 540, 960});
  AddImage(o, "", true);
  return o;
}

ObjectHandle AddPress(const std::string& name, ObjectHandle parent, Rect r,
                      std::function<void()> f) {
  ObjectHandle o = UiNode(name, parent, r);
  AddImage(o, "", true);
  o->AddComponent<Button>().onClick.AddListener(std::move(f));
  return o;
}

void BuildStart() {
  World& w = World::Get();
  ObjectHandle ads = CanvasUnder("HouseAds", 10, true);
  ads->transform().parent()->AddComponent<HouseAds>();
  ObjectHandle ad = Modal("Interstitial", ads);
  AddPress("PbClose", ad, {440, 860, 80, 80},
           [] { World::Get().Find("HouseAds/Canvas/Interstitial")->SetActive(false); });
  ad->SetActive(g_stage.adOverMenu);
  auto& next = w.Create("StartScript")->AddComponent<LoadAfter>();
  next.delay = 1.01f;
  next.next = "Menu";
  next.waitForm = true;
  const bool required = Settings::GetInt(kConsentRegionKey) == 1;
  if ((required && g_stage.formShows) || g_stage.formRegardless) {
    ObjectHandle form = Modal("Form", CanvasUnder("ConsentForm", 20, true));
    auto close = [] { World::Get().Destroy(World::Get().Find("ConsentForm")); };
    // A yes given on the menu opens it again 1.01 s later, as the start-up does.
    auto accept = [close] {
      close();
      if (SceneManager::ActiveSceneName() != "Menu") return;
      auto& again = World::Get().Create("MenuAgain")->AddComponent<LoadAfter>();
      again.delay = 1.01f;
      again.next = "Menu";
    };
    AddPress("PbAccept", form, {100, 300, 150, 80}, accept);
    AddPress("PbDecline", form, {300, 300, 150, 80}, close);
  }
}

void BuildMenu() {
  ObjectHandle c = CanvasUnder("MenuGroup", 0, false);
  MenuLock* lock = &c->transform().parent()->AddComponent<MenuLock>();
  ObjectHandle style = UiNode("StyleMenu", c, {0, 800, 540, 100});
  const char* names[4] = {"mahjong", "fruit", "aquarium", "flower"};
  for (int i = 0; i < 4; ++i)
    AddPress(std::string("pb_style_") + names[i], style,
             {20.0f + 130.0f * static_cast<float>(i), 810, 100, 80}, [lock, i] {
               if (lock->Take()) MenuScript::SelStyle = i;
             });
  ObjectHandle main = UiNode("MainMenu", c, {0, 300, 540, 400});
  ObjectHandle standard = UiNode("StdMenu", c, {0, 300, 540, 400});
  AddPress("PbStandard", main, {170, 500, 200, 80}, [lock, main, standard] {
    if (!lock->Take()) return;
    main->SetActive(false);
    standard->SetActive(true);
  });
  for (int g = 0; g < 5; ++g)
    AddPress("PbClassic" + std::to_string(g + 1), standard,
             {170, 650.0f - 70.0f * static_cast<float>(g), 200, 60}, [lock, g] {
               if (!lock->Take()) return;
               MenuScript::SelThemes = g;
               MenuScript::SelPage = 0;
               SceneManager::LoadScene("Level");
             });
  standard->SetActive(false);
}

struct BotCase {
  const char* name;
  bool required;
  ConsentAnswer answer;
  Stage stage;
  float menuAt;       // when "Menu" loads, for a run that gets there
  const char* error;  // a part of the error, or "" for a run that comes back to the page
};

void PrintTo(const BotCase& c, std::ostream* os) {
  *os << c.name;
}

class LaunchBotSteps : public test::EngineTest, public ::testing::WithParamInterface<BotCase> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    SceneManager::Register(kFirstScene, [] {
      auto& next = World::Get().Create("StartAtt")->AddComponent<LoadAfter>();
      next.delay = 0.1f;
      next.next = "Start";
    });
    SceneManager::Register("Start", BuildStart);
    SceneManager::Register("Menu", BuildMenu);
    g_stage = GetParam().stage;
  }
};

TEST_P(LaunchBotSteps, AnswersTheFormWaitsOutTheMenuLockAndSaysWhatFailed) {
  const BotCase& c = GetParam();
  LaunchBotOptions o;
  o.consentRequired = c.required;
  o.answer = c.answer;
  o.theme = 2;
  o.level = {false, false, 1, 5, 0};
  const LaunchBotResult r = PlayFromLaunch(o, 3);
  EXPECT_FALSE(Settings::HasKey(kConsentRegionKey)) << "the player's region is back as it was";
  if (*c.error) {
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_FALSE(r.page.tapped) << "nothing past the failed step ran";
    return;
  }
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(g_stage.ignored, 0) << "a press went into the menu's lock";
  std::vector<std::string> scenes;
  for (const SceneLoad& l : r.loads) scenes.push_back(l.scene);
  std::vector<std::string> expected{"StartAtt", "Start", "Menu", "Level", "MainGame", "Level"};
  if (c.answer == ConsentAnswer::Late) expected.insert(expected.begin() + 3, "Menu");
  EXPECT_EQ(scenes, expected);
  EXPECT_NEAR(r.LoadTime("Menu"), c.menuAt, 1.5f / 60.0f);
  EXPECT_EQ(SceneLoadJson(r.loads[0], r.frameTime), R"({"scene":"StartAtt","t":0.0})");
  EXPECT_EQ(r.consentFormSeen, c.required);
  EXPECT_EQ(r.style, 2);
  EXPECT_EQ(r.interstitialsClosed, 1);
  EXPECT_TRUE(r.page.play.board.cleared);
  EXPECT_EQ(r.page.page, 1);
}

// The stand-in start screen loads the menu 1.01 s after it starts, or once the form is answered
// (7 s at most); "Start" itself comes 0.1 s after the launch and a frame.
INSTANTIATE_TEST_SUITE_P(
    Stages, LaunchBotSteps,
    ::testing::Values(BotCase{"NotRequired", false, ConsentAnswer::Accept, {}, 1.12f, ""},
                      BotCase{"Accepted", true, ConsentAnswer::Accept, {}, 1.12f, ""},
                      BotCase{"Declined", true, ConsentAnswer::Decline, {}, 1.12f, ""},
                      BotCase{"Late", true, ConsentAnswer::Late, {}, 7.1f, ""},
                      BotCase{"NoForm",
                              true,
                              ConsentAnswer::Accept,
                              {.formShows = false},
                              0.0f,
                              "no consent form appeared within 10 s"},
                      BotCase{"FormUnasked",
                              false,
                              ConsentAnswer::Accept,
                              {.formRegardless = true},
                              0.0f,
                              "a consent form appeared though consent is not required"},
                      BotCase{"AdOverTheMenu",
                              false,
                              ConsentAnswer::Accept,
                              {.adOverMenu = true},
                              0.0f,
                              "is covered by HouseAds/Canvas/Interstitial"}),
    [](const ::testing::TestParamInfo<BotCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ct
