/*
 * Runs the game in a GLFW window or, under Emscripten, on the page's canvas, with one RunWindow
 * body for each. Both make a GL context, initialise the renderer on it, install the sound and
 * register callbacks that turn platform events into Input calls. Runner::Frame does the work they
 * share: the engine step, the drawing and the last frame's screenshot. The native body loops until
 * the runner is done or the window closes, then tears down; the browser body returns at once and
 * leaves the frames to Tick, which finds its Runner in a global.
 */
#include "platform/glfw/window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "audio/openal_audio.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/world.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#else
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#endif

namespace ct {

namespace {

using Clock = std::chrono::steady_clock;

// What one frame does on every backend: input already fed, then the frame, the drawing and the
// screenshot of the last frame.
struct Runner {
  // A copy, because in the browser RunWindow has returned before the first frame reads it.
  WindowRun run;
  render::Renderer renderer;
  // Index of the frame being run, from 0; once Frame has returned it is the number of frames done.
  int frame = 0;
  Clock::time_point last = Clock::now();
  Clock::time_point frameStart{};
  bool done = false;

  // Seconds to advance the engine by. A fixed step ignores the clock, so a run gets the same steps
  // however fast the machine draws.
  float Step() {
    if (run.fixedStep) return 1.0f / 60.0f;
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    return std::min(dt, 0.1f);  // a stall (a dragged window, a hidden tab) is not a time jump
  }

  // After the backend has polled its events into Input.
  void Frame(int fbW, int fbH) {
    // The size is set before onReady and the engine step, so code run from either sees the size
    // this frame is drawn at.
    Screen::width = fbW;
    Screen::height = fbH;
    if (frame == 0 && run.onReady) run.onReady();
    // -1 means that the run's input left the focus alone this frame; 1 gives focus and 0 takes it
    // away.
    int focus = -1;
    if (run.input) run.input->Apply(frame, &focus);
    if (focus >= 0) Application::SetFocus(focus == 1);
    auto t0 = Clock::now();
    // From the start of the last frame to this one: update, drawing and the buffer swap.
    double seconds = frame > 0 ? std::chrono::duration<double>(t0 - frameStart).count() : 0.0;
    frameStart = t0;
    Engine::Frame(Step());
    renderer.Render(fbW, fbH);
    // With run.frames at 0 there is no limit; with 3, the frame of index 2 is the last.
    bool last = run.frames > 0 && frame + 1 >= run.frames;
    if (last && !run.screenshot.empty()) {
      // Pixels are read here, after drawing and before the caller swaps, since a swap leaves the
      // back buffer's content undefined.
      std::vector<uint8_t> px;
      if (renderer.ReadPixels(fbW, fbH, &px) && render::WritePng(run.screenshot, fbW, fbH, px))
        Log::Info("screenshot: " + run.screenshot);
      else
        Log::Error("screenshot: cannot write " + run.screenshot);
    }
    // The callback gets the index of the frame just drawn, so it comes before the increment;
    // returning false ends the run after this frame.
    if (run.afterFrame && !run.afterFrame(frame, seconds, renderer.stats())) done = true;
    ++frame;
    if (last || Application::quitRequested()) done = true;
  }
};

}  // namespace

#ifndef __EMSCRIPTEN__

namespace {

// Keys outside this list become KeyCode::None.
KeyCode MapKey(int k) {
  switch (k) {
    case GLFW_KEY_ESCAPE:
      return KeyCode::Escape;
    case GLFW_KEY_PAGE_UP:
      return KeyCode::PageUp;
    case GLFW_KEY_PAGE_DOWN:
      return KeyCode::PageDown;
    case GLFW_KEY_SPACE:
      return KeyCode::Space;
    case GLFW_KEY_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_LEFT:
      return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
      return KeyCode::RightArrow;
    case GLFW_KEY_UP:
      return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
      return KeyCode::DownArrow;
    case GLFW_KEY_H:
      return KeyCode::H;
    case GLFW_KEY_R:
      return KeyCode::R;
    case GLFW_KEY_S:
      return KeyCode::S;
    default:
      return KeyCode::None;
  }
}

// Window coordinates (top-left origin, screen units) to framebuffer pixels, bottom-left origin.
Vec2 ToPixels(GLFWwindow* w, double x, double y) {
  // The two sizes differ on scaled displays: with an 800x600 window on a 1600x1200 framebuffer,
  // (100, 50) becomes (200, 1100). A zero window size falls back to a scale of 1 instead of
  // dividing by it.
  int ww, wh, fw, fh;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  float sx = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy};
}

// Returns null when the window or its context cannot be made, so the caller can try again with
// other samples. Hints are global to GLFW and stay set between calls, hence the reset to defaults
// first.
GLFWwindow* Open(const WindowRun& run, int samples) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  if (run.fullscreen) {
    GLFWmonitor* m = glfwGetPrimaryMonitor();
    // Fullscreen takes the monitor's current mode, which avoids a mode switch; without a monitor
    // or mode it falls through to an ordinary window.
    if (const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr)
      return glfwCreateWindow(mode->width, mode->height, run.title.c_str(), m, nullptr);
  }
  return glfwCreateWindow(run.width, run.height, run.title.c_str(), nullptr, nullptr);
}

}  // namespace

