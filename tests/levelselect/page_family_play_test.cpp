// The challenge map's and the random-tile page's levels in the real "MainGame" scene: cleared
// through pointer presses with their records and the challenge unlock stored, the HUD's name and
// aid allowances, leaving to the family's page and playing again. Small levels of our own stand
// in for the tables' slots that are empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/menu/MenuScript.h"
#include "game/play/PlayScript.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

constexpr int kChallenge = MenuScript::kFamilyChallenge;
constexpr int kRandomTile = MenuScript::kFamilyRandomTile;

// Three rows of 24 tiles (and two random tiles on the random-tile level), each row ended by its
// "-" as the tables' are: enough pairs that the bot's clear takes longer than the 5 s a stored
// time needs.
std::string_view FixtureLevel(int family, int) {
  if (family == kChallenge) return "########-########-########-/z";
  if (family == kRandomTile) return "#@@######-#########-########-/z";
  return {};
}

// The tables' level where they hold one, the fixture where the slot is empty.
std::string_view TableOrFixture(int family, int index) {
  const std::string_view table = MakeCube::TableFamilyLevel(family, index);
  return table.empty() ? FixtureLevel(family, index) : table;
}

PlaySelection Level(int family, int index) {
  PlaySelection s;
  s.family = family;
  s.index = index;
  return s;
}

class PageFamilyPlay : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    // Where the pages are not built in, stand-ins of their names take the loads.
    for (const char* page : {"LevelChallenge", "LevelRand"})
      if (!SceneManager::Exists(page)) SceneManager::Register(page, [] {});
    MakeCube::FamilyLevels = &TableOrFixture;
  }
  void TearDown() override {
    MakeCube::FamilyLevels = &MakeCube::TableFamilyLevel;
    test::EngineTest::TearDown();
  }
  PlaySceneBotResult Clear(int family, int index, uint64_t seed = 4) {
    PlaySceneBotResult r = PlayPlayScene(Level(family, index), seed);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.board.cleared);
    EXPECT_TRUE(r.finished) << "the final panel never came up";
    return r;
  }
  // Opens the scene on a selection as a page leaves it, and lets the controller start.
  PlayScript* Open(const PlaySelection& s) {
    std::string error;
    EXPECT_TRUE(SelectPlayLevel(s, &error)) << error;
    SceneManager::LoadScene("MainGame");
    EXPECT_TRUE(SceneManager::ApplyPendingLoad());
    StepFrame(1.0f / 60.0f);
    return Play();
  }
  static PlayScript* Play() {
    GameObject* c = World::Get().Find("PlayController").get();
    return c ? c->GetComponent<PlayScript>() : nullptr;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) StepFrame(1.0f / 60.0f);
  }
  static std::string TextAt(const char* path) {
    GameObject* o = World::Get().Find(path).get();
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<missing " + std::string(path) + ">";
  }
};

// ---- Records and the unlock, through pointer presses ----

