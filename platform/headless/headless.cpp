#include "platform/headless/headless.h"

#include "engine/engine.h"
#include "engine/input.h"

namespace ct {

int RunHeadless(const HeadlessRun& run) {
  Screen::width = run.width;
  Screen::height = run.height;
  int frame = 0;
  for (; frame < run.frames; ++frame) {
    Input::BeginFrame();
    int focus = -1;
    if (run.input) run.input->Apply(frame, &focus);
    if (focus >= 0) Application::SetFocus(focus == 1);
    Engine::Frame(run.frameTime);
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

void StepFrames(int frames, float frameTime) {
  for (int i = 0; i < frames; ++i) {
    Input::BeginFrame();
    Engine::Frame(frameTime);
  }
}

}  // namespace ct
