// The board driven frame by frame through its messages: the tiles built from the deal, taps and
// matches, shakes and removals, hints and reshuffles (on request, and when a match stalls the
// board), the start sequence and flights, and the Innovate and Modern variants. The rules
// themselves are tested on the Board core in board_rules_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/board/Board.h"
#include "game/board/BoardMessages.h"
#include "game/board/MinifyDestroyObj.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

using test::BoardTest;

std::string Rows(int rows, int width) {
  std::string s;
  for (int r = 0; r < rows; ++r)
    s += std::string(static_cast<size_t>(width), '#') + (r + 1 < rows ? "-" : "/");
  return s + "z";
}

// 6 isolated tiles on one row (x = 1, 3, ..., 11), all free.
const std::string kSpaced = "#.#.#.#.#.#-/z";
// A solid 4 x 3 block: only the four corners are free.
const std::string kBlock = "####-####-####/z";

// The tiles carry the faces the core dealt, from the game's shared source, each tile on the cell
// its name says and with its face's material.
TEST_F(BoardTest, TilesAreBuiltWithTheDealtFaces) {
  // The same deal from a source of its own in the state the shared one deals from.
  RandomSource random = Random::Shared();
  MakeCube& cube = Begin(Rows(6, 11));  // 66 tiles
  auto core = std::make_unique<Board>(random);
  std::array<int, Board::kMaxTiles> dealt{};
  ASSERT_TRUE(core->Deal(66, dealt));
  EXPECT_EQ(cube.TabDefBuf, dealt);

  for (int face : Board::kFaceCodes)
    if (const std::string name = cube.FaceMaterialName(face); !name.empty())
      Resources::Register(name, std::make_shared<Material>());
  Step(1);  // builds the tiles
  ASSERT_EQ(cube.RunStep, MakeCube::kClassicShowWait);
  for (int i = 0; i < 66; ++i) {
    GameObject* tile = cube.childCubeObj[static_cast<size_t>(i)].get();
    ASSERT_NE(tile, nullptr) << i;
    ASSERT_TRUE(cube.GetTouchedIndexXY(i)) << i;
    const CCells& c = Cell(cube.TouchLocXR, cube.TouchLocYR, cube.TouchLocZR);
    EXPECT_EQ(c.Idx, i);
    EXPECT_EQ(tile->name(), "MJ:" + std::to_string(i) + ":" + std::to_string(cube.TouchLocXR) +
                                ":" + std::to_string(cube.TouchLocYR) + ":" +
                                std::to_string(cube.TouchLocZR))
        << "a tile is named for its cell";
    EXPECT_EQ(c.Type, cube.TabDefBuf[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(tile->GetComponent<MeshRenderer>()->material(1),
              Resources::Load<Material>(cube.FaceMaterialName(c.Type)))
        << i;
  }
  EXPECT_EQ(cube.MaskCanbeSelect(), 4) << "the corners";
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
    for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i)
      Step(1);
  }
};

