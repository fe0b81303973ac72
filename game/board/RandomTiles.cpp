#include "game/board/RandomTiles.h"

#include <cstddef>
#include <vector>

#include "game/levels/LevelReader.h"

namespace ct {

namespace {

// The string's cells as the classic parser reads them: [layer][row][column] -> character index.
// Anything but '#', '@', '-', '/' and 'z' is an empty cell; nothing after 'z' is a cell.
using Layers = std::vector<std::vector<std::vector<size_t>>>;

Layers ReadCells(std::string_view level) {
  Layers layers(1, std::vector<std::vector<size_t>>(1));
  ReadLevel(level, LevelGrammar::Classic, [&](const LevelToken& t) {
    if (t.kind == LevelToken::RowEnd) {
      layers.back().emplace_back();
    } else if (t.kind == LevelToken::LayerEnd) {
      layers.emplace_back(1);
    } else if (t.kind == LevelToken::Cell) {
      layers.back().back().push_back(t.at);
    }
    return true;
  });
  return layers;
}

// The character index of a cell, or npos where the cell's row is shorter or missing.
size_t CellAt(const Layers& layers, size_t layer, size_t row, size_t col) {
  constexpr size_t kNone = std::string_view::npos;
  if (layer >= layers.size() || row >= layers[layer].size()) return kNone;
  const std::vector<size_t>& r = layers[layer][row];
  return col < r.size() ? r[col] : kNone;
}

}  // namespace

std::string DealRandomTiles(std::string_view level, RandomSource& rng) {
  std::string out(level);
  if (level.find('@') == std::string_view::npos) return out;
  const Layers layers = ReadCells(level);
  auto tileAt = [&](size_t layer, size_t row, size_t col) {
    size_t i = CellAt(layers, layer, row, col);
    return i != std::string_view::npos && out[i] == '#';
  };
  // An '@' past the end marker is no cell: it never becomes a tile.
  for (size_t i = level.find('z'); i != std::string_view::npos && i < out.size(); ++i)
    if (out[i] == '@') out[i] = '.';

  // Bottom-up, so each '@' sees the dealt cell below it.
  struct Random {
    size_t at, layer, row, col;
  };
  std::vector<Random> dealt, empty;  // '@' cells that became tiles, and supported ones left empty
  int tiles = 0;
  for (size_t y = 0; y < layers.size(); ++y)
    for (size_t r = 0; r < layers[y].size(); ++r)
      for (size_t c = 0; c < layers[y][r].size(); ++c) {
        size_t i = layers[y][r][c];
        if (out[i] == '#') {
          ++tiles;
          continue;
        }
        if (out[i] != '@') continue;
        bool supported = y == 0 || tileAt(y - 1, r, c);
        bool tile = supported && rng.Range(0, 2) == 1;
        out[i] = tile ? '#' : '.';
        if (tile) {
          ++tiles;
          dealt.push_back({i, y, r, c});
        } else if (supported) {
          empty.push_back({i, y, r, c});
        }
      }
  if (tiles % 2 == 0) return out;

  // One change makes the total even: take back a dealt tile with nothing on it, or, when no
  // '@' became a tile, fill one that has a tile (or the floor) below it.
  // (A level with a '#' over every dealt tile can only be filled.)
  std::vector<size_t> choices;
  for (const Random& d : dealt)
    if (!tileAt(d.layer + 1, d.row, d.col)) choices.push_back(d.at);
  if (choices.empty())
    for (const Random& e : empty) choices.push_back(e.at);
  if (choices.empty()) return out;
  size_t pick = choices[static_cast<size_t>(rng.Range(0, static_cast<int>(choices.size())))];
  out[pick] = out[pick] == '#' ? '.' : '#';
  return out;
}

}  // namespace ct
