// The board driven frame by frame: the deal, the free-tile rule and the pair count, taps and
// matches, shakes and removals, hints and reshuffles, the start sequence and flights, and the
// Innovate and Modern variants.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "game/board/BoardMessages.h"
#include "game/board/MinifyDestroyObj.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

using test::BoardTest;

std::string Rows(int rows, int width) {
  std::string s;
  for (int r = 0; r < rows; ++r) s += std::string(static_cast<size_t>(width), '#') + (r + 1 < rows ? "-" : "/");
  return s + "z";
}

// 6 isolated tiles on one row (x = 1, 3, ..., 11), all free.
const std::string kSpaced = "#.#.#.#.#.#-/z";
// A solid 4 x 3 block: only the four corners are free.
const std::string kBlock = "####-####-####/z";

TEST_F(BoardTest, DealGivesEveryFaceAnEvenCount) {
  struct Case {
    int n;
    int fours, twos, sixes, eights;  // how many faces occur 4, 2, 6, 8 times
  };
  const Case cases[] = {{66, 16, 1, 0, 0}, {136, 34, 0, 0, 0}, {138, 33, 0, 1, 0},
                        {204, 0, 0, 34, 0}, {206, 0, 0, 33, 1}, {2, 0, 1, 0, 0}};
  MakeCube& cube = BuildBoardObjects();
  for (const Case& c : cases) {
    cube.TabDefBuf.fill(0);
    cube.SetLevel0(c.n);
    std::map<int, int> counts;
    for (int i = 0; i < c.n; ++i) ++counts[cube.TabDefBuf[static_cast<size_t>(i)]];
    std::map<int, int> byCount;
    for (auto [face, k] : counts) {
      EXPECT_NE(face, 0) << c.n;
      ++byCount[k];
    }
    EXPECT_EQ(byCount[4], c.fours) << c.n;
    EXPECT_EQ(byCount[2], c.twos) << c.n;
    EXPECT_EQ(byCount[6], c.sixes) << c.n;
    EXPECT_EQ(byCount[8], c.eights) << c.n;
    EXPECT_EQ(cube.TabDefBuf[static_cast<size_t>(c.n)], 0) << "nothing is dealt past the tile count";
  }
  // The deal is shuffled: two seeds give two orders.
  Random::InitState(1);
  cube.SetLevel0(66);
  auto first = cube.TabDefBuf;
  Random::InitState(2);
  cube.SetLevel0(66);
  EXPECT_NE(first, cube.TabDefBuf);
}

TEST_F(BoardTest, FreeRuleReadsOnlyTheFourSideNeighbours) {
  // Two layers: the rule ignores the layer above.
  MakeCube& cube = Begin("####-####-####/####-####-####/z");
  ToPlay();
  struct Case {
    int x, z, want;
  };
  const Case before[] = {{1, 1, 0}, {4, 3, 0}, {2, 1, -1}, {1, 2, -2}, {2, 2, -2}};
  for (const Case& c : before) EXPECT_EQ(cube.CheckOneCanbeSelect(c.x, 3, c.z, 0), c.want) << c.x << "," << c.z;
  // A removed neighbour (Type -1) and a cell that never held a tile (Type 0) are both open.
  Cell(1, 3, 1).Type = -1;
  Cell(1, 3, 1).Idx = -1;
  EXPECT_EQ(cube.CheckOneCanbeSelect(2, 3, 1, 0), 0);
  EXPECT_EQ(cube.CheckOneCanbeSelect(1, 3, 2, 0), 0);
  EXPECT_EQ(cube.CheckOneCanbeSelect(2, 3, 2, 0), -2) << "z is tested first";
  // The scan marks exactly the free tiles and never layer, row or column 0.
  int free = cube.MaskCanbeSelect();
  int marked = 0;
  for (int x = 0; x < MakeCube::DefMaxX; ++x)
    for (int y = 0; y < MakeCube::DefMaxY; ++y)
      for (int z = 0; z < MakeCube::DefMaxZ; ++z) marked += Cell(x, y, z).EnChk;
  EXPECT_EQ(free, marked);
  EXPECT_EQ(free, 4 + 5) << "bottom layer: three corners and two tiles beside the gap; top: four corners";
}

