// The board bot on solvable deals: a level of every family dealt with a known order and cleared by
// following it, with no reshuffle, replayed by its seed; the line says how the level was dealt
// only when asked to deal this way; a level the dealer has no order for is played as usual and
// reported as a fallback.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/board/MakeCube.h"
#include "game/bots/BoardBot.h"
#include "game/menu/Selection.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class SolvableBot : public test::EngineTest {
 protected:
  void TearDown() override {
    MakeCube::FamilyLevels = &MakeCube::TableFamilyLevel;
    test::EngineTest::TearDown();
  }
};

TEST_F(SolvableBot, ClearsALevelOfEveryFamilyByItsOrderAndASeedReplaysIt) {
  struct Case {
    const char* name;
    BotLevel level;
  };
  const Case cases[] = {
      {"classic", {0, 0, 1, 4, 0}},
      {"innovate", {0, 1, 2, 7, 0}},
      {"modern", {1, 0, 1, 2, 0}},
      {"challenge", {0, 0, 0, 61, 0, Selection::kFamilyChallenge}},
      {"random-tile", {0, 0, 0, 13, 0, Selection::kFamilyRandomTile}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BotResult a = PlayBoardLevel(c.level, 40, {true});
    ASSERT_TRUE(a.cleared) << BotResultJson(a);
    EXPECT_EQ(a.family, c.name);
    EXPECT_EQ(a.dealt, "solvable");
    EXPECT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.matches * 2, a.tiles);
    EXPECT_EQ(a.autoReshuffles, 0);
    EXPECT_EQ(a.targetedSwaps, 0);
    EXPECT_NE(BotResultJson(a).find("\"dealt\":\"solvable\""), std::string::npos);
    const BotResult b = PlayBoardLevel(c.level, 40, {true}),
                    other = PlayBoardLevel(c.level, 41, {true});
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_NE(a.stateHash, other.stateHash);
    // Asked for nothing, the bot deals as it always did and its line says nothing of it.
    const BotResult plain = PlayBoardLevel(c.level, 40);
    EXPECT_TRUE(plain.dealt.empty());
    EXPECT_EQ(BotResultJson(plain).find("dealt"), std::string::npos);
    EXPECT_NE(plain.stateHash, a.stateHash);
  }
}

// An odd stack in place of a random-tile level: there is no order to deal, so the level is dealt
// the ordinary way (and, being odd, never cleared), and the line says it fell back.
std::string_view OddLevel(int, int) {
  return "###-/z";
}

TEST_F(SolvableBot, ALevelWithoutAnOrderIsPlayedAsUsualAndReportedAsAFallback) {
  MakeCube::FamilyLevels = &OddLevel;
  const BotResult r = PlayBoardLevel({0, 0, 0, 0, 0, Selection::kFamilyRandomTile}, 3, {true});
  EXPECT_EQ(r.dealt, "fallback");
  EXPECT_FALSE(r.cleared);
  EXPECT_TRUE(r.error.empty()) << "the ordinary play has no order to break: " << r.error;
  EXPECT_GE(r.autoReshuffles, 1) << "dealt as usual, reshuffle at the start and all";
  EXPECT_NE(BotResultJson(r).find("\"dealt\":\"fallback\""), std::string::npos);
}

}  // namespace
}  // namespace ct
