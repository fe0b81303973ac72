// A solvable deal in the board's scene, frame by frame: it starts without the reshuffle the
// ordinary deal ends with, the hint offers the order's pairs and the order clears the level
// through taps; play that leaves the order (a reshuffle) gets the board's own hint back, a later
// pair taken first keeps it; the Modern sections move while the rules stay on the grid; and a
// stack with no order is dealt as usual, with a line in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "game/board/BoardMessages.h"
#include "game/board/PlayRequests.h"
#include "game/board/SolvableDeal.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

class SolvablePlay : public test::BoardTest {
 protected:
  // A board of `level` dealt with the setting on, in play and idle.
  MakeCube& Deal(const std::string& level, bool modern = false, bool innovate = false) {
    PlayRequests::SolvableDeals = true;
    MakeCube& cube = Begin(level, modern, innovate);
    ToPlay();
    Seconds(1.5f);  // the last flights land
    Idle();
    return cube;
  }
  void Idle() {
    for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f ||
                                cube_->MaskCanbeSelectTime > 0.0f);
         ++i)
      Step(1);
  }
  void TapTile(int tile) { cube_->gameObject().SendMessage(BoardMessages::SeledObject, tile); }
  // Takes the pair through two taps, as a player does; true when the board took it.
  bool TakePair(const TilePair& p) {
    const int before = MakeCube::CardAmount;
    TapTile(p.a);
    TapTile(p.b);
    return MakeCube::CardAmount == before - 2;
  }
  bool HintIs(const TilePair& p) const {
    return MakeCube::enPairAmounmt > 0 && p.Same(cube_->enPairObjIdx1, cube_->enPairObjIdx2);
  }
  bool Free(int tile) const {
    Board::CellPos at{};
    return cube_->CellOfTile(tile, &at) &&
           cube_->CheckOneCanbeSelect(at.x, at.y, at.z, 0) == Board::kFree;
  }
};

TEST_F(SolvablePlay, ADealWithAnOrderStartsWithoutReshuffleHintsItsPairsAndClearsByThem) {
  struct Case {
    const char* what;
    std::string level;
    bool modern, innovate;
  };
  const Case cases[] = {
      {"a classic block", "######-######-######-######/z", false, false},
      {"falling layers", "####-####/####-####/####-####/z", false, true},
      {"modern sections", "A1090000000505050-B1000180000505050-ab#a-b##b/a..a/z", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    MakeCube& cube = Deal(c.level, c.modern, c.innovate);
    ASSERT_TRUE(cube.DealtSolvable());
    EXPECT_EQ(cube.AutoReshuffleRuns, 0) << "the start reshuffle would undo the deal";
    const ClearingOrder& order = cube.Order();
    ASSERT_EQ(order.DealtPairs() * 2, MakeCube::CardDefAmount);
    // The hint button marks the order's first pair, each outline on its tile.
    PlayScript::HintCount = 1;
    cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
    ASSERT_TRUE(cube.childCubeHint0 && cube.childCubeHint1);
    EXPECT_TRUE(order.Dealt()[0].Same(cube.enPairObjIdx1, cube.enPairObjIdx2));
    auto at = [&](int tile) {
      return cube.childCubeObj[static_cast<size_t>(tile)]->transform().position();
    };
    EXPECT_NEAR(glm::distance(cube.childCubeHint0->transform().position(), at(cube.enPairObjIdx1)),
                0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cube.childCubeHint1->transform().position(), at(cube.enPairObjIdx2)),
                0.0f, 1e-4f);
    Seconds(0.5f);
    for (int k = 0; k < order.DealtPairs(); ++k) {
      Idle();
      const TilePair p = order.Dealt()[static_cast<size_t>(k)];
      ASSERT_TRUE(HintIs(p)) << "pair " << k << ": the hint offers " << cube.enPairObjIdx1
                             << " and " << cube.enPairObjIdx2;
      ASSERT_TRUE(Free(p.a) && Free(p.b)) << "pair " << k;
      ASSERT_TRUE(TakePair(p)) << "pair " << k;
    }
    Seconds(1.0f);
    EXPECT_TRUE(MakeCube::FinalFlag);
    EXPECT_EQ(cube.AutoReshuffleRuns, 0);
  }
}