TEST_F(BoardTest, PairCountPairsByFaceAndLeavesTheLastPairAsHint) {
  MakeCube& cube = Begin(kSpaced);
  ToPlay();
  const int faces[] = {1, 2, 1, 3, 2, 1};  // x = 1, 3, 5, 7, 9, 11
  for (int i = 0; i < 6; ++i) Cell(1 + 2 * i, 3, 1).Type = faces[i];
  ASSERT_EQ(cube.MaskCanbeSelect(), 6);
  EXPECT_EQ(cube.CheckAllEnPair(), 2);
  EXPECT_EQ(MakeCube::enPairAmounmt, 2);
  EXPECT_EQ(cube.enPairHitX1, 9);
  EXPECT_EQ(cube.enPairHitX2, 3);
  EXPECT_EQ(cube.enPairObjIdx2, Cell(3, 3, 1).Idx);

  for (int i = 0; i < 6; ++i) Cell(1 + 2 * i, 3, 1).Type = 1 + i;
  cube.MaskCanbeSelect();
  EXPECT_EQ(cube.CheckAllEnPair(), 0);
  EXPECT_EQ(cube.enPairHitX1, -1);
  EXPECT_EQ(cube.enPairHitZ2, -1);
}

TEST_F(BoardTest, TileNamesReadAsCells) {
  MakeCube& cube = BuildBoardObjects();
  struct Case {
    const char* name;
    bool ok;
    int x, y, z;
  };
  const Case cases[] = {{"MJ:12:10:3:7", true, 10, 3, 7}, {"MJ:5:3:11:4", true, 3, 11, 4},
                        {"MJ:0:1:2:13", true, 1, 2, 13}, {"MJ:1:2:3", false, 0, 0, 0},
                        {"MJ:1:x:3:4", false, 0, 0, 0}, {"MainGame", false, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(cube.GetTouchedIndexXY(c.name), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(cube.TouchLocXR, c.x) << c.name;
    EXPECT_EQ(cube.TouchLocYR, c.y) << c.name;
    EXPECT_EQ(cube.TouchLocZR, c.z) << c.name;
  }
}

class BoardPlay : public BoardTest {
 protected:
  // A board of `level` in play, idle, with the given faces in scan order.
  void Ready(const std::string& level, std::vector<int> faces = {}) {
    Begin(level);
    ToPlay();
    Seconds(1.5f);  // the last flights land
    Idle();
    size_t k = 0;
    for (int z = 0; z < MakeCube::DefMaxZ && k < faces.size(); ++z)
      for (int y = 0; y < MakeCube::DefMaxY && k < faces.size(); ++y)
        for (int x = 0; x < MakeCube::DefMaxX && k < faces.size(); ++x)
          if (Cell(x, y, z).Idx >= 0) Cell(x, y, z).Type = faces[k++];
    cube_->MaskCanbeSelect();
    cube_->CheckAllEnPair();
    PlayScript::PlayAudioIndex = 0;
  }
  void Idle() {
    for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i) Step(1);
  }
};

TEST_F(BoardPlay, TapsSelectAndMatch) {
  // Corners (1,1) (4,1) (1,3) (4,3) free; faces 1 and 2 on the corners of row 1, 1 and 2 on row 3.
  Ready(kBlock, {1, 3, 3, 2, 4, 4, 5, 5, 1, 6, 6, 2});
  MakeCube& cube = *cube_;
  Tap(1, 3, 1);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_TRUE(cube.childCubeMask0->activeSelf());
  Tap(1, 3, 1);  // the same tile again
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_EQ(PlayScript::PlayAudioIndex, 0);
  Tap(4, 3, 1);  // free, another face: the selection moves
  EXPECT_EQ(cube.SeledName0, Name(4, 3, 1));
  Tap(2, 3, 2);  // blocked: shakes, the selection stays
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdNoPair);
  EXPECT_EQ(cube.SeledName0, Name(4, 3, 1));
  EXPECT_TRUE(cube.ShakeCubeExist[0]);

  GameObject* a = Tile(4, 3, 1);
  GameObject* b = Tile(4, 3, 3);
  ObjectHandle ha = a->handle(), hb = b->handle();
  Tap(4, 3, 3);  // face 2 again: a match
  EXPECT_EQ(a->name(), "Dead0");
  EXPECT_EQ(b->name(), "Dead1");
  EXPECT_EQ(Cell(4, 3, 1).Idx, -1);
  EXPECT_EQ(Cell(4, 3, 3).Type, -1);
  EXPECT_EQ(MakeCube::CardAmount, 10);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdPaired);
  EXPECT_FLOAT_EQ(cube.MaskCanbeSelectTime, 0.01f);
  EXPECT_FALSE(cube.childCubeMask0->activeSelf());
  EXPECT_TRUE(cube.SeledExp);
  EXPECT_TRUE(cube.SeledExp1);
  // A tap on a removed tile is ignored.
  cube.gameObject().SendMessage(BoardMessages::SeledObject, std::string("Dead0"));
  EXPECT_EQ(MakeCube::SeledCount, 0);
  // The scan follows one frame later: (3,3,1) lost its right neighbour and is free now.
  Step(1);
  EXPECT_EQ(Cell(3, 3, 1).EnChk, 1);
  // Each removed tile shrinks away 0.7 s after its match.
  Seconds(0.6f);
  EXPECT_TRUE(ha);
  EXPECT_LT(a->transform().localScale().z, 1.0f);
  Seconds(0.2f);
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
}

