// The random-tile deal: which '@' cells may become tiles, the one change that evens the count,
// and the same guarantees over every level of the tables that hold '@'.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/board/Board.h"
#include "game/board/RandomTiles.h"
#include "game/levels/LevelTables.h"

namespace ct {
namespace {

std::string Deal(std::string_view level, uint64_t seed) {
  RandomSource rng(seed);
  return DealRandomTiles(level, rng);
}

// Every result the deal may give, derived by hand from the rule; over enough seeds each shows up.
TEST(RandomTiles, SmallLevelsDealOnlyWhatTheRuleAllows) {
  struct Case {
    const char* what;
    const char* level;
    std::set<std::string> outcomes;
  };
  const Case cases[] = {
      // One '#' and one '@' beside it: an odd count is always evened by filling the '@'.
      {"odd total", "#@/z", {"##/z"}},
      // Both tiles or neither makes three or one: one of them goes, or one is added.
      {"two beside one", "#@@/z", {"##./z", "#.#/z"}},
      // The '@' over the empty cell never becomes a tile, not even to even the count.
      {"over an empty cell", "#./@@/z", {"#./#./z"}},
      // Two columns of two '@' on '#': any heights with an even sum, an upper one only on a lower.
      {"columns on '#'",
       "#-#/@-@/@-@/z",
       {"#-#/.-./.-./z", "#-#/#-#/.-./z", "#-#/#-#/#-#/z", "#-#/#-./#-./z", "#-#/.-#/.-#/z"}},
      // Short rows and other characters are empty cells: an '@' over 'x' or past a row's end
      // stays empty; one or all three of the others make the count even.
      {"short rows and other characters",
       "#x-##/@@-@@@/z",
       {"#x-##/#.-.../z", "#x-##/..-#../z", "#x-##/..-.#./z", "#x-##/#.-##./z"}},
      // Past the end marker nothing is a cell.
      {"after the end", "##/z@", {"##/z."}},
      {"no '@'", "#.#-x#./##/z", {"#.#-x#./##/z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      std::string got = Deal(c.level, seed);
      EXPECT_TRUE(c.outcomes.count(got)) << c.level << " seed " << seed << " gave " << got;
      seen.insert(got);
    }
    EXPECT_EQ(seen, c.outcomes) << c.level;
  }
}

// Each supported '@' is a coin toss: over many cells and seeds about half become tiles (the
// evening change moves at most one cell of forty).
TEST(RandomTiles, HalfOfTheSupportedRandomTilesBecomeTiles) {
  const std::string level = "##" + std::string(40, '@') + "/z";
  long long tiles = 0, cells = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    std::string got = Deal(level, seed);
    tiles += std::count(got.begin() + 2, got.end(), '#');
    cells += 40;
  }
  double share = double(tiles) / double(cells);
  EXPECT_GT(share, 0.45);
  EXPECT_LT(share, 0.53);
}

TEST(RandomTiles, ALevelWithoutRandomTilesDrawsNothing) {
  for (std::string_view level : {"#.#-x#./##/z", "", "z", "##-##/##-##/z"}) {
    RandomSource used(7), fresh(7);
    EXPECT_EQ(DealRandomTiles(level, used), level);
    EXPECT_EQ(used.NextU32(), fresh.NextU32()) << level;
  }
}

// A level's cells by layer and row, for looking below and above a cell.
struct Layout {
  std::vector<std::vector<std::string>> layers;
  explicit Layout(std::string_view s) {
    layers.emplace_back(1);
    for (char c : s.substr(0, s.find('z'))) {
      if (c == '/') {
        layers.emplace_back(1);
      } else if (c == '-') {
        layers.back().emplace_back();
      } else {
        layers.back().back() += c;
      }
    }
  }
  char At(size_t y, size_t r, size_t c) const {
    if (y >= layers.size() || r >= layers[y].size() || c >= layers[y][r].size()) return '.';
    return layers[y][r][c];
  }
};

TEST(RandomTiles, LayoutFixture) {
  Layout l("#x-##/@/z");
  EXPECT_EQ(l.At(0, 0, 1), 'x');
  EXPECT_EQ(l.At(0, 1, 1), '#');
  EXPECT_EQ(l.At(1, 0, 0), '@');
  EXPECT_EQ(l.At(1, 0, 1), '.');
  EXPECT_EQ(l.At(2, 0, 0), '.');
}

// Every level of the tables that holds '@', dealt with many seeds: the '#' cells and the
// structure stay, the count is even and within the deal, nothing floats, and a seed repeats.
TEST(RandomTiles, EveryRandomLevelOfTheTablesDealsSoundly) {
  RandomSource unused(0);
  Board board(unused);
  int levels = 0;
  for (const LevelTableEntry& t : kLevelTables)
    for (size_t slot = 0; slot < t.slots.size(); ++slot) {
      std::string_view level = t.slots[slot];
      if (level.find('@') == std::string_view::npos) continue;
      SCOPED_TRACE(std::string(t.name) + " slot " + std::to_string(slot));
      ++levels;
      std::set<std::string> results;
      for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::string got = Deal(level, seed);
        ASSERT_EQ(got, Deal(level, seed)) << "seed " << seed;
        ASSERT_EQ(got.size(), level.size());
        for (size_t i = 0; i < level.size(); ++i) {
          if (level[i] == '@') {
            ASSERT_TRUE(got[i] == '#' || got[i] == '.') << "at " << i << " seed " << seed;
          } else {
            ASSERT_EQ(got[i], level[i]) << "at " << i << " seed " << seed;
          }
        }
        Layout out(got);
        int tiles = 0;
        for (size_t y = 0; y < out.layers.size(); ++y)
          for (size_t r = 0; r < out.layers[y].size(); ++r)
            for (size_t c = 0; c < out.layers[y][r].size(); ++c) {
              if (out.At(y, r, c) != '#') continue;
              ++tiles;
              if (y > 0) {
                ASSERT_EQ(out.At(y - 1, r, c), '#')
                    << "floating at " << y << "," << r << "," << c << " seed " << seed;
              }
            }
        EXPECT_EQ(tiles % 2, 0) << "seed " << seed;
        ASSERT_TRUE(board.ParseClassic(got)) << board.LastParseError();
        EXPECT_EQ(board.TileCount(), tiles);
        EXPECT_LE(tiles, Board::kMaxDeal);
        results.insert(std::move(got));
      }
      EXPECT_GE(results.size(), 2u) << "the deal never varies";
    }
  EXPECT_EQ(levels, 22 + 24 + 29);
}

}  // namespace
}  // namespace ct