int RunWindow(const WindowRun& run) {
  // Set before glfwInit, which GLFW allows, so that the reason for a failed start is logged too.
  glfwSetErrorCallback([](int, const char* text) { Log::Error(std::string("window: ") + text); });
  if (!glfwInit()) {
    Log::Error("window: no display to open a window on (try --headless, or run under xvfb-run)");
    return 1;
  }
  // $CT_MSAA overrides the multisampling (0 turns it off; software GL pays for every sample).
  const char* msaa = std::getenv("CT_MSAA");
  // Unset or empty asks for 4 samples; text that is not a number reads as 0.
  GLFWwindow* win = Open(run, msaa && *msaa ? std::atoi(msaa) : 4);
  if (!win) win = Open(run, 0);  // no multisampling here
  if (!win) {
    Log::Error("window: cannot create an OpenGL ES 3.0 window");
    glfwTerminate();
    return 1;
  }
  // The swap interval and the renderer's Init both need a current context, so this comes before
  // them.
  glfwMakeContextCurrent(win);
  // A fixed-step run does not wait for the display's refresh.
  glfwSwapInterval(run.fixedStep ? 0 : 1);
  auto runner = std::make_unique<Runner>();
  runner->run = run;
  if (!runner->renderer.Init(run.assetsRoot)) {
    glfwDestroyWindow(win);
    glfwTerminate();
    return 1;
  }
  audio::InstallDefault(run.assetsRoot);

  // GLFW takes plain function pointers, so these lambdas capture nothing and pass everything on
  // through static Input and Application calls.
  glfwSetCursorPosCallback(
      win, [](GLFWwindow* w, double x, double y) { Input::PointerMove(ToPixels(w, x, y)); });
  glfwSetMouseButtonCallback(win, [](GLFWwindow*, int button, int action, int) {
    // Left is 0, right is 1, and the middle and any further buttons share 2.
    int b = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2;
    Input::PointerButton(b, action == GLFW_PRESS);
  });
  glfwSetScrollCallback(
      win, [](GLFWwindow*, double, double y) { Input::Scroll(static_cast<float>(y)); });
  glfwSetKeyCallback(win, [](GLFWwindow*, int key, int, int action, int) {
    // Only the press and the release are passed on, not the repeats of a held key.
    if (action == GLFW_REPEAT) return;
    Input::Key(MapKey(key), action == GLFW_PRESS);
  });
  glfwSetWindowFocusCallback(
      win, [](GLFWwindow*, int focused) { Application::SetFocus(focused == GLFW_TRUE); });

  // The mode last given to GLFW; the window is touched only when the game's wish differs from it.
  // A locked cursor wins over the visible flag.
  CursorLockMode lock = CursorLockMode::None;
  bool visible = true;
  while (!runner->done && !glfwWindowShouldClose(win)) {
    // Comes before the poll, so that the polled events belong to the frame about to run.
    Input::BeginFrame();
    glfwPollEvents();
    if (Cursor::lockState != lock || Cursor::visible != visible) {
      lock = Cursor::lockState;
      visible = Cursor::visible;
      glfwSetInputMode(win, GLFW_CURSOR,
                       lock == CursorLockMode::Locked ? GLFW_CURSOR_DISABLED
                       : visible                      ? GLFW_CURSOR_NORMAL
                                                      : GLFW_CURSOR_HIDDEN);
    }
    // Asked for after the poll, which may have handled a resize.
    int fw, fh;
    glfwGetFramebufferSize(win, &fw, &fh);
    if (fw <= 0 || fh <= 0) {  // minimised
      // Sleeps up to a tenth of a second unless an event comes, so a minimised window does not
      // spin the loop.
      glfwWaitEventsTimeout(0.1);
      continue;
    }
    runner->Frame(fw, fh);
    glfwSwapBuffers(win);
  }
  // Sent only when the window was asked to close, not when the runner ended the run by itself.
  if (glfwWindowShouldClose(win)) World::Get().NotifyQuit();
  Audio::SetBackend(nullptr);
  // The renderer goes with the runner while the GL context still exists; destroying the window
  // takes the context away.
  runner.reset();
  glfwDestroyWindow(win);
  glfwTerminate();
  return 0;
}

