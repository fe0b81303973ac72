// libFuzzer target: arbitrary bytes through the level reader and both level parsers of one
// board. The reader must stay inside the string and place every tile inside the box it reports;
// the parsers must never write outside their buffers, and either accept the level or refuse it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/levels/LevelReader.h"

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
  // The reader: tiles come in building order (layer, row, column), each on a cell the string's
  // length can reach, and the headers it hands out are pieces of the string.
  const int reach = static_cast<int>(size) + 1;
  for (ct::LevelGrammar grammar : {ct::LevelGrammar::Classic, ct::LevelGrammar::Modern}) {
    int tiles = 0, lastX = 0, lastY = 0, lastZ = 0;
    const ct::LevelBox box = ct::WalkLevelTiles(
        level, grammar, {}, 1,
        [&](int x, int y, int z, char) {
          if (x < 1 || y < 1 || z < 1 || x > reach || y > reach || z > reach) std::abort();
          const bool after = y > lastY || (y == lastY && (z > lastZ || (z == lastZ && x > lastX)));
          if (!after) std::abort();
          lastX = x, lastY = y, lastZ = z;
          ++tiles;
          return true;
        },
        [&](std::string_view header) {
          if (header.data() < level.data() || header.data() + header.size() > level.data() + size)
            std::abort();
          return true;
        });
    if (box.tiles != tiles || box.maxX > reach || box.maxY > reach + 1 || box.maxZ > reach + 1)
      std::abort();
  }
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
