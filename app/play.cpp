/*
 * Turns the play options into the run description that both window builds hand to the runner. When
 * a dump path is given, the run carries an after-frame hook that writes the visible UI to that
 * file. A failed write there ends the process with status 1.
 */
#include "app/play.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/paths.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui_dump.h"
#include "game/startup/StartScript.h"
#include "platform/shared/window.h"

namespace ct::app {

WindowRun WindowRunOf(const PlayRun& p) {
  WindowRun run;
  run.width = p.width;
  run.height = p.height;
  run.sizeGiven = p.sizeGiven;
  run.fullscreen = p.fullscreen;
  run.headless = p.headless;
  run.frames = p.frames;
  run.fixedStep = p.frames > 0;  // scripted runs reproduce frame for frame
  run.input = p.input;
  run.screenshot = p.screenshot;
  run.assetsRoot = AssetsRoot();
  run.dataDir = p.dataDir;
  run.sceneScale = p.sceneScale;
  run.onReady = p.firstScene;
  // The hook copies the path and the count, since on the web Play returns before the frames run.
  if (!p.dumpUi.empty()) {
    // The last frame the run will have: the frame count, or the one a quit ends on.
    run.afterFrame = [path = p.dumpUi, frames = p.frames](int frame, double, const FrameCounts&) {
      // With frames = 3, frames 0 and 1 return here and frame 2 writes, unless a quit was
      // requested sooner.
      if (frame + 1 < frames && !Application::quitRequested()) return true;
      if (std::string why; !WriteUiDump(path, &why)) {
        std::cerr << "cubetiles: cannot write the UI dump " << path << ": " << why << "\n";
        std::exit(1);
      }
      return true;
    };
  }
  return run;
}

bool WriteUiDump(const std::string& path, std::string* why) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << DumpUi(SceneManager::ActiveSceneName(), StartScript::LangZhFlag ? "zh" : "en");
  // Closing flushes the buffer, so a late write error still shows in the test below.
  out.close();
  if (!out) {
    *why = errno ? std::strerror(errno) : "the write failed";
    return false;
  }
  return true;
}

}  // namespace ct::app
