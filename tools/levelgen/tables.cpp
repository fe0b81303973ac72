// The catalogue: which tables exist, how each level of a table is sized, which design it gets,
// and for modern levels how its sections are turned. Also the quality report.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <span>
#include <stdexcept>

#include "levelgen.h"

namespace levelgen {

uint64_t HashString(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

const std::vector<TableSpec>& Catalogue() {
  static const std::vector<TableSpec> specs = {
      {"LevelTable0", false, 13, 10, 6, 8, {7}, 10, 66, 126},
      {"LevelTable1", false, 33, 30, 6, 10, {7, 9, 10}, 10, 94, 180},
      {"LevelTable2", false, 33, 32, 8, 10, {7}, 26, 126, 260},
      {"LevelTable3", false, 18, 16, 7, 10, {7, 9, 11}, 0, 76, 202},
      {"LevelTable4", false, 66, 60, 7, 11, {7, 9}, 54, 106, 204},
      {"LevelTable10", false, 53, 50, 9, 12, {9, 11}, 50, 96, 150},
      {"LevelTable11", false, 53, 50, 9, 13, {9}, 50, 150, 172},
      {"LevelTable12", false, 53, 50, 9, 12, {9}, 50, 172, 196},
      {"LevelTable13", false, 103, 100, 8, 12, {9}, 100, 126, 204},
      {"LevelTable20", false, 54, 50, 8, 11, {9}, 50, 150, 204},
      {"LevelTable21", false, 54, 50, 7, 11, {9}, 49, 132, 204},
      {"LevelTable22", false, 54, 50, 7, 11, {9}, 50, 100, 204},
      {"LevelTable30", false, 79, 75, 8, 11, {9}, 75, 156, 240},
      {"LevelTable31", false, 79, 75, 9, 11, {9}, 75, 202, 240},
      {"LevelTableS50", false, 181, 180, 9, 11, {7}, 0, 74, 160},
      {"LevelTableI50", false, 181, 180, 8, 11, {7}, 0, 68, 186},
      {"LevelTableM0", true, 53, 50, 8, 12, {9}, 50, 86, 204},
      {"LevelTableM1", true, 53, 50, 8, 13, {9}, 50, 110, 204},
      {"LevelTableM2", true, 53, 50, 8, 12, {9}, 50, 168, 204},
      {"LevelTableM3", true, 53, 50, 8, 13, {9}, 50, 136, 204},
      {"LevelTableM10", true, 78, 75, 8, 11, {9}, 75, 168, 240},
      {"LevelTableM11", true, 78, 75, 8, 11, {9}, 75, 188, 240},
      {"LevelTableM50", true, 183, 180, 8, 11, {7}, 0, 62, 182},
  };
  return specs;
}

std::string Header::Text() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%d%03d%03d%03d%02d%02d%02d%s", letter, faceType, rot[0], rot[1],
                rot[2], pos[0], pos[1], pos[2], longForm ? "50" : "");
  return buf;
}

std::string Level::Text() const {
  std::string out;
  if (modern)
    for (const Header& h : headers) out += h.Text() + "-";
  for (int h = 0; h < grid.layers; ++h)
    for (int z = 0; z < grid.rows; ++z) {
      std::string row;
      for (int x = 0; x < grid.w; ++x) {
        char c = grid.At(x, z, h);
        row += c ? c : '.';
      }
      for (const Irregular& ir : irregular)
        if (ir.layer == h && ir.row == z) {
          if (ir.delta < 0) {
            if (row.back() != '.') throw std::logic_error("irregular row would drop a tile");
            row.pop_back();
          } else {
            row += '.';
          }
        }
      if (controlChar && h == 1 && z == 0) {
        if (row[0] != '.') throw std::logic_error("control character would replace a tile");
        row[0] = '\x10';
      }
      out += row;
      out += z + 1 < grid.rows ? '-' : '/';
    }
  out += 'z';
  return out;
}

