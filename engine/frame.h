// The frame step: the one function every runner (window, browser, headless), the bots, the
// benchmarks and the test fixtures call once per frame, so they all run the same frame.
//
//   Input::BeginFrame -> feed (this frame's events) -> Input::RepeatHeldKeys -> Engine::Frame(dt)
//
// A runner draws after the step, so the picture shows the frame's end state (see engine.h).
#pragma once

#include <utility>

#include "engine/engine.h"
#include "engine/input.h"

namespace ct {

class InputScript;
struct ScriptScreen;

// One frame of `dt` seconds. `feed` puts this frame's input in: a window polls its events, the
// headless runner replays its script, a bot presses the pointer.
template <class Feed>
void StepFrame(float dt, Feed&& feed) {
  Input::BeginFrame();
  std::forward<Feed>(feed)();
  Input::RepeatHeldKeys(dt);
  Engine::Frame(dt);
}

// One frame with no input.
inline void StepFrame(float dt) {
  StepFrame(dt, [] {});
}

// The feed of a scripted run: the script's events of `frame` into Input, its focus events to
// Application, and a "resize" of that frame into *resize (left as it is without one) for the
// runner to make. A null script feeds nothing.
void FeedScript(const InputScript* script, int frame, ScriptScreen* resize = nullptr);

}  // namespace ct
