#include "platform/shared/window_frames.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "render/renderer.h"

namespace ct {

using Clock = std::chrono::steady_clock;

struct WindowFrames::Impl {
  WindowRun run;
  render::Renderer renderer;
  int frame = 0;
  int width = 0, height = 0;
  Clock::time_point last{};
  Clock::time_point frameStart{};
  bool done = false;
  bool failed = false;
  std::function<void(int, int)> resizeWindow;
  // A scripted resize holds the screen at its size for the frames the window takes to get
  // there (at most kResizeWait), so the layout does not swing back and forth meanwhile.
  static constexpr int kResizeWait = 30;
  int asked = 0, askedW = 0, askedH = 0;

  float Delta() {
    if (run.fixedStep) return 1.0f / 60.0f;
    auto now = Clock::now();
    // The first frame starts the clock: the window's and the page's start-up is no game time
    // (it would run a first scene's short countdown out before anything is drawn).
    float dt =
        last == Clock::time_point{} ? 0.0f : std::chrono::duration<float>(now - last).count();
    last = now;
    return std::min(dt, 0.1f);  // a stall (a dragged window, a hidden tab) is not a time jump
  }
};

namespace {

// A script recorded on another screen does not replay the same game: say so once.
void CheckScreen(const WindowRun& run, int width, int height) {
  if (!run.input || !run.input->screen()) return;
  const ScriptScreen& s = *run.input->screen();
  if (s.width != width || s.height != height)
    Log::Error("window: the scripted input was recorded on a " + std::to_string(s.width) + " x " +
               std::to_string(s.height) + " screen, this window draws " + std::to_string(width) +
               " x " + std::to_string(height) + ": its pointer positions meet other things");
}

}  // namespace

WindowSize FitToWorkArea(int w, int h, int workWidth, int workHeight) {
  if (w <= 0 || h <= 0 || workWidth <= 0 || workHeight <= 0) return {w, h};
  const double k = std::min({1.0, 0.9 * workWidth / w, 0.9 * workHeight / h});
  return {std::max(16, static_cast<int>(w * k)), std::max(16, static_cast<int>(h * k))};
}

bool WindowFrames::Screenshot(Impl& m) {
  const std::string& path = m.run.screenshot;
  std::vector<uint8_t> px;
  if (!m.renderer.ReadPixels(m.width, m.height, &px)) {
    Log::Error("screenshot: cannot write " + path + ": the frame could not be read back");
    return false;
  }
  if (std::string why; !render::WritePng(path, m.width, m.height, px, &why)) {
    Log::Error("screenshot: cannot write " + path + ": " + why);
    return false;
  }
  Log::Info("screenshot: " + path);
  return true;
}

int ChooseMultisampling(std::string_view glRenderer, const char* override) {
  return render::ChooseSamples(glRenderer, override);
}

WindowFrames::WindowFrames(const WindowRun& run) : impl_(std::make_unique<Impl>()) {
  impl_->run = run;
}
WindowFrames::~WindowFrames() = default;

int WindowFrames::Init() {
  impl_->renderer.SetFloorShader(impl_->run.floorShader);
  impl_->renderer.SetSceneScale(impl_->run.sceneScale > 0.0f ? impl_->run.sceneScale : 1.0f);
  if (!impl_->renderer.Init(impl_->run.assetsRoot)) return impl_->renderer.assetRefused() ? 2 : 1;
  return 0;
}
void WindowFrames::SetSceneScale(float scale) {
  impl_->renderer.SetSceneScale(scale);
}
bool WindowFrames::done() const {
  return impl_->done;
}
bool WindowFrames::failed() const {
  return impl_->failed;
}
int WindowFrames::frame() const {
  return impl_->frame;
}
const WindowRun& WindowFrames::run() const {
  return impl_->run;
}
void WindowFrames::OnScriptResize(std::function<void(int width, int height)> resize) {
  impl_->resizeWindow = std::move(resize);
}

void WindowFrames::Frame(const std::function<void(int*, int*)>& poll) {
  Impl& m = *impl_;
  const WindowRun& run = m.run;
  double seconds = 0.0;
  StepFrame(m.Delta(), [&] {
    poll(&m.width, &m.height);
    if (m.asked > 0) {
      if (m.width == m.askedW && m.height == m.askedH)
        m.asked = 0;
      else {
        --m.asked;
        m.width = m.askedW;
        m.height = m.askedH;
      }
    }
    Screen::width = m.width;
    Screen::height = m.height;
    if (m.frame == 0) {
      CheckScreen(run, m.width, m.height);
      if (run.onReady) run.onReady();
    }
    ScriptScreen resize;
    FeedScript(run.input, m.frame, &resize);
    if (resize.width > 0) {
      // The window is asked for the new size; this frame is laid out for it already.
      if (m.resizeWindow) m.resizeWindow(resize.width, resize.height);
      m.width = Screen::width = m.askedW = resize.width;
      m.height = Screen::height = m.askedH = resize.height;
      m.asked = Impl::kResizeWait;
    }
    auto t0 = Clock::now();
    // From the start of the last frame to this one: update, drawing and the buffer swap.
    seconds = m.frame > 0 ? std::chrono::duration<double>(t0 - m.frameStart).count() : 0.0;
    m.frameStart = t0;
  });
  if (run.floorShader && run.floorBlock > 0)
    m.renderer.SetFloorShader(m.frame / run.floorBlock % 2 == 1);
  m.renderer.Render(m.width, m.height);
  bool last = run.frames > 0 && m.frame + 1 >= run.frames;
  if (last && !run.screenshot.empty()) m.failed = !Screenshot(m);
  if (run.afterFrame) {
    const render::FrameStats& s = m.renderer.stats();
    if (!run.afterFrame(m.frame, seconds,
                        FrameCounts{s.drawCalls, s.meshInstances, s.cameras, s.textures,
                                    s.textureBytes, s.programs}))
      m.done = true;
  }
  ++m.frame;
  if (last || Application::quitRequested()) m.done = true;
}

}  // namespace ct