TEST_F(PageFamilyPlay, AClearedChallengeLevelStoresItsTimeAndOpensTheNext) {
  struct Case {
    const char* name;
    int index;
    int unlockedBefore;  // "RunMaxLevelB" before the clear (0: never stored)
    int unlockedAfter;
  };
  const Case cases[] = {{"FirstLevelFirstClear", 0, 0, 1},
                        {"FirstLevelWithFiveOpen", 0, 5, 5},
                        {"LastLevelOpensAll", 99, 99, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::Store().OpenInMemory();
    if (c.unlockedBefore > 0) Settings::SetInt("RunMaxLevelB", c.unlockedBefore);
    const PlaySceneBotResult r = Clear(kChallenge, c.index);
    EXPECT_EQ(Settings::GetInt("RunMaxLevelB"), c.unlockedAfter);
    const std::string timeKey = "RecordTimeB_" + std::to_string(c.index);
    const float stored = Settings::GetFloat(timeKey);
    EXPECT_GE(stored, 5.0f) << timeKey;
    EXPECT_EQ(r.panelText, PlayScript::TimeText(stored));
    EXPECT_FLOAT_EQ(r.recordTime, stored);
    // The map keeps times and the unlock; no clear count, and no key of the menu's families.
    EXPECT_FALSE(Settings::HasKey("RecordCountB_" + std::to_string(c.index)));
    EXPECT_FALSE(Settings::HasKey("RecordTime0_" + std::to_string(c.index)));
  }
}

// Everything one clear changes (the level it opens, its time, its count) goes to the store's file
// in one write, so no crash can keep one without the others.
TEST_F(PageFamilyPlay, AClearIsOneWriteOfTheStore) {
  const struct {
    const char* name;
    int family;
    std::vector<std::string> keys;  // all written by the clear
  } cases[] = {
      {"Challenge", kChallenge, {"RunMaxLevelB", "RecordTimeB_0"}},
      {"RandomTile", kRandomTile, {"RecordTimeC0_0", "RecordCountC0_0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    ASSERT_TRUE(Settings::Store().Open(dir.path()));
    int writes = 0;
    Settings::Store().SetAfterSave([&writes] { ++writes; });
    Clear(c.family, 0);
    Settings::Store().SetAfterSave(nullptr);
    EXPECT_EQ(writes, 1);
    for (const std::string& key : c.keys) EXPECT_TRUE(Settings::HasKey(key)) << key;
    // And it is in the file: a store opened afresh reads the same.
    ASSERT_TRUE(Settings::Store().Open(dir.path()));
    for (const std::string& key : c.keys) EXPECT_TRUE(Settings::HasKey(key)) << key;
  }
  Settings::Store().OpenInMemory();
}

TEST_F(PageFamilyPlay, AWorseClearKeepsTheBestTimeAndATimeUnderTwoSecondsCountsAsNone) {
  struct Case {
    const char* name;
    int family;
    const char* timeKey;
    float storedBefore;
    bool kept;
  };
  const Case cases[] = {
      {"ChallengeBetterBest", kChallenge, "RecordTimeB_3", 5.5f, true},
      {"ChallengeWorseBest", kChallenge, "RecordTimeB_3", 5000.0f, false},
      {"ChallengeTooShortToBeOne", kChallenge, "RecordTimeB_3", 1.5f, false},
      {"RandomTileBetterBest", kRandomTile, "RecordTimeC0_3", 5.5f, true},
      {"RandomTileTooShortToBeOne", kRandomTile, "RecordTimeC0_3", 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::Store().OpenInMemory();
    Settings::SetFloat(c.timeKey, c.storedBefore);
    const PlaySceneBotResult r = Clear(c.family, 3);
    const float stored = Settings::GetFloat(c.timeKey);
    if (c.kept) {
      EXPECT_FLOAT_EQ(stored, c.storedBefore);
    } else {
      EXPECT_EQ(PlayScript::TimeText(stored), r.panelText) << "the clear's time replaced it";
      EXPECT_GE(stored, 5.0f);
    }
  }
}

// Two clears of one level: the better time is kept, the random-tile page counts both, the
// challenge map counts none and unlocks once.
TEST_F(PageFamilyPlay, TwoClearsKeepTheBetterTimeUnderTheFamilysOwnKeys) {
  struct Case {
    const char* name;
    int family;
    const char* timeKey;
    const char* countKey;  // "" where the family keeps no count
    int unlocked;
  };
  const Case cases[] = {{"RandomTile", kRandomTile, "RecordTimeC0_7", "RecordCountC0_7", 0},
                        {"Challenge", kChallenge, "RecordTimeB_7", "", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings::Store().OpenInMemory();
    const PlaySceneBotResult first = Clear(c.family, 7, 4);
    EXPECT_GE(Settings::GetFloat(c.timeKey), 5.0f);
    const PlaySceneBotResult second = Clear(c.family, 7, 5);
    // "mm:ss" texts order as the times do: the better of the two clears is the one kept.
    EXPECT_EQ(PlayScript::TimeText(Settings::GetFloat(c.timeKey)),
              std::min(first.panelText, second.panelText));
    if (*c.countKey) {
      EXPECT_EQ(first.recordCount, 1);
      EXPECT_EQ(Settings::GetInt(c.countKey), 2);
    } else {
      EXPECT_EQ(second.recordCount, 0);
    }
    EXPECT_EQ(Settings::GetInt("RunMaxLevelB"), c.unlocked) << "only the challenge map unlocks";
    EXPECT_FALSE(Settings::HasKey("RecordTime0_7")) << "no key of the menu's families";
    EXPECT_FALSE(Settings::HasKey("RecordCount0_7"));
  }
}

// A challenge clear too quick to keep its time still opens the next level: it was cleared. The
// final panel's best line reads the family's own record.
TEST_F(PageFamilyPlay, AQuickChallengeClearUnlocksWithoutStoringItsTime) {
  struct Case {
    int family;
    float storedBefore;  // the level's best before the clear (0: none)
    float seconds;
    int unlocked;
    const char* timeKey;
    bool timeStored;
    const char* bestLine;
  };
  const Case cases[] = {
      {kChallenge, 0.0f, 3.0f, 5, "RecordTimeB_4", false, ""},
      {kChallenge, 0.0f, 7.0f, 5, "RecordTimeB_4", true, "New best! 00:07"},
      {kChallenge, 6.0f, 3.0f, 5, "RecordTimeB_4", true, "Best 00:06"},
      {kChallenge, 6.0f, 9.0f, 5, "RecordTimeB_4", true, "Best 00:06"},
      {kRandomTile, 0.0f, 3.0f, 0, "RecordTimeC0_4", false, ""},
      {kRandomTile, 8.0f, 7.0f, 0, "RecordTimeC0_4", true, "New best! 00:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeKey) + " after " + std::to_string(c.seconds) + " s");
    Settings::Store().OpenInMemory();
    if (c.storedBefore > 0.0f) Settings::SetFloat(c.timeKey, c.storedBefore);
    PlayScript play;
    play.SelFamily = c.family;
    play.ReadRecord(0, 4);
    play.WriteRecord(0, 4, c.seconds);
    EXPECT_EQ(Settings::GetInt("RunMaxLevelB"), c.unlocked);
    EXPECT_EQ(Settings::HasKey(c.timeKey), c.timeStored);
    EXPECT_EQ(play.FinalBestLine(), c.bestLine);
  }
}

// ---- The scene ----

TEST_F(PageFamilyPlay, TheHudNamesTheLevelAndTheAidsAreTheClassicOnes) {
  struct Case {
    int family, index;
    bool staleModern;  // the menu's last choice was Modern, whose aids differ
    const char* name;
    int hints, reshuffles;
  };
  const Case cases[] = {
      {kChallenge, 0, false, "Challenge 1", 5, 3},   {kChallenge, 9, true, "Challenge 10", 5, 3},
      {kChallenge, 10, false, "Challenge 11", 3, 1}, {kChallenge, 99, true, "Challenge 100", 2, 0},
      {kRandomTile, 0, true, "Random 1", 5, 3},      {kRandomTile, 19, false, "Random 20", 3, 1},
      {kRandomTile, 49, false, "Random 50", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    std::string error;
    ASSERT_TRUE(SelectPlayLevel(Level(c.family, c.index), &error)) << error;
    if (c.staleModern) MenuScript::SelModernMode = 1;
    SceneManager::LoadScene("MainGame");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    StepFrame(1.0f / 60.0f);
    PlayScript* play = Play();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/LevelText"), c.name);
    EXPECT_EQ(PlayScript::HintCount, c.hints);
    EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles);
    EXPECT_EQ(play->SelLevel0, c.index);
    Frames(2);
    const MakeCube* cube = World::Get().Find("Scripts")->GetComponent<MakeCube>();
    ASSERT_NE(cube, nullptr);
    int tiles = 0;
    for (char ch : cube->DealtLevel()) tiles += ch == '#';
    EXPECT_GT(tiles, 0) << "the family's level was dealt: " << cube->DealtLevel();
    EXPECT_EQ(cube->DealtLevel().find('@'), std::string::npos);
    EXPECT_EQ(MakeCube::CardDefAmount, tiles);
  }
}

TEST_F(PageFamilyPlay, LeavingOpensTheFamilysPageAndPlayAgainDealsTheSameLevel) {
  struct Case {
    int family;
    bool key;  // the back key, or the final panel's leave button
    const char* page;
  };
  const Case cases[] = {{kChallenge, true, "LevelChallenge"},
                        {kChallenge, false, "LevelChallenge"},
                        {kRandomTile, true, "LevelRand"},
                        {kRandomTile, false, "LevelRand"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + (c.key ? " by key" : " by button"));
    Engine::Reset();
    RegisterScenes(test::SourceDir().string() + "/assets");
    ASSERT_NE(Open(Level(c.family, 12)), nullptr);
    Frames(200);  // past the 3 s button lock at the start
    // Play again: a fresh scene on the same level of the same family.
    Play()->OnButtonPlay();
    Frames(2);
    PlayScript* again = Play();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->SelFamily, c.family);
    EXPECT_EQ(again->SelLevel0, 12);
    EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/LevelText"),
              std::string(c.family == kChallenge ? "Challenge" : "Random") + " 13");
    Frames(200);
    if (c.key) {
      StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
      StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, false); });
    } else {
      World::Get().Find("UiGroup/Canvas/FinalPanel")->SetActive(true);
      GameObject* leave = World::Get().Find("UiGroup/Canvas/FinalPanel/PbLeave").get();
      ASSERT_NE(leave, nullptr);
      const Rect r = leave->GetComponent<RectTransform>()->ScreenRect();
      const Vec2 p(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
      StepFrame(1.0f / 60.0f, [&] {
        Input::PointerMove(p);
        Input::PointerButton(0, true);
      });
      StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
    }
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), c.page);
  }
}

}  // namespace
}  // namespace ct
