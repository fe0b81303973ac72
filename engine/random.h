// The one uniform random source of the game (PCG32). Seeded from the command line so that tests
// and bot runs reproduce; the same seed gives the same numbers on every platform.
// RandomSource is the generator as a value, for code that takes its random source by reference
// (the board's rules); Random's static functions draw from the one shared source.
#pragma once

#include <cstdint>

namespace ct {

class RandomSource {
 public:
  RandomSource() = default;
  explicit RandomSource(uint64_t seed) { InitState(seed); }
  void InitState(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  float value();
  uint32_t NextU32();

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

class Random {
 public:
  // The source the static functions draw from; lives for the program.
  static RandomSource& Shared();
  static void InitState(uint64_t seed) { Shared().InitState(seed); }
  static int Range(int minInclusive, int maxExclusive) {
    return Shared().Range(minInclusive, maxExclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return Shared().Range(minInclusive, maxInclusive);
  }
  static float value() { return Shared().value(); }
  static uint32_t NextU32() { return Shared().NextU32(); }
};

}  // namespace ct
