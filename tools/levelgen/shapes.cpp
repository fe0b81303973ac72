// The designs: each shape is a priority map over the board's columns; a level of n tiles is the
// height field that the n most urgent cells form. Higher layers cost priority, so every tile
// stands on another one, and the same design grows naturally from small to large levels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "levelgen.h"

namespace levelgen {

namespace {

// Far below any real priority, so that layer costs and the plinth bonus cannot lift a masked
// column over a free one. Columns off the design get half of it and are therefore used before
// masked ones.
constexpr int kForbidden = -1000000;

// 5 x 7 letter shapes, top row first (the far side of the board when seen from the front).
struct Glyph {
  char ch;
  const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'C', {".####", "#....", "#....", "#....", "#....", "#....", ".####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
};
// Letters listed here are grown in mirror pairs, so their glyphs must read the same from left and
// right. RandomShape draws from these two lists only; a new glyph has to be added to one of them
// to appear.
constexpr const char* kSymmetricLetters = "AHIMOTUVWXY8";
constexpr const char* kLopsidedLetters = "CELSZN";

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  // An unknown letter is drawn as the first glyph, 'A'.
  return &kGlyphs[0];
}

bool InHeart(double x, double y) {
  // The classic heart curve, point towards -y.
  double a = x * x + y * y - 1.0;
  // Zero or less is inside. (1, 1) gives 1 - 1 = 0, just on the edge; (1, -1) gives 1 + 1 = 2,
  // outside.
  return a * a * a - x * x * y * y * y <= 0.0;
}

// Smallest scale s at which (u, v) lies inside the heart scaled by s: nested hearts give
// heart-shaped terraces.
double HeartLevel(double u, double v) {
  // Bisection: 24 halvings narrow the range of 2 to about 1e-7. A point outside the heart even at
  // scale 2 leaves hi at 2, which Priority treats as off the design.
  double lo = 0.0, hi = 2.0;
  for (int i = 0; i < 24; ++i) {
    double mid = 0.5 * (lo + hi);
    if (mid > 0 && InHeart(u / mid, v / mid))
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

// Distance whose contours are squares: (0.3, -0.8) gives 0.8.
double Cheb(double u, double v) {
  return std::max(std::fabs(u), std::fabs(v));
}

// Priority of column (x, z) of a w x rows board, about 0..1; < 0 means "not part of the design".
double Priority(const ShapeSpec& s, int x, int z, int w, int rows) {
  // Scales the board to -1..1 in both directions; 7 columns lie at steps of 1/3. Both w and rows
  // must be greater than 1, or the divisions below are by zero.
  double hw = (w - 1) * 0.5, hr = (rows - 1) * 0.5;
  double u = (x - hw) / hw;
  double v = (z - hr) / hr - s.voff;
  double au = std::fabs(u), av = std::fabs(v);
  double r = std::sqrt(u * u + v * v);
  switch (s.shape) {
    case Shape::Pyramid:
      // Falls from 1 at the centre to 0 at a or b and is negative beyond, so a small a leaves
      // outer columns off the design: with a = 0.8 the side edge gets 1 - 1.25 = -0.25.
      return 1.0 - std::max(au / s.a, av / s.b);
    case Shape::Diamond:
      return 1.0 - (au / s.a + av / s.b) * 0.7;
    case Shape::Dome:
      return 1.0 - std::sqrt((u / s.a) * (u / s.a) + (v / s.b) * (v / s.b));
    case Shape::Tower:
      // The 1e-9 here and below keeps columns that lie exactly on a limit inside it despite
      // rounding. The drop from about 0.95 to below 0.45 makes the walls steep: at a cost of 100
      // per layer, a gap of 0.5 is worth five layers.
      if (au <= s.a + 1e-9 && av <= s.b + 1e-9) return 1.0 - 0.05 * Cheb(u, v);
      return 0.45 - 0.35 * Cheb(u, v);
    case Shape::TwinTowers: {
      // Distance from the nearer tower's centre line at u = -c or c; the link between the towers
      // is half as deep as they are.
      double du = std::fabs(au - s.c);
      if (du <= s.a + 1e-9 && av <= s.b + 1e-9) return 1.0 - 0.05 * du;
      if (au <= s.c && av <= s.b * 0.5 + 1e-9) return 0.62;
      return 0.3 - 0.25 * Cheb(u, v);
    }
    case Shape::Castle: {
      // The corner towers are tested first because they also lie on the wall line, which would
      // give them only 0.7. Inside the walls a small keep rises from a low court.
      double cu = std::fabs(au - s.c), cv = std::fabs(av - s.c);
      if (cu <= s.a + 1e-9 && cv <= s.a + 1e-9) return 1.0;
      double m = Cheb(u / s.c, v / s.c);
      if (std::fabs(m - 1.0) <= s.b + 1e-9) return 0.7;
      if (m < 1.0) return (Cheb(u, v) <= 0.2 ? 0.55 : 0.2);
      return 0.1 - 0.1 * r;
    }
    case Shape::Ring: {
      double d = std::fabs(r - s.c);
      if (d <= s.a + 1e-9) return 1.0 - 0.3 * d;
      if (r < s.c) return 0.35 - 0.2 * (s.c - r);
      return 0.25 - 0.3 * (r - s.c);
    }
    case Shape::SquareRing: {
      double m = Cheb(u, v);
      double d = std::fabs(m - s.c);
      if (d <= s.a + 1e-9) return 1.0 - 0.2 * d - 0.05 * r;
      if (m < s.c) return 0.35;
      return 0.2 - 0.3 * (m - s.c);
    }
    case Shape::Cross:
      // The smaller of the two ratios counts, so a column near either axis is on an arm. With a =
      // b = 0.5 an arm's end gets 0.7 and a corner -0.9.
      return 1.0 - std::min(au / s.a, av / s.b) * 0.8 - 0.3 * Cheb(u, v);
    case Shape::Saltire:
      return 1.0 - std::fabs(au - av) / s.a * 0.6 - 0.3 * Cheb(u, v);
    case Shape::Stairs: {
      // Only the sign of c matters: it picks the end of the board towards which the steps climb.
      double rise = 0.5 + 0.5 * (s.c >= 0 ? v : -v);
      if (au <= s.a + 1e-9) return 0.2 + 0.8 * rise;
      return 0.1 * rise;
    }
    case Shape::SideStairs: {
      // Uses u with its sign, unlike the other formulas here, so the two sides differ and
      // Symmetric must return false for this shape.
      double rise = 0.5 + 0.5 * u;
      if (av <= s.b + 1e-9) return 0.2 + 0.8 * rise - 0.05 * av;
      return 0.1 * rise;
    }
    case Shape::Ziggurat:
      if (av <= s.b + 1e-9) return 1.0 - au / s.a * 0.8;
      return 0.2 - 0.2 * au;
    case Shape::Walls: {
      // Walls across the board every `c` half-boards, joined by a spine along the middle.
      double best = 10;
      // The limit just over 1 lets the last wall be reached although the steps add rounding
      // errors; c = 0.5 gives walls at -1, -0.5, 0, 0.5 and 1. c must be positive or the loop
      // never ends.
      for (double wv = -1.0; wv <= 1.0001; wv += s.c) best = std::min(best, std::fabs(v - wv));
      if (best <= s.a + 1e-9) return au > 0.7 ? 1.0 : 0.75;
      // Narrow enough to take the centre column alone: its neighbours are at 0.33 on a board 7
      // wide and at 0.25 on one 9 wide.
      if (au <= 0.13) return 0.6;
      return 0.15 - 0.1 * au;
    }
    case Shape::Bridge: {
      double du = std::fabs(au - s.c);
      if (du <= s.a + 1e-9 && av <= s.b + 1e-9) return 1.0 - 0.05 * av;
      if (au < s.c && av <= s.b * 0.5 + 1e-9) return 0.55 + 0.1 * au;
      return 0.15 - 0.1 * r;
    }
    case Shape::Heart: {
      // Level 0 is the heart's centre and 1 its outline, so the priority falls from 1 to 0 at the
      // edge.
      double l = HeartLevel(u * 1.15 / s.a, v * 1.25 / s.b + 0.2);
      if (l <= 1.0) return 1.0 - l;
      return -1;
    }
    case Shape::Letter: {
      const Glyph* g = FindGlyph(s.letter);
      // Centres the glyph and turns its rows over, as glyph row 0 belongs at the largest z. On 9 x
      // 9 it covers columns 2 to 6, and z = 7 shows row 0. On boards with fewer than 7 rows part
      // of the glyph is cut off.
      int gx = x - (w - 5) / 2, gz = (rows - 1 - z) - (rows - 7) / 2;
      if (gx >= 0 && gx < 5 && gz >= 0 && gz < 7 && g->rows[gz][gx] == '#') return 1.0 - 0.04 * r;
      return 0.3 - 0.2 * r;
    }
    case Shape::Star:
      // The square roots pull the contours in between the axes, which forms the points: with a = 1
      // an axis end gets 0.5, but (0.5, 0.5) only 0.29.
      return 1.0 - (std::sqrt(au) + std::sqrt(av)) / (2.0 * s.a);
    case Shape::Crater: {
      double d = std::fabs(r - s.c);
      // The floor climbs from 0.1 at the centre to 0.9 just inside the rim; outside, the slope
      // falls to 0 at distance a from it.
      if (r < s.c) return 0.9 - 0.8 * (s.c - r) / s.c;
      return 1.0 - d / s.a;
    }
    case Shape::Pillars: {
      // Counting from the centre column keeps a pillar in the middle and both sides alike: 7
      // columns give pillars at 1, 3 and 5.
      int hx = (w - 1) / 2, hz = (rows - 1) / 2;
      bool pillar = ((x - hx) % 2 == 0) && ((z - hz) % 2 == 0);
      if (pillar) return 1.0 - 0.3 * r;
      return 0.2 - 0.2 * r;
    }
    case Shape::Count:
      break;
  }
  return 0;
}

}  // namespace

const char* ShapeName(Shape s) {
  // Indexed by the enum's value, so the order must match Shape. Shape::Count has no name and must
  // not be passed.
  static const char* names[] = {"pyramid", "diamond",  "dome",        "tower",   "twin towers",
                                "castle",  "ring",     "square ring", "cross",   "saltire",
                                "stairs",  "ziggurat", "walls",       "bridge",  "heart",
                                "letter",  "star",     "crater",      "pillars", "side stairs"};
  return names[int(s)];
}

// Decides whether FillShape grows the design in mirror pairs. voff does not matter here, as it
// moves a design only between front and back.
bool ShapeSpec::Symmetric() const {
  if (shape == Shape::SideStairs) return false;
  if (shape == Shape::Letter)
    return std::string(kSymmetricLetters).find(letter) != std::string::npos;
  return true;
}

// Draws come from the shared generator, so adding, dropping or reordering one changes everything
// drawn after it. Values set to a constant further down, such as the heart's voff, have still used
// up their draw.
ShapeSpec RandomShape(Shape shape, Rng& rng) {
  ShapeSpec s;
  s.shape = shape;
  s.voff = (rng.Range(0, 3) == 0) ? rng.Between(-0.25, 0.25) : 0.0;
  // Flat tiers read better than ragged column heights; stairs are stepped already.
  bool stairs = shape == Shape::Stairs || shape == Shape::SideStairs;
  bool stepped = shape == Shape::Pyramid || shape == Shape::Diamond || shape == Shape::Dome ||
                 shape == Shape::Ziggurat;
  // The whole || expression is the condition of the ?:. Stairs get 0, the stepped shapes get 0
  // half the time, and the rest get 2 to 4 terraces.
  s.terraces = stairs || (stepped && rng.Range(0, 1)) ? 0 : rng.Range(2, 4);
  s.plinth = rng.Range(0, 3) == 0;
  s.topMin = rng.Range(1, 4);
  switch (shape) {
    case Shape::Pyramid:
    case Shape::Diamond:
    case Shape::Dome:
      s.a = rng.Between(0.8, 1.3);
      s.b = rng.Between(0.8, 1.3);
      break;
    case Shape::Tower:
      // At least three columns and rows: a one-column tower is a needle, not a tower.
      s.a = rng.Between(0.35, 0.6);
      s.b = rng.Between(0.35, 0.65);
      s.topMin = rng.Range(3, 6);
      break;
    case Shape::TwinTowers:
      s.a = rng.Between(0.25, 0.4);
      s.b = rng.Between(0.3, 0.6);
      s.c = rng.Between(0.5, 0.75);
      s.topMin = rng.Range(2, 6);
      break;
    case Shape::Castle:
      s.a = rng.Between(0.1, 0.3);
      s.b = rng.Between(0.05, 0.2);
      s.c = rng.Between(0.6, 0.9);
      s.topMin = 4;
      break;
    case Shape::Ring:
    case Shape::SquareRing:
      s.a = rng.Between(0.1, 0.28);
      s.c = rng.Between(0.45, 0.8);
      s.topMin = rng.Range(4, 10);
      break;
    case Shape::Cross:
    case Shape::Saltire:
      s.a = rng.Between(0.35, 0.6);
      s.b = rng.Between(0.35, 0.6);
      break;
    case Shape::Stairs:
      s.a = rng.Between(0.3, 1.0);
      s.c = rng.Range(0, 1) ? 1 : -1;
      s.topMin = rng.Range(2, 5);
      break;
    case Shape::SideStairs:
      s.b = rng.Between(0.3, 1.0);
      s.topMin = rng.Range(2, 5);
      break;
    case Shape::Ziggurat:
      s.a = rng.Between(0.8, 1.2);
      s.b = rng.Between(0.3, 1.0);
      break;
    case Shape::Walls:
      s.a = rng.Between(0.05, 0.2);
      s.c = rng.Between(0.5, 1.0);
      s.topMin = rng.Range(3, 8);
      break;
    case Shape::Bridge:
      s.a = rng.Between(0.1, 0.25);
      s.b = rng.Between(0.3, 0.8);
      s.c = rng.Between(0.55, 0.8);
      s.topMin = rng.Range(2, 6);
      break;
    case Shape::Heart:
      s.a = rng.Between(0.95, 1.1);
      s.b = rng.Between(0.95, 1.1);
      s.voff = 0;
      break;
    case Shape::Letter: {
      // One letter design in six is lopsided.
      bool lopsided = rng.Range(0, 5) == 0;
      const char* pool = lopsided ? kLopsidedLetters : kSymmetricLetters;
      int n = int(std::string(pool).size());
      s.letter = pool[rng.Range(0, n - 1)];
      s.voff = 0;
      s.topMin = rng.Range(3, 8);
      break;
    }
    case Shape::Star:
      s.a = rng.Between(0.7, 1.1);
      break;
    case Shape::Crater:
      s.a = rng.Between(0.3, 0.6);
      s.c = rng.Between(0.35, 0.6);
      s.topMin = rng.Range(3, 8);
      break;
    case Shape::Pillars:
      s.topMin = rng.Range(1, 5);
      s.terraces = 0;
      break;
    case Shape::Count:
      break;
  }
  return s;
}

int Grid::Count() const {
  int n = 0;
  for (char c : cells) n += c != 0;
  return n;
}

int Grid::CountLayer(int h) const {
  int n = 0;
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < w; ++x) n += At(x, z, h) != 0;
  return n;
}

int Grid::TopUsed() const {
  for (int h = layers - 1; h >= 0; --h)
    if (CountLayer(h)) return h;
  return -1;
}

// Compares only whether cells are filled, so different tile characters in mirrored places still
// count as symmetric.
bool Grid::MirrorSymmetric() const {
  for (int h = 0; h < layers; ++h)
    for (int z = 0; z < rows; ++z)
      for (int x = 0; x < w; ++x)
        if ((At(x, z, h) != 0) != (At(w - 1 - x, z, h) != 0)) return false;
  return true;
}

namespace {

struct Cell {
  // d2 is the squared distance from the board's centre in half-cell units, xm the distance to the
  // nearer side edge. Both only break ties.
  int score, h, d2, xm, z, x;
};

// Fills n cells with per-layer cost k (priority units x 1000); returns the grid.
Grid FillWithSlope(const std::vector<int>& q, const std::vector<char>& plinth, bool symmetric,
                   int w, int rows, int layers, int n, int k) {
  // Lists all cells of the box, sorts them by score and takes the first n. A column's score drops
  // by k per layer, so with k above 0 a cell comes after the one under it and no tile floats. With
  // k = 100 a column of 900 gets three layers before its neighbour of 600 gets its first tile: the
  // fourth also scores 600, and the lower layer wins the tie.
  std::vector<Cell> cells;
  cells.reserve(size_t(w * rows * layers));
  for (int h = 0; h < layers; ++h)
    for (int z = 0; z < rows; ++z)
      for (int x = 0; x < w; ++x) {
        int col = z * w + x;
        int score = q[size_t(col)] - k * h;
        // Priorities reach only about 1000, so the slab is laid before the rest of the design.
        // Columns off the design or masked stay far below even with the bonus.
        if (h == 0 && plinth[size_t(col)]) score += 2000;
        // Doubled coordinates keep the centre a whole number when a side is even.
        int dx = 2 * x - (w - 1), dz = 2 * z - (rows - 1);
        cells.push_back({score, h, dx * dx + dz * dz, std::min(x, w - 1 - x), z, x});
      }
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    // The last two keys tell apart any two cells still equal, so the result does not depend on how
    // the library's sort treats ties.
    if (a.score != b.score) return a.score > b.score;
    if (a.h != b.h) return a.h < b.h;
    if (a.d2 != b.d2) return a.d2 < b.d2;
    if (a.xm != b.xm) return a.xm < b.xm;
    if (a.z != b.z) return a.z < b.z;
    return a.x < b.x;
  });
  Grid g(w, rows, layers);
  int count = 0;
  // Points into `cells`, which must not change from here on.
  const Cell* pending = nullptr;
  for (size_t i = 0; i < cells.size() && count < n; ++i) {
    const Cell& c = cells[i];
    if (!symmetric) {
      g.At(c.x, c.z, c.h) = '#';
      ++count;
      continue;
    }
    if (c.x == w - 1 - c.x) {
      // Centre-column cells have no mirror partner: take them two at a time.
      if (!pending) {
        pending = &c;
      } else {
        g.At(pending->x, pending->z, pending->h) = '#';
        g.At(c.x, c.z, c.h) = '#';
        pending = nullptr;
        count += 2;
      }
    } else if (c.x < w - 1 - c.x) {
      // A left-hand cell decides for its partner too; right-hand cells are passed over when their
      // own turn comes. Tiles are added in pairs, so an odd n would end one too high.
      g.At(c.x, c.z, c.h) = '#';
      g.At(w - 1 - c.x, c.z, c.h) = '#';
      count += 2;
    }
  }
  return g;
}

}  // namespace

