// The two page families on the board: a challenge or random-tile level is looked up by the page's
// index, dealt with the game's random source and parsed as a classic level, whatever the menu's
// families left in the selection; the menu's families keep their path, with '@' building nothing.
// Also the bot's lines for them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "game/board/RandomTiles.h"
#include "game/bots/BoardBot.h"
#include "game/levels/LevelLookup.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

// Small levels of our own in place of the tables: one per family and index, told apart by their
// tile counts, with '@' cells where the deal decides.
std::string_view FixtureLevel(int family, int index) {
  if (family == MenuScript::kFamilyChallenge)
    return index == 0 ? "####-#..#-####-/z" : "##@##-#...#-##@##-/z";
  if (family == MenuScript::kFamilyRandomTile) return index == 0 ? "####-#@@#-####-/z" : "##-##-/z";
  return {};
}

// Puts the fixture levels in place of the tables for one test.
class FixtureLevels {
 public:
  FixtureLevels() { MakeCube::FamilyLevels = &FixtureLevel; }
  ~FixtureLevels() { MakeCube::FamilyLevels = &MakeCube::TableFamilyLevel; }
  FixtureLevels(const FixtureLevels&) = delete;
  FixtureLevels& operator=(const FixtureLevels&) = delete;
};

class FamilyLevelTest : public test::BoardTest {
 protected:
  // Builds the board and starts level `index` of `family` as the play scene would.
  MakeCube& StartFamily(int family, int index, uint32_t* nextDraw = nullptr,
                        std::string* expectedDeal = nullptr) {
    cube_ = &BuildBoardObjects();
    Step(1);
    MenuScript::SelFamily = family;
    // The deal must draw from the game's source as it stands when the level starts.
    RandomSource before = Random::Shared();
    if (expectedDeal) *expectedDeal = DealRandomTiles(FixtureLevel(family, index), before);
    cube_->gameObject().SendMessage(BoardMessages::Start0, index);
    if (nextDraw) *nextDraw = Random::NextU32();
    return *cube_;
  }
  FixtureLevels fixture_;
};

