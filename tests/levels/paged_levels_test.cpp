// The tables of the challenge map and the random-tile page: their counts, their shapes on the
// board, the rule their random tiles ('@') keep so every deal works, and the challenge climb.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/board/Board.h"
#include "game/levels/LevelLookup.h"
#include "game/levels/LevelStats.h"
#include "tests/levels/level_test_util.h"

namespace ct {
namespace {

using test::Cell;
using test::TileCells;

struct PagedRow {
  const char* name;
  int slots, levels, randomLevels;
};
const PagedRow kRows[] = {
    {"LevelCTable0", 53, 50, 22},
    {"LevelCTable1", 53, 50, 24},
    {"LevelRandTable", 52, 50, 29},
};

// Calls fn for every real level of the three tables.
void ForEachPagedLevel(const std::function<void(std::string_view, int, std::string_view)>& fn) {
  for (const PagedRow& row : kRows) {
    const LevelTableEntry& t = test::Table(row.name);
    for (int s = 0; s < row.levels; ++s) fn(t.name, s, t.slots[size_t(s)]);
  }
}

TEST(PagedLevels, SlotsLevelsPlaceholdersAndRandomLevels) {
  for (const PagedRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const LevelTableEntry& t = test::Table(row.name);
    EXPECT_FALSE(t.modern);
    ASSERT_EQ(static_cast<int>(t.slots.size()), row.slots);
    int random = 0;
    for (int s = 0; s < row.slots; ++s) {
      std::string_view level = t.slots[size_t(s)];
      if (s < row.levels) {
        EXPECT_NE(level, "z") << "slot " << s;
        random += level.find('@') != std::string_view::npos;
      } else {
        EXPECT_EQ(level, "z") << "slot " << s;
      }
    }
    EXPECT_EQ(random, row.randomLevels);
  }
}

// Row widths 6 to 10, both ends used; up to 14 rows, the same in every layer, and each table
// reaches 14; an even count of tiles with '@' counted; and the board's own parser takes every
// level within its deal.
TEST(PagedLevels, ShapesFitTheBoard) {
  std::set<int> widths;
  std::map<std::string, int> deepest;
  RandomSource rng(1);
  Board board(rng);
  ForEachPagedLevel([&](std::string_view table, int slot, std::string_view s) {
    SCOPED_TRACE(std::string(table) + " slot " + std::to_string(slot));
    LevelShape shape = AnalyzeLevel(s, false);
    ASSERT_FALSE(shape.rowsPerLayer.empty());
    for (int rows : shape.rowsPerLayer) {
      EXPECT_EQ(rows, shape.rowsPerLayer[0]);
      EXPECT_LE(rows, 14);
    }
    int& d = deepest[std::string(table)];
    d = std::max(d, shape.rowsPerLayer[0]);
    for (int w : shape.rowWidths) {
      EXPECT_EQ(w, shape.usualWidth);
      EXPECT_GE(w, 6);
      EXPECT_LE(w, 10);
    }
    widths.insert(shape.usualWidth);
    EXPECT_EQ(shape.tiles % 2, 0);
    if (s.find('@') == std::string_view::npos) {
      EXPECT_EQ(std::count(s.begin(), s.end(), '#') % 2, 0);
    }
    ASSERT_TRUE(board.ParseClassic(s)) << board.LastParseError();
    EXPECT_EQ(board.TileCount(), shape.tiles);
    EXPECT_LE(board.TileCount(), Board::kMaxDeal);
  });
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(*widths.begin(), 6);
  EXPECT_EQ(*widths.rbegin(), 10);
  for (const PagedRow& row : kRows) EXPECT_EQ(deepest[row.name], 14) << row.name;
}

// The deep boards (more rows than any menu level has) are a handful of each table's larger
// levels, and the challenge map meets more of them as it climbs.
TEST(PagedLevels, DeepBoardsAmongTheLargerLevels) {
  std::map<std::string, std::vector<int>> deepTiles, allTiles;
  ForEachPagedLevel([&](std::string_view table, int, std::string_view s) {
    LevelShape shape = AnalyzeLevel(s, false);
    ASSERT_FALSE(shape.rowsPerLayer.empty());
    allTiles[std::string(table)].push_back(shape.tiles);
    if (shape.rowsPerLayer[0] > 11) deepTiles[std::string(table)].push_back(shape.tiles);
  });
  for (const PagedRow& row : kRows) {
    SCOPED_TRACE(row.name);
    std::vector<int> all = allTiles[row.name], deep = deepTiles[row.name];
    EXPECT_GE(deep.size(), 3u);
    EXPECT_LE(deep.size(), all.size() / 4);
    // Every deep board holds more tiles than the table's median level.
    std::nth_element(all.begin(), all.begin() + long(all.size() / 2), all.end());
    for (int tiles : deep) EXPECT_GT(tiles, all[all.size() / 2]);
  }
  EXPECT_GT(deepTiles["LevelCTable1"].size(), deepTiles["LevelCTable0"].size());
}

// Where a level breaks the rule of its random tiles: an '@' with a '#' anywhere above it, or the
// lowest '@' of a column over an empty cell. Empty when it keeps the rule.
std::string RandomTileRuleBreak(std::string_view s) {
  std::set<Cell> fixed = TileCells(s, false), all = TileCells(s, false, true);
  for (const auto& [x, y, z] : all) {
    if (fixed.count({x, y, z})) continue;
    for (const auto& [fx, fy, fz] : fixed)
      if (fx == x && fz == z && fy > y)
        return "'#' above the '@' at " + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(z);
    if (y > 0 && !all.count({x, y - 1, z}))
      return "'@' over an empty cell at " + std::to_string(x) + "," + std::to_string(y) + "," +
             std::to_string(z);
  }
  return "";
}

TEST(PagedLevels, RandomTileRuleFixtures) {
  struct Case {
    const char* level;
    bool keeps;
  };
  const Case cases[] = {
      {"##/@#/@./z", true},     // a column of '@' on a '#', beside a plain column
      {"@@-../@./z", true},     // '@' on the first layer, and '@' on '@'
      {"#/@/#/z", false},       // a '#' on an '@'
      {"#/@/./#/z", false},     // a '#' further up the column
      {"#./.@/z", false},       // an '@' over an empty cell
      {"#.-#/@.-.@/z", false},  // over a row too short to reach it
      {"#x/@@/z", false},       // over a character that is no tile
  };
  for (const Case& c : cases) EXPECT_EQ(RandomTileRuleBreak(c.level).empty(), c.keeps) << c.level;
}

TEST(PagedLevels, RandomTilesAreTopsOfColumns) {
  ForEachPagedLevel([](std::string_view table, int slot, std::string_view s) {
    EXPECT_EQ(RandomTileRuleBreak(s), "") << table << " slot " << slot;
  });
}

// The challenge map climbs from a small friendly stack at level 1 to the largest boards at 100.
TEST(PagedLevels, ChallengeDifficultyRises) {
  std::vector<int> tiles, layers;
  for (int i = 0; i < kChallengeLevelCount; ++i) {
    LevelShape shape = AnalyzeLevel(LookupChallengeLevel(i).string, false);
    tiles.push_back(shape.tiles);
    layers.push_back(shape.layers);
  }
  EXPECT_GT(test::Spearman(tiles), 0.9);
  EXPECT_GT(test::Spearman(layers), 0.8);
  // Both halves rise too, and the second starts above the first.
  for (size_t half = 0; half < 2; ++half) {
    std::vector<int> part(tiles.begin() + 50 * long(half), tiles.begin() + 50 * long(half + 1));
    EXPECT_GT(test::Spearman(part), 0.8) << half;
  }
  EXPECT_LT(tiles[0] + tiles[49], tiles[50] + tiles[99]);
  // Level 1: the fewest tiles and layers, and no random tiles to puzzle a new player.
  EXPECT_EQ(tiles[0], *std::min_element(tiles.begin(), tiles.end()));
  EXPECT_EQ(layers[0], *std::min_element(layers.begin(), layers.end()));
  EXPECT_LE(tiles[0], 40);
  EXPECT_EQ(LookupChallengeLevel(0).string.find('@'), std::string_view::npos);
  EXPECT_EQ(tiles[99], *std::max_element(tiles.begin(), tiles.end()));
}

TEST(PagedLevels, RandomTilePageSpansSmallToLarge) {
  std::vector<int> tiles;
  for (int i = 0; i < kRandomTileLevelCount; ++i)
    tiles.push_back(AnalyzeLevel(LookupRandomTileLevel(i).string, false).tiles);
  auto [small, large] = std::minmax_element(tiles.begin(), tiles.end());
  EXPECT_GE(*large, 3 * *small);
  EXPECT_GE(*large, 200);
  EXPECT_LE(*small, 60);
}

// No paged level repeats a layout of the game, neither with its random tiles all there nor with
// them all gone, so no deal can turn it into another level.
TEST(PagedLevels, EveryLayoutIsNewToTheGame) {
  std::map<std::set<Cell>, std::string> others;
  test::ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
    if (!test::IsPaged(t.name))
      others.emplace(TileCells(s, t.modern), std::string(t.name) + " slot " + std::to_string(slot));
  });
  std::map<std::set<Cell>, std::string> paged;
  ForEachPagedLevel([&](std::string_view table, int slot, std::string_view s) {
    std::string where = std::string(table) + " slot " + std::to_string(slot);
    std::set<std::set<Cell>> forms = {TileCells(s, false, true), TileCells(s, false)};
    for (const std::set<Cell>& form : forms) {
      auto other = others.find(form);
      EXPECT_TRUE(other == others.end()) << where << " repeats " << other->second;
      auto [at, added] = paged.emplace(form, where);
      EXPECT_TRUE(added) << where << " repeats " << at->second;
    }
  });
}

}  // namespace
}  // namespace ct
