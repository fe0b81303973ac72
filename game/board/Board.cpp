// Board: the level parsers, the deal, the free rule, the pair count and the reshuffles.
#include "game/board/Board.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "game/levels/LevelReader.h"

namespace ct {

// ---- Level strings ----

int Board::str3int(std::string_view s) {
  // Reads exactly three characters and does not check their number, so the caller must have made
  // sure of them: "270" gives 100 * 2 + 10 * 7 + 0 = 270.
  return 100 * (s[0] - '0') + 10 * (s[1] - '0') + (s[2] - '0');
}

int Board::str2int(std::string_view s) {
  return 10 * (s[0] - '0') + (s[1] - '0');
}

// Both parsers call this first, so no tile, section header or error of the level before can show
// up in the next one.
void Board::ClearLevelBuffer() {
  levelBuffer_.fill(0);
  headerRead_.fill(false);
  parseError_.clear();
}

// Checks the upper bounds only. On false, nothing is stored and the text in error later makes
// FinishParse empty the board.
bool Board::StoreTile(int x, int y, int z, char ch, std::string* error) {
  if (x >= kBuffer || y >= kBuffer || z >= kBuffer) {
    *error = "a tile at (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
             std::to_string(z) + ") lies outside the 20 x 20 x 20 level buffer";
    return false;
  }
  Buffer(x, y, z) = static_cast<unsigned char>(ch);
  return true;
}

// Reads the string twice: the height of the first layer depends on how many layers there are, so
// they are counted before any tile is stored.
bool Board::ParseClassic(std::string_view level) {
  ClearLevelBuffer();
  // The end of the string counts as the end of the scan, like the 5000-character limit.
  const LevelWalk walk{static_cast<size_t>(kClassicScanLimit)};

  int layers = 0;
  bool marked = false;
  ReadLevel(
      level, LevelGrammar::Classic,
      [&](const LevelToken& t) {
        if (t.kind == LevelToken::End) marked = true;
        if (t.kind == LevelToken::LayerEnd) ++layers;
        return true;
      },
      walk);
  // Without an end mark the count is not used; zero layers then gives the highest lift, 3.
  if (!marked) layers = 0;
  // Levels with few layers are lifted.
  const int y = layers <= 7 ? 3 : layers == 8 ? 2 : 1;

  std::string error;
  const LevelBox box = WalkLevelTiles(
      level, LevelGrammar::Classic, walk, y,
      [&](int x, int yy, int z, char ch) { return StoreTile(x, yy, z, ch, &error); },
      [](std::string_view) { return true; });
  return FinishParse(box.tiles, box.maxX, box.maxY, box.maxZ, std::move(error));
}

// One walk is enough here, as the first layer is always at 1. The first callback stores tiles, the
// second fills headers_ from the section headers.
bool Board::ParseModern(std::string_view level) {
  ClearLevelBuffer();
  std::string error;
  const LevelBox box = WalkLevelTiles(
      level, LevelGrammar::Modern, LevelWalk{static_cast<size_t>(kModernPieceLimit)}, 1,
      [&](int x, int y, int z, char ch) { return StoreTile(x, y, z, ch, &error); },
      [&](std::string_view piece) {
        // The fixed cuts below read up to character 16, so anything shorter than 17 must be
        // refused before them.
        if (piece.size() < static_cast<size_t>(kHeaderLength)) {
          error = "section header \"" + std::string(piece) + "\" is shorter than 17 characters";
          return false;
        }
        // Character 0 names the section ('A' gives 1), 1 is the face type, 2 to 10 are three
        // rotations of three digits, and 11 to 16 are three offsets of two digits.
        auto sec = static_cast<size_t>(piece[0] - '@');
        SectionHeader& h = headers_[sec];
        h.faceType = piece[1] - '0';
        h.rot = {str3int(piece.substr(2)), str3int(piece.substr(5)), str3int(piece.substr(8))};
        h.offset = {str2int(piece.substr(11)), str2int(piece.substr(13)),
                    str2int(piece.substr(15))};
        headerRead_[sec] = true;
        return true;
      });
  return FinishParse(box.tiles, box.maxX, box.maxY, box.maxZ, std::move(error));
}

// The common end of both parsers. It writes only Loc into the grid; tiles get their Idx and Type
// later, in PlaceTiles.
bool Board::FinishParse(int tiles, int maxX, int maxY, int maxZ, std::string error) {
  if (error.empty() && tiles > kMaxTiles)
    error = "the level has " + std::to_string(tiles) + " tiles; the board holds at most 500";
  // The rules read one cell past the live box on each side.
  constexpr int kMaxBox = CellGrid::kSize - 1;
  // The neighbour of a tile at maxX - 1 is at maxX, which must still be an index of the grid; so
  // the box may be at most kSize - 1 wide.
  if (error.empty() && (maxX > kMaxBox || maxY > kMaxBox || maxZ > kMaxBox))
    error = "the level's box of " + std::to_string(maxX) + " x " + std::to_string(maxY) + " x " +
            std::to_string(maxZ) + " cells does not fit the board's grid";
  // A level that fails leaves an empty board of one cell with no tiles, not the part read before
  // the error. The reason stays in parseError_.
  if (!error.empty()) {
    parseError_ = error;
    levelBuffer_.fill(0);
    tiles = 0;
    maxX = maxY = maxZ = 1;
  }
  tileCount_ = tilesLeft_ = tiles;
  maxX_ = maxX;
  maxY_ = maxY;
  maxZ_ = maxZ;
  // The box can be larger than the level buffer, so cells past the buffer's end are set to 0
  // instead of being read from it.
  for (int x = 0; x < maxX_; ++x)
    for (int yy = 0; yy < maxY_; ++yy)
      for (int z = 0; z < maxZ_; ++z)
        grid_(x, yy, z).Loc = x < kBuffer && yy < kBuffer && z < kBuffer ? Buffer(x, yy, z) : 0;
  return error.empty();
}

// ---- The match ----

Board::TakeResult Board::Take(CellPos a, CellPos b, bool dropAbove) {
  TakeResult r;
  // Set before the checks, so a refused match also reports the true number of tiles.
  r.tilesLeft = tilesLeft_;
  const bool same = a.x == b.x && a.y == b.y && a.z == b.z;
  if (same || !CellGrid::Inside(a.x, a.y, a.z) || !CellGrid::Inside(b.x, b.y, b.z)) return r;
  CCells& first = grid_(a.x, a.y, a.z);
  CCells& second = grid_(b.x, b.y, b.z);
  if (first.Idx < 0 || second.Idx < 0) return r;
  // Tested before the faces: two blocked tiles with different faces report kBlocked, not
  // kDifferent.
  if (Blocking(a.x, a.y, a.z) != kFree || Blocking(b.x, b.y, b.z) != kFree) {
    r.outcome = TakeOutcome::kBlocked;
    return r;
  }
  if (first.Type != second.Type) {
    r.outcome = TakeOutcome::kDifferent;
    return r;
  }
  // Type has to go as well as Idx, since Blocking and Exposed look at the Type of the neighbours;
  // a face left behind would go on blocking them.
  first.Idx = second.Idx = -1;
  first.Type = second.Type = -1;
  tilesLeft_ -= 2;
  if (dropAbove) {
    // The higher one first: a lower column's drop would move the other gap.
    const bool secondHigher = b.y > a.y;
    // At equal heights the two tiles stand in different columns, so the order of the drops makes
    // no difference.
    const CellPos& lo = secondHigher ? a : b;
    const CellPos& hi = secondHigher ? b : a;
    DropColumn(hi.x, hi.y, hi.z);
    DropColumn(lo.x, lo.y, lo.z);
  }
  r.outcome = TakeOutcome::kMatched;
  r.tilesLeft = tilesLeft_;
  // Counted without touching the free marks or the hint, which still describe the board before
  // this match until the next scan.
  r.pairsLeft = FreePairsNow();
  return r;
}

// Moves the tiles above y0 down by filling y0 and then each cell that held a tile, in order. With
// y0 = 2, tiles at 3 and 5 and an old gap at 4, the tiles end at 2 and 3, and 5 becomes empty.
// Only cells that once held a tile are written, so builtAt_ still covers every tile for SaveState.
void Board::DropColumn(int x0, int y0, int z0) {
  CellGrid& g = grid_;
  std::array<int, CellGrid::kSize> idx{}, face{};
  int n = 0;
  for (int y = y0 + 1; y < maxY_; ++y)
    if (g(x0, y, z0).Idx >= 0) {
      idx[static_cast<size_t>(n)] = g(x0, y, z0).Idx;
      face[static_cast<size_t>(n)] = g(x0, y, z0).Type;
      ++n;
    }
  int k = 0;
  for (int y = y0; y < maxY_; ++y) {
    CCells& c = g(x0, y, z0);
    // The cell at y0 was emptied by the match, so it is exempt by name; otherwise it would be
    // skipped as a gap and never filled.
    if (y != y0 && c.Idx < 0) continue;  // gaps stay gaps
    c.Idx = k < n ? idx[static_cast<size_t>(k)] : -1;
    c.Type = k < n ? face[static_cast<size_t>(k)] : 0;
    ++k;
  }
}

// Works from the grid alone, so it needs no MarkFree before it and can be const. Five free tiles
// of one face make 5 / 2 = 2 pairs.
int Board::FreePairsNow() const {
  std::array<int, 256> free{};
  for (int z = 1; z < maxZ_; ++z)
    for (int y = 1; y < maxY_; ++y)
      for (int x = 1; x < maxX_; ++x) {
        const CCells& c = grid_(x, y, z);
        if (c.Idx >= 0 && c.Type >= 0 && c.Type < static_cast<int>(free.size()) &&
            Blocking(x, y, z) == kFree)
          ++free[static_cast<size_t>(c.Type)];
      }
  int pairs = 0;
  for (int n : free) pairs += n / 2;
  return pairs;
}

// ---- The deal ----

bool Board::Deal(int amount, std::array<int, kMaxTiles>& faces) {
  std::array<int, kFaceKinds> list{};
  std::copy_n(kFaceCodes.begin(), kFaceKinds, list.begin());
  // Mixes the order of the faces, so a small level gets a different choice of them each time.
  // Which of the two numbers is drawn first does not matter, as a swap is symmetric.
  for (int k = 0; k < 200; ++k)
    std::swap(list[static_cast<size_t>(random_.Range(0, kFaceKinds))],
              list[static_cast<size_t>(random_.Range(0, kFaceKinds))]);
  const int n = amount;
  // The swaps above have already used random numbers by now, even when the amount is refused.
  if (n < 0 || n > kMaxDeal) return false;  // no level comes near; the previous deal stays
  auto put = [&](int at, int face) { faces[static_cast<size_t>(at)] = face; };
  // Small levels use only the first faces of the mixed list, four tiles each. With n = 10, two
  // faces fill places 0 to 7 and the third gets 8 and 9.
  if (n <= 136) {
    for (int i = 0; i < n / 4; ++i)
      for (int j = 0; j < 4; ++j) put(4 * i + j, list[static_cast<size_t>(i)]);
    if (n % 4 != 0) {
      int q = n / 4;
      put(4 * q, list[static_cast<size_t>(q)]);
      put(4 * q + 1, list[static_cast<size_t>(q)]);
    }
  } else {
    // Every face `base` times, then the first faces of the list twice more.
    const int base = n <= 204 ? 4 : 6;
    for (int i = 0; i < kFaceKinds; ++i)
      for (int j = 0; j < base; ++j) put(base * i + j, list[static_cast<size_t>(i)]);
    const int filled = kFaceKinds * base;
    // Adding two at a time keeps the count of each face even, so every tile has a partner.
    for (int i = 0; i < (n - filled) / 2; ++i) {
      put(filled + 2 * i, list[static_cast<size_t>(i)]);
      put(filled + 2 * i + 1, list[static_cast<size_t>(i)]);
    }
  }
  // Until here equal faces lie side by side; this spreads them over the first n places. With n = 0
  // the numbers are still drawn but nothing is swapped.
  for (int k = 0; k < 500; ++k) {
    int a = random_.Range(0, n), b = random_.Range(0, n);
    if (n > 0) std::swap(faces[static_cast<size_t>(a)], faces[static_cast<size_t>(b)]);
  }
  return true;
}

// ---- Tiles ----

int Board::PlaceTiles(const std::array<int, kMaxTiles>& faces, int count) {
  // Clears the margin at maxX_, maxY_ and maxZ_ too, hence the <=. FinishParse has made sure that
  // these indices fit the grid.
  for (int x = 0; x <= maxX_; ++x)
    for (int y = 0; y <= maxY_; ++y)
      for (int z = 0; z <= maxZ_; ++z) grid_(x, y, z).Idx = -1;
  tilesPlaced_ = true;
  placedCount_ = 0;
  cursorSet_ = false;
  // Bottom above top stands for no layers at all, and stays so when no tile is placed.
  bottomLayer_ = 1;
  topLayer_ = 0;
  int i = 0;
  // With y outermost, indices rise layer by layer, so the first tile placed gives the bottom layer
  // and the last one the top layer.
  for (int y = 0; y < maxY_ && i < count; ++y)
    for (int z = 0; z < maxZ_ && i < count; ++z)
      for (int x = 0; x < maxX_ && i < count; ++x) {
        CCells& c = grid_(x, y, z);
        if (!IsTileChar(c.Loc)) continue;
        if (i >= kMaxTiles) return i;
        c.Type = faces[static_cast<size_t>(i)];
        c.Idx = i;
        // Remembers the cell, not the tile: after drops or a match, builtAt_[i] may hold another
        // tile or none. Saved states list cells in this order.
        builtAt_[static_cast<size_t>(i)] = {x, y, z};
        if (i == 0) bottomLayer_ = y;
        topLayer_ = y;
        placedCount_ = ++i;
      }
  return i;
}

// ---- Where the game stands ----

int Board::TileState::TilesLeft() const {
  int n = 0;
  for (int k = 0; k < count; ++k) n += idx[static_cast<size_t>(k)] >= 0;
  return n;
}

// Compares only the first count entries; what the arrays hold beyond them is left over and means
// nothing.
bool Board::TileState::operator==(const TileState& o) const {
  if (count != o.count) return false;
  for (size_t k = 0; k < static_cast<size_t>(count); ++k)
    if (type[k] != o.type[k] || idx[k] != o.idx[k]) return false;
  return true;
}

// Goes through the cells of the deal, so emptied ones are saved as well. Type is narrowed to eight
// bits and Idx to sixteen, so a face code above 127 would not survive.
void Board::SaveState(TileState& out) const {
  out.count = placedCount_;
  for (int k = 0; k < placedCount_; ++k) {
    const auto i = static_cast<size_t>(k);
    const CCells& c = grid_(builtAt_[i].x, builtAt_[i].y, builtAt_[i].z);
    out.type[i] = static_cast<int8_t>(c.Type);
    out.idx[i] = static_cast<int16_t>(c.Idx);
  }
}

// Checks the whole state before it writes the first cell, so a refused state leaves the board as
// it was. The reason goes to why, which may be null.
bool Board::LoadState(const TileState& state, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!tilesPlaced_ || state.count != placedCount_)
    return refuse("it holds " + std::to_string(state.count) + " cells, the level " +
                  std::to_string(placedCount_));
  std::array<bool, kMaxTiles> seen{};
  for (int k = 0; k < state.count; ++k) {
    const auto i = static_cast<size_t>(k);
    const int idx = state.idx[i], type = state.type[i];
    if (idx >= placedCount_ || idx < -1) return refuse("a tile index is out of range");
    if (idx >= 0) {
      // Each tile index may stand on one cell only; a repeated one would add a tile that was never
      // dealt.
      if (seen[static_cast<size_t>(idx)]) return refuse("a tile is on two cells");
      seen[static_cast<size_t>(idx)] = true;
      if (type <= 0) return refuse("a tile has no face");
    } else if (type != 0 && type != -1) {
      // Both values occur in play: Take leaves -1 in a matched cell, and DropColumn writes 0 into
      // a cell it empties.
      return refuse("an empty cell has a face");
    }
  }
  // Counted again from the cells, not taken from the state. The free marks, the hint and
  // pairCount_ still belong to the old position until the next scan.
  tilesLeft_ = 0;
  for (int k = 0; k < state.count; ++k) {
    const auto i = static_cast<size_t>(k);
    CCells& c = grid_(builtAt_[i].x, builtAt_[i].y, builtAt_[i].z);
    c.Type = state.type[i];
    c.Idx = state.idx[i];
    tilesLeft_ += c.Idx >= 0;
  }
  return true;
}