namespace {

constexpr uint64_t kSeed = 0x43554245'54494C45ull;  // "CUBETILE"

struct LevelPlan {
  int w, rows, layers, tiles;
};

int EvenRound(double v) {
  return 2 * int(std::lround(v / 2.0));
}

// Sizes for every level of a table: tile count and layers rise with the index, each stated
// minimum and maximum is reached, and the widths follow the table's split.
std::vector<LevelPlan> PlanTable(const TableSpec& t, Rng& rng) {
  std::vector<LevelPlan> plans(size_t(t.levels));
  int n = t.levels;
  int maxLayersFor11Rows = 10;  // keeps the longest strings within bounds
  for (int i = 0; i < n; ++i) {
    double f = n > 1 ? double(i) / (n - 1) : 0.0;
    LevelPlan& p = plans[size_t(i)];
    int wide = (int64_t(i + 1) * t.wideCount / n) > (int64_t(i) * t.wideCount / n);
    p.w = wide ? 9 : 7;
    p.rows = t.rowOptions[size_t(i) % t.rowOptions.size()];
    double span = t.tilesMax - t.tilesMin;
    double jitter = span * 0.07 * (rng.Unit() * 2 - 1);
    p.tiles = std::clamp(EvenRound(t.tilesMin + span * f + jitter), t.tilesMin, t.tilesMax);
    double lf = std::clamp(f + 0.15 * (rng.Unit() * 2 - 1), 0.0, 0.999);
    p.layers = t.layersMin + int(lf * (t.layersMax - t.layersMin + 1));
    if (p.rows == 11) p.layers = std::min(p.layers, maxLayersFor11Rows);
  }
  plans[0].tiles = t.tilesMin;
  plans[size_t(n - 1)].tiles = t.tilesMax;
  auto has = [&](int layers) {
    return std::any_of(plans.begin(), plans.end(),
                       [&](const LevelPlan& p) { return p.layers == layers; });
  };
  if (!has(t.layersMin)) plans[1].layers = t.layersMin;
  if (!has(t.layersMax))
    for (int i = n - 1; i >= 0; --i)
      if (plans[size_t(i)].rows != 11) {
        plans[size_t(i)].layers = t.layersMax;
        break;
      }
  return plans;
}

// Shapes in shuffled decks, so every table uses the whole repertoire evenly.
struct ShapeDeck {
  std::vector<Shape> deck;
  size_t next = 0;
  Shape Draw(Rng& rng) {
    if (next == deck.size()) {
      deck.clear();
      for (int s = 0; s < int(Shape::Count); ++s)
        if (Shape(s) != Shape::SideStairs) deck.push_back(Shape(s));
      for (size_t i = deck.size() - 1; i > 0; --i)
        std::swap(deck[i], deck[size_t(rng.Range(0, int(i)))]);
      next = 0;
    }
    if (rng.Range(0, 29) == 0) return Shape::SideStairs;
    return deck[next++];
  }
};

std::string LayoutKey(const Grid& g) {
  std::string key = std::to_string(g.w) + "x" + std::to_string(g.rows) + ":";
  int top = g.TopUsed();
  for (int h = 0; h <= top; ++h)
    for (int z = 0; z < g.rows; ++z)
      for (int x = 0; x < g.w; ++x) key += g.At(x, z, h) ? '#' : '.';
  return key;
}

// The first level of the game: a 3 x 3 tower with a ridge on top.
Level FirstLevel() {
  Level lv;
  lv.grid = Grid(9, 7, 8);
  for (int h = 0; h < 7; ++h)
    for (int z = 2; z <= 4; ++z)
      for (int x = 3; x <= 5; ++x) lv.grid.At(x, z, h) = '#';
  for (int x = 3; x <= 5; ++x) lv.grid.At(x, 3, 7) = '#';
  lv.shapeName = ShapeName(Shape::Tower);
  lv.symmetric = true;
  return lv;
}

// ---- modern sections ----

enum class Scheme { Crown, Towers, Twist, Wings, Doors, Book };
const char* SchemeName(Scheme s) {
  static const char* names[] = {"crown", "45-degree towers", "twist", "tilted wings", "doors",
                                "book"};
  return names[int(s)];
}

struct ModernPlan {
  int headers = 1;
  bool a45 = false;
  int special = 0;  // 1: first modern level, 2: face type 1, 3: the open book with offsets
  bool controlChar = false;
};

Header YTurn(char letter, int deg) {
  Header h;
  h.letter = letter;
  h.rot[1] = deg;
  return h;
}
Header Turn(char letter, int axis, int deg) {
  Header h;
  h.letter = letter;
  h.rot[axis] = deg;
  return h;
}

// Columns of the side wings (1 left, 2 right), the body (0) and the gaps between (-1).
int WingRegion(int x, int w) {
  int c = (w - 1) / 2;
  int bodyHalf = w >= 9 ? 1 : 0;
  int d = x - c;
  if (std::abs(d) <= bodyHalf) return 0;
  if (std::abs(d) == bodyHalf + 1) return -1;
  return d < 0 ? 1 : 2;
}
int BookRegion(int z, int rows) {
  int c = (rows - 1) / 2;
  int d = z - c;
  if (d == 0) return 0;
  if (std::abs(d) == 1) return -1;
  return d < 0 ? 1 : 2;
}

// Lowest layer of a band holding at most `share` of the given cells (at least 4 tiles).
int BandStart(const Grid& g, const std::function<bool(int, int)>& inPart, double share) {
  int total = 0;
  std::vector<int> perLayer(size_t(g.layers), 0);
  for (int h = 0; h < g.layers; ++h)
    for (int z = 0; z < g.rows; ++z)
      for (int x = 0; x < g.w; ++x)
        if (g.At(x, z, h) && inPart(x, z)) {
          ++perLayer[size_t(h)];
          ++total;
        }
  int top = g.layers - 1;
  while (top > 0 && perLayer[size_t(top)] == 0) --top;
  int hb = top, band = perLayer[size_t(top)];
  while (hb > 1 && (band + perLayer[size_t(hb - 1)] <= share * total || band < 4)) {
    --hb;
    band += perLayer[size_t(hb)];
  }
  return hb;
}

// Parts of the design above layer hb that do not touch each other (8-neighbourhood per layer,
// joined through the layers); -1 where there is no such part.
int Components(const Grid& g, int hb, std::vector<int>& label) {
  label.assign(g.cells.size(), -1);
  int count = 0;
  auto idx = [&](int x, int z, int h) { return size_t((h * g.rows + z) * g.w + x); };
  for (int h = hb; h < g.layers; ++h)
    for (int z = 0; z < g.rows; ++z)
      for (int x = 0; x < g.w; ++x) {
        if (!g.At(x, z, h) || label[idx(x, z, h)] >= 0) continue;
        std::vector<int> stack{int(idx(x, z, h))};
        label[idx(x, z, h)] = count;
        while (!stack.empty()) {
          int i = stack.back();
          stack.pop_back();
          int cx = i % g.w, cz = (i / g.w) % g.rows, ch = i / (g.w * g.rows);
          for (int dh = -1; dh <= 1; ++dh)
            for (int dz = -1; dz <= 1; ++dz)
              for (int dx = -1; dx <= 1; ++dx) {
                int nx = cx + dx, nz = cz + dz, nh = ch + dh;
                if (dh != 0 && (dx != 0 || dz != 0)) continue;
                if (nx < 0 || nz < 0 || nh < hb || nx >= g.w || nz >= g.rows || nh >= g.layers)
                  continue;
                if (!g.At(nx, nz, nh) || label[idx(nx, nz, nh)] >= 0) continue;
                label[idx(nx, nz, nh)] = count;
                stack.push_back(int(idx(nx, nz, nh)));
              }
        }
        ++count;
      }
  return count;
}

void Letter(Grid& g, int x, int z, int h, char letter) {
  if (g.At(x, z, h)) g.At(x, z, h) = letter;
}

// Twisted bands on top: each band a section turned a little further than the one below.
bool ApplyTwist(Level& lv, int headed, int unheaded, int a0, int step) {
  Grid& g = lv.grid;
  int top = g.TopUsed();
  int bands = headed + unheaded;
  // Every band needs a layer of its own above the first.
  if (bands > top) return false;
  int t = std::clamp((top * 2 / 3) / bands, 1, 3);
  while (t > 1 && bands * t > top) --t;
  int h0 = std::max(1, top + 1 - bands * t);
  for (int b = 0; b < bands; ++b) {
    char letter = char('a' + b);
    for (int h = h0 + b * t; h < h0 + (b + 1) * t && h < g.layers; ++h)
      for (int z = 0; z < g.rows; ++z)
        for (int x = 0; x < g.w; ++x) Letter(g, x, z, h, letter);
    if (b < headed) lv.headers.push_back(YTurn(char('A' + b), ((a0 + step * b) % 360 + 360) % 360));
  }
  return true;
}

void ApplyCrown(Level& lv, char letter, int deg, const std::function<bool(int, int)>& inPart) {
  Grid& g = lv.grid;
  int hb = BandStart(g, inPart, 0.4);
  for (int h = hb; h < g.layers; ++h)
    for (int z = 0; z < g.rows; ++z)
      for (int x = 0; x < g.w; ++x)
        if (inPart(x, z)) Letter(g, x, z, h, char(letter - 'A' + 'a'));
  lv.headers.push_back(YTurn(letter, deg));
}

// Each separate part of the top band becomes a 45-degree tower; when there are fewer parts
// than headers planned, the remaining headers name sections with no tiles.
bool ApplyTowers(Level& lv, int count, int deg) {
  Grid& g = lv.grid;
  std::vector<int> label;
  int top = g.TopUsed();
  int hb = -1, parts = 0;
  for (int h = top; h >= 1; --h) {
    int c = Components(g, h, label);
    if (c > count) continue;
    if (c >= 2 && c >= parts) {
      hb = h;
      parts = c;
    }
    if (c < 2) break;
  }
  if (hb < 0) return false;
  Components(g, hb, label);
  // Letters left to right, so mirrored towers get neighbouring letters.
  std::vector<std::pair<double, int>> order;
  for (int c = 0; c < parts; ++c) {
    double sx = 0, sz = 0;
    int n = 0;
    for (size_t i = 0; i < label.size(); ++i)
      if (label[i] == c) {
        sx += double(i % size_t(g.w));
        sz += double((i / size_t(g.w)) % size_t(g.rows));
        ++n;
      }
    order.push_back({sx / n * 100 + sz / n, c});
  }
  std::sort(order.begin(), order.end());
  for (int k = 0; k < parts; ++k)
    for (size_t i = 0; i < label.size(); ++i)
      if (label[i] == order[size_t(k)].second) g.cells[i] = char('a' + k);
  for (int k = 0; k < count; ++k) lv.headers.push_back(YTurn(char('A' + k), deg));
  return true;
}

// A section turned about its pivot must be one piece, or its parts swing off their supports.
bool SectionsInOnePiece(const Grid& g) {
  for (char letter = 'a'; letter <= 'n'; ++letter) {
    Grid only(g.w, g.rows, g.layers);
    int lowest = g.layers;
    for (int h = 0; h < g.layers; ++h)
      for (int z = 0; z < g.rows; ++z)
        for (int x = 0; x < g.w; ++x)
          if (g.At(x, z, h) == letter) {
            only.At(x, z, h) = '#';
            lowest = std::min(lowest, h);
          }
    if (lowest == g.layers) continue;
    std::vector<int> label;
    if (Components(only, lowest, label) > 1) return false;
  }
  return true;
}

// Tilt of a wing: the taller the wing, the less it may lean, so its top stays clear of the body.
int WingTilt(const Grid& g, int wanted) {
  int tallest = 0;
  for (int z = 0; z < g.rows; ++z)
    for (int x = 0; x < g.w; ++x) {
      if (WingRegion(x, g.w) <= 0) continue;
      int h = 0;
      while (h < g.layers && g.At(x, z, h)) ++h;
      tallest = std::max(tallest, h);
    }
  // sin of 5, 10, ... 30 degrees; the top moves sin * (half the wing's height) sideways.
  static const double kSin[] = {0.0872, 0.1736, 0.2588, 0.3420, 0.4226, 0.5};
  int deg = 5;
  for (int k = 0; k < 6; ++k)
    if (kSin[k] * tallest * 0.4 <= 0.6) deg = 5 * (k + 1);
  return std::min(wanted, deg);
}

void ApplySides(Level& lv, Scheme s, char first, int deg, bool offsets) {
  Grid& g = lv.grid;
  char left = first, right = char(first + 1);
  for (int h = 0; h < g.layers; ++h)
    for (int z = 0; z < g.rows; ++z)
      for (int x = 0; x < g.w; ++x) {
        int r = s == Scheme::Book ? BookRegion(z, g.rows) : WingRegion(x, g.w);
        if (r == 1) Letter(g, x, z, h, char(left - 'A' + 'a'));
        if (r == 2) Letter(g, x, z, h, char(right - 'A' + 'a'));
      }
  int axis = s == Scheme::Book ? 0 : s == Scheme::Doors ? 1 : 2;
  // Both wings swing their outer ends the same way: up for tilts, forwards for doors.
  int leftDeg = s == Scheme::Book ? deg : 360 - deg;
  int rightDeg = s == Scheme::Book ? 360 - deg : deg;
  Header a = Turn(left, axis, leftDeg), b = Turn(right, axis, rightDeg);
  if (offsets && s == Scheme::Doors) a.pos[2] = b.pos[2] = 46;
  if (offsets && s == Scheme::Book) {
    a.pos[1] = b.pos[1] = 52;
    a.pos[2] = 48;
    b.pos[2] = 52;
  }
  lv.headers.push_back(a);
  lv.headers.push_back(b);
}

FillMask SideMask(Scheme s, int w, int rows) {
  FillMask m;
  m.forbidden.assign(size_t(w * rows), 0);
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < w; ++x) {
      int r = s == Scheme::Book ? BookRegion(z, rows) : WingRegion(x, w);
      bool off = r < 0;
      // Doors are short, so they can swing without striking the body.
      if (s == Scheme::Doors && r > 0 && std::abs(z - (rows - 1) / 2) > (rows - 1) / 4) off = true;
      m.forbidden[size_t(z * w + x)] = off;
    }
  return m;
}

