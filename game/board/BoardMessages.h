// The messages the board (MakeCube on "Scripts") receives. The play controller, the bots and the
// tests send them by these constants, so sender and receiver cannot drift apart.
#pragma once

#include "engine/message.h"

namespace ct {

struct BoardMessages {
  static constexpr Message Start0{"Start0"};  // int: builds level n of the selection
  // int: a tap on the tile of that index (MakeCube::childCubeObj), as the play controller's ray
  // found it (MakeCube::TileIndexOf).
  static constexpr Message SeledObject{"SeledObject"};
  // A tap on no tile: the tile selected, if any, is let go.
  static constexpr Message Deselect{"Deselect"};
  static constexpr Message SetHint{"SetHint"};            // shows a free pair, if hints are left
  static constexpr Message SetReshuffle{"SetReshuffle"};  // reshuffles, if reshuffles are left
  // The key cursor. int: a cell, MakeCube::PackCell(x, y, z), the cursor goes to.
  static constexpr Message CursorTo{"CursorTo"};
  static constexpr Message CursorLayer{"CursorLayer"};        // int: 1 a layer up, -1 down
  static constexpr Message CursorNextFree{"CursorNextFree"};  // the next free tile
};

}  // namespace ct
