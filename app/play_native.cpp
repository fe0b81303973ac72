#include "app/play.h"
#include "engine/engine.h"
#include "platform/headless/headless.h"
#include "platform/shared/window.h"

namespace ct::app {

int Play(const PlayRun& p) {
  if (p.headless) {
    // The scene lays itself out for the screen it is built on.
    Screen::width = p.width;
    Screen::height = p.height;
    p.firstScene();
    HeadlessRun run;
    run.frames = p.frames;
    run.input = p.input;
    run.width = p.width;
    run.height = p.height;
    RunHeadless(run);
    Engine::Reset();
    return 0;
  }
  int rc = RunWindow(WindowRunOf(p));
  Engine::Reset();
  return rc;
}

}  // namespace ct::app