struct ModernChoice {
  Scheme scheme;
  bool crown = false;  // with Wings/Doors/Book: a turned crown on the body as section A
  int towers = 0;
  int twistHeaded = 0, twistUnheaded = 0, emptyHeaders = 0;
};

ModernChoice ChooseScheme(const ModernPlan& mp, int layers, Rng& rng) {
  ModernChoice c;
  int h = mp.headers;
  if (mp.special == 1) return {Scheme::Doors};
  if (mp.special == 2) return {Scheme::Crown};
  if (mp.special == 3) return {Scheme::Book};
  auto twist = [&](int headed, int unheaded, int empty) {
    ModernChoice t{Scheme::Twist};
    t.twistHeaded = headed;
    t.twistUnheaded = unheaded;
    t.emptyHeaders = empty;
    return t;
  };
  if (h == 1) return {Scheme::Crown};
  if (h == 2) {
    int pick = rng.Range(0, mp.a45 ? 1 : 4);
    if (pick == 0) {
      c.scheme = Scheme::Towers;
      c.towers = 2;
      return c;
    }
    if (pick == 1) return twist(2, 0, 0);
    return {Scheme(int(Scheme::Wings) + pick - 2)};
  }
  if (h == 3) {
    int pick = rng.Range(0, 4);
    if (pick <= 2) {
      c.scheme = Scheme(int(Scheme::Wings) + pick);
      c.crown = true;
      return c;
    }
    if (pick == 3) {
      c.scheme = Scheme::Towers;
      c.towers = 3;
      return c;
    }
    return twist(3, 0, 0);
  }
  if (h == 4) {
    if (rng.Range(0, 1)) return twist(3, 0, 1);
    c.scheme = Scheme::Towers;
    c.towers = 4;
    return c;
  }
  if (h == 5 && layers >= 9) return twist(5, 1, 0);
  return twist(h, 0, 0);
}

