/*
 * Measures level strings in one pass and folds the results into per-table figures. AnalyzeLevel
 * counts characters into rows and rows into layers, and StatsOf merges each shape into running
 * ranges, skipping placeholders.
 */
#include "game/levels/LevelStats.h"

#include <algorithm>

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
  for (size_t i = 0; i < level.size(); ++i) {
    char c = level[i];
    bool pieceStart = i == 0 || level[i - 1] == '-';
    if (modern && pieceStart && c >= 'A' && c <= 'N') {
      size_t end = level.find('-', i);
      if (end == std::string_view::npos) end = level.size();
      out.headers.push_back(level.substr(i, end - i));
      // The loop's own increment then steps past the '-', and the next character counts as a piece
      // start again, so headers can follow one another.
      i = end;  // skips the '-' that closes the header
      continue;
    }
    if (c == 'z') break;
    if (c == '-') {
      endRow();
    } else if (c == '/') {
      // A layer's last row has no '-' of its own: "##-##/z" gives two rows of width 2 and one
      // layer.
      endRow();
      out.rowsPerLayer.push_back(rows);
      ++out.layers;
      rows = 0;
    } else {
      ++width;
      inRow = true;
      bool tile = c == '#' || (modern ? (c >= 'a' && c <= 'n') : c == '@');
      out.tiles += tile;
    }
  }
  // An unclosed last row still counts as a row, but adds no layer.
  if (inRow) endRow();
  std::map<int, int> counts;
  for (int w : out.rowWidths) ++counts[w];
  int best = 0;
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
    // Seeds the ranges from the first real level; starting from 0 would pin the minimums there.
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