TEST_F(BoardPlay, TapsSelectAndMatch) {
  // Corners (1,1) (4,1) (1,3) (4,3) free; faces 1 and 2 on the corners of row 1, 1 and 2 on row 3.
  Ready(kBlock, {1, 3, 3, 2, 4, 4, 5, 5, 1, 6, 6, 2});
  MakeCube& cube = *cube_;
  Tap(1, 3, 1);
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_TRUE(cube.childCubeMask0->activeSelf());
  Tap(1, 3, 1);  // the same tile again: let go
  EXPECT_EQ(MakeCube::SeledCount, 0);
  EXPECT_FALSE(cube.childCubeMask0->activeSelf());
  EXPECT_EQ(PlayScript::PlayAudioIndex, 0);
  Tap(1, 3, 1);  // and taken again
  EXPECT_EQ(MakeCube::SeledCount, 1);
  EXPECT_TRUE(cube.childCubeMask0->activeSelf());
  Tap(4, 3, 1);  // free, another face: the selection moves
  EXPECT_EQ(cube.SeledName0, Name(4, 3, 1));
  Tap(2, 3, 2);  // blocked: shakes, the selection stays
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdNoPair);
  EXPECT_EQ(cube.SeledName0, Name(4, 3, 1));
  EXPECT_TRUE(cube.ShakeCubeExist[0]);

  GameObject* a = Tile(4, 3, 1);
  GameObject* b = Tile(4, 3, 3);
  ObjectHandle ha = a->handle(), hb = b->handle();
  const int taken = Cell(4, 3, 1).Idx;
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
  // A tap on a removed tile, or on no tile, is ignored.
  for (int tile : {taken, -1, Board::kMaxTiles})
    cube.gameObject().SendMessage(BoardMessages::SeledObject, tile);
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
  EXPECT_EQ(cube_->ShakeCubeShiftPos[0], Vec3(0, 0, 0.02f))
      << "blocked on both axes: shakes along z";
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
  EXPECT_NEAR(glm::distance(cube.childCubeHint0->transform().position(),
                            Tile(9, 3, 1)->transform().position()),
              0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(cube.childCubeHint1->transform().position(),
                            Tile(3, 3, 1)->transform().position()),
              0.0f, 1e-5f);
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
  Step(1);  // builds the tiles
  EXPECT_EQ(cube.RunStep, MakeCube::kClassicShowWait);
  EXPECT_FLOAT_EQ(cube.PathDivStepTime, 1.5f / 66.0f);
  EXPECT_FALSE(cube.MjMastObj->activeSelf());
  ASSERT_TRUE(cube.PathScripts[65]);
  EXPECT_NEAR(cube.PathScripts[65]->DelayTime, 1.5f / 66.0f * 65.0f + 0.01f, 1e-5f);
  int frames = 0;
  while (cube.RunStep != MakeCube::kClassicGrow) {
    Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.51f, 0.02f);
  EXPECT_NEAR(cube.MjMastObj->transform().localScale().x, 0.001f, 1e-6f);
  // The faces are reshuffled once the stack shows: one frame later, not before.
  EXPECT_EQ(cube.AutoReshuffleRuns, 0);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 0.01f);
  Step(1);
  ++frames;
  EXPECT_EQ(cube.AutoReshuffleRuns, 1);
  EXPECT_GT(MakeCube::enPairAmounmt, 0) << "the reshuffle leaves a free pair";
  float t = 0.0f;
  while (!MakeCube::RunPathFlag && t < 5.0f) {
    Step(1);
    t += kFrame;
  }
  EXPECT_NEAR(t + (frames + 1) * kFrame, 2.0f, 0.04f) << "RunPathFlag 2.0 s after the build";
  EXPECT_EQ(cube.RunStep, MakeCube::kClassicInPlay);
  EXPECT_EQ(cube.MjMastObj->transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(cube.AutoReshuffleRuns, 1) << "the first scan finds the pair the reshuffle left";
  // The last tiles are still in the air; give them the length of the path.
  Seconds(1.5f);
  // Every tile has landed exactly on its board position and its path is gone.
  for (int z = 1; z < MakeCube::DefMaxZ; ++z)
    for (int x = 1; x < MakeCube::DefMaxX; ++x) {
      GameObject* tile = Tile(x, 3, z);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->transform().localPosition(), cube.CellPosition(x, 3, z));
      EXPECT_EQ(BoardTestAccess::SettleFrom(cube, Cell(x, 3, z).Idx), cube.CellPosition(x, 3, z));
    }
  EXPECT_FALSE(World::Get().Find("Path00"));
  EXPECT_FALSE(World::Get().Find("Path065"));
  EXPECT_TRUE(World::Get().Find("MyBubleEffect").get() == nullptr ||
              !World::Get().Find("MyBubleEffect")->activeSelf());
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
  const Case cases[] = {{0, 1, "Cells/Mahjong/mjpng_w1"},
                        {0, 25, "Cells/Mahjong/mjpng_c9"},
                        {0, 55, "Cells/Mahjong/mjpng_bb"},
                        {1, 6, "Cells/Fruit/frpng_07"},
                        {1, 55, "Cells/Fruit/frpng_36"},
                        {2, 49, "Cells/Aquarium/aqpng_28"},
                        {3, 5, "Cells/Plant/plmat_06"},
                        {3, 55, "Cells/Plant/plmat_37"},
                        {1, 99, "Cells/Fruit/frpng_37"},
                        {0, 99, ""},
                        {7, 1, ""}};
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
  const int low1 = Cell(1, 5, 1).Idx, top1 = Cell(1, 6, 1).Idx, mid3 = Cell(3, 4, 1).Idx,
            top3 = Cell(3, 5, 1).Idx;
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
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(top1)]->name(),
            "MJ:" + std::to_string(top1) + ":1:5:1");
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 0.1f);
  // The settle move brings every tile onto its new cell.
  Seconds(1.2f);
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(low1)]->transform().localPosition(),
            cube_->CellPosition(1, 3, 1));
  EXPECT_EQ(cube_->childCubeObj[static_cast<size_t>(top3)]->transform().localPosition(),
            cube_->CellPosition(3, 4, 1));
  EXPECT_EQ(BoardTestAccess::SettleFrom(*cube_, Cell(1, 5, 1).Idx), cube_->CellPosition(1, 5, 1));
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
  Step(1);  // builds the tiles and turns the sections
  ASSERT_EQ(cube.RunStep, MakeCube::kModernShowWait);
  const Vec3 tileLocal = cube.CellPosition(1, 1, 1);
  const Vec3 pivot = tileLocal / 2.0f;  // one tile: divided by 1 + 1
  EXPECT_NEAR(glm::distance(cube.MjMastObjSecCenPos[1], pivot), 0.0f, 1e-5f);
  EXPECT_EQ(cube.MjMastObjSecCenPos[2], Vec3(0.0f))
      << "a section without tiles pivots on the origin";
  const Vec3 want = pivot + QuatFromEuler({0, 45, 0}) * (tileLocal - pivot);
  EXPECT_NEAR(glm::distance(Tile(1, 1, 1)->transform().position(), want), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(Tile(3, 1, 1)->transform().position(), cube.CellPosition(3, 1, 1)),
              0.0f, 1e-5f);
  EXPECT_LT(AngleBetween(cube.MjPathObjSec[1]->transform().rotation(), QuatFromEuler({0, 45, 0})),
            0.01f);
  EXPECT_FALSE(cube.PathScripts[0]) << "no flights in Modern levels";
  ToPlay();
  EXPECT_EQ(cube.RunStep, MakeCube::kModernInPlay);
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
  EXPECT_EQ(cube.RunStep, MakeCube::kClassicInPlay);
  EXPECT_FALSE(cube.childCubeObj[0]);
  EXPECT_FALSE(std::isnan(MakeCube::RepTime));
}

