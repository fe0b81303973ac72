// Playing the game itself, the command line without a subcommand: in a window or headless, both
// through the runner's interface (platform/shared/window.h). One implementation per build,
// chosen by app/CMakeLists.txt: play_native.cpp and play_web.cpp (the page's canvas).
#pragma once

#include <functional>
#include <string>

namespace ct {
class InputScript;
struct WindowRun;
}  // namespace ct

namespace ct::app {

struct PlayRun {
  int width = 540, height = 960;
  bool sizeGiven = true;  // else the window may open smaller, to fit the screen
  bool fullscreen = false;
  bool headless = false;
  int frames = 0;  // 0: until closed
  const InputScript* input = nullptr;
  std::string screenshot;
  std::string dumpUi;       // after the last frame, the visible UI as JSON (engine/ui_dump.h)
  std::string dataDir;      // the settings folder
  float sceneScale = 0.0f;  // WindowRun::sceneScale; 0: the runner's choice
  // Opens the settings store and loads the first scene, once the runner is ready.
  std::function<void()> firstScene;
};

// The program's exit status: 1 also when the UI dump could not be written.
int Play(const PlayRun& run);

// main() returns `status`. On the web that ends the page's game unless it plays on (Play started
// its frames): the page then shows what the program printed (a command line it cannot take, say)
// instead of its loading screen. Natively nothing more happens.
void Ended(int status);

// Writes the UI dump of the frame just run to `path`; false with the reason in *why.
bool WriteUiDump(const std::string& path, std::string* why);

// The window run both window builds start from (app/play.cpp).
WindowRun WindowRunOf(const PlayRun& run);

}  // namespace ct::app