// ---- The free rule and the scans ----

int Board::Blocking(int x, int y, int z) const {
  // A tile is blocked when both neighbours along z, or both along x, are there; one on each axis
  // leaves it free, and tiles above or below do not count. A tile shut in on both axes reports
  // kBlockedZ, as z is tested first.
  const CellGrid& g = grid_;
  if (g(x, y, z - 1).Type > 0 && g(x, y, z + 1).Type > 0) return kBlockedZ;
  if (g(x - 1, y, z).Type > 0 && g(x + 1, y, z).Type > 0) return kBlockedX;
  return kFree;
}

// Must run before FindPartner, CountFreePairs and TargetedSwap, which trust EnChk. It also clears
// TempB, so pairing starts afresh.
int Board::MarkFree() {
  CellGrid& g = grid_;
  for (int x = 0; x < maxX_; ++x)
    for (int y = 0; y < maxY_; ++y)
      for (int z = 0; z < maxZ_; ++z) {
        g(x, y, z).EnChk = 0;
        g(x, y, z).TempB = 0;
      }
  int free = 0;
  for (int z = 1; z < maxZ_; ++z)
    for (int y = 1; y < maxY_; ++y)
      for (int x = 1; x < maxX_; ++x)
        if (g(x, y, z).Idx >= 0 && Blocking(x, y, z) == kFree) {
          g(x, y, z).EnChk = 1;
          ++free;
        }
  return free;
}

