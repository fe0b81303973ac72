// The solvable dealer on the Board core alone: hand-made stacks it must deal, each deal replayed
// move by move through Board::Take on a board of its own; stacks no play clears, where it must
// give up and say why; seeds that reproduce; the faces are the ordinary deal's; and the order as
// play follows it (ClearingOrder), checked against the core as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/board/Board.h"
#include "game/board/RandomTiles.h"
#include "game/board/SolvableDeal.h"
#include "game/levels/LevelLookup.h"

namespace ct {
namespace {

struct Stack {
  const char* what;
  std::string level;
  DealRules rules;
};

std::string Rows(int rows, int width) {
  std::string s;
  for (int r = 0; r < rows; ++r)
    s += std::string(static_cast<size_t>(width), '#') + (r + 1 < rows ? "-" : "/");
  return s + "z";
}

std::string LineAlongZ(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "#-";
  return s + "/z";
}

constexpr DealRules kClassic{};
constexpr DealRules kInnovate{false, false, true};
constexpr DealRules kModern{true, false, false};
constexpr DealRules kRandomTiles{false, true, false};

// Small stacks, each with a reason to be here.
const std::vector<Stack>& HandMade() {
  static const std::vector<Stack> stacks = {
      {"two tiles", "##-/z", kClassic},
      // Only the two ends are ever free: the order must eat the line from its ends.
      {"a line along z", LineAlongZ(8), kClassic},
      // A solid block: the four corners are free, the middle only once its row or column opened.
      {"a solid block", Rows(3, 4), kClassic},
      {"a cross on two layers", ".#.-###-.#./#/z", kClassic},
      // Three layers of a block with drops: every match moves the tiles above it.
      {"three layers falling", "###-###/###-###/###-###/z", kInnovate},
      // Holes in the columns: the drops carry tiles over the gaps, which stay.
      {"columns with gaps falling", "#.#-.#./###-#.#/#.#-##./z", kInnovate},
      {"columns with gaps standing", "#.#-.#./###-#.#/#.#-##./z", kClassic},
      // Two turned and moved sections: the rules go by the grid, where the sections stand as read.
      {"modern sections", "A1090000000505050-B1000180000505050-ab#a-b##b/a..a/z", kModern},
      // The '@' cells are dealt first, then the tiles they made.
      {"random tiles", "#@@#-@##@/@@@@-@..@/z", kRandomTiles},
      {"random tiles on a block", "####-####/@@@@-@@@@/@@@@-@@@@/z", kRandomTiles},
  };
  return stacks;
}

// The cell tile `tile` stands on, read from the board.
bool Where(const Board& b, int tile, Board::CellPos* at) {
  for (int z = 1; z < b.MaxZ(); ++z)
    for (int y = 1; y < b.MaxY(); ++y)
      for (int x = 1; x < b.MaxX(); ++x)
        if (b.Cells()(x, y, z).Idx == tile) {
          *at = {x, y, z};
          return true;
        }
  return false;
}

// Lays the deal on a board of its own and takes its pairs, in `order`, through Board::Take: each
// pair free and of one face when its turn comes, taken, and, until the last, a free pair left for
// the game's count and two free tiles for its scan (so it neither reshuffles nor stalls).
::testing::AssertionResult ClearsInOrder(const SolvableDeal& d, const DealRules& rules,
                                         const std::vector<TilePair>& order) {
  RandomSource unused;
  auto board = std::make_unique<Board>(unused);
  if (!(rules.modern ? board->ParseModern(d.level) : board->ParseClassic(d.level)))
    return ::testing::AssertionFailure() << "refused: " << board->LastParseError();
  if (board->TileCount() != d.tiles || board->PlaceTiles(d.faces, d.tiles) != d.tiles)
    return ::testing::AssertionFailure() << "the level does not hold the dealt tiles";
  std::vector<int> seen(static_cast<size_t>(d.tiles), 0);
  for (size_t k = 0; k < order.size(); ++k) {
    const TilePair& p = order[k];
    Board::CellPos a{}, b{};
    if (!Where(*board, p.a, &a) || !Where(*board, p.b, &b))
      return ::testing::AssertionFailure() << "pair " << k << ": a tile is gone";
    ++seen[static_cast<size_t>(p.a)];
    ++seen[static_cast<size_t>(p.b)];
    const CCells& ca = board->Cells()(a.x, a.y, a.z);
    const CCells& cb = board->Cells()(b.x, b.y, b.z);
    if (board->Blocking(a.x, a.y, a.z) != Board::kFree ||
        board->Blocking(b.x, b.y, b.z) != Board::kFree)
      return ::testing::AssertionFailure() << "pair " << k << " is not free";
    if (ca.Type != cb.Type || ca.Type <= 0)
      return ::testing::AssertionFailure()
             << "pair " << k << " shows faces " << ca.Type << " and " << cb.Type;
    const Board::TakeResult r = board->Take(a, b, rules.dropAbove);
    if (!r.matched()) return ::testing::AssertionFailure() << "pair " << k << " was not taken";
    if (k + 1 < order.size() && (r.pairsLeft < 1 || board->MarkFree() < 2))
      return ::testing::AssertionFailure() << "after pair " << k << " the game would stall";
  }
  if (board->TilesLeft() != 0)
    return ::testing::AssertionFailure() << board->TilesLeft() << " tiles are left";
  if (std::any_of(seen.begin(), seen.end(), [](int n) { return n != 1; }))
    return ::testing::AssertionFailure() << "the order does not take every tile once";
  return ::testing::AssertionSuccess();
}

std::vector<TilePair> OrderOf(const SolvableDeal& d) {
  return {d.order.begin(), d.order.begin() + d.pairs};
}

// The ordinary deal from the same seed: the random tiles as it deals them, and its faces.
struct Ordinary {
  std::string level;
  std::vector<int> faces;  // sorted
};
Ordinary OrdinaryDeal(const Stack& s, uint64_t seed) {
  RandomSource rng(seed);
  Ordinary o;
  o.level = s.rules.randomTiles ? DealRandomTiles(s.level, rng) : s.level;
  auto board = std::make_unique<Board>(rng);
  if (s.rules.modern)
    board->ParseModern(o.level);
  else
    board->ParseClassic(o.level);
  std::array<int, Board::kMaxTiles> faces{};
  board->Deal(board->TileCount(), faces);
  o.faces.assign(faces.begin(), faces.begin() + board->TileCount());
  std::sort(o.faces.begin(), o.faces.end());
  return o;
}

TEST(SolvableDeal, HandMadeStacksAreDealtWithAnOrderTheBoardTakes) {
  RandomSource rng;
  SolvableDealer dealer(rng);
  for (const Stack& s : HandMade()) {
    SCOPED_TRACE(s.what);
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      rng.InitState(seed);
      const SolvableDeal& d = dealer.Deal(s.level, s.rules);
      ASSERT_TRUE(d.found) << d.why;
      EXPECT_EQ(d.attempts, 1) << "every stack here is played out on the first try";
      EXPECT_EQ(d.pairs * 2, d.tiles);
      EXPECT_TRUE(ClearsInOrder(d, s.rules, OrderOf(d)));
      // Where the faces go is the dealer's; which tiles and faces, the ordinary deal's.
      const Ordinary o = OrdinaryDeal(s, seed);
      EXPECT_EQ(d.level, o.level);
      std::vector<int> faces(d.faces.begin(), d.faces.begin() + d.tiles);
      std::sort(faces.begin(), faces.end());
      EXPECT_EQ(faces, o.faces);
    }
  }
}

// Stacks that no play clears: the dealer gives up at once, says why, and hands out no order.
TEST(SolvableDeal, NoDealForAStackNoPlayClears) {
  const Stack cases[] = {
      {"an odd number of tiles", "###-/z", kClassic},
      // The row is never ended, so the box has no column for its tiles: none is ever built.
      {"tiles outside the box", "##/z", kClassic},
      {"no tiles", "z", kClassic},
      {"more tiles than the deal fills", Rows(16, 18), kClassic},
      {"a refused level", "A10900-#a/z", kModern},
  };
  const char* why[] = {"odd number of tiles (3)", "outside the level's box", "no tiles",
                       "more tiles (288) than the deal fills (272)", "refused: section header"};
  RandomSource rng(7);
  SolvableDealer dealer(rng);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const SolvableDeal& d = dealer.Deal(cases[i].level, cases[i].rules);
    EXPECT_FALSE(d.found);
    EXPECT_EQ(d.pairs, 0);
    EXPECT_EQ(d.attempts, 1) << "a stack that cannot change is not tried again";
    EXPECT_NE(d.why.find(why[i]), std::string::npos) << d.why;
  }
  // A deal found after one that was not carries no word of the failure.
  EXPECT_TRUE(dealer.Deal("##-/z", kClassic).found);
  EXPECT_TRUE(dealer.Deal("##-/z", kClassic).why.empty());
}

