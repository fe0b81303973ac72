#include <iostream>

#include "app/paths.h"
#include "app/play.h"
#include "platform/shared/window.h"

namespace ct::app {

int Play(const PlayRun& p) {
  if (p.headless) {
    std::cerr << "cubetiles: the web build has no headless runner\n";
    return 2;
  }
  WindowRun run;
  run.width = p.width;
  run.height = p.height;
  run.fullscreen = p.fullscreen;
  run.frames = p.frames;
  run.fixedStep = p.frames > 0;
  run.screenshot = p.screenshot;
  run.assetsRoot = AssetsRoot();
  run.dataDir = p.dataDir;
  run.onReady = p.firstScene;
  // Returns at once: the browser runs the frames, and the engine lives as long as the page.
  return RunWindow(run);
}

}  // namespace ct::app
