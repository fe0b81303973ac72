#include "app/play.h"

#include "app/paths.h"
#include "platform/shared/window.h"

namespace ct::app {

WindowRun WindowRunOf(const PlayRun& p) {
  WindowRun run;
  run.width = p.width;
  run.height = p.height;
  run.fullscreen = p.fullscreen;
  run.headless = p.headless;
  run.frames = p.frames;
  run.fixedStep = p.frames > 0;  // scripted runs reproduce frame for frame
  run.input = p.input;
  run.screenshot = p.screenshot;
  run.assetsRoot = AssetsRoot();
  run.dataDir = p.dataDir;
  run.onReady = p.firstScene;
  return run;
}

}  // namespace ct::app
