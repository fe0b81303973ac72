// The headless backend: runs the game frame by frame at a fixed frame time with no window and no
// sound, replaying scripted input. Tests, the bot and the benchmarks run on it; cameras and
// physics queries work as in a window, only nothing is drawn.
#pragma once

#include <functional>

#include "engine/input_script.h"
#include "platform/shared/window.h"

namespace ct {

struct HeadlessRun {
  int frames = 1;
  float frameTime = 1.0f / 60.0f;
  const InputScript* input = nullptr;
  int width = 540;
  int height = 960;
  // Called after each frame with its number (0-based); return false to stop early.
  std::function<bool(int frame)> afterFrame;
};

// Runs the frames; stops early when the game asks to quit. Returns the number of frames run.
int RunHeadless(const HeadlessRun& run);

// The headless backend behind the runner's interface: the screen size set, onReady, then `frames`
// fixed frames with the scripted input; afterFrame sees no drawing. Returns 0.
int RunHeadlessWindow(const WindowRun& run);

// Runs `frames` frames of `frameTime` with no input (tests).
void StepFrames(int frames, float frameTime = 1.0f / 60.0f);

}  // namespace ct
