// The game from its launch, as a player meets it: the first scene and the start screen, the
// consent form, the main menu's theme, family and group buttons, the level page turned to the
// level's page, the level cleared, the interstitial on the way back closed, and the page again.
// It needs the start-up and menu scenes: where "StartAtt" is not registered the cases skip and
// say so.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bots/LaunchBot.h"
#include "engine/scene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct LaunchCase {
  const char* name;
  bool consentRequired;
  ConsentAnswer answer;
  float menuAt;  // seconds from the launch to the load of "Menu"; < 0: as the bot's keys take it
  bool keysOnly = false;  // every press a key: the focus ring on the screens, the key cursor
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
  *os << c.name;
}

// The game's own scenes, from the source tree's assets.
class GameScenes : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    if (!SceneManager::Exists("StartAtt"))
      GTEST_SKIP() << "pending: the start-up scenes (\"StartAtt\", \"Start\") and the menu "
                      "(\"Menu\") are not registered in this build";
  }
};

class Launch : public GameScenes, public ::testing::WithParamInterface<LaunchCase> {};

// "StartAtt" loads "Start" 0.1 s after it starts; the start screen lasts 1.01 s when no form is
// asked for, and waits 7 s for a form that stays open.
constexpr float kStartAttDelay = 0.1f;
constexpr float kFrame = 1.0f / 60.0f;

