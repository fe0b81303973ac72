// Board: the rules of one level, with no scene objects and no class-wide state. It owns the level
// buffer and the cell grid that the two parsers fill, the face deal, the free-tile rule and its
// scan, the pair count with its hint pair, the reshuffles and the targeted swap. MakeCube holds
// one and puts tiles, animations and messages around it; the rule tests drive it directly.
// Every random draw comes from the source given at construction, in the game's own order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/random.h"
#include "game/board/CCells.h"

namespace ct {

class Board {
 public:
  static constexpr int kMaxTiles = 500;
  static constexpr int kSections = 16;
  static constexpr int kBuffer = 20;              // level buffer: 20 x 20 x 20 cells
  static constexpr int kClassicScanLimit = 5000;  // characters a classic parse looks at
  static constexpr int kModernPieceLimit = 9002;  // characters of one modern piece
  static constexpr int kHeaderLength = 17;
  static constexpr int kReshuffleAttempts = 130;
  static constexpr int kMaxDeal = 272;  // the most tiles the deal fills
  // Face codes in deal order and a closing 0: three suits of nine, then the seven honours.
  static constexpr std::array<int, 35> kFaceCodes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19,
                                                     20, 21, 22, 23, 24, 25, 33, 34, 35, 36, 37, 38,
                                                     39, 40, 41, 49, 50, 51, 52, 53, 54, 55, 0};
  static constexpr int kFaceKinds = 34;

  // What stops a tile from being taken (MakeCube::CheckOneCanbeSelect's values).
  enum Blocked : int { kFree = 0, kBlockedX = -1, kBlockedZ = -2 };

  struct CellPos {
    int x, y, z;
  };
  // The pair a hint shows: the cells of its two tiles (-1 when the last count found none) and
  // their tile indices (kept from the last pair found).
  struct HintPair {
    int x1 = -1, y1 = -1, z1 = -1;
    int x2 = -1, y2 = -1, z2 = -1;
    int idx1 = 0, idx2 = 0;
  };
  // A modern section header as read: face type digit, rotation in degrees, and the offsets as
  // written (50 is the centre, a step is a quarter cell).
  struct SectionHeader {
    int faceType = 0;
    std::array<int, 3> rot{};
    std::array<int, 3> offset{};
  };
  // What a take of two tiles did.
  enum class TakeOutcome {
    kMatched,
    kNoPair,     // the two cells are one, or one holds no tile
    kBlocked,    // a tile is not free
    kDifferent,  // the faces differ
  };
  struct TakeResult {
    TakeOutcome outcome = TakeOutcome::kNoPair;
    int tilesLeft = 0;
    int pairsLeft = 0;  // free pairs after the match (and the drops)
    bool matched() const { return outcome == TakeOutcome::kMatched; }
    bool cleared() const { return matched() && tilesLeft == 0; }
  };
  // Where the game stands: the face and tile of every cell a tile was built on, in building
  // order (BuiltCell(k)). Matches, drops and reshuffles change only those cells, so this is the
  // whole of what play changes: undo, redo and a kept game put it back with LoadState.
  struct TileState {
    int count = 0;                         // cells, = the tiles placed
    std::array<int8_t, kMaxTiles> type{};  // the cells' Type
    std::array<int16_t, kMaxTiles> idx{};  // the cells' Idx
    int TilesLeft() const;
    bool operator==(const TileState& o) const;
  };
  struct AutoReshuffleResult {
    bool ran = false;      // there were tiles to reshuffle
    bool paired = false;   // a free pair exists afterwards
    bool swapped = false;  // every random attempt missed and the targeted swap made the pair
  };

  // The source must outlive the board.
  explicit Board(RandomSource& random) : random_(random) {}

  // The grid, to read: only the board's own rules write it (tests set up positions through
  // BoardTestAccess).
  const CellGrid& Cells() const { return grid_; }

