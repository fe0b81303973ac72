#include "game/board/RandomTiles.h"

namespace ct {

// Interim: every '@' stays empty. Replaced by the real deal.
std::string DealRandomTiles(std::string_view level, RandomSource&) {
  std::string out(level);
  for (char& c : out)
    if (c == '@') c = '.';
  return out;
}

}  // namespace ct
