// The frames of a window run, shared by platform/glfw and platform/web: the frame step with the
// backend's input, then the drawing, the screenshot of the last frame and the run's callbacks.
// Owns the renderer (create it with the GL context current); the backend owns the window, the
// context and the sound.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/shared/window.h"

namespace ct {

// The multisampling the renderer wants for a context whose renderer string is glRenderer (see
// render::ChooseSamples); a non-empty override ($CT_MSAA) wins.
int ChooseMultisampling(std::string_view glRenderer, const char* override);

// The window a run opens with no size given: w x h, or where that does not fit within 90 % of
// the work area (the screen less its panels, screen units), the largest of the same aspect that
// does. Never smaller than 16 pixels a side.
struct WindowSize {
  int width, height;
};
WindowSize FitToWorkArea(int w, int h, int workWidth, int workHeight);

class WindowFrames {
 public:
  explicit WindowFrames(const WindowRun& run);
  ~WindowFrames();

  // Loads the renderer's meshes, shaders, pictures and font. 0 when it can draw, else the status
  // the program ends with: 2 for an asset that cannot be used (the log names it), 1 otherwise.
  int Init();
  // One frame. `poll` feeds the backend's events into Input and sets *width x *height to the
  // framebuffer size in pixels; then the frame step runs and the frame is drawn.
  void Frame(const std::function<void(int* width, int* height)>& poll);
  // The world's drawing at this fraction of the window's pixels (render::Renderer::SetSceneScale).
  void SetSceneScale(float scale);
  // The run is over: N frames, a quit, or afterFrame said stop.
  bool done() const;
  // Something the run was asked for did not happen (the screenshot could not be written); the
  // log says why. The runner exits non-zero.
  bool failed() const;
  int frame() const;
  const WindowRun& run() const;
  // How the backend resizes its window (framebuffer pixels) for a script's "resize" line.
  void OnScriptResize(std::function<void(int width, int height)> resize);

 private:
  struct Impl;
  static bool Screenshot(Impl& m);
  std::unique_ptr<Impl> impl_;
};

}  // namespace ct