TEST_F(BoardPlay, LastPairRaisesFinalFlagHalfASecondLater) {
  Ready("#.#-/z");
  Tap(1, 3, 1);
  Tap(3, 3, 1);
  EXPECT_EQ(MakeCube::CardAmount, 0);
  EXPECT_EQ(MakeCube::enPairAmounmt, 0);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
  EXPECT_FLOAT_EQ(cube_->MaskCanbeSelectTime, 0.0f) << "no scan after the last pair";
  Seconds(0.45f);
  EXPECT_FALSE(MakeCube::FinalFlag);
  Seconds(0.1f);
  EXPECT_TRUE(MakeCube::FinalFlag);
}

TEST_F(BoardPlay, ShakeSwingsAndEndsWhereItBegan) {
  Ready(Rows(5, 5));
  Vec3 start = Tile(3, 3, 3)->transform().position();
  Tap(3, 3, 3);
  Tap(3, 3, 3);  // a second tap during the shake does not restart it
  int used = 0;
  for (bool e : cube_->ShakeCubeExist) used += e;
  EXPECT_EQ(used, 1);
  EXPECT_EQ(cube_->ShakeCubeShiftPos[0], Vec3(0, 0, 0.02f)) << "blocked on both axes: shakes along z";
  float furthest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    Step(1);
    furthest = std::max(furthest, glm::distance(Tile(3, 3, 3)->transform().position(), start));
  }
  EXPECT_NEAR(furthest, 0.04f, 1e-4f) << "swings to -2 x the offset";
  EXPECT_FALSE(cube_->ShakeCubeExist[0]);
  EXPECT_EQ(Tile(3, 3, 3)->transform().position(), start);

  // A long frame moves a phase on; the shake still ends on the start.
  Tap(2, 3, 1);
  EXPECT_EQ(cube_->ShakeCubeShiftPos[0], Vec3(0.02f, 0, 0)) << "blocked along x";
  Vec3 s2 = Tile(2, 3, 1)->transform().position();
  for (int i = 0; i < 12; ++i) Step(1, 0.2f);
  EXPECT_EQ(Tile(2, 3, 1)->transform().position(), s2);

  // Ten slots: an eleventh blocked tile tapped meanwhile does not shake.
  Idle();
  int tapped = 0;
  for (int z = 1; z <= 5 && tapped < 11; ++z)
    for (int x = 1; x <= 5 && tapped < 11; ++x)
      if (cube_->CheckOneCanbeSelect(x, 3, z, 0) != 0) {
        Tap(x, 3, z);
        ++tapped;
      }
  ASSERT_EQ(tapped, 11);
  used = 0;
  for (bool e : cube_->ShakeCubeExist) used += e;
  EXPECT_EQ(used, 10);
}