// A line of 18 tiles along z: only its two ends are free. With nine faces twice each, a random
// reshuffle pairs the ends one time in 17, so some seeds miss all 130 attempts; the core's own
// tests find such a seed. Here the board must count the run and the swap, publish the pair and
// show the faces the core left, drawing from the shared source as the core would from its own.
TEST_F(BoardPlay, AutomaticReshuffleCountsRunsAndSwapsAndShowsTheFaces) {
  std::string line;
  for (int i = 0; i < 18; ++i) line += "#-";
  line += "/z";
  auto start = [](int z) { return 1 + (z - 1) / 2; };
  // A seed whose random attempts all miss, and a seed whose first attempt pairs.
  RandomSource random;
  auto core = std::make_unique<Board>(random);
  ASSERT_TRUE(core->ParseClassic(line));
  std::array<int, Board::kMaxTiles> faces{};
  for (int z = 1; z <= 18; ++z) faces[static_cast<size_t>(z - 1)] = start(z);
  uint64_t missSeed = 0, quickSeed = 0;
  std::vector<int> missFaces;
  for (uint64_t seed = 1; seed < 20000 && (missSeed == 0 || quickSeed == 0); ++seed) {
    core->PlaceTiles(faces, 18);
    random.InitState(seed);
    const Board::AutoReshuffleResult r = core->AutoReshuffle();
    if (r.swapped && missSeed == 0) {
      missSeed = seed;
      for (int z = 1; z <= 18; ++z) missFaces.push_back(core->Cells()(1, 3, z).Type);
    }
    if (!r.swapped && quickSeed == 0) quickSeed = seed;
  }
  ASSERT_NE(missSeed, 0u);
  ASSERT_NE(quickSeed, 0u);

  Ready(line);
  for (int face : Board::kFaceCodes)
    if (const std::string name = cube_->FaceMaterialName(face); !name.empty())
      Resources::Register(name, std::make_shared<Material>());
  MakeCube& cube = *cube_;
  ASSERT_EQ(cube.MaskCanbeSelect(), 2);
  const int runs = cube.AutoReshuffleRuns, swaps = cube.TargetedSwaps;
  for (int z = 1; z <= 18; ++z) Cell(1, 3, z).Type = start(z);
  Random::InitState(quickSeed);
  ASSERT_TRUE(cube.AutoReshuffle());
  EXPECT_EQ(cube.AutoReshuffleRuns, runs + 1);
  EXPECT_EQ(cube.TargetedSwaps, swaps);

  for (int z = 1; z <= 18; ++z) Cell(1, 3, z).Type = start(z);
  Random::InitState(missSeed);
  ASSERT_TRUE(cube.AutoReshuffle());
  EXPECT_EQ(cube.AutoReshuffleRuns, runs + 2);
  EXPECT_EQ(cube.TargetedSwaps, swaps + 1);
  EXPECT_EQ(MakeCube::enPairAmounmt, 1);
  EXPECT_EQ(cube.enPairHitZ1, 18);
  EXPECT_EQ(cube.enPairHitZ2, 1);
  EXPECT_EQ(cube.enPairObjIdx1, Cell(1, 3, 18).Idx);
  for (int z = 1; z <= 18; ++z) {
    EXPECT_EQ(Cell(1, 3, z).Type, missFaces[static_cast<size_t>(z - 1)]) << z;
    EXPECT_EQ(Tile(1, 3, z)->GetComponent<MeshRenderer>()->material(1),
              Resources::Load<Material>(cube.FaceMaterialName(Cell(1, 3, z).Type)))
        << "the faces the core left are shown: " << z;
  }
}

