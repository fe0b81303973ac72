// One cell of the board's grid, and the grid itself (30 x 30 x 30 cells indexed [x, y, z]).
// Owned and written by the Board core alone (MakeCube and the drawing read it through a const
// view); the level parser fills Loc, the building step and the rules the rest.
#pragma once

#include <cassert>
#include <memory>

namespace ct {

struct CCells {
  int Loc = 0;    // level character: 0 nothing, '#' 35, '@' 64, 'a'..'n' 97..110
  int Type = 0;   // face code (> 0 live tile), 0 never held one, -1 matched
  int Idx = 0;    // index in the tile table, -1 no tile
  int EnChk = 0;  // 1: the tile here is free
  int TempB = 0;  // 1: already part of a counted pair
};

class CellGrid {
 public:
  static constexpr int kSize = 30;
  CellGrid() : cells_(std::make_unique<CCells[]>(kSize * kSize * kSize)) {}
  CCells& operator()(int x, int y, int z) {
    assert(Inside(x, y, z));
    return cells_[Index(x, y, z)];
  }
  const CCells& operator()(int x, int y, int z) const {
    assert(Inside(x, y, z));
    return cells_[Index(x, y, z)];
  }
  static bool Inside(int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < kSize && y < kSize && z < kSize;
  }

 private:
  static int Index(int x, int y, int z) { return (x * kSize + y) * kSize + z; }
  std::unique_ptr<CCells[]> cells_;
};

}  // namespace ct
