// The solvable dealer: the level played out on the dealer's own board, then the faces handed out
// along the order it was cleared in.
#include "game/board/SolvableDeal.h"

#include <algorithm>
#include <utility>

#include "game/board/RandomTiles.h"

namespace ct {

// Each attempt parses the level afresh, because PlayOut takes the tiles off the board as it goes.
// A failure breaks out where another try would meet the same obstacle and continues where new
// random draws could get past it. `why` keeps the reason of the last failed attempt. The faces and
// order arrays are not wiped between calls, so they mean something only when `found` is true.
const SolvableDeal& SolvableDealer::Deal(std::string_view level, const DealRules& rules,
                                         int attempts) {
  deal_.found = false;
  deal_.tiles = deal_.pairs = deal_.attempts = 0;
  deal_.why = "no play was tried";
  std::array<int, Board::kMaxTiles> dealt{};
  // One face for all tiles, so that any two free tiles count as a match and only their places
  // matter during the play.
  std::array<int, Board::kMaxTiles> oneFace{};
  oneFace.fill(1);
  for (int k = 0; k < attempts; ++k) {
    deal_.attempts = k + 1;
    deal_.level = rules.randomTiles ? DealRandomTiles(level, random_) : std::string(level);
    const bool parsed =
        rules.modern ? board_.ParseModern(deal_.level) : board_.ParseClassic(deal_.level);
    if (!parsed) {
      deal_.why = "the level is refused: " + board_.LastParseError();
      break;
    }
    // What no play can mend; with random tiles another deal of them may.
    const int n = board_.TileCount();
    if (n == 0 || n % 2 != 0 || n > Board::kMaxDeal) {
      deal_.why = n == 0 ? "the level has no tiles"
                  : n % 2 != 0
                      ? "the level has an odd number of tiles (" + std::to_string(n) + ")"
                      : "the level has more tiles (" + std::to_string(n) +
                            ") than the deal fills (" + std::to_string(Board::kMaxDeal) + ")";
      if (rules.randomTiles) continue;
      break;
    }
    // The ordinary deal's faces, drawn as it draws them; they are only placed otherwise.
    board_.Deal(n, dealt);
    // The count built must equal the count parsed: a tile without a cell could never be taken, and
    // the play could not end.
    if (board_.PlaceTiles(oneFace, n) != n) {
      deal_.why = "some tiles lie outside the level's box, where no tile is built";
      if (rules.randomTiles) continue;
      break;
    }
    // The next try draws other pairs, so even a level without random tiles is worth playing again.
    if (!PlayOut(rules.dropAbove)) {
      deal_.why = "the play ran out of free tiles";
      continue;
    }
    if (!HandOutFaces(dealt)) {
      deal_.why = "the ordinary deal gave a face an odd count";
      break;
    }
    deal_.found = true;
    deal_.tiles = n;
    deal_.why.clear();
    return deal_;
  }
  // PlayOut counts pairs as it takes them, so a play that got stuck leaves a partial count behind.
  deal_.pairs = 0;
  return deal_;
}

// live_ holds the remaining tiles packed into its first `live` places, and free_ is rebuilt each
// round with places in live_, not tile indexes. Every round records one pair and removes two
// tiles.
bool SolvableDealer::PlayOut(bool dropAbove) {
  const Board& board = board_;
  const int n = board.TileCount();
  for (int i = 0; i < n; ++i) {
    at_[static_cast<size_t>(i)] = board.BuiltCell(i);
    live_[static_cast<size_t>(i)] = i;
  }
  int live = n;
  deal_.pairs = 0;
  while (live > 0) {
    int nFree = 0;
    for (int k = 0; k < live; ++k) {
      const Board::CellPos& p = at_[static_cast<size_t>(live_[static_cast<size_t>(k)])];
      if (board.Blocking(p.x, p.y, p.z) == Board::kFree) free_[static_cast<size_t>(nFree++)] = k;
    }
    if (nFree < 2) return false;
    const int i = random_.Range(0, nFree);
    // Draws a second, different tile: j comes from one place fewer and skips over i. With nFree =
    // 4 and i = 1, a draw of 0, 1 or 2 becomes 0, 2 or 3.
    int j = random_.Range(0, nFree - 1);
    if (j >= i) ++j;
    const int ki = free_[static_cast<size_t>(i)], kj = free_[static_cast<size_t>(j)];
    const int ta = live_[static_cast<size_t>(ki)], tb = live_[static_cast<size_t>(kj)];
    const Board::CellPos pa = at_[static_cast<size_t>(ta)], pb = at_[static_cast<size_t>(tb)];
    if (!board_.Take(pa, pb, dropAbove).matched()) return false;
    deal_.order[static_cast<size_t>(deal_.pairs++)] = {ta, tb};
    // Off the list of live tiles, the later place first so that the earlier one stays put.
    for (int k : {std::max(ki, kj), std::min(ki, kj)})
      live_[static_cast<size_t>(k)] = live_[static_cast<size_t>(--live)];
    // Without drops no other tile moves, so the cells in at_ are still right.
    if (!dropAbove) continue;
    // The drops moved the tiles over both cells: read their columns again.
    for (const Board::CellPos& c : {pa, pb})
      for (int y = 1; y < board.MaxY(); ++y)
        if (const int t = board.Cells()(c.x, y, c.z).Idx; t >= 0)
          at_[static_cast<size_t>(t)] = {c.x, y, c.z};
  }
  return true;
}

// Sorting puts equal faces side by side, so each even place must equal the one after it. 3 3 5 5
// gives the pair faces 3 and 5, while 3 5 5 7 fails at the first step.
bool SolvableDealer::HandOutFaces(const std::array<int, Board::kMaxTiles>& dealt) {
  const int pairs = deal_.pairs;
  std::array<int, Board::kMaxTiles> sorted = dealt;
  std::sort(sorted.begin(), sorted.begin() + 2 * pairs);
  std::array<int, SolvableDeal::kMaxPairs> pairFace{};
  for (int k = 0; k < pairs; ++k) {
    const int f = sorted[static_cast<size_t>(2 * k)];
    if (f != sorted[static_cast<size_t>(2 * k + 1)]) return false;
    pairFace[static_cast<size_t>(k)] = f;
  }
  // Shuffles from the back, each place swapping with itself or an earlier one; otherwise the faces
  // would follow the clearing order in sorted order.
  for (int k = pairs - 1; k > 0; --k)
    std::swap(pairFace[static_cast<size_t>(k)],
              pairFace[static_cast<size_t>(random_.Range(0, k + 1))]);
  for (int k = 0; k < pairs; ++k) {
    const TilePair& p = deal_.order[static_cast<size_t>(k)];
    deal_.faces[static_cast<size_t>(p.a)] = deal_.faces[static_cast<size_t>(p.b)] =
        pairFace[static_cast<size_t>(k)];
  }
  return true;
}

// ---- The order in play ----

void ClearingOrder::Start(const SolvableDeal& deal, bool dropAbove) {
  // Both are copies, so the dealer's next deal cannot change them; Taken shortens pairs_ and
  // leaves dealt_ whole.
  dealt_ = pairs_ = deal.order;
  dealtPairs_ = rest_ = deal.found ? deal.pairs : 0;
  next_ = 0;
  dropAbove_ = dropAbove;
  live_ = deal.found;
}

void ClearingOrder::Taken(int a, int b) {
  if (!Live()) return;
  if (pairs_[static_cast<size_t>(next_)].Same(a, b)) {
    ++next_;
    return;
  }
  int later = -1;
  // Under the drops this loop never runs, so a pair other than the next one ends the order.
  for (int k = next_ + 1; k < rest_ && !dropAbove_; ++k)
    if (pairs_[static_cast<size_t>(k)].Same(a, b)) later = k;
  if (later < 0) {
    live_ = false;
    return;
  }
  // Closes the gap the taken pair leaves. With pairs A B C D, next_ = 0 and C taken, D moves to
  // place 2 and rest_ becomes 3, leaving A B D.
  std::copy(pairs_.begin() + later + 1, pairs_.begin() + rest_, pairs_.begin() + later);
  --rest_;
}

}  // namespace ct