// A match that leaves free tiles but no free pair stalls the board. Every stalled board takes
// this path: one free tile alone cannot happen (a layer of two or more tiles has two free), so
// the scan a frame after the match counts, finds no pair, cuts a showing hint to 0.1 s, keeps the
// player out for 2 s and reshuffles after 1.5 s.
class BoardStall : public BoardPlay, public ::testing::WithParamInterface<bool> {};

TEST_P(BoardStall, MatchThatLeavesNoFreePairReshufflesAfterAPause) {
  // Six tiles in a row: only the ends are free. Matching the ends (face 1) leaves 2 and 3 free.
  Begin("######-/z", false, GetParam());
  ToPlay();
  Seconds(1.5f);
  Idle();
  const int faces[] = {1, 2, 3, 2, 3, 1};
  for (int x = 1; x <= 6; ++x) Cell(x, 3, 1).Type = faces[x - 1];
  MakeCube& cube = *cube_;
  cube.MaskCanbeSelect();
  ASSERT_EQ(cube.CheckAllEnPair(), 1);
  PlayScript::HintCount = 2;
  cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
  ASSERT_TRUE(cube.childCubeHint0);
  const ObjectHandle marker = cube.childCubeHint0;
  Idle();
  const int runs = cube.AutoReshuffleRuns;

  Tap(1, 3, 1);
  Tap(6, 3, 1);
  ASSERT_EQ(MakeCube::CardAmount, 4);
  EXPECT_FLOAT_EQ(cube.ShowHintTime, 0.3f) << "a tap shortens the hint";
  EXPECT_LE(MakeCube::RepTime, 0.0f);
  Step(1);  // the scan
  EXPECT_EQ(MakeCube::enPairAmounmt, 0);
  EXPECT_EQ(cube.enPairHitX1, -1);
  EXPECT_FLOAT_EQ(MakeCube::RepTime, 1.5f);
  EXPECT_FLOAT_EQ(MakeCube::BusyTime, 2.0f);
  EXPECT_FLOAT_EQ(cube.ShowHintTime, 0.1f) << "cut from the 0.28 s left";
  EXPECT_EQ(cube.AutoReshuffleRuns, runs);

  // Frame by frame: the hint goes within 0.1 s, taps and hints are refused, then the reshuffle.
  int frames = 0;
  while (cube.AutoReshuffleRuns == runs && frames < 200) {
    ASSERT_GT(MakeCube::RepTime, 0.0f) << frames;
    ASSERT_EQ(MakeCube::enPairAmounmt, 0) << frames;
    Step(1);
    ++frames;
    if (frames == 5) {
      EXPECT_TRUE(marker) << "0.1 s is not over";
    }
    if (frames == 8) {
      EXPECT_FALSE(marker) << "the cut hint is gone";
    }
    if (frames == 20) {
      Tap(2, 3, 1);
      EXPECT_EQ(MakeCube::SeledCount, 0) << "busy: the tap is ignored";
      cube.gameObject().SendMessage(BoardMessages::SetHint, 0);
      EXPECT_EQ(PlayScript::HintCount, 1) << "busy: no hint";
    }
  }
  EXPECT_NEAR(frames, 90, 1) << "the reshuffle comes 1.5 s after the scan";
  EXPECT_EQ(cube.AutoReshuffleRuns, runs + 1);
  EXPECT_EQ(MakeCube::enPairAmounmt, 1);
  EXPECT_EQ(Cell(2, 3, 1).Type, Cell(5, 3, 1).Type) << "the two free ends pair";
  EXPECT_EQ(Faces(), (std::map<int, int>{{2, 2}, {3, 2}})) << "the faces only change places";
  EXPECT_GT(MakeCube::BusyTime, 0.0f) << "the pause lasts 2 s";

  while (MakeCube::BusyTime > 0.0f && frames < 300) {
    Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 120, 1) << "taps come back 2 s after the scan";
  Tap(2, 3, 1);
  EXPECT_EQ(MakeCube::SeledCount, 1) << "play goes on";
}

INSTANTIATE_TEST_SUITE_P(Families, BoardStall, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "Innovate" : "Classic";
                         });

}  // namespace
}  // namespace ct
