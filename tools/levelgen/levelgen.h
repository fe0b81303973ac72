// Level generator: designs every level table of the game from a fixed seed and writes them as
// compiled-in C++ (game/levels/LevelTables.h/.cpp). Shared types of the generator's files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace levelgen {

// splitmix64: tiny, portable, and the same sequence with every standard library.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed) {}
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo + 1)); }
  double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
};

uint64_t HashString(const std::string& s);

// One level's cells: [layer][row][column], 0 for an empty cell, else the tile character.
struct Grid {
  int w = 0, rows = 0, layers = 0;
  std::vector<char> cells;
  Grid() = default;
  Grid(int w_, int rows_, int layers_)
      : w(w_), rows(rows_), layers(layers_), cells(size_t(w_ * rows_ * layers_), 0) {}
  char& At(int x, int z, int h) { return cells[size_t((h * rows + z) * w + x)]; }
  char At(int x, int z, int h) const { return cells[size_t((h * rows + z) * w + x)]; }
  int Count() const;
  int CountLayer(int h) const;
  int TopUsed() const;  // highest layer holding a tile, -1 if none
  bool MirrorSymmetric() const;
};

enum class Shape {
  Pyramid,
  Diamond,
  Dome,
  Tower,
  TwinTowers,
  Castle,
  Ring,
  SquareRing,
  Cross,
  Saltire,
  Stairs,
  Ziggurat,
  Walls,
  Bridge,
  Heart,
  Letter,
  Star,
  Crater,
  Pillars,
  SideStairs,  // rising left to right: one of the few lopsided designs
  Count
};
const char* ShapeName(Shape s);

struct ShapeSpec {
  Shape shape = Shape::Pyramid;
  double a = 1, b = 1, c = 0.5;  // shape-specific sizes, in half-board units
  double voff = 0;               // shift of the design towards the back (+) or front (-)
  int terraces = 0;              // 0: smooth slopes, else that many flat steps
  bool plinth = false;           // a floor slab under the design
  char letter = 'A';
  int topMin = 2;  // the top layer must hold at least this many tiles
  bool Symmetric() const;
};

ShapeSpec RandomShape(Shape s, Rng& rng);

// Column mask for a fill: cells whose column is forbidden are used only when nothing else fits.
struct FillMask {
  std::vector<char> forbidden;  // [row][column]
};

// Fills exactly n cells (n even) of a w x rows x layers box with the design, as a height field
// grown from its priority map; symmetric designs are grown in mirror pairs.
Grid FillShape(const ShapeSpec& design, int w, int rows, int layers, int n, const FillMask* mask);

// A modern section header: letter, face type, rotation (degrees), position codes.
struct Header {
  char letter = 'A';
  int faceType = 0;
  int rot[3] = {0, 0, 0};
  int pos[3] = {50, 50, 50};
  bool longForm = false;  // the 17-character form followed by "50"
  std::string Text() const;
};

struct Irregular {
  int layer, row, delta;  // delta -1: the row lacks its last (empty) cell, +1: one more empty cell
};

struct Level {
  Grid grid;
  bool modern = false;
  std::string shapeName;
  std::string scheme;  // modern: how the sections are turned
  bool symmetric = false;
  std::vector<Header> headers;
  std::vector<Irregular> irregular;
  bool controlChar = false;  // first cell of layer 2's first row is the control character 16
  std::string Text() const;
};

struct TableSpec {
  std::string name;
  bool modern;
  int slots, levels;
  int layersMin, layersMax;
  std::vector<int> rowOptions;
  int wideCount;  // levels of width 9; the rest are 7 wide (for 7-only tables: 0)
  int tilesMin, tilesMax;
};

struct Table {
  TableSpec design;
  std::vector<Level> levels;
};

const std::vector<TableSpec>& Catalogue();

// Builds every table; the quality report goes to `report`.
std::vector<Table> BuildAll(std::string& report);

std::string EmitHeader(const std::vector<Table>& tables);
std::string EmitSource(const std::vector<Table>& tables);

}  // namespace levelgen