#else  // __EMSCRIPTEN__

namespace {

// Global because Tick is called without arguments. RunWindow sets it before starting the main
// loop.
Runner* g_runner = nullptr;
int g_primaryFinger = -1;  // the touch that drives the primary pointer

double Dpr() {
  return emscripten_get_device_pixel_ratio();
}

// CSS pixels inside the canvas (top-left origin) to canvas pixels, bottom-left origin.
Vec2 ToPixels(double x, double y) {
  // A canvas of 1600x1200 pixels shown at 800x600 CSS pixels maps (200, 150) to (400, 900).
  int w, h;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  double cw, ch;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  double sx = cw > 0 ? w / cw : 1.0, sy = ch > 0 ? h / ch : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(h - y * sy)};
}

// Takes the browser's key names, which follow Shift and Caps Lock, so letters are matched in both
// cases.
KeyCode MapKey(const char* key) {
  std::string k(key);
  if (k == "Escape") return KeyCode::Escape;
  if (k == "PageUp") return KeyCode::PageUp;
  if (k == "PageDown") return KeyCode::PageDown;
  if (k == " ") return KeyCode::Space;
  if (k == "Enter") return KeyCode::Return;
  if (k == "ArrowLeft") return KeyCode::LeftArrow;
  if (k == "ArrowRight") return KeyCode::RightArrow;
  if (k == "ArrowUp") return KeyCode::UpArrow;
  if (k == "ArrowDown") return KeyCode::DownArrow;
  if (k == "h" || k == "H") return KeyCode::H;
  if (k == "r" || k == "R") return KeyCode::R;
  if (k == "s" || k == "S") return KeyCode::S;
  return KeyCode::None;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  // The pointer moves before the button changes, so a press lands where it was made and not at the
  // last move.
  Input::PointerMove(ToPixels(e->targetX, e->targetY));
  // Browsers number left 0, middle 1 and right 2; Input gets right as 1 and middle as 2, as in the
  // native window.
  int b = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) Input::PointerButton(b, true);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) Input::PointerButton(b, false);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // One notch is about 100 pixels or 3 lines; wheel away from the player scrolls up (negative).
  double per = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
  Input::Scroll(static_cast<float>(-e->deltaY / per));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  KeyCode k = MapKey(e->key);
  // Returning false leaves keys the game does not use, such as reload, to the browser.
  if (k == KeyCode::None || e->repeat) return EM_FALSE;
  Input::Key(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                     : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                          : TouchPhase::Canceled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not cause this event; they are skipped so that they
    // don't get its phase.
    if (!t.isChanged) continue;
    Vec2 p = ToPixels(t.targetX, t.targetY);
    Input::TouchEvent(t.identifier, phase, p);
    // The first finger down is also the primary pointer, so taps and drags work as with a mouse.
    if (phase == TouchPhase::Began && g_primaryFinger < 0) {
      // Later fingers reach Input only as touches. When this one lifts, a finger already down does
      // not take over; the next new touch does.
      g_primaryFinger = t.identifier;
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    } else if (t.identifier == g_primaryFinger) {
      Input::PointerMove(p);
      if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        Input::PointerButton(0, false);
        g_primaryFinger = -1;
      }
    }
  }
  return EM_TRUE;  // no emulated mouse events on top
}

