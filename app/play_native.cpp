#include "app/paths.h"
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
  WindowRun run;
  run.width = p.width;
  run.height = p.height;
  run.fullscreen = p.fullscreen;
  run.frames = p.frames;
  run.fixedStep = p.frames > 0;  // scripted runs reproduce frame for frame
  run.input = p.input;
  run.screenshot = p.screenshot;
  run.assetsRoot = AssetsRoot();
  run.dataDir = p.dataDir;
  run.onReady = p.firstScene;
  int rc = RunWindow(run);
  Engine::Reset();
  return rc;
}

}  // namespace ct::app
