// The level tables against the catalogue: every table's row, and the facts that hold over all
// of its levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/levels/LevelStats.h"
#include "tests/levels/level_test_util.h"

namespace ct {
namespace {

using test::ForEachLevel;
using test::Table;

// Fixes the meaning of the strings on hand-made levels, since the catalogue tests below rely on
// AnalyzeLevel for their numbers.
TEST(LevelAnalysis, ReadsLayersRowsWidthsAndTiles) {
  // Here '-' parts two rows, '/' closes the layer and 'z' ends the level, so the string gives one
  // layer with two rows of two tiles.
  LevelShape s = AnalyzeLevel("##-##/z", false);
  EXPECT_EQ(s.layers, 1);
  EXPECT_EQ(s.rowsPerLayer, (std::vector<int>{2}));
  EXPECT_EQ(s.rowWidths, (std::vector<int>{2, 2}));
  EXPECT_EQ(s.tiles, 4);

  // The four rows hold 2, 2, 0 and 2 tiles, which makes 6; without the '@' the last row would hold
  // one and the sum would be 5. Empty cells count towards the width, so each row is 3 wide.
  LevelShape uneven = AnalyzeLevel("#.#-##./...-.#@/z", false);
  EXPECT_EQ(uneven.layers, 2);
  EXPECT_EQ(uneven.rowWidths, (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(uneven.tiles, 6);  // '@' counts as a tile in the classic grammar

  // The two headers are taken off before rows are counted, so the first layer has one row and not
  // three. Tiles are '#' and 'a' in the first layer, 'b' and '#' in the second.
  LevelShape modern = AnalyzeLevel("A1090000000505050-B0000045000505050-#a@/b..-..#/z", true);
  EXPECT_EQ(modern.headers,
            (std::vector<std::string_view>{"A1090000000505050", "B0000045000505050"}));
  EXPECT_EQ(modern.layers, 2);
  EXPECT_EQ(modern.rowsPerLayer, (std::vector<int>{1, 2}));
  EXPECT_EQ(modern.tiles, 4);  // '@' is an empty cell in the modern grammar
  EXPECT_EQ(modern.usualWidth, 3);

  // A lone "z" is what the tables use as a placeholder. It must not produce a layer or a row of
  // width 0, which would spoil the minimums and width counts.
  LevelShape empty = AnalyzeLevel("z", false);
  EXPECT_EQ(empty.layers, 0);
  EXPECT_EQ(empty.tiles, 0);
  EXPECT_TRUE(empty.rowWidths.empty());
}

// Expected totals for one table, compared field by field with what StatsOf computes.
struct CatalogueRow {
  const char* name;
  bool modern;
  // In each row slots equals levels plus placeholders, for example 13 = 10 + 3 for LevelTable0.
  // The layer range covers the real levels only, as a placeholder has no layers.
  int slots, levels, placeholders, layersMin, layersMax;
  // The different rows-per-layer counts that occur in the table; within one level every layer has
  // the same count.
  std::set<int> rows;
  // The counts add up to the number of levels: LevelTable1 has 10 levels of width 9 and 20 of
  // width 7, which makes its 30.
  std::map<int, int> widths;  // usual row width -> levels
  int tilesMin, tilesMax;
};

// The order must be that of kLevelTables, because the test pairs the two by index.
const CatalogueRow kRows[] = {
    {"LevelTable0", false, 13, 10, 3, 6, 8, {7}, {{9, 10}}, 66, 126},
    {"LevelTable1", false, 33, 30, 3, 6, 10, {7, 9, 10}, {{9, 10}, {7, 20}}, 94, 180},
    {"LevelTable2", false, 33, 32, 1, 8, 10, {7}, {{9, 26}, {7, 6}}, 126, 260},
    {"LevelTable3", false, 18, 16, 2, 7, 10, {7, 9, 11}, {{7, 16}}, 76, 202},
    {"LevelTable4", false, 66, 60, 6, 7, 11, {7, 9}, {{9, 54}, {7, 6}}, 106, 204},
    {"LevelTable10", false, 53, 50, 3, 9, 12, {9, 11}, {{9, 50}}, 96, 150},
    {"LevelTable11", false, 53, 50, 3, 9, 13, {9}, {{9, 50}}, 150, 172},
    {"LevelTable12", false, 53, 50, 3, 9, 12, {9}, {{9, 50}}, 172, 196},
    {"LevelTable13", false, 103, 100, 3, 8, 12, {9}, {{9, 100}}, 126, 204},
    {"LevelTable20", false, 54, 50, 4, 8, 11, {9}, {{9, 50}}, 150, 204},
    {"LevelTable21", false, 54, 50, 4, 7, 11, {9}, {{9, 49}, {7, 1}}, 132, 204},
    {"LevelTable22", false, 54, 50, 4, 7, 11, {9}, {{9, 50}}, 100, 204},
    {"LevelTable30", false, 79, 75, 4, 8, 11, {9}, {{9, 75}}, 156, 240},
    {"LevelTable31", false, 79, 75, 4, 9, 11, {9}, {{9, 75}}, 202, 240},
    {"LevelTableS50", false, 181, 180, 1, 9, 11, {7}, {{7, 180}}, 74, 160},
    {"LevelTableI50", false, 181, 180, 1, 8, 11, {7}, {{7, 180}}, 68, 186},
    {"LevelTableM0", true, 53, 50, 3, 8, 12, {9}, {{9, 50}}, 86, 204},
    {"LevelTableM1", true, 53, 50, 3, 8, 13, {9}, {{9, 50}}, 110, 204},
    {"LevelTableM2", true, 53, 50, 3, 8, 12, {9}, {{9, 50}}, 168, 204},
    {"LevelTableM3", true, 53, 50, 3, 8, 13, {9}, {{9, 50}}, 136, 204},
    {"LevelTableM10", true, 78, 75, 3, 8, 11, {9}, {{9, 75}}, 168, 240},
    {"LevelTableM11", true, 78, 75, 3, 8, 11, {9}, {{9, 75}}, 188, 240},
    {"LevelTableM50", true, 183, 180, 3, 8, 11, {7}, {{7, 180}}, 62, 182},
};

TEST(LevelCatalogue, EveryTableMatchesItsRow) {
  // The paged families' tables follow (their facts: paged_levels_test.cpp).
  ASSERT_EQ(kLevelTables.size(), std::size(kRows) + std::size(test::kPagedTables));
  // The paged tables start right after the last row of kRows, so their index is shifted by its
  // size.
  for (size_t i = 0; i < std::size(test::kPagedTables); ++i)
    EXPECT_EQ(kLevelTables[std::size(kRows) + i].name, test::kPagedTables[i]);
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const CatalogueRow& row = kRows[i];
    SCOPED_TRACE(row.name);
    const LevelTableEntry& t = kLevelTables[i];
    // Stops at the first table out of order; going on would compare every later row with the wrong
    // table.
    ASSERT_EQ(t.name, row.name);
    EXPECT_EQ(t.modern, row.modern);
    TableStats s = StatsOf(t);
    EXPECT_EQ(s.slots, row.slots);
    EXPECT_EQ(s.levels, row.levels);
    EXPECT_EQ(s.placeholders, row.placeholders);
    EXPECT_EQ(s.layersMin, row.layersMin);
    EXPECT_EQ(s.layersMax, row.layersMax);
    EXPECT_EQ(s.rowsPerLayer, row.rows);
    EXPECT_EQ(s.rowWidths, row.widths);
    EXPECT_EQ(s.tilesMin, row.tilesMin);
    EXPECT_EQ(s.tilesMax, row.tilesMax);
    // Real levels come first, placeholders only behind them.
    for (int k = 0; k < row.levels; ++k) EXPECT_NE(t.slots[size_t(k)], "z") << "slot " << k;
  }
}

// Placeholders never get here, so each string must have at least one layer and one tile. An
// assertion that fails inside the lambda leaves only that call, and the walk goes on with the next
// level.
TEST(LevelCatalogue, EveryLevelIsWellFormed) {
  ForEachLevel([](const LevelTableEntry& t, int slot, std::string_view s) {
    SCOPED_TRACE(std::string(t.name) + " slot " + std::to_string(slot));
    // The '/' before the 'z' closes the last layer. With exactly one 'z' in the string, nothing
    // can end the level early.
    EXPECT_TRUE(s.ends_with("/z"));
    EXPECT_EQ(std::count(s.begin(), s.end(), 'z'), 1);
    EXPECT_LE(s.size(), 1189u);
    LevelShape shape = AnalyzeLevel(s, t.modern);
    EXPECT_EQ(shape.tiles % 2, 0);
    EXPECT_GT(shape.tiles, 0);
    ASSERT_FALSE(shape.rowsPerLayer.empty());
    for (int rows : shape.rowsPerLayer) EXPECT_EQ(rows, shape.rowsPerLayer[0]);
    // Modern strings also carry headers and letter tiles, so ModernHeaders checks their characters
    // instead.
    if (!t.modern) {
      // Random tiles ('@') belong to the paged families alone.
      EXPECT_EQ(s.find_first_not_of(test::IsPaged(t.name) ? "#@.-/z" : "#.-/z"),
                std::string_view::npos);
    }
  });
}

// The menu families' size; the paged tables add theirs and stay within the same longest string.
TEST(LevelCatalogue, LongestStringAndTotalSize) {
  // The longest string is taken over all tables, paged ones included, while the two size sums are
  // kept apart.
  size_t longest = 0;
  long long total = 0, paged = 0;
  for (const LevelTableEntry& t : kLevelTables)
    for (std::string_view s : t.slots) {
      longest = std::max(longest, s.size());
      (test::IsPaged(t.name) ? paged : total) += static_cast<long long>(s.size());
    }
  // EveryLevelIsWellFormed only sets 1189 as an upper limit; here some level must really reach it.
  // A buffer sized from this number depends on both.
  EXPECT_EQ(longest, 1189u);
  EXPECT_GT(total, 1'150'000);
  EXPECT_LT(total, 1'250'000);
  EXPECT_GT(paged, 0);
}

// The first layer has seven rows of nine cells, with a block of three by three tiles in columns 3
// to 5 and rows 2 to 4, counted from 0.
TEST(LevelCatalogue, FirstLevelOpensWithACentredBlock) {
  std::string_view s = Table("LevelTable0").slots[0];
  const std::string_view firstLayer =
      ".........-.........-...###...-...###...-...###...-.........-........./";
  EXPECT_EQ(s.substr(0, firstLayer.size()), firstLayer);
}

// Rows that differ from their level's usual width: each only by one empty cell.
TEST(LevelCatalogue, IrregularRows) {
  // Rows and levels are counted separately because a level may have more than one odd row: 22 rows
  // fall in 19 levels.
  int rowsOff = 0, levelsOff = 0;
  std::map<std::string, std::vector<int>> found;  // "table/slot" -> widths of the odd rows
  ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
    LevelShape shape = AnalyzeLevel(s, t.modern);
    int odd = 0;
    for (int w : shape.rowWidths)
      if (w != shape.usualWidth) {
        EXPECT_EQ(std::abs(w - shape.usualWidth), 1) << t.name << " slot " << slot;
        found[std::string(t.name) + "/" + std::to_string(slot)].push_back(w);
        ++odd;
      }
    rowsOff += odd;
    levelsOff += odd > 0;
  });
  EXPECT_EQ(rowsOff, 22);
  EXPECT_EQ(levelsOff, 19);
  // This level is usually 9 wide, so both rows are one cell short, whereas the row of 10 in
  // LevelTable13 is one too long. A missing key gives an empty list here, which fails the
  // comparison.
  EXPECT_EQ(found["LevelTable0/5"], (std::vector<int>{8, 8}));
  EXPECT_EQ(found["LevelTable13/56"], (std::vector<int>{10}));
  // The longer row of LevelTable13 slot 56 is ended by '-', so it widens the live box.
  std::string_view s = Table("LevelTable13").slots[56];
  size_t at = 0;
  bool measured = false;
  while (at < s.size()) {
    // Each step finds the end of the row that starts at the current position, so the difference is
    // the row's width. Only the closing 'z' has no separator after it, and that ends the loop.
    size_t end = s.find_first_of("-/", at);
    if (end == std::string_view::npos) break;
    if (end - at == 10) {
      EXPECT_EQ(s[end - 1], '.');
      measured = s[end] == '-';
    }
    at = end + 1;
  }
  EXPECT_TRUE(measured);
}

// Exactly one character below 32 is expected in all the tables, and its table, slot and position
// are pinned.
TEST(LevelCatalogue, ControlCharacterStartsOneRow) {
  int seen = 0;
  ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
    // The cast matters where char is signed: a byte of 128 or more would be negative and pass for
    // a control character.
    for (char c : s)
      if (static_cast<unsigned char>(c) < 32) {
        EXPECT_EQ(c, '\x10');
        EXPECT_EQ(t.name, "LevelTableM3");
        EXPECT_EQ(slot, 13);
        ++seen;
      }
  });
  EXPECT_EQ(seen, 1);
  // First row of layer 2: after the first '/', past the headers.
  std::string_view s = Table("LevelTableM3").slots[13];
  EXPECT_EQ(s[s.find('/') + 1], '\x10');
}

