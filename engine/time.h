// Frame time: the engine sets these once per frame before any component runs.
#pragma once

#include <cstdint>

namespace ct {

struct Time {
  static inline float deltaTime = 0.0f;          // scaled seconds since the last frame
  static inline float unscaledDeltaTime = 0.0f;  // real seconds since the last frame
  static inline float time = 0.0f;               // scaled seconds since start
  static inline float unscaledTime = 0.0f;       // real seconds since start
  static inline float timeScale = 1.0f;          // 0 pauses scaled time
  static inline int64_t frameCount = 0;          // frames begun since start

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
    timeScale = 1.0f;
    frameCount = 0;
  }
};

}  // namespace ct