TEST_F(FamilyLevelTest, ThePageIndexPicksTheLevelAndItIsDealtWithTheGameSource) {
  struct Case {
    const char* name;
    int family, index;
  };
  const Case cases[] = {{"Challenge0", MenuScript::kFamilyChallenge, 0},
                        {"Challenge1", MenuScript::kFamilyChallenge, 1},
                        {"RandomTile0", MenuScript::kFamilyRandomTile, 0},
                        {"RandomTile1", MenuScript::kFamilyRandomTile, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Random::InitState(5);
    std::string expected;
    MakeCube& cube = StartFamily(c.family, c.index, nullptr, &expected);
    EXPECT_EQ(cube.DealtLevel(), expected);
    EXPECT_EQ(cube.DealtLevel().find('@'), std::string::npos) << "every random tile is decided";
    int tiles = 0;
    for (char ch : cube.DealtLevel()) tiles += ch == '#';
    EXPECT_EQ(MakeCube::CardDefAmount, tiles) << "the dealt string is what the board parsed";
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(Log::CountErrors("level refused"), 0);
  }
}

// A family chosen on a page plays as a classic level even when the menu's choice before it was
// Modern or Innovate: no turned sections, no tiles dropping into gaps.
TEST_F(FamilyLevelTest, APageLevelIsClassicWhateverTheMenuLeftSelected) {
  for (auto [modern, innovate] : {std::pair{1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(modern ? "after Modern" : "after Innovate");
    Engine::Reset();
    MenuScript::SelModernMode = modern;
    MenuScript::SelInnoVate = innovate;
    MenuScript::SelThemes = 2;
    MakeCube& cube = StartFamily(MenuScript::kFamilyChallenge, 0);
    EXPECT_EQ(cube.SelModernMode, 0);
    EXPECT_EQ(cube.SelInnoVate, 0);
    EXPECT_EQ(cube.RunStep, MakeCube::kClassicBuild);
    EXPECT_EQ(MakeCube::CardDefAmount, 10);
  }
}

// The menu's families never deal: the page families' source is not asked, and '@' stays a cell
// that builds no tile.
int g_asked = 0;
std::string_view CountingLevel(int family, int index) {
  ++g_asked;
  return FixtureLevel(family, index);
}

TEST_F(FamilyLevelTest, TheMenuFamiliesNeitherLookUpNorDeal) {
  MakeCube::FamilyLevels = &CountingLevel;
  g_asked = 0;
  for (auto [modern, innovate] : {std::pair{false, false}, std::pair{false, true}}) {
    Engine::Reset();
    Begin("#@#-/z", modern, innovate);
    ToPlay();
    int built = 0;
    for (const auto& [face, n] : Faces()) built += n;
    EXPECT_EQ(built, 2) << "'@' builds nothing here";
    EXPECT_TRUE(cube_->DealtLevel().empty());
  }
  EXPECT_EQ(g_asked, 0);
}

// ---- The bot ----

TEST_F(FamilyLevelTest, BotAllKeepsTheMenuFamiliesFirstThenChallengeThenRandomTile) {
  const std::vector<BotLine> lines = BotAllLines(2);
  size_t menuLines = 0;
  for (int modern = 0; modern < 2; ++modern)
    for (int g = 0; g < LevelGroupCount(modern); ++g)
      menuLines += static_cast<size_t>(LevelCount(modern, g)) * (modern ? 1 : 2);
  ASSERT_EQ(lines.size(), menuLines + static_cast<size_t>(kBotDeals) *
                                          (kChallengeLevelCount + kRandomTileLevelCount));
  // The old lines in their old order: Classic, Innovate, Modern, each by group and index.
  size_t k = 0;
  for (auto [modern, innovate] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}})
    for (int g = 0; g < LevelGroupCount(modern); ++g)
      for (int i = 0; i < LevelCount(modern, g); ++i, ++k) {
        const BotLine& l = lines[k];
        ASSERT_EQ(l.level.family, MenuScript::kFamilyMenu) << k;
        ASSERT_EQ(l.level.modern, modern) << k;
        ASSERT_EQ(l.level.innovate, innovate) << k;
        ASSERT_EQ(l.level.group, g) << k;
        ASSERT_EQ(l.level.index, i) << k;
        ASSERT_EQ(l.deal, -1) << k;
        ASSERT_EQ(l.level.style, 2) << k;
      }
  for (auto [family, count] : {std::pair{MenuScript::kFamilyChallenge, kChallengeLevelCount},
                               std::pair{MenuScript::kFamilyRandomTile, kRandomTileLevelCount}})
    for (int i = 0; i < count; ++i)
      for (int deal = 0; deal < kBotDeals; ++deal, ++k) {
        const BotLine& l = lines[k];
        ASSERT_EQ(l.level.family, family) << k;
        ASSERT_EQ(l.level.index, i) << k;
        ASSERT_EQ(l.deal, deal) << k;
      }
}

TEST_F(FamilyLevelTest, TheBotClearsAPageLevelAndASeedReplaysIt) {
  struct Case {
    const char* name;
    int family;
    const char* json;
  };
  const Case cases[] = {
      {"Challenge", MenuScript::kFamilyChallenge, "\"family\":\"challenge\""},
      {"RandomTile", MenuScript::kFamilyRandomTile, "\"family\":\"random-tile\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BotLevel level{0, 0, 0, 0, 0, c.family};
    BotResult a = PlayBoardLevel(level, 21), b = PlayBoardLevel(level, 21);
    ASSERT_TRUE(a.cleared) << BotResultJson(a);
    EXPECT_EQ(a.matches * 2, a.tiles);
    EXPECT_EQ(a.stateHash, b.stateHash);
    const std::string line = BotResultJson(a);
    EXPECT_NE(line.find(c.json), std::string::npos) << line;
    EXPECT_EQ(line.find("\"deal\""), std::string::npos) << "a single run is no deal of --all";
    a.deal = 2;
    EXPECT_NE(BotResultJson(a).find("\"deal\":2"), std::string::npos);
  }
}

}  // namespace
}  // namespace ct
