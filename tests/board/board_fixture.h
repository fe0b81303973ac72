// A board in its scene objects, playing a level given as a string (through the level-file
// group), driven frame by frame at 60 frames per second.
#pragma once

#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/bots/BoardTestbed.h"
#include "game/menu/MenuScript.h"
#include "game/play/PlayScript.h"
#include "tests/board/board_access.h"
#include "tests/support/engine_fixture.h"

namespace ct::test {

class BoardTest : public EngineTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override { EngineTest::SetUp(); }

  // Builds the board objects, lets the board start, and sends "Start0" for `level`.
  MakeCube& Begin(const std::string& level, bool modern = false, bool innovate = false) {
    cube_ = &BuildBoardObjects();
    Step(1);
    MakeCube::FileTabDef0 = level;
    MenuScript::SelThemes = -1;
    MenuScript::SelModernMode = modern ? 1 : 0;
    MenuScript::SelInnoVate = innovate ? 1 : 0;
    cube_->gameObject().SendMessage(BoardMessages::Start0, 0);
    return *cube_;
  }

  // Runs until the start sequence is over and play may begin.
  void ToPlay(int maxFrames = 600) {
    auto inPlay = [&] {
      return cube_->RunStep == MakeCube::kClassicInPlay ||
             cube_->RunStep == MakeCube::kModernInPlay;
    };
    for (int i = 0; i < maxFrames && !(MakeCube::RunPathFlag && inPlay()); ++i) Step(1);
    ASSERT_TRUE(MakeCube::RunPathFlag);
  }

  void Step(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      StepFrame(dt);
    }
  }
  void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }

  CCells& Cell(int x, int y, int z) { return BoardTestAccess::Grid(*cube_)(x, y, z); }
  GameObject* Tile(int x, int y, int z) {
    int idx = Cell(x, y, z).Idx;
    return idx >= 0 ? cube_->childCubeObj[static_cast<size_t>(idx)].get() : nullptr;
  }
  std::string Name(int x, int y, int z) {
    GameObject* t = Tile(x, y, z);
    return t ? t->name() : std::string();
  }
  void Tap(int x, int y, int z) {
    cube_->gameObject().SendMessage(BoardMessages::SeledObject, Cell(x, y, z).Idx);
  }
  // Faces of every live tile: face code -> count.
  std::map<int, int> Faces() {
    std::map<int, int> out;
    for (int x = 0; x < MakeCube::DefMaxX; ++x)
      for (int y = 0; y < MakeCube::DefMaxY; ++y)
        for (int z = 0; z < MakeCube::DefMaxZ; ++z)
          if (Cell(x, y, z).Idx >= 0) ++out[Cell(x, y, z).Type];
    return out;
  }

  MakeCube* cube_ = nullptr;
};

}  // namespace ct::test
