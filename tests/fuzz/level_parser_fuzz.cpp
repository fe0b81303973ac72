// libFuzzer target: arbitrary bytes through both level parsers. The parsers must never read past
// the string, never write outside their buffers, and either accept the level or refuse it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log.h"
#include "game/board/LevelInspect.h"
#include "game/board/MakeCube.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    ct::Log::SetEcho(false);
    return true;
  }();
  (void)once;
  ct::Log::Clear();
  std::string_view level(reinterpret_cast<const char*>(data), size);
  for (bool modern : {false, true}) {
    ct::LevelInspection r = ct::InspectLevel(level, modern);
    bool refused = !r.error.empty();
    // A refused level holds nothing; an accepted one has at most 500 tiles inside the grid.
    if (refused && (r.cardDefAmount != 0 || !r.tiles.empty())) std::abort();
    if (!refused && (r.cardDefAmount > 500 || r.defMaxX > 29 || r.defMaxY > 29 || r.defMaxZ > 29)) std::abort();
    if (static_cast<int>(r.tiles.size()) > r.cardDefAmount) std::abort();
  }
  return 0;
}
