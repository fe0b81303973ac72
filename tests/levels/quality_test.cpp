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

using Cell = std::tuple<int, int, int>;  // column, layer, row (all from 0)

// Tile cells read from the string, layers counted from the level's first.
std::set<Cell> TileCells(std::string_view s, bool modern) {
  std::set<Cell> cells;
  int x = 0, y = 0, z = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (modern && (i == 0 || s[i - 1] == '-') && c >= 'A' && c <= 'N') {
      i = s.find('-', i);
      continue;
    }
    if (c == 'z') break;
    if (c == '-') {
      ++z;
      x = 0;
    } else if (c == '/') {
      ++y;
      z = 0;
      x = 0;
    } else {
      if (c == '#' || (modern && c >= 'a' && c <= 'n')) cells.insert({x, y, z});
      ++x;
    }
  }
  return cells;
}

TEST(LevelQuality, TileCellsFixture) {
  EXPECT_EQ(TileCells("#.-.#/z", false), (std::set<Cell>{{0, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(TileCells("A0000045000505050-a.-#./z", true), (std::set<Cell>{{0, 0, 0}, {0, 0, 1}}));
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

double Spearman(const std::vector<int>& v) {
  size_t n = v.size();
  std::vector<size_t> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(n);
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j + 1 < n && v[idx[j + 1]] == v[idx[i]]) ++j;
    for (size_t k = i; k <= j; ++k) rank[idx[k]] = (double(i) + double(j)) / 2;
    i = j + 1;
  }
  double mean = (double(n) - 1) / 2, sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (double(i) - mean) * (rank[i] - mean);
    sxx += (double(i) - mean) * (double(i) - mean);
    syy += (rank[i] - mean) * (rank[i] - mean);
  }
  return sxy / std::sqrt(sxx * syy);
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