// Shapes that stand in separate parts, for the towers scheme.
Shape TowerShape(Rng& rng) {
  static const Shape s[] = {Shape::TwinTowers, Shape::Castle, Shape::Pillars, Shape::Bridge,
                            Shape::Walls};
  return s[rng.Range(0, 4)];
}

int OtherAngle(Rng& rng) {
  static const int a[] = {15, 20, 30, 60, 75, 345, 330};
  return a[rng.Range(0, 6)];
}

// Sections and headers of one modern level; the grid is filled here too, because some
// schemes keep gaps between the parts that turn.
bool BuildModern(Level& lv, const ModernPlan& mp, const ShapeSpec& design, const LevelPlan& p,
                 Rng& rng) {
  ModernChoice c = ChooseScheme(mp, p.layers, rng);
  FillMask mask;
  const FillMask* mk = nullptr;
  if (c.scheme == Scheme::Wings || c.scheme == Scheme::Doors || c.scheme == Scheme::Book) {
    mask = SideMask(c.scheme, p.w, p.rows);
    mk = &mask;
  }
  if (mp.controlChar) {
    if (!mk) mask.forbidden.assign(size_t(p.w * p.rows), 0);
    mask.forbidden[0] = 1;
    mk = &mask;
  }
  lv.grid = FillShape(design, p.w, p.rows, p.layers, p.tiles, mk);
  lv.scheme = SchemeName(c.scheme);
  auto all = [](int, int) { return true; };
  int w = p.w;
  switch (c.scheme) {
    case Scheme::Crown: {
      int deg = mp.a45 ? 45 : OtherAngle(rng);
      if (mp.special == 2) deg = 30;
      ApplyCrown(lv, 'A', deg, all);
      if (mp.special == 2) lv.headers.back().faceType = 1;
      break;
    }
    case Scheme::Towers:
      if (!ApplyTowers(lv, c.towers, mp.a45 ? 45 : 30)) return false;
      break;
    case Scheme::Twist: {
      int a0 = mp.a45 ? 45 : (rng.Range(0, 1) ? 10 : 20);
      int step = rng.Range(0, 1) ? 15 : 10;
      if (mp.a45 && rng.Range(0, 1)) step = -step;
      if (!ApplyTwist(lv, c.twistHeaded, c.twistUnheaded, a0, step)) return false;
      for (int e = 0; e < c.emptyHeaders; ++e)
        lv.headers.push_back(YTurn(char('A' + c.twistHeaded + c.twistUnheaded + e), 45));
      break;
    }
    case Scheme::Wings:
    case Scheme::Doors:
    case Scheme::Book: {
      char first = 'A';
      if (c.crown) {
        auto body = [&](int x, int z) {
          return (c.scheme == Scheme::Book ? BookRegion(z, p.rows) : WingRegion(x, w)) == 0;
        };
        ApplyCrown(lv, 'A', mp.a45 ? 45 : OtherAngle(rng), body);
        first = 'B';
      }
      if (mp.special == 1) first = 'B';
      int deg;
      if (c.scheme == Scheme::Wings) {
        deg = WingTilt(lv.grid, 15 + 5 * rng.Range(0, 3));
      } else if (c.scheme == Scheme::Doors) {
        deg = 20 + 10 * rng.Range(0, 2);
      } else {
        deg = 15 + 5 * rng.Range(0, 5);
      }
      if (mp.special == 1 || mp.special == 3) deg = 40;
      ApplySides(lv, c.scheme, first, deg, mp.special != 0);
      break;
    }
  }
  return int(lv.headers.size()) == mp.headers && SectionsInOnePiece(lv.grid);
}

// How many headers each modern level carries: 934 in all, at most one on the tallest levels
// (their strings are the longest), enough layers for every twisted band.
std::vector<ModernPlan> PlanModern(const std::vector<std::vector<LevelPlan>>& plans,
                                   const std::vector<int>& modernTables, Rng& rng) {
  struct Ref {
    int table, slot, layers;
  };
  std::vector<Ref> refs;
  for (int t : modernTables)
    for (size_t s = 0; s < plans[size_t(t)].size(); ++s)
      refs.push_back({t, int(s), plans[size_t(t)][s].layers});
  std::vector<ModernPlan> mp(refs.size());
  const std::string m0 = "LevelTableM0";
  int m0Index = -1;
  for (size_t i = 0; i < refs.size(); ++i)
    if (Catalogue()[size_t(refs[i].table)].name == m0 && m0Index < 0) m0Index = int(i);
  mp[size_t(m0Index + 0)].special = 1;
  mp[size_t(m0Index + 0)].headers = 2;
  mp[size_t(m0Index + 1)].special = 2;
  mp[size_t(m0Index + 43)].special = 3;
  mp[size_t(m0Index + 43)].headers = 2;
  for (size_t i = 0; i < refs.size(); ++i)
    if (Catalogue()[size_t(refs[i].table)].name == "LevelTableM3" && refs[i].slot == 13)
      mp[i].controlChar = true;

  // Header counts 1..9 of the non-special levels: 934 headers over all 530 levels.
  std::vector<int> counts;
  const int perCount[10] = {0, 303, 124, 60, 20, 10, 5, 3, 1, 1};
  for (int c = 9; c >= 1; --c)
    for (int k = 0; k < perCount[c]; ++k) counts.push_back(c);
  std::vector<size_t> order;
  for (size_t i = 0; i < refs.size(); ++i)
    if (!mp[i].special) order.push_back(i);
  for (size_t i = order.size() - 1; i > 0; --i)
    std::swap(order[i], order[size_t(rng.Range(0, int(i)))]);
  std::vector<char> taken(refs.size(), 0);
  for (int c : counts) {
    bool placed = false;
    for (size_t i : order) {
      if (taken[i]) continue;
      int L = refs[i].layers;
      bool ok = c == 1 || (L <= 12 && c <= L - 2 && (c <= 5 || L <= 11) && (c < 8 || L >= 10));
      if (!ok) continue;
      taken[i] = 1;
      mp[i].headers = c;
      placed = true;
      break;
    }
    if (!placed) throw std::runtime_error("no level can carry " + std::to_string(c) + " headers");
  }
  // 297 levels turn section A by 45 degrees about the vertical axis, spread over the family.
  size_t n = order.size();
  std::sort(order.begin(), order.end());
  for (size_t k = 0; k < n; ++k)
    mp[order[k]].a45 = (uint64_t(k + 1) * 297 / n) > (uint64_t(k) * 297 / n);
  return mp;
}