// Takes the first free, unpaired tile with the same face in scan order and marks both with TempB,
// so a later search passes over the partner. When there is none, the hint keeps its old value.
bool Board::FindPartner(int sx, int sy, int sz) {
  CellGrid& g = grid_;
  CCells& self = g(sx, sy, sz);
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 1; y < maxY_; ++y)
      for (int x = 1; x < maxX_; ++x) {
        if (x == sx && y == sy && z == sz) continue;
        CCells& c = g(x, y, z);
        if (c.TempB == 1 || c.EnChk == 0 || c.Idx < 0 || c.Type != self.Type) continue;
        c.TempB = 1;
        self.TempB = 1;
        hint_.idx1 = c.Idx;
        hint_.idx2 = self.Idx;
        hint_.x1 = x, hint_.y1 = y, hint_.z1 = z;
        hint_.x2 = sx, hint_.y2 = sy, hint_.z2 = sz;
        return true;
      }
  return false;
}

// Collects the tiles MarkFree has marked, in z, y, x order. CountPairs needs that order for its
// choice of hint.
int Board::CountFreePairs() {
  CellGrid& g = grid_;
  int n = 0;
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 1; y < maxY_; ++y)
      for (int x = 1; x < maxX_; ++x)
        if (g(x, y, z).Idx >= 0 && g(x, y, z).EnChk != 0 && n < kMaxTiles)
          freeCells_[static_cast<size_t>(n++)] = {x, y, z};
  return CountPairs(freeCells_.data(), n);
}

