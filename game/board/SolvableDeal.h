// The solvable dealer: deals a level together with an order of pairs that clears it under the
// board's own rules. MakeCube asks it for a deal when the player turned "SolvableDeals" on, keeps
// the order for its hints, and the bot follows the order through the real board.
//
// The dealer plays the level out on a Board of its own before the real board is built: the tiles
// are laid with one face, two free tiles are taken at a time (Board::Take, with the Innovate drops
// when asked for) until none is left, and each pair so taken is given a pair of faces from the
// ordinary deal. Which tiles are free depends on where tiles stand, never on their faces, so the
// faces can be handed out afterwards and the order stays one the real board takes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "game/board/Board.h"

namespace ct {

// Two tiles taken together, by tile index (the building order of Board::PlaceTiles).
struct TilePair {
  int a = -1, b = -1;
  bool operator==(const TilePair& o) const { return a == o.a && b == o.b; }
  bool Holds(int t) const { return a == t || b == t; }
  bool Same(int x, int y) const { return (a == x && b == y) || (a == y && b == x); }
};

struct SolvableDeal {
  static constexpr int kMaxPairs = Board::kMaxTiles / 2;
  bool found = false;
  std::string level;  // the level as dealt: the random tiles decided
  int tiles = 0;
  std::array<int, Board::kMaxTiles> faces{};  // the face of tile i, for Board::PlaceTiles
  std::array<TilePair, kMaxPairs> order{};    // pairs in the order that clears the board
  int pairs = 0;
  int attempts = 0;  // plays tried
  std::string why;   // what stood in the way, when none was found
};

// What kind of level string the dealer reads, and what the real board will do with it.
struct DealRules {
  bool modern = false;       // the modern grammar (sections); else the classic one
  bool randomTiles = false;  // deal the '@' cells first (the challenge and random-tile pages)
  bool dropAbove = false;    // Innovate: the tiles over a match fall
};

class SolvableDealer {
 public:
  // Plays tried before giving up. A level whose tiles can be played at all is dealt on the first:
  // under the free rule each layer of two or more tiles has two free ones (the first and the last
  // in row order), so the play never runs out of free tiles; the spare tries are for random tiles
  // that come out unplayable (they are dealt again) and for rules that may come.
  static constexpr int kAttempts = 16;

  // Draws from `random`, which must outlive the dealer: the same source and state give the same
  // deal.
  explicit SolvableDealer(RandomSource& random) : random_(random), board_(random) {}

  // Deals `level`. The draws come in the ordinary deal's order first (the random tiles, then
  // Board::Deal's faces), so with the same seed the dealt tiles and the faces are the ones the
  // ordinary deal would give; only where the faces go differs. Returns the deal, which stays valid
  // until the next call.
  const SolvableDeal& Deal(std::string_view level, const DealRules& rules,
                           int attempts = kAttempts);

 private:
  // One play of the parsed level: takes free pairs at random until the board is clear. False when
  // no two tiles are free while some are left.
  bool PlayOut(bool dropAbove);
  // Gives each pair of the order a pair of faces from the ordinary deal, in random order.
  bool HandOutFaces(const std::array<int, Board::kMaxTiles>& dealt);

  RandomSource& random_;
  Board board_;
  SolvableDeal deal_;
  // Scratch of a play: where each tile stands now, and the tiles still on the board.
  std::array<Board::CellPos, Board::kMaxTiles> at_{};
  std::array<int, Board::kMaxTiles> live_{};
  std::array<int, Board::kMaxTiles> free_{};
};

// The order of a solvable deal while the level is played: what the hint offers next, for as long
// as the board is still on a way the order clears. Taking the next pair follows the order. Without
// drops, taking a later pair of the order keeps the rest good as well: taking tiles away never
// blocks a tile, so every pair still comes free in its turn. Anything else (two tiles of two
// pairs, any other pair under the Innovate drops, a reshuffle) leaves the order behind.
class ClearingOrder {
 public:
  void Start(const SolvableDeal& deal, bool dropAbove);
  void Forget() { live_ = false; }
  // Whether the board is still on the order.
  bool Live() const { return live_ && next_ < rest_; }
  // The pair to take next (while Live).
  TilePair Next() const { return pairs_[static_cast<size_t>(next_)]; }
  // Tiles a and b were taken as a pair.
  void Taken(int a, int b);
  // The order as dealt, whatever play did since.
  const std::array<TilePair, SolvableDeal::kMaxPairs>& Dealt() const { return dealt_; }
  int DealtPairs() const { return dealtPairs_; }

 private:
  std::array<TilePair, SolvableDeal::kMaxPairs> dealt_{};
  std::array<TilePair, SolvableDeal::kMaxPairs> pairs_{};  // the order still ahead from next_
  int dealtPairs_ = 0;
  int next_ = 0, rest_ = 0;
  bool dropAbove_ = false;
  bool live_ = false;
};

}  // namespace ct