TEST_F(BoardPlay, HintMarksThePairAndIsCutShort) {
  Ready(kSpaced, {1, 2, 1, 3, 2, 1});
  MakeCube& cube = *cube_;
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  EXPECT_FALSE(cube.childCubeHint0) << "no allowance: nothing";
  PlayScript::HintCount = 2;
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  ASSERT_TRUE(cube.childCubeHint0);
  ASSERT_TRUE(cube.childCubeHint1);
  EXPECT_EQ(PlayScript::HintCount, 1);
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdHint);
  EXPECT_FLOAT_EQ(cube.ShowHintTime, 10.5f);
  EXPECT_NEAR(glm::distance(cube.childCubeHint0->transform().position(), Tile(9, 3, 1)->transform().position()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(cube.childCubeHint1->transform().position(), Tile(3, 3, 1)->transform().position()), 0.0f, 1e-5f);
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  EXPECT_EQ(PlayScript::HintCount, 1) << "busy, and a hint already shows";

  Idle();
  Tap(9, 3, 1);  // a tap on a free tile: the hint goes 0.3 s later
  EXPECT_FLOAT_EQ(cube.ShowHintTime, 0.3f);
  ObjectHandle marker = cube.childCubeHint0;
  Seconds(0.35f);
  EXPECT_FALSE(marker);

  // A reshuffle on request drops the markers at once but the old hint's time still runs.
  Idle();
  cube.ShowHintTime = 0.0f;
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  ASSERT_TRUE(cube.childCubeHint0);
  Idle();
  PlayScript::ReshuffleCount = 1;
  cube.gameObject().SendMessage(BoardMessages::SetReshuffle, 0);
  EXPECT_EQ(PlayScript::ReshuffleCount, 0);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 1.2f);
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdReshuffle);
  Step(1);
  EXPECT_FALSE(cube.childCubeHint0);
  Idle();
  PlayScript::HintCount = 5;
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  EXPECT_EQ(PlayScript::HintCount, 5) << "refused until the old hint's 10.5 s are over";
}

TEST_F(BoardTest, StartSequenceTimelineAndFlights) {
  MakeCube& cube = Begin(Rows(6, 11));  // 66 tiles
  ASSERT_EQ(MakeCube::CardDefAmount, 66);
  Step(1);  // state 1000
  EXPECT_EQ(cube.RunStep, 1001);
  EXPECT_FLOAT_EQ(cube.PathDivStepTime, 1.5f / 66.0f);
  EXPECT_FALSE(cube.MjMastObj->activeSelf());
  ASSERT_TRUE(cube.PathScripts[65]);
  EXPECT_NEAR(cube.PathScripts[65]->DelayTime, 1.5f / 66.0f * 65.0f + 0.01f, 1e-5f);
  int frames = 0;
  while (cube.RunStep != 1002) {
    Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.51f, 0.02f);
  EXPECT_NEAR(cube.MjMastObj->transform().localScale().x, 0.001f, 1e-6f);
  EXPECT_GE(cube.AutoReshuffleRuns, 0);
  float t = 0.0f;
  while (!MakeCube::RunPathFlag && t < 5.0f) {
    Step(1);
    t += kFrame;
  }
  EXPECT_NEAR(t + (frames + 1) * kFrame, 2.0f, 0.04f) << "RunPathFlag 2.0 s after state 1000";
  EXPECT_EQ(cube.RunStep, 1003);
  EXPECT_EQ(cube.MjMastObj->transform().localScale(), Vec3(1.0f));
  EXPECT_GE(cube.AutoReshuffleRuns, 1) << "the faces are reshuffled when the board is shown";
  // The last tiles are still in the air; give them the length of the path.
  Seconds(1.5f);
  // Every tile has landed exactly on its board position and its path is gone.
  for (int z = 1; z < MakeCube::DefMaxZ; ++z)
    for (int x = 1; x < MakeCube::DefMaxX; ++x) {
      GameObject* tile = Tile(x, 3, z);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->transform().localPosition(), cube.CellPosition(x, 3, z));
      EXPECT_EQ(Cell(x, 3, z).OrgPos, cube.CellPosition(x, 3, z));
    }
  EXPECT_FALSE(World::Get().Find("Path00"));
  EXPECT_FALSE(World::Get().Find("Path065"));
  EXPECT_TRUE(World::Get().Find("MyBubleEffect").get() == nullptr || !World::Get().Find("MyBubleEffect")->activeSelf());
}

