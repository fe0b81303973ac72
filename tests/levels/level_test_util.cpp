/*
 * Gives the level tests their view of the built-in tables. Table and ForEachLevel hand out entries
 * and strings straight from kLevelTables, without copying them. TileCells turns one such string
 * into a set of positions, so two layouts can be compared with ==, and Spearman reduces a sequence
 * to a single trend figure.
 */
#include "tests/levels/level_test_util.h"

#include "game/levels/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace ct::test {

const LevelTableEntry& Table(std::string_view name) {
  for (const LevelTableEntry& t : kLevelTables)
    if (t.name == name) return t;
  // An unknown name throws, so a misspelt table cannot pass as an empty one.
  throw std::out_of_range("no table " + std::string(name));
}

void ForEachLevel(const std::function<void(const LevelTableEntry&, int, std::string_view)>& fn) {
  for (const LevelTableEntry& t : kLevelTables)
    for (size_t s = 0; s < t.slots.size(); ++s)
      if (t.slots[s] != "z") fn(t, static_cast<int>(s), t.slots[s]);
}

bool IsPaged(std::string_view table) {
  return std::find(std::begin(kPagedTables), std::end(kPagedTables), table) !=
         std::end(kPagedTables);
}

std::set<Cell> TileCells(std::string_view s, bool modern, bool randomTiles) {
  std::set<Cell> cells;
  int x = 0, y = 0, z = 0;
  ReadLevel(s, modern ? LevelGrammar::Modern : LevelGrammar::Classic, [&](const LevelToken& t) {
    switch (t.kind) {
      case LevelToken::End:
        return false;
      case LevelToken::RowEnd:
        ++z;
        x = 0;
        break;
      case LevelToken::LayerEnd:
        ++y;
        z = 0;
        x = 0;
        break;
      case LevelToken::Cell: {
        const char c = t.ch;
        if (c == '#' || (modern && c >= 'a' && c <= 'n') || (randomTiles && !modern && c == '@'))
          cells.insert({x, y, z});
        // Empty cells advance the column too, so later tiles keep their true position.
        ++x;
        break;
      }
      case LevelToken::Header:
        break;
    }
    return true;
  });
  return cells;
}

double Spearman(const std::vector<int>& v) {
  size_t n = v.size();
  std::vector<size_t> idx(n);
  std::iota(idx.begin(), idx.end(), 0);
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> rank(n);
  for (size_t i = 0; i < n;) {
    // Equal values share the mean of the ranks they span: 5, 7, 7 get 0, 1.5, 1.5.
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
  // With fewer than two values, or all equal, this is 0/0 and gives NaN, which fails any
  // greater-than check.
  return sxy / std::sqrt(sxx * syy);
}

}  // namespace ct::test
