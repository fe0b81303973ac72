#include "platform/headless/headless.h"

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input_script.h"

namespace ct {

int RunHeadless(const HeadlessRun& run) {
  Screen::width = run.width;
  Screen::height = run.height;
  int frame = 0;
  for (; frame < run.frames; ++frame) {
    StepFrame(run.frameTime, [&] {
      // A scripted resize changes the screen at its frame, as a resized window would.
      ScriptScreen resize;
      FeedScript(run.input, frame, &resize);
      if (resize.width > 0) {
        Screen::width = resize.width;
        Screen::height = resize.height;
      }
    });
    if (Application::quitRequested()) {
      ++frame;
      break;
    }
    if (run.afterFrame && !run.afterFrame(frame)) {
      ++frame;
      break;
    }
  }
  return frame;
}

int RunHeadlessWindow(const WindowRun& w) {
  // The first scene lays itself out for the screen it is built on.
  Screen::width = w.width;
  Screen::height = w.height;
  if (w.onReady) w.onReady();
  HeadlessRun run;
  run.frames = w.frames;
  run.input = w.input;
  run.width = w.width;
  run.height = w.height;
  if (w.afterFrame) run.afterFrame = [&w](int frame) { return w.afterFrame(frame, 0.0, {}); };
  RunHeadless(run);
  return 0;
}

void StepFrames(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) StepFrame(frameTime);
}

}  // namespace ct