// The 19-character form on 92 headers: never on the tallest levels, the turned-45 headers or the
// special ones, so the string lengths and the header counts stay as they are.
void MarkLongHeaders(std::vector<Table>& tables) {
  std::vector<Header*> eligible;
  for (Table& t : tables) {
    if (!t.design.modern) continue;
    for (size_t s = 0; s < t.levels.size(); ++s) {
      Level& lv = t.levels[s];
      if (lv.grid.layers >= 12) continue;
      if (t.design.name == "LevelTableM0" && (s == 0 || s == 1 || s == 43)) continue;
      for (Header& h : lv.headers)
        if (h.Text() != "A0000045000505050") eligible.push_back(&h);
    }
  }
  size_t n = eligible.size();
  for (size_t k = 0; k < n; ++k)
    if ((uint64_t(k + 1) * 92 / n) > (uint64_t(k) * 92 / n)) eligible[k]->longForm = true;
}

// Irregular rows: each misses its last empty cell or has one empty cell more.
void AddIrregularRows(std::vector<Table>& tables) {
  struct Pick {
    const char* table;
    int slot, rows, delta;
  };
  const Pick picks[] = {
      {"LevelTable0", 5, 2, -1},    {"LevelTable13", 56, 1, +1},  {"LevelTable1", 3, 1, -1},
      {"LevelTable2", 11, 1, +1},   {"LevelTable3", 6, 1, -1},    {"LevelTable4", 17, 1, +1},
      {"LevelTable4", 40, 2, -1},   {"LevelTable10", 8, 1, -1},   {"LevelTable12", 21, 1, +1},
      {"LevelTable13", 77, 1, -1},  {"LevelTable20", 14, 1, +1},  {"LevelTable21", 33, 1, -1},
      {"LevelTable22", 5, 1, +1},   {"LevelTable30", 29, 1, -1},  {"LevelTable30", 61, 2, +1},
      {"LevelTable31", 12, 1, -1},  {"LevelTableS50", 44, 1, +1}, {"LevelTableS50", 130, 1, -1},
      {"LevelTableI50", 99, 1, -1},
  };
  for (const Pick& p : picks)
    for (Table& t : tables) {
      if (t.design.name != p.table) continue;
      Level& lv = t.levels[size_t(p.slot)];
      const Grid& g = lv.grid;
      int placed = 0;
      // Rows ended by '-' in the middle layers; a shortened row must end in an empty cell.
      for (int h = g.layers / 2; h < g.layers && placed < p.rows; ++h)
        for (int z = 1; z + 1 < g.rows && placed < p.rows; z += 2)
          if (p.delta > 0 || !g.At(g.w - 1, z, h)) {
            lv.irregular.push_back({h, z, p.delta});
            ++placed;
          }
      if (placed != p.rows) throw std::runtime_error("no room for an irregular row");
    }
}

double Spearman(const std::vector<int>& v) {
  size_t n = v.size();
  if (n < 2) return 1;
  std::vector<double> rank(n);
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j + 1 < n && v[idx[j + 1]] == v[idx[i]]) ++j;
    for (size_t k = i; k <= j; ++k) rank[idx[k]] = (double(i) + double(j)) / 2.0;
    i = j + 1;
  }
  double mean = (double(n) - 1) / 2.0, sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < n; ++i) {
    double a = double(i) - mean, b = rank[i] - mean;
    sxy += a * b;
    sxx += a * a;
    syy += b * b;
  }
  return sxy / std::sqrt(sxx * syy);
}

// ---- the paged families: the challenge map and the random-tile page ----

// Their tables follow the menu families' in the catalogue, so the menu tables keep their random
// streams and their claims on the `seen` layouts.
struct PagedSpec {
  std::string name;
  int slots, levels;
  int randomLevels;  // levels holding '@' cells
};
const PagedSpec kPaged[] = {
    {"LevelCTable0", 53, 50, 22},
    {"LevelCTable1", 53, 50, 24},
    {"LevelRandTable", 52, 50, 29},
};

struct Ladder {
  int tilesMin, tilesMax, layersMin, layersMax;
};
// The challenge map climbs through both of its tables, from a small friendly stack to the
// largest boards; the random-tile page spans small to large within its one table.
constexpr Ladder kChallengeLadder = {24, 252, 3, 12};
constexpr Ladder kRandomLadder = {40, 248, 3, 11};
constexpr int kPagedWidthMin = 6, kPagedWidthMax = 10;
// Most boards keep the menu tables' depth; a few of the larger ones go deeper (below). Strings
// stay within the longest of the menu tables.
constexpr int kPagedRowsMin = 6, kPagedRowsMax = 11, kDeepRowsMax = 14;
constexpr int kLongestString = 1189;