int Board::CountPairs(const CellPos* cells, int n) {
  // Coordinates of -1 mean there is no hint. idx1 and idx2 are not reset, so look at the
  // coordinates first.
  hint_.x1 = hint_.y1 = hint_.z1 = hint_.x2 = hint_.y2 = hint_.z2 = -1;
  // Each free tile pairs with the next unpaired free tile of its face in scan order, so one walk
  // over the free tiles, holding the unpaired one of each face, finds what a partner search per
  // tile would. The hint pair is the one whose earlier tile comes last in scan order.
  CellGrid& g = grid_;
  std::array<int, 256> waiting;  // index into `cells` of the unpaired tile of each face, or -1
  waiting.fill(-1);
  int pairs = 0;
  // With free tiles A B B A, the B pair is found first and becomes the hint. The A pair comes
  // later, but its earlier tile is at place 0, before B's at 1, so the hint stays on B.
  for (int i = 0; i < n; ++i) {
    const CellPos& t = cells[i];
    CCells& c = g(t.x, t.y, t.z);
    if (c.Type < 0 || c.Type >= static_cast<int>(waiting.size()))
      continue;  // no face: never paired
    int& w = waiting[static_cast<size_t>(c.Type)];
    if (w < 0) {
      w = i;
      continue;
    }
    const CellPos& f = cells[w];
    CCells& first = g(f.x, f.y, f.z);
    first.TempB = c.TempB = 1;
    ++pairs;
    // In the per-tile walk this pair formed when its earlier tile came up; keep the latest.
    if (hint_.x2 < 0 || std::tie(f.z, f.y, f.x) > std::tie(hint_.z2, hint_.y2, hint_.x2)) {
      hint_.idx1 = c.Idx;
      hint_.idx2 = first.Idx;
      hint_.x1 = t.x, hint_.y1 = t.y, hint_.z1 = t.z;
      hint_.x2 = f.x, hint_.y2 = f.y, hint_.z2 = f.z;
    }
    // The face is open again: a third tile of it waits for a fourth, so three tiles make one pair.
    w = -1;
  }
  pairCount_ = pairs;
  return pairs;
}