// Turns the design into whole-number column priorities, derives a range of layer costs from their
// usual step, and tries fills from the gentlest cost down until the top layer is full enough.
Grid FillShape(const ShapeSpec& design, int w, int rows, int layers, int n, const FillMask* mask) {
  std::vector<int> q(size_t(w * rows));
  std::vector<char> plinth(size_t(w * rows), 0);
  double hw = (w - 1) * 0.5, hr = (rows - 1) * 0.5;
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < w; ++x) {
      double p = Priority(design, x, z, w, rows);
      // Rounds down to a flat tier: with 3 terraces 0.8 becomes 2/3. Values under the first tier
      // become 0, which is still part of the design.
      if (design.terraces > 0 && p > 0)
        p = std::floor(p * design.terraces + 1e-9) / design.terraces;
      int col = z * w + x;
      q[size_t(col)] = p < 0 ? kForbidden / 2 : int(std::lround(p * 1000.0));
      // Must come after the line above, so that the mask overrules the design.
      if (mask && mask->forbidden[size_t(col)]) q[size_t(col)] = kForbidden;
      // Measured without voff, so the slab stays centred under a shifted design. The limit of 0.8
      // takes 5 of 7 columns or 7 of 9.
      double u = (x - hw) / hw, v = (z - hr) / hr;
      if (design.plinth && std::fabs(u) <= 0.8 && std::fabs(v) <= 0.8) plinth[size_t(col)] = 1;
    }
  // The natural slope climbs one layer per typical step of the priority map; stay within a
  // factor of it so pyramids stay pyramids and stairs stay stairs, and within that take the
  // gentlest slope whose top layer still holds topMin tiles.
  std::vector<int> steps;
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < w; ++x) {
      int a = q[size_t(z * w + x)];
      // Off-design and masked columns are left out, as their huge negative values would swamp the
      // real steps. Equal neighbours are skipped too, so a terraced design counts only the edges
      // of its tiers.
      if (a < 0) continue;
      if (x + 1 < w && q[size_t(z * w + x + 1)] >= 0 && q[size_t(z * w + x + 1)] != a)
        steps.push_back(std::abs(q[size_t(z * w + x + 1)] - a));
      if (z + 1 < rows && q[size_t((z + 1) * w + x)] >= 0 && q[size_t((z + 1) * w + x)] != a)
        steps.push_back(std::abs(q[size_t((z + 1) * w + x)] - a));
    }
  std::sort(steps.begin(), steps.end());
  // The median step, at least 20, or 100 if the design is entirely flat.
  int natural = steps.empty() ? 100 : std::max(20, steps[steps.size() / 2]);
  // A high cost per layer makes a flat, wide pile, so the gentlest slope is the larger number. A
  // natural step of 250 gives 83 to 375, and the loop tries 360 down to 100.
  int steepest = std::max(1, natural / 3), gentlest = natural * 3 / 2;
  static const int kSlopes[] = {4000, 2500, 1800, 1400, 1100, 900, 750, 620, 520, 430,
                                360,  300,  250,  210,  175,  145, 120, 100, 80,  64,
                                50,   38,   28,   20,   14,   9,   5,   2,   1};
  bool sym = design.Symmetric();
  // No more than the average per layer is asked of the top: 60 tiles in 10 layers need at most 6
  // there, even if topMin is 10.
  int need = std::min(design.topMin, std::max(1, n / layers));
  int last = steepest;
  for (int k : kSlopes) {
    if (k > gentlest) continue;
    if (k < steepest) break;
    last = k;
    Grid g = FillWithSlope(q, plinth, sym, w, rows, layers, n, k);
    if (g.CountLayer(layers - 1) >= need) return g;
  }
  // No slope in the range filled the top layer enough, so the steepest one tried is used and the
  // top may hold fewer than `need` tiles.
  return FillWithSlope(q, plinth, sym, w, rows, layers, n, last);
}

}  // namespace levelgen