// Section headers of the modern tables.
TEST(LevelCatalogue, ModernHeaders) {
  int total = 0, longForm = 0, headerWithoutTiles = 0, tilesWithoutHeader = 0;
  // Keyed by the first 17 characters, so the short and the long form of a header count as the same
  // text.
  std::map<std::string, int> byText;
  std::vector<std::string> faceTypeOne, offsets;
  char maxLetter = 'A', maxTile = 'a';
  ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
    if (!t.modern) return;
    std::string where = std::string(t.name) + "/" + std::to_string(slot);
    SCOPED_TRACE(where);
    LevelShape shape = AnalyzeLevel(s, true);
    ASSERT_GE(shape.headers.size(), 1u);
    ASSERT_LE(shape.headers.size(), 9u);
    // All headers come first, before the first row.
    size_t at = 0;
    // Moves past each header and its '-', 18 characters for the short form, and so ends at the
    // first cell of the first row. The character check below starts from there.
    for (std::string_view h : shape.headers) {
      EXPECT_EQ(s.substr(at, h.size() + 1), std::string(h) + "-");
      at += h.size() + 1;
    }
    // Letters named by headers and letters used as tiles, both in lower case so that they can be
    // compared.
    std::set<char> headed, tiled;
    for (std::string_view h : shape.headers) {
      ++total;
      ASSERT_TRUE(h.size() == 17 || h.size() == 19) << h;
      // The long form is the short one with "50" added; everything after this block works on the
      // first 17 characters alone.
      if (h.size() == 19) {
        ++longForm;
        EXPECT_EQ(h.substr(17), "50");
      }
      std::string core(h.substr(0, 17));
      ++byText[core];
      EXPECT_GE(h[0], 'A');
      EXPECT_LE(h[0], 'I');
      maxLetter = std::max(maxLetter, h[0]);
      EXPECT_EQ(core.find_first_not_of("0123456789", 1), std::string::npos) << h;
      if (h[1] != '0') faceTypeOne.push_back(where + ":" + core);
      // Cuts off the last six digits: for B0000320000505046 they are 505046, which differs from
      // the usual 505050, so the header is recorded.
      if (core.substr(11) != "505050") offsets.push_back(where + ":" + core);
      headed.insert(static_cast<char>(h[0] - 'A' + 'a'));
    }
    for (char c : s.substr(at)) {
      if (c >= 'a' && c <= 'n') tiled.insert(c);
      EXPECT_TRUE(c == '#' || c == '.' || c == '-' || c == '/' || c == 'z' || c == '\x10' ||
                  (c >= 'a' && c <= 'i'))
          << int(c);
    }
    // The set is sorted, so its last element is the highest letter; a level without letter tiles
    // has none to read.
    if (!tiled.empty()) maxTile = std::max(maxTile, *tiled.rbegin());
    for (char c : headed) headerWithoutTiles += !tiled.count(c);
    for (char c : tiled) tilesWithoutHeader += !headed.count(c);
  });
  EXPECT_EQ(total, 934);
  EXPECT_EQ(longForm, 92);
  EXPECT_EQ(maxLetter, 'I');
  EXPECT_EQ(maxTile, 'i');
  ASSERT_EQ(faceTypeOne.size(), 1u);
  const std::string m0s1 = "LevelTableM0/1:";
  // The entry reads table, slot, colon, header. The header's letter therefore sits right after
  // this prefix, and the digit checked next follows the letter.
  EXPECT_EQ(faceTypeOne[0].substr(0, m0s1.size()), m0s1);
  EXPECT_EQ(faceTypeOne[0][m0s1.size() + 1], '1');
  // The list is compared in order, which is the order of the walk: table, then slot, then header
  // within the level.
  EXPECT_EQ(offsets,
            (std::vector<std::string>{
                "LevelTableM0/0:B0000320000505046", "LevelTableM0/0:C0000040000505046",
                "LevelTableM0/43:A0040000000505248", "LevelTableM0/43:B0320000000505252"}));
  // The commonest header makes up 297 of the 934, and the loop below shows that no other text
  // reaches that count.
  EXPECT_EQ(byText["A0000045000505050"], 297);
  for (const auto& [text, n] : byText) {
    if (text != "A0000045000505050") {
      EXPECT_LT(n, 297) << text;
    }
  }
  // Both mismatches occur in the real data, so code reading these levels cannot count on a header
  // for each letter tile, nor on a tile for each header.
  EXPECT_GT(headerWithoutTiles, 0);
  EXPECT_GT(tilesWithoutHeader, 0);
}

}  // namespace
}  // namespace ct