TEST_F(BoardTest, AquariumShowsBubblesAfterTheFirstScan) {
  MenuScript::SelStyle = 2;
  MakeCube& cube = BuildBoardObjects();
  cube_ = &cube;
  Step(1);
  MakeCube::FileTabDef0 = kBlock;
  MenuScript::SelThemes = -1;
  ObjectHandle bubbles = World::Get().Find("MyBubleEffect");
  EXPECT_FALSE(bubbles->activeSelf());
  cube.gameObject().SendMessage(BoardMessages::Start0, 0);
  EXPECT_EQ(cube.FaceMaterialName(1), "Cells/Aquarium/aqpng_01");
  ToPlay();
  EXPECT_TRUE(bubbles->activeSelf());
}

TEST_F(BoardTest, FaceMaterialsFollowTheTheme) {
  MakeCube& cube = BuildBoardObjects();
  struct Case {
    int style, face;
    const char* name;
  };
  const Case cases[] = {{0, 1, "Cells/Mahjong/mjpng_w1"}, {0, 25, "Cells/Mahjong/mjpng_c9"}, {0, 55, "Cells/Mahjong/mjpng_bb"},
                        {1, 6, "Cells/Fruit/frpng_07"},  {1, 55, "Cells/Fruit/frpng_36"},  {2, 49, "Cells/Aquarium/aqpng_28"},
                        {3, 5, "Cells/Plant/plmat_06"},  {3, 55, "Cells/Plant/plmat_37"},  {1, 99, "Cells/Fruit/frpng_37"},
                        {0, 99, ""},                      {7, 1, ""}};
  for (const Case& c : cases) {
    cube.SelStyle = c.style;
    EXPECT_EQ(cube.FaceMaterialName(c.face), c.name) << c.style << " " << c.face;
  }
  EXPECT_EQ(cube.TabFruitMats.size(), 37u);
  EXPECT_EQ(cube.TabAquariumMats.size(), 40u);
  EXPECT_EQ(cube.TabPlantMats.size(), 39u);
}

TEST_F(BoardPlay, InnovateDropsColumnsAndKeepsGaps) {
  // Column x = 1: tiles at y = 3, 5, 6 (a gap at 4); column x = 3: y = 3, 4, 5.
  Begin("#.#-/..#-/#.#-/#-/z", false, true);
  ToPlay();
  Seconds(1.5f);
  Idle();
  const int low1 = Cell(1, 5, 1).Idx, top1 = Cell(1, 6, 1).Idx, mid3 = Cell(3, 4, 1).Idx, top3 = Cell(3, 5, 1).Idx;
  Cell(1, 3, 1).Type = Cell(3, 3, 1).Type = 7;
  Cell(1, 5, 1).Type = Cell(3, 4, 1).Type = 8;
  Cell(1, 6, 1).Type = Cell(3, 5, 1).Type = 9;
  Tap(1, 3, 1);
  Tap(3, 3, 1);
  ASSERT_EQ(MakeCube::CardAmount, 4);
  EXPECT_EQ(Cell(1, 3, 1).Idx, low1);
  EXPECT_EQ(Cell(1, 4, 1).Idx, -1) << "the gap stays";
  EXPECT_EQ(Cell(1, 5, 1).Idx, top1);
  EXPECT_EQ(Cell(1, 6, 1).Idx, -1);
  EXPECT_EQ(Cell(1, 6, 1).Type, 0);
  EXPECT_EQ(Cell(3, 3, 1).Idx, mid3);
  EXPECT_EQ(Cell(3, 4, 1).Idx, top3);
  EXPECT_EQ(Cell(3, 5, 1).Type, 0);
  EXPECT_EQ(Cell(3, 3, 1).Type, 8);
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(top1)]->name(), "MJ:" + std::to_string(top1) + ":1:5:1");
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 0.1f);
  // The settle move brings every tile onto its new cell.
  Seconds(1.2f);
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(low1)]->transform().localPosition(), cube_->CellPosition(1, 3, 1));
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(top3)]->transform().localPosition(), cube_->CellPosition(3, 4, 1));
  EXPECT_EQ(Cell(1, 5, 1).OrgPos, cube_->CellPosition(1, 5, 1));
}