// The deep boards: {ladder index, rows}. A handful in each table among its larger levels, more
// of them and deeper as the challenge map climbs; each table reaches the deepest.
struct DeepPick {
  int index, rows;
};
// Challenge indices 0 to 49 are LevelCTable0's slots, 50 to 99 LevelCTable1's.
constexpr DeepPick kChallengeDeep[] = {{28, 12}, {34, 13}, {40, 12}, {45, 14}, {76, 12}, {79, 13},
                                       {83, 12}, {86, 14}, {89, 13}, {93, 14}, {96, 14}};
constexpr DeepPick kRandomDeep[] = {{27, 12}, {31, 13}, {35, 12}, {39, 14}, {43, 13}, {47, 14}};

int StringLength(int w, int rows, int layers) {
  return layers * rows * (w + 1) + 1;
}

std::vector<LevelPlan> PlanLadder(const Ladder& l, int n, std::span<const DeepPick> deep,
                                  Rng& rng) {
  std::vector<LevelPlan> plans(static_cast<size_t>(n));
  double span = l.tilesMax - l.tilesMin;
  for (int i = 0; i < n; ++i) {
    double f = double(i) / (n - 1);
    LevelPlan& p = plans[size_t(i)];
    p.tiles = std::clamp(EvenRound(l.tilesMin + span * f + span * 0.05 * (rng.Unit() * 2 - 1)),
                         l.tilesMin, l.tilesMax);
    double lf = std::clamp(f + 0.12 * (rng.Unit() * 2 - 1), 0.0, 0.999);
    p.layers = l.layersMin + int(lf * (l.layersMax - l.layersMin + 1));
    double wf = std::clamp(f + 0.25 * (rng.Unit() * 2 - 1), 0.0, 0.999);
    p.w = kPagedWidthMin + int(wf * (kPagedWidthMax - kPagedWidthMin + 1));
  }
  plans.front().tiles = l.tilesMin;
  plans.front().layers = l.layersMin;
  plans.front().w = kPagedWidthMin;
  plans.back().tiles = l.tilesMax;
  plans.back().layers = l.layersMax;
  plans.back().w = kPagedWidthMax;
  for (LevelPlan& p : plans) {
    // Floor for a design about half as full as its box, then within the string limit (fewer
    // rows first, so the tall levels keep their layers).
    p.rows = std::clamp(int(std::ceil(2.6 * p.tiles / (p.layers * p.w))) + rng.Range(0, 3),
                        kPagedRowsMin, kPagedRowsMax);
    while (StringLength(p.w, p.rows, p.layers) > kLongestString && p.rows > kPagedRowsMin) --p.rows;
    while (StringLength(p.w, p.rows, p.layers) > kLongestString) --p.layers;
  }
  // A deep board keeps its tiles and layers, so the climb stays as it was; it gives up width
  // where its string would grow too long.
  for (const DeepPick& d : deep) {
    if (d.rows <= kPagedRowsMax || d.rows > kDeepRowsMax || d.index <= 0 || d.index >= n - 1)
      throw std::logic_error("a deep board outside its range");
    LevelPlan& p = plans[size_t(d.index)];
    p.rows = d.rows;
    while (StringLength(p.w, p.rows, p.layers) > kLongestString && p.w > kPagedWidthMin) --p.w;
    while (StringLength(p.w, p.rows, p.layers) > kLongestString) --p.layers;
  }
  for (const LevelPlan& p : plans)
    if (p.w * p.rows * p.layers < p.tiles * 3 / 2)
      throw std::logic_error("a paged level's box is too small for its tiles");
  return plans;
}

// Column heights of a grid filled as a height field (every tile stands on a tile).
std::vector<int> Heights(const Grid& g) {
  std::vector<int> h(size_t(g.w * g.rows), 0);
  for (int z = 0; z < g.rows; ++z)
    for (int x = 0; x < g.w; ++x) {
      int& c = h[size_t(z * g.w + x)];
      while (c < g.layers && g.At(x, z, c)) ++c;
    }
  return h;
}

// What every dealt level relies on: an '@' has no '#' above it, and the lowest '@' of a column
// stands on a '#' or on the first layer.
bool RandomTopsHold(const Grid& g) {
  for (int z = 0; z < g.rows; ++z)
    for (int x = 0; x < g.w; ++x) {
      bool random = false;
      for (int h = 0; h < g.layers; ++h) {
        char c = g.At(x, z, h);
        if (c == '@' && !random && h > 0 && g.At(x, z, h - 1) != '#') return false;
        if (c == '#' && random) return false;
        random = random || c == '@';
      }
    }
  return true;
}

enum class TopStyle { Summit, Rim, Scatter, Spires, Count };
const char* TopStyleName(TopStyle s) {
  static const char* names[] = {"summit", "rim", "scatter", "spires"};
  return names[int(s)];
}

// Turns the tops of some columns into random tiles: at least `wanted` cells, whole mirror pairs
// of columns at a time so the fixed tiles keep the design's symmetry. Returns the cells turned.
int AddRandomTops(Grid& g, int wanted, TopStyle style, Rng& rng) {
  std::vector<int> height = Heights(g);
  struct Group {
    std::vector<int> cols;
    int top = 0;
    double dist = 0, key = 0;
  };
  std::vector<Group> groups;
  double cx = (g.w - 1) * 0.5, cz = (g.rows - 1) * 0.5;
  for (int z = 0; z < g.rows; ++z)
    for (int x = 0; x <= (g.w - 1) / 2; ++x) {
      Group gr;
      gr.cols.push_back(z * g.w + x);
      if (g.w - 1 - x != x) gr.cols.push_back(z * g.w + g.w - 1 - x);
      gr.top = height[size_t(gr.cols[0])];
      if (gr.top == 0) continue;
      double dx = (x - cx) / std::max(cx, 1.0), dz = (z - cz) / std::max(cz, 1.0);
      gr.dist = std::max(std::fabs(dx), std::fabs(dz));
      gr.key = rng.Unit();
      groups.push_back(gr);
    }
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
    switch (style) {
      case TopStyle::Summit:
        if (a.top != b.top) return a.top > b.top;
        return a.dist < b.dist;
      case TopStyle::Rim:
        if (a.dist != b.dist) return a.dist > b.dist;
        return a.key < b.key;
      default:
        return a.key < b.key;
    }
  });
  int turned = 0;
  for (const Group& gr : groups) {
    if (turned >= wanted) break;
    int depth = style == TopStyle::Spires && gr.top >= 2 ? 2 : 1;
    for (int col : gr.cols)
      for (int d = 1; d <= depth; ++d) {
        g.At(col % g.w, col / g.w, height[size_t(col)] - d) = '@';
        ++turned;
      }
  }
  return turned;
}

