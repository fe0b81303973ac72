// The key cursor on the Board core: which tiles it may stand on, Tab's walk over the free tiles,
// the layer keys, where it goes when its tile is taken, and the arrows' pick on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/board/Board.h"
#include "tests/board/board_access.h"

namespace ct {
namespace {

using Cell = Board::CellPos;
bool Same(Cell a, Cell b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

class Cursor : public ::testing::Test {
 protected:
  void Lay(const std::string& level) {
    ASSERT_TRUE(board_->ParseClassic(level)) << board_->LastParseError();
    std::array<int, Board::kMaxTiles> faces{};
    faces.fill(1);
    ASSERT_EQ(board_->PlaceTiles(faces, board_->TileCount()), board_->TileCount());
  }
  void Remove(Cell c) {
    CCells& cell = BoardTestAccess::Grid(*board_)(c.x, c.y, c.z);
    cell.Idx = -1;
    cell.Type = -1;
  }
  RandomSource random_{7};
  std::unique_ptr<Board> board_ = std::make_unique<Board>(random_);
};

// Three layers of 3 x 3 (the level's first layer is y = 3): only the middle tile of the middle
// layer shows no face.
const std::string kCube = "###-###-###-/###-###-###-/###-###-###-/z";

TEST_F(Cursor, StandsOnlyOnTilesThatShowAFace) {
  Lay(kCube);
  struct Case {
    Cell at;
    bool exposed;
  };
  const Case cases[] = {{{2, 4, 2}, false}, {{2, 3, 2}, true}, {{2, 5, 2}, true},
                        {{1, 4, 2}, true},  {{3, 5, 3}, true}, {{4, 4, 2}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(board_->Exposed(c.at.x, c.at.y, c.at.z), c.exposed) << c.at.x << c.at.y << c.at.z;
    EXPECT_EQ(board_->SetCursor(c.at), c.exposed);
    if (c.exposed) {
      EXPECT_TRUE(Same(board_->Cursor(), c.at));
    }
  }
  EXPECT_TRUE(Same(board_->Cursor(), {3, 5, 3})) << "a refused cell leaves the cursor where it was";
  EXPECT_EQ(board_->Layers(), 3);
  EXPECT_EQ(board_->BottomLayer(), 3);
}

TEST_F(Cursor, TabWalksTheFreeTilesInScanOrderAndWraps) {
  Lay("#.#.#-#.##-/z");  // row 1: x 1, 3, 5; row 2: x 1, 3, 4 (3 and 4 side by side)
  std::vector<Cell> walk;
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(board_->CursorToNextFree());
    walk.push_back(board_->Cursor());
  }
  const std::vector<Cell> want = {{1, 3, 1}, {3, 3, 1}, {5, 3, 1}, {1, 3, 2},
                                  {3, 3, 2}, {4, 3, 2}, {1, 3, 1}};
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(Same(walk[i], want[i])) << i << ": " << walk[i].x << "," << walk[i].z;
  // A line of three along x: the middle one is blocked and Tab passes it by.
  Lay("###-/z");
  ASSERT_TRUE(board_->CursorToNextFree());
  EXPECT_TRUE(Same(board_->Cursor(), {1, 3, 1}));
  ASSERT_TRUE(board_->CursorToNextFree());
  EXPECT_TRUE(Same(board_->Cursor(), {3, 3, 1}));
  Remove({1, 3, 1});
  Remove({2, 3, 1});
  Remove({3, 3, 1});
  EXPECT_FALSE(board_->CursorToNextFree()) << "no tile is free";
}

TEST_F(Cursor, LayerKeysGoToTheNearestTileOfTheNextLayerThatHoldsOne) {
  // The first layer: a row of five; the second: x = 5 alone; the third: x = 1.
  Lay("#####-/....#-/#-/z");
  ASSERT_TRUE(board_->SetCursor({2, 3, 1}));
  struct Step {
    int dy;
    bool moves;
    Cell to;
  };
  const Step steps[] = {{1, true, {5, 4, 1}},  {1, true, {1, 5, 1}},  {1, false, {1, 5, 1}},
                        {-1, true, {5, 4, 1}}, {-1, true, {5, 3, 1}}, {-1, false, {5, 3, 1}}};
  for (const Step& s : steps) {
    EXPECT_EQ(board_->CursorToLayer(s.dy), s.moves) << s.dy;
    EXPECT_TRUE(Same(board_->Cursor(), s.to))
        << board_->Cursor().x << "," << board_->Cursor().y << "," << board_->Cursor().z;
  }
}

TEST_F(Cursor, ATakenTileHandsTheCursorToTheNearestTileLeft) {
  Lay("#.#...#-/z");  // x 1, 3, 7
  ASSERT_TRUE(board_->SetCursor({3, 3, 1}));
  board_->SeatCursor();
  EXPECT_TRUE(Same(board_->Cursor(), {3, 3, 1})) << "its tile is there: it stays";
  Remove({3, 3, 1});
  board_->SeatCursor();
  EXPECT_TRUE(Same(board_->Cursor(), {1, 3, 1}));
  Remove({1, 3, 1});
  Remove({7, 3, 1});
  board_->SeatCursor();
  EXPECT_FALSE(board_->CursorSet()) << "an empty board has no cursor";
}

TEST(CursorOnScreen, ArrowsPickTheNearestTileThatWayAndTheNearerOfTwoOnOneSpot) {
  const Board::CursorCandidate c[] = {
      {{1, 1, 1}, {200, 100}, 10.0f},  // right, level
      {{2, 1, 1}, {150, 190}, 10.0f},  // up and a little right
      {{3, 1, 1}, {100, 300}, 12.0f},  // straight up, far
      {{4, 1, 1}, {100, 300}, 9.0f},   // the same spot, nearer the camera
      {{5, 1, 1}, {20, 60}, 10.0f},    // down-left
  };
  struct Case {
    Vec2 dir;
    int pick;
  };
  const Case cases[] = {{{1, 0}, 0}, {{0, 1}, 1}, {{-1, 0}, 4}, {{0, -1}, -1}};
  for (const Case& k : cases)
    EXPECT_EQ(Board::NearestToward(c, {100, 100}, k.dir), k.pick) << k.dir.x << "," << k.dir.y;
  // Without the tile up and to the right, up finds the nearer of the two on one spot.
  const Board::CursorCandidate far[] = {c[2], c[3]};
  EXPECT_EQ(Board::NearestToward(far, {100, 100}, {0, 1}), 1);
  EXPECT_EQ(Board::NearestToward(far, {100, 100}, {1, 0}), -1) << "nothing to the right";
}

}  // namespace
}  // namespace ct
