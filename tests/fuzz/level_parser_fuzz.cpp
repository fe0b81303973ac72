// libFuzzer target: arbitrary bytes through both level parsers of one board. The parsers must
// never read past the string, never write outside their buffers, and either accept the level or
// refuse it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ct::MakeCube;
  static MakeCube* cube = [] {
    ct::Log::SetEcho(false);
    MakeCube& c = ct::World::Get().Create("Scripts")->AddComponent<MakeCube>();
    c.CreateStorage();
    return &c;
  }();
  ct::Log::Clear();
  std::string_view level(reinterpret_cast<const char*>(data), size);
  for (bool modern : {false, true}) {
    bool ok = modern ? cube->ParseModern(level) : cube->ParseClassic(level);
    // A refused level holds nothing; an accepted one has at most 500 tiles inside the grid.
    if (!ok && MakeCube::CardDefAmount != 0) std::abort();
    if (MakeCube::CardDefAmount > 500 || MakeCube::DefMaxX > 29 || MakeCube::DefMaxY > 29 ||
        MakeCube::DefMaxZ > 29)
      std::abort();
    int inBox = 0;
    for (int x = 0; x < MakeCube::DefMaxX; ++x)
      for (int y = 0; y < MakeCube::DefMaxY; ++y)
        for (int z = 0; z < MakeCube::DefMaxZ; ++z) inBox += (*cube->Cells)(x, y, z).Loc != 0;
    if (inBox > MakeCube::CardDefAmount) std::abort();
  }
  return 0;
}