TEST_P(Launch, FromTheFirstSceneThroughTheMenuToALevelAndBackToItsPage) {
  const LaunchCase& c = GetParam();
  LaunchBotOptions o;
  o.consentRequired = c.consentRequired;
  o.answer = c.answer;
  o.theme = 1;                        // fruit
  o.level = {false, false, 1, 5, 0};  // Classic group 2, the second level of its second page
  o.play.keysOnly = c.keysOnly;
  const LaunchBotResult r = PlayFromLaunch(o, 7);
  ASSERT_TRUE(r.ok()) << r.error;
  if (c.keysOnly) {
    EXPECT_EQ(r.pointerPresses, 0) << "not a tap on the way";
    EXPECT_GT(r.keyPresses, 8) << "the form, the theme, the family, the group, the page, the level";
    EXPECT_EQ(r.page.play.drags, 0);
    EXPECT_GT(r.page.play.keys, r.page.play.board.tiles);
  } else {
    EXPECT_EQ(r.keyPresses, 0);
  }

  std::vector<std::string> scenes;
  for (const SceneLoad& l : r.loads) scenes.push_back(l.scene);
  // A late yes opens the menu a second time, 1.01 s after the answer, while it is on screen.
  std::vector<std::string> expected{"StartAtt", "Start", "Menu", "Level", "MainGame", "Level"};
  if (c.answer == ConsentAnswer::Late) expected.insert(expected.begin() + 3, "Menu");
  EXPECT_EQ(scenes, expected);
  EXPECT_EQ(r.LoadTime("StartAtt"), 0.0f);
  EXPECT_NEAR(r.LoadTime("Start"), kStartAttDelay, 2.0f * kFrame);
  // The consent update and the form each answer a frame after they are asked.
  if (c.menuAt >= 0.0f) {
    EXPECT_NEAR(r.LoadTime("Menu"), c.menuAt, 4.0f * kFrame);
  }
  EXPECT_EQ(r.consentFormSeen, c.consentRequired);
  EXPECT_EQ(r.style, 1) << "the fruit theme button chose the fruit tiles";

  EXPECT_TRUE(r.page.tapped);
  EXPECT_TRUE(r.page.play.board.cleared);
  EXPECT_EQ(r.page.play.board.matches * 2, r.page.play.board.tiles);
  EXPECT_EQ(r.page.play.recordCount, 1);
  EXPECT_EQ(r.interstitialsClosed, 1) << "ads may show: the interstitial came on leaving";
  EXPECT_TRUE(r.page.returned);
  EXPECT_EQ(r.page.page, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Consent, Launch,
    ::testing::Values(
        LaunchCase{"NotRequired", false, ConsentAnswer::Accept, kStartAttDelay + 1.01f},
        LaunchCase{"FormLeftOpenThenAccepted", true, ConsentAnswer::Late, kStartAttDelay + 7.0f},
        LaunchCase{"ByKeysFormAccepted", true, ConsentAnswer::Accept, -1.0f, true}),
    [](const ::testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

// Yes and no to the form go on to the menu at the same pace: neither answer keeps the player on
// the start screen longer.
TEST_F(GameScenes, BothAnswersToTheFormOpenTheMenuAtOnePace) {
  float menuAt[2] = {0.0f, 0.0f};
  for (ConsentAnswer answer : {ConsentAnswer::Accept, ConsentAnswer::Decline}) {
    TearDown();
    SetUp();
    LaunchBotOptions o;
    o.consentRequired = true;
    o.answer = answer;
    o.level = {false, false, 0, 0, 0};
    const LaunchBotResult r = PlayFromLaunch(o, 7);
    ASSERT_TRUE(r.ok()) << r.error;
    menuAt[answer == ConsentAnswer::Accept ? 0 : 1] = r.LoadTime("Menu");
  }
  EXPECT_GT(menuAt[0], kStartAttDelay);
  EXPECT_NEAR(menuAt[1], menuAt[0], 2.0f * kFrame)
      << "the menu came " << menuAt[0] << " s after the launch with a yes, " << menuAt[1]
      << " s with a no";
}

// Every ad request that reached the ads and every ad they showed, from the launch to the page
// again, for each way a player answers the form (or the form fails): none without consent, and
// none at all once consent was refused, withdrawn or could not be asked for.
struct ConsentAdsCase {
  const char* name;
  bool required;
  ConsentAnswer answer;
  ConsentFail fail;
  bool ads;  // some ad is shown
};

void PrintTo(const ConsentAdsCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsentAds : public GameScenes, public ::testing::WithParamInterface<ConsentAdsCase> {};

TEST_P(ConsentAds, OnlyConsentLetsAnAdRequestThrough) {
  const ConsentAdsCase& c = GetParam();
  LaunchBotOptions o;
  o.consentRequired = c.required;
  o.answer = c.answer;
  o.consentFail = c.fail;
  o.level = {false, false, 0, 1, 0};
  const LaunchBotResult r = PlayFromLaunch(o, 3);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.consentFormSeen, c.required && c.fail == ConsentFail::None);
  int shown = 0;
  for (const AdEvent& e : r.ads) {
    SCOPED_TRACE(AdEventJson(e, r.frameTime));
    EXPECT_TRUE(e.consent == AdConsent::Granted || e.consent == AdConsent::NotRequired);
    shown += e.event == "shown";
  }
  EXPECT_EQ(shown > 0, c.ads);
  if (!c.ads) {
    EXPECT_TRUE(r.ads.empty()) << r.ads.size() << " ad events, the first "
                               << AdEventJson(r.ads.front(), r.frameTime);
  }
  if (c.answer == ConsentAnswer::Withdraw) {
    // The decline came on the menu, before the level page: nothing after it.
    const float page = r.LoadTime("Level");
    ASSERT_GT(page, 0.0f);
    for (const AdEvent& e : r.ads) EXPECT_LT(static_cast<float>(e.frame) * r.frameTime, page);
    EXPECT_EQ(r.interstitialsClosed, 0);
  } else {
    EXPECT_EQ(r.interstitialsClosed, c.ads ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentAds,
    ::testing::Values(
        ConsentAdsCase{"Accept", true, ConsentAnswer::Accept, ConsentFail::None, true},
        ConsentAdsCase{"Decline", true, ConsentAnswer::Decline, ConsentFail::None, false},
        ConsentAdsCase{"Late", true, ConsentAnswer::Late, ConsentFail::None, true},
        ConsentAdsCase{"Withdraw", true, ConsentAnswer::Withdraw, ConsentFail::None, true},
        ConsentAdsCase{"UpdateFails", true, ConsentAnswer::Accept, ConsentFail::Update, false},
        ConsentAdsCase{"FormFails", true, ConsentAnswer::Accept, ConsentFail::Form, false},
        ConsentAdsCase{"NotRequired", false, ConsentAnswer::Accept, ConsentFail::None, true}),
    [](const ::testing::TestParamInfo<ConsentAdsCase>& i) { return std::string(i.param.name); });

// Runs in which, at some point, the one free pair left showed only one of its tiles from the
// views the bot had tried: it must select the tile it sees and keep turning the camera round
// until the other comes into view, not rock back and forth over the same few angles.
struct HiddenTwinCase {
  const char* name;
  PlaySelection level;
  uint64_t seed;
};

void PrintTo(const HiddenTwinCase& c, std::ostream* os) {
  *os << c.name;
}

class HiddenTwin : public GameScenes, public ::testing::WithParamInterface<HiddenTwinCase> {};

TEST_P(HiddenTwin, TheBotFindsTheTwinItCannotSeeYet) {
  const HiddenTwinCase& c = GetParam();
  LaunchBotOptions o;
  o.level = c.level;
  const LaunchBotResult r = PlayFromLaunch(o, c.seed);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.page.play.board.matches * 2, r.page.play.board.tiles);
  EXPECT_EQ(r.page.page, c.level.index / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HiddenTwin,
    ::testing::Values(HiddenTwinCase{"InnovateGroup5Level8", {false, true, 4, 7, 0}, 5},
                      HiddenTwinCase{"ClassicGroup1Level28", {false, false, 0, 27, 0}, 21},
                      HiddenTwinCase{"InnovateGroup3Level23", {false, true, 2, 22, 0}, 82}),
    [](const ::testing::TestParamInfo<HiddenTwinCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ct
