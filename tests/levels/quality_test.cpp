// Design quality gates over the generated levels: distinct layouts within each family, mostly
// mirror-symmetric designs, tiles standing on tiles, and difficulty rising within each table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/levels/LevelStats.h"
#include "tests/levels/level_test_util.h"

namespace ct {
namespace {

using test::Cell;
using test::Spearman;
using test::TileCells;

TEST(LevelQuality, TileCellsFixture) {
  EXPECT_EQ(TileCells("#.-.#/z", false), (std::set<Cell>{{0, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(TileCells("A0000045000505050-a.-#./z", true), (std::set<Cell>{{0, 0, 0}, {0, 0, 1}}));
  // '@' is a tile only when asked, and only in the classic grammar; other characters are empty.
  EXPECT_EQ(TileCells("#@-x#/z", false), (std::set<Cell>{{0, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(TileCells("#@-x#/z", false, true), (std::set<Cell>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(TileCells("A0000045000505050-a@/z", true, true), (std::set<Cell>{{0, 0, 0}}));
}

TEST(LevelQuality, NoLayoutTwiceWithinAFamily) {
  struct Family {
    const char* name;
    bool modern;
    const char* skip;
  };
  for (const Family& f : {Family{"Classic", false, "LevelTableI50"},
                          Family{"Innovate", false, "LevelTableS50"}, Family{"Modern", true, ""}}) {
    std::set<std::set<Cell>> seen;
    test::ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
      if (t.modern != f.modern || t.name == f.skip) return;
      EXPECT_TRUE(seen.insert(TileCells(s, t.modern)).second)
          << f.name << ": " << t.name << " slot " << slot << " repeats a layout";
    });
  }
}

TEST(LevelQuality, SpearmanFixture) {
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}), 1.0);
  EXPECT_DOUBLE_EQ(Spearman({4, 3, 2, 1}), -1.0);
}

TEST(LevelQuality, EveryTableIsMostlySymmetricGroundedAndRising) {
  for (const LevelTableEntry& t : kLevelTables) {
    SCOPED_TRACE(t.name);
    std::vector<int> tiles;
    int symmetric = 0, levels = 0;
    for (std::string_view s : t.slots) {
      if (s == "z") continue;
      ++levels;
      std::set<Cell> cells = TileCells(s, t.modern);
      int width = AnalyzeLevel(s, t.modern).usualWidth;
      bool mirror = true;
      for (const auto& [x, y, z] : cells) {
        mirror = mirror && cells.count({width - 1 - x, y, z});
        // Every tile above the first layer stands on another.
        if (y > 0) {
          EXPECT_TRUE(cells.count({x, y - 1, z})) << "slot " << levels - 1;
        }
      }
      symmetric += mirror;
      tiles.push_back(static_cast<int>(cells.size()));
    }
    EXPECT_GE(symmetric * 100, levels * 85);
    EXPECT_GT(Spearman(tiles), 0.8);
  }
}

}  // namespace
}  // namespace ct
