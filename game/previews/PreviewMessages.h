// The messages a level-select page sends to the preview on each slot camera (QuickShowProc,
// QuickShowModernProc). No receiver is not an error.
#pragma once

#include "engine/message.h"

namespace ct {

struct PreviewMessages {
  static constexpr Message CreateLevel{"CreateLevel"};  // int: level index, or -1 for an empty slot
  static constexpr Message RemoveCube{"RemoveCube"};    // int: slot index (not read)
};

}  // namespace ct