// A hidden tab counts as lost focus, a shown one as regained.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  Application::SetFocus(!e->hidden);
  return EM_FALSE;
}

// The canvas fills the page at the device's pixel ratio.
void FitCanvas(int* w, int* h) {
  double cw, ch;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  // Rounded to whole pixels and at least 1, so a collapsed canvas never gives a zero size: 411 CSS
  // pixels at a ratio of 2.625 give 1079.
  int pw = std::max(1, static_cast<int>(std::lround(cw * Dpr())));
  int ph = std::max(1, static_cast<int>(std::lround(ch * Dpr())));
  int cur_w, cur_h;
  emscripten_get_canvas_element_size("#canvas", &cur_w, &cur_h);
  // Setting the size clears a canvas even when the numbers are the same, so it is done only on a
  // change.
  if (cur_w != pw || cur_h != ph) emscripten_set_canvas_element_size("#canvas", pw, ph);
  *w = pw;
  *h = ph;
}

// The settings file lives in IndexedDB: written back whenever it changed.
void PersistSettings() {
  std::error_code ec;
  static std::filesystem::file_time_type last{};
  const auto& file = Settings::Store().file();
  if (file.empty()) return;
  auto t = std::filesystem::last_write_time(file, ec);
  // Nothing to do while the file does not exist or its write time is the one last synced.
  if (ec || t == last) return;
  last = t;
  // False selects the direction from memory to IndexedDB; the copy goes on after the call returns.
  EM_ASM({ FS.syncfs(false, function(err){}); });
}

void Tick() {
  Runner& r = *g_runner;
  if (r.done) return;
  // The settings folder is read back from the browser's storage before the first frame.
  if (r.frame == 0 && !EM_ASM_INT({ return Module.cubetilesFsReady ? 1 : 0; })) return;
  // Checks on frames 29, 59, 89 and so on, about twice a second at 60 frames a second.
  if (r.frame % 30 == 29) PersistSettings();
  int w, h;
  FitCanvas(&w, &h);
  r.Frame(w, h);
  Input::BeginFrame();  // events arriving before the next tick belong to it
  // The counter has already moved on, so this holds once, after the second frame has been drawn.
  // The page then learns that the game runs and in which scene.
  if (r.frame == 2) {
    EM_ASM(
        {
          var status = {};
          status.state = 'running';
          status.scene = UTF8ToString($0);
          window.cubetilesStatus = status;
          if (Module.onSceneRunning) Module.onSceneRunning(status.scene);
        },
        SceneManager::ActiveSceneName().c_str());
  }
  if (r.done) emscripten_cancel_main_loop();
}

}  // namespace

int RunWindow(const WindowRun& run) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  // WebGL 2 is the browser's counterpart of OpenGL ES 3.0, which the native window asks for.
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.antialias = EM_TRUE;
  // Without an alpha channel the page behind cannot show through where the game draws transparent
  // pixels.
  attrs.alpha = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
  if (ctx <= 0) {
    Log::Error("window: this browser gives no WebGL2 context");
    EM_ASM({
      window.cubetilesStatus = {state : 'failed'};
      if (Module.setStatus) Module.setStatus('WebGL2 is not available');
    });
    return 1;
  }
  emscripten_webgl_make_context_current(ctx);
  g_runner = new Runner();  // lives as long as the page
  g_runner->run = run;
  if (!g_runner->renderer.Init(run.assetsRoot)) return 1;
  audio::InstallDefault(run.assetsRoot);

  emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
  // Listens on the whole document, so a button released outside the canvas does not stay pressed.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, OnWheel);
  // Keys are taken from the window, since a canvas gets key events only while it holds the page's
  // focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);

  Input::BeginFrame();
  // A rate of 0 follows the browser's animation frames, and the last 0 makes the call return, so
  // the 0 below means started, not finished.
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}

#endif

}  // namespace ct