// ---- Reshuffles ----

void Board::Swap300(std::array<int, kMaxTiles>& faces, int n) {
  // n must be above zero for there to be a place to draw; both callers skip this when no tile is
  // left.
  for (int k = 0; k < 300; ++k)
    std::swap(faces[static_cast<size_t>(random_.Range(0, n))],
              faces[static_cast<size_t>(random_.Range(0, n))]);
}

// Moves faces only; every tile keeps its cell and Idx, so the same tiles are free afterwards. Pair
// marks, hint and pairCount_ are not renewed here.
void Board::PermuteFaces() {
  if (!tilesPlaced_) return;
  CellGrid& g = grid_;
  int n = 0;
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 0; y < maxY_; ++y)
      for (int x = 0; x < maxX_; ++x)
        if (g(x, y, z).Idx >= 0 && n < kMaxTiles)
          faces_[static_cast<size_t>(n++)] = g(x, y, z).Type;
  if (n == 0) return;
  Swap300(faces_, n);
  int k = 0;
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 0; y < maxY_; ++y)
      for (int x = 0; x < maxX_; ++x)
        if (g(x, y, z).Idx >= 0 && k < n) g(x, y, z).Type = faces_[static_cast<size_t>(k++)];
}

// Returns the number of attempts made. Each one mixes the faces left by the one before, and the
// last one stays on the board.
int Board::ReshuffleAttempts(int maxAttempts, bool stopAtPair) {
  if (!tilesPlaced_) return 0;
  CellGrid& g = grid_;
  int live = 0;
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 0; y < maxY_; ++y)
      for (int x = 0; x < maxX_; ++x)
        if (g(x, y, z).Idx >= 0 && live < kMaxTiles)
          liveCells_[static_cast<size_t>(live++)] = {x, y, z};
  // Which tiles are free depends on where tiles stand, not on their faces, so one scan serves
  // every attempt; only the pairing marks start afresh.
  MarkFree();
  int freeCount = 0;
  for (int k = 0; k < live; ++k) {
    const CellPos& t = liveCells_[static_cast<size_t>(k)];
    if (g(t.x, t.y, t.z).EnChk != 0) freeCells_[static_cast<size_t>(freeCount++)] = t;
  }
  const int n = live;
  int made = 0;
  while (made < maxAttempts) {
    ++made;
    if (n > 0) {
      // The same draws, in the same order, as PermuteFaces.
      for (int k = 0; k < n; ++k) {
        const CellPos& t = liveCells_[static_cast<size_t>(k)];
        faces_[static_cast<size_t>(k)] = g(t.x, t.y, t.z).Type;
      }
      Swap300(faces_, n);
      for (int k = 0; k < n; ++k) {
        const CellPos& t = liveCells_[static_cast<size_t>(k)];
        g(t.x, t.y, t.z).Type = faces_[static_cast<size_t>(k)];
        g(t.x, t.y, t.z).TempB = 0;
      }
    }
    // CountPairs stands first in the condition so that it runs on every attempt; pairCount_ and
    // the hint then fit the final faces even when stopAtPair is false.
    if (CountPairs(freeCells_.data(), freeCount) > 0 && stopAtPair) break;
  }
  return made;
}