// A later pair of the order that is free now may be taken first: the hint stays on the order. A
// reshuffle gives the tiles new faces: the order is left behind, and the hint is the board's own.
TEST_F(SolvablePlay, TheHintFollowsTheOrderWhilePlayIsOnItAndTheBoardsOwnAfter) {
  // Short rows with gaps: many tiles are free from the start.
  MakeCube& cube = Deal("##.##.##-.#.##.#./##.##.##/z");
  ASSERT_TRUE(cube.DealtSolvable());
  const ClearingOrder& order = cube.Order();
  const TilePair first = order.Dealt()[0];
  int later = -1;
  for (int k = 1; k < order.DealtPairs() && later < 0; ++k)
    if (Free(order.Dealt()[static_cast<size_t>(k)].a) &&
        Free(order.Dealt()[static_cast<size_t>(k)].b))
      later = k;
  ASSERT_GE(later, 1) << "some later pair is free at the start of this deal";
  ASSERT_TRUE(TakePair(order.Dealt()[static_cast<size_t>(later)]));
  Idle();
  EXPECT_TRUE(order.Live());
  EXPECT_TRUE(HintIs(first)) << "the order's next pair is still the first";
  ASSERT_TRUE(TakePair(first));
  Idle();
  ASSERT_TRUE(order.Live());
  EXPECT_TRUE(HintIs(order.Next()));

  PlayScript::ReshuffleCount = 1;
  cube.gameObject().SendMessage(BoardMessages::SetReshuffle, 0);
  Idle();
  EXPECT_EQ(cube.AutoReshuffleRuns, 1) << "a reshuffle on request runs as usual";
  EXPECT_FALSE(order.Live());
  const Board::HintPair& own = cube.board().Hint();
  EXPECT_EQ(cube.enPairObjIdx1, own.idx1);
  EXPECT_EQ(cube.enPairObjIdx2, own.idx2);
  EXPECT_EQ(cube.enPairHitX1, own.x1);
  EXPECT_EQ(cube.enPairHitZ2, own.z2);
}

// A Modern level's sections are turned and moved as their headers say, but the tiles stay on the
// cells the level put them on, and the free rule reads only the cells: the same seed deals the
// same faces and order whether the sections are turned or not, and the order clears the turned
// level.
TEST_F(SolvablePlay, ModernSectionsMoveTheTilesButNotTheRules) {
  const std::string body = "-ab#a-b##b-ab.a/a..a-.bb.-a/z";
  struct Run {
    std::vector<int> faces;
    std::vector<TilePair> order;
    std::vector<int> free;
    Vec3 tilePlace{0.0f};
  };
  auto run = [&](const std::string& headers) {
    SetUp();
    MakeCube& cube = Deal(headers + body, true);
    Run r;
    EXPECT_TRUE(cube.DealtSolvable());
    r.faces.assign(cube.TabDefBuf.begin(), cube.TabDefBuf.begin() + MakeCube::CardDefAmount);
    r.order.assign(cube.Order().Dealt().begin(),
                   cube.Order().Dealt().begin() + cube.Order().DealtPairs());
    for (int t = 0; t < MakeCube::CardDefAmount; ++t) r.free.push_back(Free(t) ? 1 : 0);
    r.tilePlace = cube.childCubeObj[0]->transform().position();
    return r;
  };
  const Run still = run("A1000000000505050-B1000000000505050");
  const Run turned = run("A1090045000405060-B1000180090605040");
  EXPECT_GT(glm::distance(still.tilePlace, turned.tilePlace), 0.5f) << "the section moved";
  EXPECT_EQ(still.faces, turned.faces);
  EXPECT_EQ(still.free, turned.free);
  ASSERT_EQ(still.order.size(), turned.order.size());
  for (size_t k = 0; k < still.order.size(); ++k) EXPECT_TRUE(still.order[k] == turned.order[k]);
  for (const TilePair& p : turned.order) {
    Idle();
    ASSERT_TRUE(HintIs(p));
    ASSERT_TRUE(TakePair(p));
  }
  Seconds(1.0f);
  EXPECT_TRUE(MakeCube::FinalFlag);
  EXPECT_EQ(cube_->AutoReshuffleRuns, 0);
}

// A stack no order clears is dealt the ordinary way, reshuffle at the start and all, and the log
// says why in a line shown with --verbose.
TEST_F(SolvablePlay, AStackWithoutAnOrderIsDealtAsUsualAndTheLogSaysWhy) {
  MakeCube& cube = Deal("###-/z");
  EXPECT_FALSE(cube.DealtSolvable());
  EXPECT_FALSE(cube.Order().Live());
  EXPECT_EQ(MakeCube::CardDefAmount, 3);
  EXPECT_EQ(cube.AutoReshuffleRuns, 1);
  int lines = 0;
  for (const Log::Line& l : Log::Lines())
    if (l.text.find("solvable deal: none found") != std::string::npos) {
      ++lines;
      EXPECT_EQ(l.level, Log::Level::Info) << l.text;
      EXPECT_NE(l.text.find("odd number of tiles (3)"), std::string::npos) << l.text;
      EXPECT_NE(l.text.find("dealt as usual"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1);

  // The next level, which has an order, is dealt with it and says nothing.
  SetUp();
  EXPECT_TRUE(Deal("##-##/z").DealtSolvable());
  EXPECT_EQ(Log::Count("solvable deal"), 0);
}

}  // namespace
}  // namespace ct
