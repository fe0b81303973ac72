/*
 * Loops over the engine's frame step, feeding any script from inside it.
 */
#include "platform/headless/headless.h"

#include "engine/engine.h"
#include "engine/frame.h"

namespace ct {

int RunHeadless(const HeadlessRun& run) {
  Screen::width = run.width;
  Screen::height = run.height;
  int frame = 0;
  for (; frame < run.frames; ++frame) {
    StepFrame(run.frameTime, [&] { FeedScript(run.input, frame); });
    // A quit ends the run without calling afterFrame for this frame.
    if (Application::quitRequested()) {
      // The break skips the loop's increment: quitting in frame 4 must return 5.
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

void StepFrames(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) StepFrame(frameTime);
}

}  // namespace ct