int CountChar(const Grid& g, char c) {
  return int(std::count(g.cells.begin(), g.cells.end(), c));
}

Grid FixedOnly(const Grid& g) {
  Grid f = g;
  for (char& c : f.cells)
    if (c == '@') c = 0;
  return f;
}

// Designs the three paged tables after the menu families, every layout new to the game.
void BuildPaged(std::vector<Table>& tables, std::set<std::string>& seen) {
  Rng challengeRng(kSeed ^ HashString("challenge/plan"));
  std::vector<LevelPlan> challenge =
      PlanLadder(kChallengeLadder, 100, kChallengeDeep, challengeRng);
  Rng randomRng(kSeed ^ HashString("LevelRandTable/plan"));
  std::vector<LevelPlan> random = PlanLadder(kRandomLadder, 50, kRandomDeep, randomRng);
  for (size_t ti = 0; ti < std::size(kPaged); ++ti) {
    const PagedSpec& ps = kPaged[ti];
    const LevelPlan* plan = ti == 2 ? random.data() : challenge.data() + 50 * ti;
    int tmin = 1 << 30, tmax = 0, lmin = 1 << 30, lmax = 0;
    std::set<int> rowSet;
    for (int s = 0; s < ps.levels; ++s) {
      tmin = std::min(tmin, plan[s].tiles);
      tmax = std::max(tmax, plan[s].tiles);
      lmin = std::min(lmin, plan[s].layers);
      lmax = std::max(lmax, plan[s].layers);
      rowSet.insert(plan[s].rows);
    }
    TableSpec design{ps.name,
                     false,
                     ps.slots,
                     ps.levels,
                     lmin,
                     lmax,
                     std::vector<int>(rowSet.begin(), rowSet.end()),
                     0,
                     tmin,
                     tmax};
    Table table{design, {}};
    ShapeDeck deck;
    Rng deckRng(kSeed ^ HashString(ps.name + "/deck"));
    for (int s = 0; s < ps.levels; ++s) {
      const LevelPlan& p = plan[s];
      bool randomTops = (int64_t(s + 1) * ps.randomLevels / ps.levels) >
                        (int64_t(s) * ps.randomLevels / ps.levels);
      bool first = ti == 0 && s == 0;
      Shape shape = deck.Draw(deckRng);
      Level lv;
      bool done = false;
      for (int attempt = 0; !done && attempt < 200; ++attempt) {
        Rng rng(kSeed ^
                HashString(ps.name + "/" + std::to_string(s) + "/" + std::to_string(attempt)));
        Shape sh = attempt >= 8 ? Shape(rng.Range(0, int(Shape::Count) - 1)) : shape;
        ShapeSpec design = RandomShape(sh, rng);
        if (first) {
          // The first challenge: a plain little pyramid, every tile in view.
          sh = Shape::Pyramid;
          design = RandomShape(sh, rng);
          design.voff = 0;
          design.terraces = 0;
          design.plinth = false;
        }
        lv = Level{};
        lv.shapeName = ShapeName(sh);
        lv.grid = FillShape(design, p.w, p.rows, p.layers, p.tiles, nullptr);
        if (lv.grid.Count() != p.tiles) continue;
        if (randomTops) {
          auto style = TopStyle(rng.Range(0, int(TopStyle::Count) - 1));
          int wanted = std::max(4, EvenRound(p.tiles * rng.Between(0.12, 0.28)));
          int turned = AddRandomTops(lv.grid, wanted, style, rng);
          if (turned < wanted || 2 * turned > p.tiles) continue;
          if (!RandomTopsHold(lv.grid)) throw std::logic_error("random tops break their rule");
          lv.scheme = TopStyleName(style);
        }
        lv.symmetric = FixedOnly(lv.grid).MirrorSymmetric();
        // New as a whole and in its fixed tiles alone, so no dealt '@' can repeat a level.
        std::string whole = LayoutKey(lv.grid), fixed = LayoutKey(FixedOnly(lv.grid));
        if (seen.count(whole) || seen.count(fixed)) continue;
        seen.insert(whole);
        seen.insert(fixed);
        done = true;
      }
      if (!done)
        throw std::runtime_error("could not design " + ps.name + " slot " + std::to_string(s));
      table.levels.push_back(std::move(lv));
    }
    tables.push_back(std::move(table));
  }
}

}  // namespace