// Random tiles that come out unplayable are dealt again, within the dealer's tries: over a level
// whose '@' cells the deal cannot even out, every try fails and the dealer says so.
TEST(SolvableDeal, RandomTilesThatCannotBeDealtUseUpTheTries) {
  RandomSource rng(3);
  SolvableDealer dealer(rng);
  // One '#', and one '@' over an empty cell, which never becomes a tile: odd on every deal.
  const SolvableDeal& d = dealer.Deal("#.-/.@-/z", kRandomTiles, 5);
  EXPECT_FALSE(d.found);
  EXPECT_EQ(d.attempts, 5);
  EXPECT_NE(d.why.find("odd"), std::string::npos) << d.why;
}

struct RealLevel {
  const char* what;
  std::string_view level;
  DealRules rules;
};

std::vector<RealLevel> RealLevels() {
  return {
      {"the largest classic level", LookupLevel(0, 0, 0, 71).string, kClassic},
      {"the largest level with drops", LookupLevel(0, 0, 0, 71).string, kInnovate},
      {"a modern level", LookupLevel(1, 2, 0, 3).string, kModern},
      {"a random-tile level", LookupRandomTileLevel(7).string, kRandomTiles},
      {"a challenge level", LookupChallengeLevel(90).string, kRandomTiles},
  };
}