  // ---- Level strings ----
  // Both parses fill the level buffer, copy it into the grid's Loc over the live box and set the
  // tile count and the box. A level that cannot be one (a tile outside the level buffer, more
  // than 500 tiles, a box larger than the grid, a short section header) is refused: no tiles, a
  // 1 x 1 x 1 box, the reason in LastParseError(), and false.
  bool ParseClassic(std::string_view level);
  bool ParseModern(std::string_view level);
  const std::string& LastParseError() const { return parseError_; }
  int TileCount() const { return tileCount_; }  // tiles as the parser counted them
  int MaxX() const { return maxX_; }            // widest measured row + 1
  int MaxY() const { return maxY_; }            // layer counter at the end marker + 1
  int MaxZ() const { return maxZ_; }            // most rows in a layer + 1
  // Whether the last parse read a header for section i, even one it then refused, and what the
  // header said.
  bool SectionHeaderRead(int i) const { return headerRead_[static_cast<size_t>(i)]; }
  // Whether a header of the last parse set section i (a refused level sets none).
  bool SectionHeaderSet(int i) const { return SectionHeaderRead(i) && parseError_.empty(); }
  const SectionHeader& Section(int i) const { return headers_[static_cast<size_t>(i)]; }
  // "100 * d0 + 10 * d1 + d2" of the first three characters (digits are not checked); the
  // caller guarantees the length.
  static int str3int(std::string_view str);
  static int str2int(std::string_view str);

  // ---- The deal (MakeCube::SetLevel0) ----
  // Shuffles the 34 faces, then writes `amount` faces into faces[0..amount), every face an even
  // number of times, and shuffles them. Past the amount nothing is cleared. An amount outside
  // 0..272 deals nothing (the face shuffle is still drawn) and returns false.
  bool Deal(int amount, std::array<int, kMaxTiles>& faces);

  // ---- Tiles ----
  // Clears the tile index of every cell of the box and one past it, then puts tiles 0..count-1,
  // face faces[i], on the tile cells of the box in building order (layer, row, column). Returns
  // the tiles placed; BuiltCell(i) is where tile i went.
  int PlaceTiles(const std::array<int, kMaxTiles>& faces, int count);
  bool TilesPlaced() const { return tilesPlaced_; }
  int PlacedCount() const { return placedCount_; }
  CellPos BuiltCell(int i) const { return builtAt_[static_cast<size_t>(i)]; }
  // A level character that makes a tile: '#' and the section letters 'a'..'n'.
  static bool IsTileChar(int loc) { return loc == '#' || (loc >= 'a' && loc <= 'n'); }

  // ---- Where the game stands ----
  void SaveState(TileState& out) const;
  // Puts a saved state back: the cells' faces and tiles and the tile count. Refused (false, the
  // reason in *why, nothing changed) unless it fits the tiles placed: the same cell count, every
  // tile index at most once and below it, a live tile with a face, an empty cell with none (-1
  // taken, 0 emptied by a drop).
  bool LoadState(const TileState& state, std::string* why = nullptr);

  // ---- The free rule and the scans ----
  // A tile is blocked when it has tiles on both sides along z (tested first), or along x.
  // Layers never block each other.
  int Blocking(int x, int y, int z) const;
  // Clears the free and paired marks over the box and marks every free tile (never layer, row
  // or column 0). Returns the free tiles (MakeCube::MaskCanbeSelect).
  int MarkFree();
  // Counts the free pairs among the marked tiles: each free tile pairs with the next unpaired
  // free tile of its face in scan order (layer-major z, then y, then x). Marks the paired
  // tiles, sets the hint pair and returns the count (MakeCube::CheckAllEnPair).
  int CountFreePairs();
  // The partner search of one tile that the count must agree with: the first unpaired free tile
  // of its face in scan order pairs with it and becomes the hint (MakeCube::CheckGropEnPair).
  bool FindPartner(int x, int y, int z);
  int PairCount() const { return pairCount_; }
  const HintPair& Hint() const { return hint_; }

  // ---- The match ----
  // Takes the tiles at a and b when both are free and show the same face: their cells empty and
  // the count drops by two. With dropAbove (Innovate), the tiles over each cell then fall to close
  // the gap, the higher cell's column first. Anything else changes nothing. Leaves the free marks
  // and the hint pair as they were: the play scene counts again once the board is still.
  TakeResult Take(CellPos a, CellPos b, bool dropAbove);
  int TilesLeft() const { return tilesLeft_; }
  // The tiles over (x, y, z) move down, in order, to fill the column from that cell up; gaps
  // between them stay, and the cells left at the top are emptied with face 0.
  void DropColumn(int x, int y, int z);
  // Free pairs now, without touching the marks: each face's free tiles, two to a pair.
  int FreePairsNow() const;