TEST_F(BoardPlay, InnovateMatchInOneColumnDropsByTwo) {
  Begin("#-/#-/#-/#-/z", false, true);
  ToPlay();
  Seconds(1.5f);
  Idle();
  const int a = Cell(1, 5, 1).Idx, b = Cell(1, 6, 1).Idx;
  Cell(1, 3, 1).Type = Cell(1, 4, 1).Type = 1;
  Cell(1, 5, 1).Type = Cell(1, 6, 1).Type = 2;
  Tap(1, 3, 1);
  Tap(1, 4, 1);
  EXPECT_EQ(Cell(1, 3, 1).Idx, a);
  EXPECT_EQ(Cell(1, 4, 1).Idx, b);
  EXPECT_EQ(Cell(1, 5, 1).Idx, -1);
  EXPECT_EQ(Cell(1, 6, 1).Idx, -1);
  EXPECT_EQ(Cell(1, 4, 1).Type, 2);
}

TEST_F(BoardTest, ModernSectionTurnsAboutItsPivot) {
  MakeCube& cube = Begin("A0000045000505050-a.#-/z", true);
  Step(1);  // state 2000
  ASSERT_EQ(cube.RunStep, 2001);
  const Vec3 tileLocal = cube.CellPosition(1, 1, 1);
  const Vec3 pivot = tileLocal / 2.0f;  // one tile: divided by 1 + 1
  EXPECT_NEAR(glm::distance(cube.MjMastObjSecCenPos[1], pivot), 0.0f, 1e-5f);
  EXPECT_EQ(cube.MjMastObjSecCenPos[2], Vec3(0.0f)) << "a section without tiles pivots on the origin";
  const Vec3 want = pivot + QuatFromEuler({0, 45, 0}) * (tileLocal - pivot);
  EXPECT_NEAR(glm::distance(Tile(1, 1, 1)->transform().position(), want), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(Tile(3, 1, 1)->transform().position(), cube.CellPosition(3, 1, 1)), 0.0f, 1e-5f);
  EXPECT_LT(AngleBetween(cube.MjPathObjSec[1]->transform().rotation(), QuatFromEuler({0, 45, 0})), 0.01f);
  EXPECT_FALSE(cube.PathScripts[0]) << "no flights in Modern levels";
  ToPlay();
  EXPECT_EQ(cube.RunStep, 2003);
  EXPECT_EQ(cube.MjMastObj->transform().localScale(), Vec3(1.0f)) << "Modern never scales the root";
}

TEST_F(BoardTest, PendingReshuffleFromTheLastLevelDoesNothing) {
  MakeCube::RepTime = 0.05f;
  MakeCube::BusyTime = 0.2f;
  MakeCube& cube = BuildBoardObjects();
  Step(10);
  EXPECT_EQ(cube.AutoReshuffleRuns, 0);
  EXPECT_LE(MakeCube::RepTime, 0.0f);
  EXPECT_EQ(Log::CountErrors(), 0);
}

TEST_F(BoardTest, LevelWithoutTilesShowsNothing) {
  MakeCube& cube = Begin("z");
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(cube.PathDivStepTime, 0.0f);
  EXPECT_TRUE(MakeCube::RunPathFlag);
  EXPECT_EQ(cube.RunStep, 1003);
  EXPECT_FALSE(cube.childCubeObj[0]);
  EXPECT_FALSE(std::isnan(MakeCube::RepTime));
}

