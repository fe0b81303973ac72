// The tests' way into a board's grid: the rules alone write it in the game, but a test sets up
// the position it needs (a face changed, a tile taken out) without playing up to it.
#pragma once

#include "engine/math.h"
#include "game/board/Board.h"
#include "game/board/MakeCube.h"

namespace ct {

struct BoardTestAccess {
  static CellGrid& Grid(Board& board) { return board.grid_; }
  static CellGrid& Grid(MakeCube& cube) { return cube.board_.grid_; }
  // Where tile idx's settle move set out from: its place once it has settled.
  static Vec3 SettleFrom(const MakeCube& cube, int idx) {
    return cube.moves_[static_cast<size_t>(idx)].from;
  }
};

}  // namespace ct
