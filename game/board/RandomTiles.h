// Random tiles: in the challenge and random-tile families a level's '@' cells are decided each
// time the level is dealt. Each becomes a tile ('#') or stays empty ('.') by chance; the total
// of tiles stays even and no tile is left standing on an empty cell. Plain code on a level
// string with an explicit random source, like the rest of the board's rules.
#pragma once

#include <string>
#include <string_view>

#include "engine/random.h"

namespace ct {

// The level string with every '@' replaced by '#' or '.'; a string without '@' comes back as it
// was.
std::string DealRandomTiles(std::string_view level, RandomSource& rng);

}  // namespace ct