bool Board::TargetedSwap() {
  // The marks of the last scan are current. Put the face of one free tile onto a second free
  // tile by swapping that tile's face with another tile of the first one's face.
  CellGrid& g = grid_;
  int nFree = 0, nAll = 0;
  for (int z = 1; z < maxZ_; ++z)
    for (int y = 1; y < maxY_; ++y)
      for (int x = 1; x < maxX_; ++x) {
        CCells& c = g(x, y, z);
        if (c.Idx < 0 || nAll >= kMaxTiles) continue;
        // These point into the grid itself, so the swap below changes the board directly. Every
        // entry of swapFree_ is also in swapAll_.
        swapAll_[static_cast<size_t>(nAll++)] = &c;
        if (c.EnChk == 1) swapFree_[static_cast<size_t>(nFree++)] = &c;
      }
  // A pair needs two free tiles, and moving faces cannot free another one.
  if (nFree < 2) return false;
  for (int i = 0; i < nFree; ++i) {
    CCells* keep = swapFree_[static_cast<size_t>(i)];
    for (int j = 0; j < nAll; ++j) {
      CCells* other = swapAll_[static_cast<size_t>(j)];
      if (other == keep || other->Type != keep->Type) continue;
      // Any free tile but keep will do. With free faces 5 and 9 and a blocked tile of face 5, the
      // 9 trades places with the blocked 5, and both free tiles show 5.
      CCells* change = swapFree_[0] == keep ? swapFree_[1] : swapFree_[0];
      // The two free tiles already match, so there is nothing to swap.
      if (other == change) return true;
      std::swap(change->Type, other->Type);
      return true;
    }
  }
  // Reached when no free tile shares its face with another tile on the board, so no swap could
  // make a pair.
  return false;
}