  // ---- Reshuffles ----
  // Permutes the faces among the live tiles with 300 random swaps (MakeCube::RandomStartup).
  void PermuteFaces();
  // Attempts of the automatic reshuffle (permute, count), stopping at the first that leaves a
  // pair unless told to run them all. Returns the attempts made; PairCount() is the last one's.
  int ReshuffleAttempts(int maxAttempts, bool stopAtPair = true);
  // With the marks of the last scan: gives a second free tile the face of a first one by
  // swapping it with another tile of that face. False when no free tile's face has a twin.
  bool TargetedSwap();
  // Up to 130 attempts until a free pair exists; when all miss, the targeted swap.
  AutoReshuffleResult AutoReshuffle();

  // ---- The key cursor ----
  // The tile a player steers with the keys. It stands only on a live tile that shows a face (one
  // of its six neighbour cells holds none), never on one buried in the stack. Layers are y.
  bool HasTile(int x, int y, int z) const;
  bool Exposed(int x, int y, int z) const;
  bool CursorSet() const { return cursorSet_; }
  CellPos Cursor() const { return cursor_; }
  // Puts the cursor on a cell; false (and no move) when no exposed tile is there.
  bool SetCursor(CellPos c);
  // After a take or a drop: the cursor stays while its cell still shows a tile, else goes to the
  // nearest exposed tile (by cell distance, ties in scan order); none when no tile is left.
  void SeatCursor();
  // Tab: the next free tile after the cursor in scan order (layer, row, column), wrapping; the
  // first free one when there is no cursor. False when no tile is free.
  bool CursorToNextFree();
  // PageUp / PageDown: the exposed tile of the next layer up (dy 1) or down (-1) that holds one,
  // nearest to the cursor's column. False when no layer that way holds an exposed tile.
  bool CursorToLayer(int dy);
  // An exposed tile as the camera shows it: its cell, its centre on screen and its depth.
  struct CursorCandidate {
    CellPos cell;
    Vec2 screen;
    float depth;
  };
  // The arrow keys: the nearest candidate from `from` in screen direction `dir` (unit, y up),
  // ahead and within 60 degrees, by distance along plus twice across, a nearer one first when
  // two stand on one spot. -1 when none lies that way.
  static int NearestToward(std::span<const CursorCandidate> candidates, Vec2 from, Vec2 dir);
  // The layers the level's tiles were placed on, bottom to top (the cursor's "layer 3 of 5"),
  // and the lowest of them.
  int Layers() const { return topLayer_ >= bottomLayer_ ? topLayer_ - bottomLayer_ + 1 : 0; }
  int BottomLayer() const { return bottomLayer_; }

  // FNV-1a over the box, the tile count and the Loc, Type and Idx of every cell of the box,
  // continued from `h`: equal boards hash equal, whatever order they came about in.
  static constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
  uint64_t Hash(uint64_t h = kFnvOffset) const;
  static uint64_t HashInt(uint64_t h, int v);

 private:
  friend struct BoardTestAccess;
  void ClearLevelBuffer();
  // Writes a tile character into the level buffer, or says why it does not fit.
  bool StoreTile(int x, int y, int z, char ch, std::string* error);
  bool FinishParse(int tiles, int maxX, int maxY, int maxZ, std::string error);
  int& Buffer(int x, int y, int z) {
    return levelBuffer_[static_cast<size_t>((x * kBuffer + y) * kBuffer + z)];
  }
  // The pair count over free tiles listed in scan order.
  int CountPairs(const CellPos* cells, int n);
  // 300 random swaps of the first n faces.
  void Swap300(std::array<int, kMaxTiles>& faces, int n);

  RandomSource& random_;
  CellGrid grid_;
  std::array<int, kBuffer * kBuffer * kBuffer> levelBuffer_{};
  std::array<bool, kSections> headerRead_{};
  std::array<SectionHeader, kSections> headers_{};
  std::string parseError_;
  int tileCount_ = 0;
  int tilesLeft_ = 0;
  int maxX_ = 0, maxY_ = 0, maxZ_ = 0;
  bool tilesPlaced_ = false;
  int placedCount_ = 0;
  std::array<CellPos, kMaxTiles> builtAt_{};
  HintPair hint_;
  int pairCount_ = 0;
  CellPos cursor_{0, 0, 0};
  int bottomLayer_ = 1, topLayer_ = 0;
  bool cursorSet_ = false;
  // Scratch of the scans, kept here so that no frame allocates.
  std::array<CellPos, kMaxTiles> liveCells_{};
  std::array<CellPos, kMaxTiles> freeCells_{};
  std::array<int, kMaxTiles> faces_{};
  std::array<CCells*, kMaxTiles> swapFree_{};
  std::array<CCells*, kMaxTiles> swapAll_{};
};

}  // namespace ct
