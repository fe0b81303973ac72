// The board's rules on the Board core alone, with no scene: the deal, the free-tile rule and its
// scan, the pair count and its hint pair, the reshuffles and the targeted swap.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/board/Board.h"
#include "tests/board/board_access.h"

namespace ct {
namespace {

std::string Rows(int rows, int width) {
  std::string s;
  for (int r = 0; r < rows; ++r)
    s += std::string(static_cast<size_t>(width), '#') + (r + 1 < rows ? "-" : "/");
  return s + "z";
}

// A line of n tiles along z at x = 1: only its two ends are free.
std::string Line(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "#-";
  return s + "/z";
}

// 6 isolated tiles on one row (x = 1, 3, ..., 11), all free.
const std::string kSpaced = "#.#.#.#.#.#-/z";

class BoardRules : public ::testing::Test {
 protected:
  // A classic level with its tiles placed; faces in scan order (z, then y, then x), the rest 1.
  void Lay(const std::string& level, const std::vector<int>& faces = {}) {
    ASSERT_TRUE(board_->ParseClassic(level)) << board_->LastParseError();
    std::array<int, Board::kMaxTiles> dealt{};
    dealt.fill(1);
    ASSERT_EQ(board_->PlaceTiles(dealt, board_->TileCount()), board_->TileCount());
    SetFaces(faces);
  }
  void SetFaces(const std::vector<int>& faces) {
    size_t k = 0;
    ForTiles([&](CCells& c) {
      if (k < faces.size()) c.Type = faces[k++];
    });
  }
  template <class F>
  void ForTiles(F&& f) {
    for (int z = 0; z < board_->MaxZ(); ++z)
      for (int y = 0; y < board_->MaxY(); ++y)
        for (int x = 0; x < board_->MaxX(); ++x)
          if (Cell(x, y, z).Idx >= 0) f(Cell(x, y, z));
  }
  std::vector<int> Faces() {
    std::vector<int> out;
    ForTiles([&](CCells& c) { out.push_back(c.Type); });
    return out;
  }
  std::map<int, int> FaceCounts() {
    std::map<int, int> out;
    ForTiles([&](CCells& c) { ++out[c.Type]; });
    return out;
  }
  CCells& Cell(int x, int y, int z) { return BoardTestAccess::Grid(*board_)(x, y, z); }
  void Remove(int x, int y, int z) {
    Cell(x, y, z).Idx = -1;
    Cell(x, y, z).Type = -1;
  }