// The deal follows the seed: the same seed deals the same level, faces and order; another seed
// deals another.
TEST(SolvableDeal, TheSeedDecidesTheDeal) {
  RandomSource rng;
  SolvableDealer dealer(rng);
  for (const RealLevel& l : RealLevels()) {
    SCOPED_TRACE(l.what);
    ASSERT_FALSE(l.level.empty());
    auto deal = [&](uint64_t seed) {
      rng.InitState(seed);
      return dealer.Deal(l.level, l.rules);  // a copy: the next call overwrites the dealer's
    };
    const SolvableDeal a = deal(21), b = deal(21), c = deal(22);
    ASSERT_TRUE(a.found && c.found) << a.why << c.why;
    EXPECT_GT(a.tiles, 50);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.faces, b.faces);
    EXPECT_EQ(a.order, b.order);
    EXPECT_TRUE(a.order != c.order || a.faces != c.faces);
    EXPECT_TRUE(ClearsInOrder(a, l.rules, OrderOf(a)));
  }
}

// ---- The order in play ----

// Whether both tiles of the pair are free on the board as dealt: a pair a player may take first.
bool FreeAtStart(const SolvableDeal& d, const DealRules& rules, const TilePair& p) {
  RandomSource unused;
  auto board = std::make_unique<Board>(unused);
  if (!(rules.modern ? board->ParseModern(d.level) : board->ParseClassic(d.level))) return false;
  board->PlaceTiles(d.faces, d.tiles);
  Board::CellPos a{}, b{};
  return Where(*board, p.a, &a) && Where(*board, p.b, &b) &&
         board->Blocking(a.x, a.y, a.z) == Board::kFree &&
         board->Blocking(b.x, b.y, b.z) == Board::kFree;
}