Board::AutoReshuffleResult Board::AutoReshuffle() {
  AutoReshuffleResult r;
  if (!tilesPlaced_) return r;
  r.ran = true;
  ReshuffleAttempts(kReshuffleAttempts);
  r.paired = pairCount_ > 0;
  // Random attempts can all miss (few free tiles among many faces); with no reshuffle left the
  // player would be stuck, so make a pair on purpose.
  if (!r.paired && TargetedSwap()) {
    r.swapped = true;
    // Needed before the count to clear the pair marks of the last attempt; the set of free tiles
    // is the same.
    MarkFree();
    r.paired = CountFreePairs() > 0;
  }
  return r;
}

// ---- Hash ----

uint64_t Board::HashInt(uint64_t h, int v) {
  // Takes the value as four bytes, lowest first, by shifting, so the result does not depend on the
  // machine's byte order. As unsigned, -1 becomes four bytes of 0xff.
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) {
    h ^= (u >> (8 * i)) & 0xffu;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// Continues from the h passed in, so hashes can be chained. Marks, hint and cursor are left out,
// but the Type of empty cells counts: an emptied cell with -1 hashes differently from one with 0.
uint64_t Board::Hash(uint64_t h) const {
  h = HashInt(h, maxX_);
  h = HashInt(h, maxY_);
  h = HashInt(h, maxZ_);
  h = HashInt(h, tileCount_);
  for (int z = 0; z < maxZ_; ++z)
    for (int y = 0; y < maxY_; ++y)
      for (int x = 0; x < maxX_; ++x) {
        const CCells& c = grid_(x, y, z);
        h = HashInt(h, c.Loc);
        h = HashInt(h, c.Type);
        h = HashInt(h, c.Idx);
      }
  return h;
}

}  // namespace ct

