/*
 * Measures level text without building a board. AnalyzeLevel folds the reader's tokens into the
 * shape of one level, and StatsOf runs it on each real slot of a table and merges the results into
 * ranges, sets and counts.
 */
#include "game/levels/LevelStats.h"

#include <algorithm>

#include "game/levels/LevelReader.h"

namespace ct {

LevelShape AnalyzeLevel(std::string_view level, bool modern) {
  LevelShape out;
  int width = 0, rows = 0;
  bool inRow = false;
  auto endRow = [&] {
    out.rowWidths.push_back(width);
    ++rows;
    width = 0;
    inRow = false;
  };
  // Read as text: the end mark ends the whole string, in either grammar.
  ReadLevel(level, modern ? LevelGrammar::Modern : LevelGrammar::Classic, [&](const LevelToken& t) {
    switch (t.kind) {
      case LevelToken::Header:
        // The stored header is a view into the level text, so the shape must not outlive that
        // text.
        out.headers.push_back(t.header);
        break;
      case LevelToken::End:
        return false;
      case LevelToken::RowEnd:
        // A modern string's last row ends with the string, not with a '-'.
        if (t.at < level.size() || inRow) endRow();
        break;
      case LevelToken::LayerEnd:
        // A layer mark also closes the row before it: "##-##/" gives two rows of width 2 and one
        // layer of 2 rows.
        endRow();
        out.rowsPerLayer.push_back(rows);
        ++out.layers;
        rows = 0;
        break;
      case LevelToken::Cell: {
        ++width;
        inRow = true;
        const char c = t.ch;
        const bool tile = c == '#' || (modern ? (c >= 'a' && c <= 'n') : c == '@');
        out.tiles += tile;
        break;
      }
    }
    return true;
  });
  // Text that stops in mid-row, at the end mark or without one, still gets its last width
  // recorded; rowsPerLayer gains nothing, as no layer mark closed the layer.
  if (inRow) endRow();
  std::map<int, int> counts;
  for (int w : out.rowWidths) ++counts[w];
  int best = 0;
  // The map runs from narrow to wide and the test accepts equality, so a tie goes to the wider
  // row: widths 3, 3, 5, 5 give 5.
  for (const auto& [w, n] : counts)
    if (n >= best) {
      best = n;
      out.usualWidth = w;
    }
  return out;
}

TableStats StatsOf(const LevelTableEntry& table) {
  TableStats s;
  s.slots = static_cast<int>(table.slots.size());
  bool first = true;
  for (std::string_view level : table.slots) {
    s.chars += static_cast<long long>(level.size());
    if (level == "z") {
      ++s.placeholders;
      continue;
    }
    ++s.levels;
    LevelShape shape = AnalyzeLevel(level, table.modern);
    // The first real level seeds both ends of each range; starting from the default 0 would pin
    // the minimums at 0.
    if (first) {
      s.layersMin = s.layersMax = shape.layers;
      s.tilesMin = s.tilesMax = shape.tiles;
      first = false;
    }
    s.layersMin = std::min(s.layersMin, shape.layers);
    s.layersMax = std::max(s.layersMax, shape.layers);
    s.tilesMin = std::min(s.tilesMin, shape.tiles);
    s.tilesMax = std::max(s.tilesMax, shape.tiles);
    s.rowsPerLayer.insert(shape.rowsPerLayer.begin(), shape.rowsPerLayer.end());
    ++s.rowWidths[shape.usualWidth];
  }
  return s;
}

}  // namespace ct