// Without drops, a pair of the order that is free before its turn may be taken first, and the
// rest of the order still clears: taking tiles away never blocks one. The claim ClearingOrder
// rests on, tried on the core for every such pair of a deal.
TEST(ClearingOrder, WithoutDropsALaterPairTakenFirstLeavesAnOrderThatClears) {
  RandomSource rng;
  SolvableDealer dealer(rng);
  int tried = 0;
  for (const Stack& s : HandMade()) {
    if (s.rules.dropAbove) continue;
    SCOPED_TRACE(s.what);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      rng.InitState(seed);
      const SolvableDeal& d = dealer.Deal(s.level, s.rules);
      ASSERT_TRUE(d.found);
      for (int first = 1; first < d.pairs; ++first) {
        if (!FreeAtStart(d, s.rules, d.order[static_cast<size_t>(first)])) continue;
        ++tried;
        ClearingOrder order;
        order.Start(d, false);
        const TilePair early = d.order[static_cast<size_t>(first)];
        order.Taken(early.b, early.a);
        ASSERT_TRUE(order.Live());
        std::vector<TilePair> played = {early};
        for (ClearingOrder rest = order; rest.Live(); rest.Taken(rest.Next().a, rest.Next().b))
          played.push_back(rest.Next());
        ASSERT_EQ(static_cast<int>(played.size()), d.pairs);
        EXPECT_TRUE(ClearsInOrder(d, s.rules, played)) << "pair " << first << " first";
      }
    }
  }
  EXPECT_GT(tried, 100) << "too few pairs were free before their turn to show much";
}

// Which takes the order follows and which leave it behind.
TEST(ClearingOrder, FollowsItsPairsAndLeavesTheRest) {
  RandomSource rng(5);
  SolvableDealer dealer(rng);
  const SolvableDeal d = dealer.Deal(Rows(3, 4), kClassic);
  ASSERT_TRUE(d.found);
  ASSERT_GE(d.pairs, 4);
  const TilePair p0 = d.order[0], p1 = d.order[1], p2 = d.order[2];
  struct Case {
    const char* what;
    bool dropAbove;
    std::vector<TilePair> taken;
    bool live;
    TilePair next;  // while live
  };
  const Case cases[] = {
      {"nothing taken", false, {}, true, p0},
      {"the next pair, either way round", false, {{p0.b, p0.a}}, true, p1},
      {"a later pair", false, {p2}, true, p0},
      {"a later pair, then the next", false, {p2, p0}, true, p1},
      {"a later pair under drops", true, {p2}, false, {}},
      {"the next pair under drops", true, {p0}, true, p1},
      {"two tiles of two pairs", false, {{p0.a, p1.a}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearingOrder order;
    order.Start(d, c.dropAbove);
    for (const TilePair& t : c.taken) order.Taken(t.a, t.b);
    EXPECT_EQ(order.Live(), c.live);
    if (c.live) {
      EXPECT_TRUE(order.Next() == c.next);
    }
    EXPECT_EQ(order.DealtPairs(), d.pairs) << "the dealt order stays as it was dealt";
    EXPECT_TRUE(order.Dealt() == d.order);
  }
  ClearingOrder order;
  order.Start(d, false);
  order.Forget();
  EXPECT_FALSE(order.Live());
  // Taking every pair in turn runs the order out.
  order.Start(d, true);
  for (int k = 0; k < d.pairs; ++k) order.Taken(d.order[k].a, d.order[k].b);
  EXPECT_FALSE(order.Live());
  // An order that was never found is never live.
  SolvableDeal none;
  order.Start(none, false);
  EXPECT_FALSE(order.Live());
}

}  // namespace
}  // namespace ct