// A line of 18 tiles along z: only its two ends are free. With nine faces twice each, a random
// reshuffle pairs the ends one time in 17, so some seeds miss 130 times in a row.
TEST_F(BoardPlay, AutomaticReshuffleAlwaysLeavesAPair) {
  std::string line;
  for (int i = 0; i < 18; ++i) line += "#-";
  Ready(line + "/z");
  ASSERT_EQ(cube_->MaskCanbeSelect(), 2);
  int fellBack = 0;
  for (uint64_t seed = 1; seed < 20000 && fellBack == 0; ++seed) {
    for (int z = 1; z <= 18; ++z) Cell(1, 3, z).Type = 1 + (z - 1) / 2;
    Random::InitState(seed);
    const int swapsBefore = cube_->TargetedSwaps;
    ASSERT_TRUE(cube_->AutoReshuffle()) << seed;
    EXPECT_GT(MakeCube::enPairAmounmt, 0);
    fellBack += cube_->TargetedSwaps - swapsBefore;
    std::map<int, int> faces = Faces();
    ASSERT_EQ(faces.size(), 9u);
    for (auto [face, n] : faces) ASSERT_EQ(n, 2) << "the faces only change places";
  }
  EXPECT_EQ(fellBack, 1) << "a seed where every random attempt missed";
  EXPECT_EQ(Cell(1, 3, 1).Type, Cell(1, 3, 18).Type);
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// The pair count must give what a partner search per free tile in scan order gives: the same
// number of pairs, the same marks and the same hint pair.
TEST_F(BoardPlay, PairCountAgreesWithThePartnerSearchOfEveryTile) {
  Ready(Rows(7, 9));
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random::InitState(seed);
    for (int z = 1; z <= 7; ++z)
      for (int x = 1; x <= 9; ++x) {
        CCells& c = Cell(x, 3, z);
        if (Random::Range(0, 5) == 0) {  // some removed tiles open up the block
          c.Idx = -1;
          c.Type = -1;
        } else if (c.Idx >= 0) {
          c.Type = 1 + Random::Range(0, 6);
        }
      }
    cube_->MaskCanbeSelect();
    cube_->CheckAllEnPair();
    const int pairs = MakeCube::enPairAmounmt;
    const int hint[6] = {cube_->enPairHitX1, cube_->enPairHitY1, cube_->enPairHitZ1,
                         cube_->enPairHitX2, cube_->enPairHitY2, cube_->enPairHitZ2};
    std::vector<int> marks;
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int x = 0; x < MakeCube::DefMaxX; ++x) marks.push_back(Cell(x, 3, z).TempB);

    cube_->MaskCanbeSelect();
    int reference = 0;
    cube_->enPairHitX1 = cube_->enPairHitY1 = cube_->enPairHitZ1 = -1;
    cube_->enPairHitX2 = cube_->enPairHitY2 = cube_->enPairHitZ2 = -1;
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int y = 1; y < MakeCube::DefMaxY; ++y)
        for (int x = 1; x < MakeCube::DefMaxX; ++x) {
          const CCells& c = Cell(x, y, z);
          if (c.Idx >= 0 && c.EnChk != 0 && c.TempB != 1 && cube_->CheckGropEnPair(x, y, z)) ++reference;
        }
    ASSERT_EQ(pairs, reference) << seed;
    const int want[6] = {cube_->enPairHitX1, cube_->enPairHitY1, cube_->enPairHitZ1,
                         cube_->enPairHitX2, cube_->enPairHitY2, cube_->enPairHitZ2};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(hint[i], want[i]) << seed;
    std::vector<int> wantMarks;
    for (int z = 0; z < MakeCube::DefMaxZ; ++z)
      for (int x = 0; x < MakeCube::DefMaxX; ++x) wantMarks.push_back(Cell(x, 3, z).TempB);
    ASSERT_EQ(marks, wantMarks) << seed;
  }
}

// The automatic reshuffle's attempts permute exactly as the face reshuffle does.
TEST_F(BoardPlay, ReshuffleAttemptsDrawLikeTheFaceReshuffle) {
  Ready(Rows(5, 6));
  auto faces = [&] {
    std::vector<int> out;
    for (int z = 1; z <= 5; ++z)
      for (int x = 1; x <= 6; ++x) out.push_back(Cell(x, 3, z).Type);
    return out;
  };
  const std::vector<int> start = faces();
  Random::InitState(42);
  cube_->RandomStartup();
  const std::vector<int> byStartup = faces();
  int k = 0;
  for (int z = 1; z <= 5; ++z)
    for (int x = 1; x <= 6; ++x) Cell(x, 3, z).Type = start[static_cast<size_t>(k++)];
  Random::InitState(42);
  EXPECT_EQ(cube_->ReshuffleAttempts(1, false), 1);
  EXPECT_EQ(faces(), byStartup);
  EXPECT_NE(byStartup, start);
}

}  // namespace
}  // namespace ct
