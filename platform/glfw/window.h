// The window backend, native (GLFW with an OpenGL ES 3 context) and web (emscripten's GLFW on
// WebGL2, with html5 touch and page-visibility callbacks): owns the window and the GL context,
// feeds mouse, wheel, keys and touches to Input, runs the frames and draws them with the renderer.
#pragma once

#include <functional>
#include <string>

#include "engine/input_script.h"
#include "render/renderer.h"

namespace ct {

struct WindowRun {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  int frames = 0;  // 0: until the window closes; otherwise stop after N frames
  // Scripted and measured runs step a fixed 1/60 s so they reproduce; play uses real time.
  bool fixedStep = false;
  const InputScript* input = nullptr;
  std::string screenshot;  // PNG of the last frame, when set
  std::string assetsRoot;
  std::string title = "cubetiles";
  // Once the window and (on the web) the browser storage are ready, before the first frame:
  // where the settings store opens and the first scene loads.
  std::function<void()> onReady;
  // After each frame: its number, the seconds from the previous frame's start to this one's
  // (update, drawing and swap of the previous frame; 0 for the first), and the renderer's
  // counts for this frame. Return false to stop.
  std::function<bool(int frame, double seconds, const render::FrameStats&)> afterFrame;
};

// Runs until closed, quit or N frames. Returns 0, or 1 when no window could be opened. On the
// web it returns at once and the browser runs the frames.
int RunWindow(const WindowRun& run);

}  // namespace ct