std::vector<Table> BuildAll(std::string& report) {
  const auto& specs = Catalogue();
  std::vector<std::vector<LevelPlan>> plans;
  for (const TableSpec& t : specs) {
    Rng rng(kSeed ^ HashString(t.name + "/plan"));
    plans.push_back(PlanTable(t, rng));
  }
  std::vector<int> modernTables;
  for (size_t i = 0; i < specs.size(); ++i)
    if (specs[i].modern) modernTables.push_back(int(i));
  Rng modernRng(kSeed ^ HashString("modern"));
  std::vector<ModernPlan> modernPlans = PlanModern(plans, modernTables, modernRng);

  std::set<std::string> seen;  // every layout once, across all families
  std::vector<Table> tables;
  size_t modernIndex = 0;
  for (size_t ti = 0; ti < specs.size(); ++ti) {
    const TableSpec& t = specs[ti];
    Table table{t, {}};
    ShapeDeck deck;
    Rng deckRng(kSeed ^ HashString(t.name + "/deck"));
    for (int s = 0; s < t.levels; ++s) {
      const LevelPlan& p = plans[ti][size_t(s)];
      Shape shape = deck.Draw(deckRng);
      Level lv;
      bool done = false;
      if (t.name == "LevelTable0" && s == 0) {
        lv = FirstLevel();
        done = seen.insert(LayoutKey(lv.grid)).second;
      }
      for (int attempt = 0; !done && attempt < 200; ++attempt) {
        Rng rng(kSeed ^
                HashString(t.name + "/" + std::to_string(s) + "/" + std::to_string(attempt)));
        Shape sh = shape;
        if (t.modern && modernPlans[modernIndex].headers >= 2 && rng.Range(0, 2) == 0)
          sh = TowerShape(rng);
        if (attempt >= 8) sh = Shape(rng.Range(0, int(Shape::Count) - 1));
        ShapeSpec design = RandomShape(sh, rng);
        if (t.modern && modernPlans[modernIndex].special == 1) {
          // The first modern level: a broad tower whose doors stand tall beside it.
          sh = Shape::Tower;
          design = RandomShape(sh, rng);
          design.a = 1.0;
          design.b = 0.55;
          design.terraces = 0;
          design.plinth = false;
        }
        lv = Level{};
        lv.modern = t.modern;
        lv.shapeName = ShapeName(sh);
        if (t.modern) {
          if (!BuildModern(lv, modernPlans[modernIndex], design, p, rng)) continue;
          lv.controlChar = modernPlans[modernIndex].controlChar;
        } else {
          FillMask none;
          lv.grid = FillShape(design, p.w, p.rows, p.layers, p.tiles, nullptr);
        }
        lv.symmetric = lv.grid.MirrorSymmetric();
        if (lv.grid.Count() != p.tiles) continue;
        done = seen.insert(LayoutKey(lv.grid)).second;
      }
      if (!done)
        throw std::runtime_error("could not design " + t.name + " slot " + std::to_string(s));
      if (t.modern) ++modernIndex;
      table.levels.push_back(std::move(lv));
    }
    tables.push_back(std::move(table));
  }
  MarkLongHeaders(tables);
  AddIrregularRows(tables);
  BuildPaged(tables, seen);

  // Quality report.
  char buf[512];
  size_t totalChars = 0, totalHeaders = 0, longHeaders = 0, a45 = 0, levels = 0, symmetric = 0;
  size_t longest = 0;
  for (const Table& t : tables) {
    std::map<std::string, int> shapes, schemes;
    std::vector<int> tiles;
    int sym = 0, floating = 0, reachTop = 0, headers = 0;
    std::set<std::string> keys;
    size_t chars = 0;
    for (const Level& lv : t.levels) {
      shapes[lv.shapeName]++;
      if (t.design.modern) schemes[lv.scheme]++;
      tiles.push_back(lv.grid.Count());
      sym += lv.symmetric;
      keys.insert(LayoutKey(lv.grid));
      reachTop += lv.grid.TopUsed() == lv.grid.layers - 1;
      const Grid& g = lv.grid;
      for (int h = 1; h < g.layers; ++h)
        for (int z = 0; z < g.rows; ++z)
          for (int x = 0; x < g.w; ++x) floating += g.At(x, z, h) && !g.At(x, z, h - 1);
      std::string text = lv.Text();
      chars += text.size();
      longest = std::max(longest, text.size());
      for (const Header& h : lv.headers) {
        ++headers;
        longHeaders += h.longForm;
        a45 += h.Text() == "A0000045000505050";
      }
    }
    chars += size_t(t.design.slots - t.design.levels);
    totalChars += chars;
    totalHeaders += size_t(headers);
    levels += t.levels.size();
    symmetric += size_t(sym);
    std::snprintf(
        buf, sizeof buf,
        "%-14s levels %3zu  symmetric %5.1f%%  distinct %3zu/%-3zu  tile trend (Spearman) "
        "%.2f  reach top %3d  floating %d  chars %zu\n",
        t.design.name.c_str(), t.levels.size(), 100.0 * sym / double(t.levels.size()), keys.size(),
        t.levels.size(), Spearman(tiles), reachTop, floating, chars);
    report += buf;
    report += "    shapes:";
    for (const auto& [name, n] : shapes) report += " " + name + " " + std::to_string(n) + ",";
    report.back() = '\n';
    if (t.design.modern) {
      report += "    sections (" + std::to_string(headers) + " headers):";
      for (const auto& [name, n] : schemes) report += " " + name + " " + std::to_string(n) + ",";
      report.back() = '\n';
    }
    int randomLevels = 0, randomCells = 0, wMin = 99, wMax = 0, rMin = 99, rMax = 0, deep = 0;
    double shareMin = 1, shareMax = 0;
    std::map<std::string, int> styles;
    for (const Level& lv : t.levels) {
      wMin = std::min(wMin, lv.grid.w);
      wMax = std::max(wMax, lv.grid.w);
      rMin = std::min(rMin, lv.grid.rows);
      rMax = std::max(rMax, lv.grid.rows);
      deep += lv.grid.rows > kPagedRowsMax;
      int at = CountChar(lv.grid, '@');
      if (!at) continue;
      ++randomLevels;
      randomCells += at;
      styles[lv.scheme]++;
      double share = double(at) / lv.grid.Count();
      shareMin = std::min(shareMin, share);
      shareMax = std::max(shareMax, share);
    }
    if (randomLevels) {
      std::snprintf(buf, sizeof buf,
                    "    random tiles: %d levels, %d cells (%.0f%% to %.0f%% of a level), widths "
                    "%d-%d, rows %d-%d (%d deeper than %d), tops:",
                    randomLevels, randomCells, 100 * shareMin, 100 * shareMax, wMin, wMax, rMin,
                    rMax, deep, kPagedRowsMax);
      report += buf;
      for (const auto& [name, n] : styles) report += " " + name + " " + std::to_string(n) + ",";
      report.back() = '\n';
    }
  }
  // The challenge map as the player climbs it: both tables, one ladder.
  std::vector<int> ladderTiles, ladderLayers;
  for (const Table& t : tables)
    if (t.design.name == "LevelCTable0" || t.design.name == "LevelCTable1")
      for (const Level& lv : t.levels) {
        ladderTiles.push_back(lv.grid.Count());
        ladderLayers.push_back(lv.grid.layers);
      }
  std::snprintf(buf, sizeof buf,
                "challenge map: %zu levels, tiles %d to %d, tile trend (Spearman) %.2f, layer "
                "trend %.2f\n",
                ladderTiles.size(), ladderTiles.front(), ladderTiles.back(), Spearman(ladderTiles),
                Spearman(ladderLayers));
  report += buf;
  std::snprintf(buf, sizeof buf,
                "all: %zu levels, %zu distinct layouts, symmetric %.1f%%, %zu characters, longest "
                "%zu; modern headers %zu (%zu long, %zu x A0000045000505050)\n",
                levels, seen.size(), 100.0 * double(symmetric) / double(levels), totalChars,
                longest, totalHeaders, longHeaders, a45);
  report += buf;
  return tables;
}

}  // namespace levelgen