namespace ct {

// The bounds come first, so a position outside the box is answered before the grid is read.
bool Board::HasTile(int x, int y, int z) const {
  return x >= 1 && y >= 1 && z >= 1 && x < maxX_ && y < maxY_ && z < maxZ_ &&
         grid_(x, y, z).Type > 0 && grid_(x, y, z).Idx >= 0;
}

// Exposed means that at least one of the six sides is open, which is less than free: a tile with
// neighbours on all four sides and nothing above it is exposed, yet Blocking still holds it.
bool Board::Exposed(int x, int y, int z) const {
  if (!HasTile(x, y, z)) return false;
  const CellGrid& g = grid_;
  return g(x - 1, y, z).Type <= 0 || g(x + 1, y, z).Type <= 0 || g(x, y - 1, z).Type <= 0 ||
         g(x, y + 1, z).Type <= 0 || g(x, y, z - 1).Type <= 0 || g(x, y, z + 1).Type <= 0;
}

bool Board::SetCursor(CellPos c) {
  if (!Exposed(c.x, c.y, c.z)) return false;
  cursor_ = c;
  cursorSet_ = true;
  return true;
}

// Keeps a cursor that is still on an exposed tile. Otherwise it goes to the nearest one, counted
// in steps along the axes, and a tie goes to the first in y, z, x order. With no exposed tile the
// cursor ends unset.
void Board::SeatCursor() {
  if (cursorSet_ && Exposed(cursor_.x, cursor_.y, cursor_.z)) return;
  const CellPos from = cursor_;
  const bool had = cursorSet_;
  cursorSet_ = false;
  int best = 0;
  for (int y = 1; y < maxY_; ++y)
    for (int z = 1; z < maxZ_; ++z)
      for (int x = 1; x < maxX_; ++x) {
        if (!Exposed(x, y, z)) continue;
        // Without an earlier cursor every distance is 0, so the first exposed tile is taken and
        // none after it is nearer.
        const int d = had ? std::abs(x - from.x) + std::abs(y - from.y) + std::abs(z - from.z) : 0;
        if (!cursorSet_ || d < best) {
          cursor_ = {x, y, z};
          cursorSet_ = true;
          best = d;
        }
      }
}

bool Board::CursorToNextFree() {
  // Scan order as a single number, so "after the cursor" wraps round the board.
  auto order = [&](int x, int y, int z) { return (y * kBuffer + z) * kBuffer + x; };
  // An unset cursor counts as -1, before every tile, so the search begins at the first free one.
  const int start = cursorSet_ ? order(cursor_.x, cursor_.y, cursor_.z) : -1;
  int bestAfter = -1, bestAny = -1;
  CellPos after{}, any{};
  for (int y = 1; y < maxY_; ++y)
    for (int z = 1; z < maxZ_; ++z)
      for (int x = 1; x < maxX_; ++x) {
        if (!HasTile(x, y, z) || Blocking(x, y, z) != kFree) continue;
        const int o = order(x, y, z);
        if (bestAny < 0) bestAny = o, any = {x, y, z};
        if (o > start && bestAfter < 0) bestAfter = o, after = {x, y, z};
      }
  if (bestAny < 0) return false;
  // Past the last free tile it wraps to the first. If the cursor is on the only free tile, it
  // stays there and the result is still true.
  cursor_ = bestAfter >= 0 ? after : any;
  cursorSet_ = true;
  return true;
}

bool Board::CursorToLayer(int dy) {
  // Other steps are refused; with dy = 0 the loop below would never leave a layer that has no
  // exposed tile.
  if (!cursorSet_ || (dy != 1 && dy != -1)) return false;
  for (int y = cursor_.y + dy; y >= 1 && y < maxY_; y += dy) {
    bool found = false;
    CellPos best{};
    int bestD = 0;
    for (int z = 1; z < maxZ_; ++z)
      for (int x = 1; x < maxX_; ++x) {
        if (!Exposed(x, y, z)) continue;
        const int d = std::abs(x - cursor_.x) + std::abs(z - cursor_.z);
        if (!found || d < bestD) found = true, best = {x, y, z}, bestD = d;
      }
    // Stops at the first layer that has an exposed tile and skips those without. If none is left
    // in that direction, the cursor does not move.
    if (found) {
      cursor_ = best;
      return true;
    }
  }
  return false;
}

// Returns an index into candidates, or -1 when none lies that way. dir should have length 1, as
// the limits below are in the units of screen.
int Board::NearestToward(std::span<const CursorCandidate> candidates, Vec2 from, Vec2 dir) {
  int best = -1;
  float bestScore = 0.0f, bestDepth = 0.0f;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Vec2 d = candidates[i].screen - from;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Drops what is behind or at most one unit ahead, which includes the starting tile itself, and
    // what lies more than about 60 degrees to either side of dir.
    if (along <= 1.0f || across > along * 1.73f) continue;
    // Sideways distance counts double: a tile 30 ahead and 20 aside scores 70 and loses to one 60
    // straight ahead.
    const float score = along + 2.0f * across;
    // Two tiles a pixel apart on screen are one spot: the nearer one is the one seen.
    const bool sameSpot = best >= 0 && std::abs(score - bestScore) < 1.0f;
    if (best < 0 || (sameSpot ? candidates[i].depth < bestDepth : score < bestScore)) {
      best = static_cast<int>(i);
      bestScore = score;
      bestDepth = candidates[i].depth;
    }
  }
  return best;
}

}  // namespace ct
