// The one uniform random source of the game (PCG32). Seeded from the command line so that tests
// and bot runs reproduce; the same seed gives the same numbers on every platform.
#pragma once

#include <cstdint>

namespace ct {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float value();
  static uint32_t NextU32();
};

}  // namespace ct