  RandomSource random_{12345};
  std::unique_ptr<Board> board_ = std::make_unique<Board>(random_);
};

TEST_F(BoardRules, DealGivesEveryFaceAnEvenCount) {
  struct Case {
    int n;
    int fours, twos, sixes, eights;  // how many faces occur 4, 2, 6, 8 times
  };
  const Case cases[] = {{66, 16, 1, 0, 0},  {136, 34, 0, 0, 0}, {138, 33, 0, 1, 0},
                        {204, 0, 0, 34, 0}, {206, 0, 0, 33, 1}, {2, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    std::array<int, Board::kMaxTiles> faces{};
    ASSERT_TRUE(board_->Deal(c.n, faces)) << c.n;
    std::map<int, int> counts;
    for (int i = 0; i < c.n; ++i) ++counts[faces[static_cast<size_t>(i)]];
    std::map<int, int> byCount;
    for (auto [face, k] : counts) {
      EXPECT_NE(face, 0) << c.n;
      ++byCount[k];
    }
    EXPECT_EQ(byCount[4], c.fours) << c.n;
    EXPECT_EQ(byCount[2], c.twos) << c.n;
    EXPECT_EQ(byCount[6], c.sixes) << c.n;
    EXPECT_EQ(byCount[8], c.eights) << c.n;
    EXPECT_EQ(faces[static_cast<size_t>(c.n)], 0) << "nothing is dealt past the tile count";
  }
}

TEST_F(BoardRules, DealDrawsOnlyFromItsOwnSource) {
  // Two seeds give two orders; one seed gives one order, whatever the shared source does.
  auto deal = [](uint64_t seed, bool drawShared) {
    RandomSource random(seed);
    auto board = std::make_unique<Board>(random);
    if (drawShared)
      for (int i = 0; i < 50; ++i) Random::NextU32();
    std::array<int, Board::kMaxTiles> faces{};
    board->Deal(66, faces);
    return faces;
  };
  EXPECT_EQ(deal(1, false), deal(1, true));
  EXPECT_NE(deal(1, false), deal(2, false));
}

TEST_F(BoardRules, DealOutsideItsRangeDealsNothingButDrawsTheFaceShuffle) {
  // The face shuffle comes first, so a refused amount still moves the source by those draws:
  // the draws after it stay where the game always had them.
  for (int n : {-2, Board::kMaxDeal + 2}) {
    RandomSource twin = random_;
    std::array<int, Board::kMaxTiles> faces{};
    faces.fill(7);
    EXPECT_FALSE(board_->Deal(n, faces)) << n;
    for (int f : faces) ASSERT_EQ(f, 7) << n;
    for (int k = 0; k < 400; ++k) twin.Range(0, Board::kFaceKinds);
    EXPECT_EQ(random_.NextU32(), twin.NextU32()) << n;
  }
}

TEST_F(BoardRules, TilesArePlacedInBuildingOrder) {
  // Two layers; building order is layer, row, column, and the deal's faces follow it.
  ASSERT_TRUE(board_->ParseClassic("#.#-.#/#-/z"));
  std::array<int, Board::kMaxTiles> dealt{};
  for (int i = 0; i < 4; ++i) dealt[static_cast<size_t>(i)] = 10 + i;
  ASSERT_EQ(board_->PlaceTiles(dealt, 4), 4);
  const Board::CellPos want[] = {{1, 3, 1}, {3, 3, 1}, {2, 3, 2}, {1, 4, 1}};
  for (int i = 0; i < 4; ++i) {
    const Board::CellPos p = board_->BuiltCell(i);
    EXPECT_EQ(p.x, want[i].x) << i;
    EXPECT_EQ(p.y, want[i].y) << i;
    EXPECT_EQ(p.z, want[i].z) << i;
    EXPECT_EQ(Cell(p.x, p.y, p.z).Idx, i);
    EXPECT_EQ(Cell(p.x, p.y, p.z).Type, 10 + i);
  }
  EXPECT_EQ(Cell(2, 3, 1).Idx, -1) << "a gap holds no tile";
  EXPECT_EQ(Cell(board_->MaxX(), board_->MaxY(), board_->MaxZ()).Idx, -1) << "one past the box";
  // Fewer tiles than the level holds: the rest of the cells stay empty.
  ASSERT_EQ(board_->PlaceTiles(dealt, 3), 3);
  EXPECT_EQ(Cell(1, 4, 1).Idx, -1);
}

TEST_F(BoardRules, FreeRuleReadsOnlyTheFourSideNeighbours) {
  // Two layers: the rule ignores the layer above.
  Lay("####-####-####/####-####-####/z");
  struct Case {
    int x, z, want;
  };
  const Case before[] = {{1, 1, Board::kFree},
                         {4, 3, Board::kFree},
                         {2, 1, Board::kBlockedX},
                         {1, 2, Board::kBlockedZ},
                         {2, 2, Board::kBlockedZ}};
  for (const Case& c : before)
    EXPECT_EQ(board_->Blocking(c.x, 3, c.z), c.want) << c.x << "," << c.z;
  // A removed neighbour (Type -1) and a cell that never held a tile (Type 0) are both open.
  Remove(1, 3, 1);
  EXPECT_EQ(board_->Blocking(2, 3, 1), Board::kFree);
  EXPECT_EQ(board_->Blocking(1, 3, 2), Board::kFree);
  EXPECT_EQ(board_->Blocking(2, 3, 2), Board::kBlockedZ) << "z is tested first";
  // The scan marks exactly the free tiles and never layer, row or column 0.
  int free = board_->MarkFree();
  int marked = 0;
  for (int x = 0; x < board_->MaxX(); ++x)
    for (int y = 0; y < board_->MaxY(); ++y)
      for (int z = 0; z < board_->MaxZ(); ++z) marked += Cell(x, y, z).EnChk;
  EXPECT_EQ(free, marked);
  EXPECT_EQ(free, 4 + 5) << "bottom layer: three corners and two tiles beside the gap; top: four";
  EXPECT_EQ(Cell(1, 3, 1).EnChk, 0) << "a removed tile is not free";
}

TEST_F(BoardRules, PairCountPairsByFaceAndLeavesTheLastPairAsHint) {
  Lay(kSpaced, {1, 2, 1, 3, 2, 1});  // x = 1, 3, 5, 7, 9, 11
  ASSERT_EQ(board_->MarkFree(), 6);
  EXPECT_EQ(board_->CountFreePairs(), 2);
  EXPECT_EQ(board_->PairCount(), 2);
  const Board::HintPair& h = board_->Hint();
  EXPECT_EQ(h.x1, 9);
  EXPECT_EQ(h.x2, 3);
  EXPECT_EQ(h.idx1, Cell(9, 3, 1).Idx);
  EXPECT_EQ(h.idx2, Cell(3, 3, 1).Idx);
  EXPECT_EQ(Cell(11, 3, 1).TempB, 0) << "the third tile of face 1 stays unpaired";

  SetFaces({1, 2, 3, 4, 5, 6});
  board_->MarkFree();
  EXPECT_EQ(board_->CountFreePairs(), 0);
  EXPECT_EQ(board_->PairCount(), 0);
  EXPECT_EQ(board_->Hint().x1, -1);
  EXPECT_EQ(board_->Hint().z2, -1);
}

// The pair count must give what a partner search per free tile in scan order gives: the same
// number of pairs, the same marks and the same hint pair.
TEST_F(BoardRules, PairCountAgreesWithThePartnerSearchOfEveryTile) {
  Lay(Rows(7, 9));
  const std::vector<int> start = Faces();
  RandomSource layout(1);
  for (int round = 1; round <= 200; ++round) {
    SetFaces(start);
    for (int z = 1; z <= 7; ++z)
      for (int x = 1; x <= 9; ++x) {
        CCells& c = Cell(x, 3, z);
        if (layout.Range(0, 5) == 0) {  // some removed tiles open up the block
          c.Idx = -1;
          c.Type = -1;
        } else if (c.Idx >= 0) {
          c.Type = 1 + layout.Range(0, 6);
        }
      }
    auto marks = [&] {
      std::vector<int> out;
      for (int z = 0; z < board_->MaxZ(); ++z)
        for (int x = 0; x < board_->MaxX(); ++x) out.push_back(Cell(x, 3, z).TempB);
      return out;
    };
    board_->MarkFree();
    const int pairs = board_->CountFreePairs();
    const Board::HintPair hint = board_->Hint();
    const std::vector<int> counted = marks();

    board_->MarkFree();
    int reference = 0;
    for (int z = 0; z < board_->MaxZ(); ++z)
      for (int y = 1; y < board_->MaxY(); ++y)
        for (int x = 1; x < board_->MaxX(); ++x) {
          const CCells& c = Cell(x, y, z);
          if (c.Idx >= 0 && c.EnChk != 0 && c.TempB != 1 && board_->FindPartner(x, y, z))
            ++reference;
        }
    ASSERT_EQ(pairs, reference) << round;
    const Board::HintPair& want = board_->Hint();
    if (reference > 0) {
      const int got[8] = {hint.x1, hint.y1, hint.z1,   hint.x2,
                          hint.y2, hint.z2, hint.idx1, hint.idx2};
      const int ref[8] = {want.x1, want.y1, want.z1,   want.x2,
                          want.y2, want.z2, want.idx1, want.idx2};
      for (int i = 0; i < 8; ++i) ASSERT_EQ(got[i], ref[i]) << round << " " << i;
    } else {
      ASSERT_EQ(hint.x1, -1) << round;
    }
    ASSERT_EQ(counted, marks()) << round;
    // Restore the removed tiles for the next round.
    std::array<int, Board::kMaxTiles> dealt{};
    dealt.fill(1);
    board_->PlaceTiles(dealt, board_->TileCount());
  }
}

// The automatic reshuffle's attempts permute exactly as the face reshuffle does.
TEST_F(BoardRules, ReshuffleAttemptsDrawLikeTheFaceReshuffle) {
  std::vector<int> start;
  for (int i = 0; i < 30; ++i) start.push_back(1 + i / 2);
  Lay(Rows(5, 6), start);
  RandomSource twin = random_;
  board_->PermuteFaces();
  const std::vector<int> byPermute = Faces();
  EXPECT_NE(byPermute, start);

  SetFaces(start);
  random_ = twin;
  EXPECT_EQ(board_->ReshuffleAttempts(1, false), 1);
  EXPECT_EQ(Faces(), byPermute);
  // Run to the end, every attempt draws: 130 attempts of 300 swaps.
  SetFaces(start);
  random_ = twin;
  EXPECT_EQ(board_->ReshuffleAttempts(Board::kReshuffleAttempts, false), Board::kReshuffleAttempts);
  for (int k = 0; k < Board::kReshuffleAttempts * 600; ++k) twin.Range(0, 30);
  EXPECT_EQ(random_.NextU32(), twin.NextU32());
}

TEST_F(BoardRules, ReshuffleStopsAtTheFirstAttemptWithAPair) {
  // Six isolated tiles, three faces twice: every attempt leaves a free pair.
  Lay(kSpaced, {1, 2, 3, 1, 2, 3});
  EXPECT_EQ(board_->ReshuffleAttempts(Board::kReshuffleAttempts), 1);
  EXPECT_GT(board_->PairCount(), 0);
}

TEST_F(BoardRules, NothingIsReshuffledBeforeTheTilesArePlaced) {
  ASSERT_TRUE(board_->ParseClassic(kSpaced));
  RandomSource twin = random_;
  board_->PermuteFaces();
  EXPECT_EQ(board_->ReshuffleAttempts(5), 0);
  EXPECT_FALSE(board_->AutoReshuffle().ran);
  EXPECT_EQ(random_.NextU32(), twin.NextU32()) << "no draws";
}

TEST_F(BoardRules, TargetedSwapGivesASecondFreeTileTheFaceOfTheFirst) {
  // A line of four along z: the ends (z = 1 and 4) are free. 0 below: the tile was matched.
  struct Case {
    const char* name;
    std::vector<int> faces;
    bool made;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"the twin of the first free face moves to the other end", {1, 2, 1, 2}, true, {1, 2, 2, 1}},
      {"a free pair already: nothing moves", {1, 2, 2, 1}, true, {1, 2, 2, 1}},
      {"the first free face has no twin: the second's twin moves to the first",
       {1, 2, 3, 2},
       true,
       {2, 1, 3, 2}},
      {"no free face has a twin", {1, 2, 3, 4}, false, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(Line(4), c.faces);
    board_->MarkFree();
    EXPECT_EQ(board_->TargetedSwap(), c.made);
    EXPECT_EQ(Faces(), c.after);
  }
  // One free tile left can pair with nothing.
  Lay(Line(2), {1, 1});
  Remove(1, 3, 2);
  board_->MarkFree();
  EXPECT_FALSE(board_->TargetedSwap());
}

// With nine faces twice each on a line of 18, a random reshuffle pairs the two free ends one time
// in 17, so some seeds miss 130 times in a row; the targeted swap must make the pair then.
TEST_F(BoardRules, AutomaticReshuffleAlwaysLeavesAPair) {
  std::vector<int> start;
  for (int z = 1; z <= 18; ++z) start.push_back(1 + (z - 1) / 2);
  Lay(Line(18), start);
  ASSERT_EQ(board_->MarkFree(), 2);
  int fellBack = 0;
  for (uint64_t seed = 1; seed < 20000 && fellBack == 0; ++seed) {
    SetFaces(start);
    random_.InitState(seed);
    const Board::AutoReshuffleResult r = board_->AutoReshuffle();
    ASSERT_TRUE(r.ran);
    ASSERT_TRUE(r.paired) << seed;
    EXPECT_EQ(board_->PairCount(), 1);
    fellBack += r.swapped;
    std::map<int, int> faces = FaceCounts();
    ASSERT_EQ(faces.size(), 9u);
    for (auto [face, n] : faces) ASSERT_EQ(n, 2) << "the faces only change places";
  }
  EXPECT_EQ(fellBack, 1) << "a seed where every random attempt missed";
  EXPECT_EQ(Cell(1, 3, 1).Type, Cell(1, 3, 18).Type);
  EXPECT_EQ(board_->Hint().z1, 18);
  EXPECT_EQ(board_->Hint().z2, 1);
}

TEST_F(BoardRules, HashFollowsTheCells) {
  Lay(kSpaced, {1, 2, 1, 3, 2, 1});
  const uint64_t h = board_->Hash();
  EXPECT_EQ(board_->Hash(), h);
  Cell(3, 3, 1).Type = 4;
  EXPECT_NE(board_->Hash(), h) << "a face";
  Cell(3, 3, 1).Type = 2;
  ASSERT_EQ(board_->Hash(), h);
  Cell(3, 3, 1).Idx = 9;
  EXPECT_NE(board_->Hash(), h) << "a tile index";
  Cell(3, 3, 1).Idx = 1;
  ASSERT_EQ(board_->Hash(), h);
  Cell(2, 3, 1).Loc = '#';
  EXPECT_NE(board_->Hash(), h) << "a level character";
  EXPECT_NE(board_->Hash(1), board_->Hash(2)) << "continues from the given value";
}

// The live tiles' cells in scan order (z, then y, then x).
std::vector<Board::CellPos> TileCells(const Board& b) {
  std::vector<Board::CellPos> out;
  for (int z = 0; z < b.MaxZ(); ++z)
    for (int y = 0; y < b.MaxY(); ++y)
      for (int x = 0; x < b.MaxX(); ++x)
        if (b.Cells()(x, y, z).Idx >= 0) out.push_back({x, y, z});
  return out;
}

TEST_F(BoardRules, TakeMatchesOnlyTwoFreeTilesOfOneFace) {
  using O = Board::TakeOutcome;
  struct Case {
    const char* name;
    const char* level;
    std::vector<int> faces;
    int a, b;  // tiles in scan order; -1 an empty cell beside the first
    O outcome;
    int tilesLeft, pairsLeft;
  };
  const Case cases[] = {
      {"a pair", kSpaced.c_str(), {1, 1, 2, 3, 2, 4}, 0, 1, O::kMatched, 4, 1},
      {"the last pair", "#.#-/z", {5, 5}, 0, 1, O::kMatched, 0, 0},
      {"faces differ", kSpaced.c_str(), {1, 1, 2, 3, 2, 4}, 0, 2, O::kDifferent, 6, 2},
      {"one tile twice", kSpaced.c_str(), {1, 1, 2, 3, 2, 4}, 3, 3, O::kNoPair, 6, 0},
      {"an empty cell", kSpaced.c_str(), {1, 1, 2, 3, 2, 4}, 0, -1, O::kNoPair, 6, 0},
      // The middle of a row of three has both row neighbours.
      {"a blocked tile", "###-/z", {7, 7, 8}, 0, 1, O::kBlocked, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board_ = std::make_unique<Board>(random_);
    Lay(c.level, c.faces);
    const std::vector<Board::CellPos> cells = TileCells(*board_);
    const Board::CellPos a = cells[static_cast<size_t>(c.a)];
    const Board::CellPos b = c.b >= 0 ? cells[static_cast<size_t>(c.b)]
                                      : Board::CellPos{a.x + 1, a.y, a.z};  // kSpaced's gap
    const uint64_t before = board_->Hash();
    const Board::TakeResult r = board_->Take(a, b, false);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.tilesLeft, c.tilesLeft);
    EXPECT_EQ(board_->TilesLeft(), c.tilesLeft);
    EXPECT_EQ(r.cleared(), c.tilesLeft == 0);
    if (!r.matched()) {
      EXPECT_EQ(board_->Hash(), before) << "a refused take changes nothing";
      continue;
    }
    EXPECT_EQ(r.pairsLeft, c.pairsLeft);
    for (const Board::CellPos& p : {a, b}) {
      EXPECT_EQ(Cell(p.x, p.y, p.z).Idx, -1);
      EXPECT_EQ(Cell(p.x, p.y, p.z).Type, -1);
    }
    // The count agrees with the marking scan the play scene runs afterwards.
    board_->MarkFree();
    EXPECT_EQ(board_->CountFreePairs(), r.pairsLeft);
  }
}

// Innovate: the tiles over each taken cell fall into it; the cell left on top is empty with face
// 0, and a gap in the column stays a gap.
TEST_F(BoardRules, TakeWithDropsLetsTheTilesAboveFall) {
  // Two columns three high at x = 1 and x = 3; faces by scan order, bottom layer first.
  Lay("#.#-/#.#-/#.#-/z", {4, 4, 6, 7, 8, 9});
  const std::vector<Board::CellPos> cells = TileCells(*board_);
  ASSERT_EQ(cells.size(), 6u);
  const Board::CellPos lowLeft = cells[0], lowRight = cells[1];
  const int bottom = lowLeft.y;
  ASSERT_EQ(cells[2].y, bottom + 1);
  const int upperLeft = Cell(1, bottom + 1, lowLeft.z).Idx;
  const int topLeft = Cell(1, bottom + 2, lowLeft.z).Idx;
  Remove(3, bottom + 1, lowRight.z);  // a gap in the right column, under its top tile
  const int topRight = Cell(3, bottom + 2, lowRight.z).Idx;

  const Board::TakeResult r = board_->Take(lowLeft, lowRight, true);
  ASSERT_TRUE(r.matched());
  EXPECT_EQ(r.tilesLeft, 4);
  EXPECT_EQ(Cell(1, bottom, lowLeft.z).Idx, upperLeft);
  EXPECT_EQ(Cell(1, bottom, lowLeft.z).Type, 6);
  EXPECT_EQ(Cell(1, bottom + 1, lowLeft.z).Idx, topLeft);
  EXPECT_EQ(Cell(1, bottom + 2, lowLeft.z).Idx, -1);
  EXPECT_EQ(Cell(1, bottom + 2, lowLeft.z).Type, 0);
  EXPECT_EQ(Cell(3, bottom, lowRight.z).Idx, topRight) << "the top tile falls through the gap";
  EXPECT_EQ(Cell(3, bottom + 1, lowRight.z).Idx, -1);

  // Without drops the same take leaves the columns standing.
  board_ = std::make_unique<Board>(random_);
  Lay("#.#-/#.#-/#.#-/z", {4, 4, 6, 7, 8, 9});
  ASSERT_TRUE(board_->Take(lowLeft, lowRight, false).matched());
  EXPECT_EQ(Cell(1, bottom, lowLeft.z).Idx, -1);
  EXPECT_EQ(Cell(1, bottom + 1, lowLeft.z).Idx, upperLeft);
}

}  // namespace
}  // namespace ct
