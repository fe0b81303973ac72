// The native window runner: a GLFW window with an OpenGL ES 3 context through EGL, mouse,
// wheel, keys and focus fed to Input, OpenAL sound, and the shared window frames that step and
// draw (platform/shared/window_frames.h).
#include <cstdlib>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <utility>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "audio/openal_audio.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/shared/window.h"
#include "platform/shared/window_frames.h"

namespace ct {

namespace {

// glibc raises its mmap threshold each time a large block is freed, so after the first decoded
// picture the big buffers (pictures, the GL driver's textures, frame buffers and compile memory)
// land in the heap and reuse pages dirtied before: about 6 MB more resident after start-up. A
// fixed threshold gives blocks of 1 MB and up their own maps, touched only where used and handed
// back when freed; smaller blocks stay in the heap. A fixed threshold also freezes the trim
// threshold at 128 KB, and the GL driver's buffers of each frame (a few MB on llvmpipe) were then
// handed back to the kernel at the end of every frame and faulted in again the next: 4 MB is the
// least that keeps them.
void KeepBigBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
}

// A scene load decodes pictures and the driver compiles the shader variants its first frames
// need: the memory freed after that stays in the heap's free lists, resident, unless it is handed
// back. Once a new scene has drawn for half a second, the free pages go back to the system (a
// millisecond or two, once per scene).
void TrimAfterLoads(int frame) {
#if defined(__GLIBC__)
  static std::string scene;
  static int due = -1;
  if (SceneManager::ActiveSceneName() != scene) {
    scene = SceneManager::ActiveSceneName();
    due = frame + 30;
  }
  if (frame == due) malloc_trim(0);
#else
  (void)frame;
#endif
}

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
    case GLFW_KEY_KP_ENTER:
      return KeyCode::Return;
    case GLFW_KEY_TAB:
      return KeyCode::Tab;
    case GLFW_KEY_EQUAL:  // + shares the key with =
    case GLFW_KEY_KP_ADD:
      return KeyCode::Plus;
    case GLFW_KEY_MINUS:
    case GLFW_KEY_KP_SUBTRACT:
      return KeyCode::Minus;
    case GLFW_KEY_LEFT_BRACKET:
      return KeyCode::LeftBracket;
    case GLFW_KEY_RIGHT_BRACKET:
      return KeyCode::RightBracket;
    case GLFW_KEY_P:
      return KeyCode::P;
    case GLFW_KEY_Z:
      return KeyCode::Z;
    case GLFW_KEY_Y:
      return KeyCode::Y;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
      return KeyCode::LeftShift;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
      return KeyCode::LeftControl;
    case GLFW_KEY_F6:
      return KeyCode::F6;
    default:
      return KeyCode::None;
  }
}

// The first pad with GLFW's gamepad mapping, sampled once a frame into the input layer.
void PollGamepad() {
  static constexpr std::pair<int, PadButton> kButtons[] = {
      {GLFW_GAMEPAD_BUTTON_A, PadButton::A},
      {GLFW_GAMEPAD_BUTTON_B, PadButton::B},
      {GLFW_GAMEPAD_BUTTON_X, PadButton::X},
      {GLFW_GAMEPAD_BUTTON_Y, PadButton::Y},
      {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, PadButton::LeftShoulder},
      {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, PadButton::RightShoulder},
      {GLFW_GAMEPAD_BUTTON_BACK, PadButton::Back},
      {GLFW_GAMEPAD_BUTTON_START, PadButton::Start},
      {GLFW_GAMEPAD_BUTTON_DPAD_UP, PadButton::DPadUp},
      {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, PadButton::DPadDown},
      {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
      {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, PadButton::DPadRight},
  };
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
    GLFWgamepadstate pad;
    if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &pad)) continue;
    for (const auto& [glfw, button] : kButtons)
      Input::PadButtonEvent(button, pad.buttons[glfw] == GLFW_PRESS);
    // GLFW's sticks read y down; the input layer's y is up.
    Input::PadSticks({pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]},
                     {pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X], -pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]});
    return;
  }
}

// Window coordinates (top-left origin, screen units) to framebuffer pixels, bottom-left origin.
Vec2 ToPixels(GLFWwindow* w, double x, double y) {
  int ww, wh, fw, fh;
  glfwGetWindowSize(w, &ww, &wh);
  glfwGetFramebufferSize(w, &fw, &fh);
  float sx = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(fh) - static_cast<float>(y) * sy};
}

GLFWwindow* Open(const WindowRun& run, int samples, bool visible = true) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_SAMPLES, samples);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // The desktop entry names this class (StartupWMClass): its icon and name go with the window.
  glfwWindowHintString(GLFW_X11_CLASS_NAME, CT_APP_ID);
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, CT_APP_ID);
  if (run.fullscreen) {
    GLFWmonitor* m = glfwGetPrimaryMonitor();
    if (const GLFWvidmode* mode = m ? glfwGetVideoMode(m) : nullptr)
      return glfwCreateWindow(mode->width, mode->height, run.title.c_str(), m, nullptr);
  }
  int w = run.width, h = run.height;
  if (!run.sizeGiven)
    if (GLFWmonitor* m = glfwGetPrimaryMonitor()) {
      // The work area is in screen units, which the window is scaled by (GLFW_SCALE_TO_MONITOR).
      int x, y, ww, wh;
      float sx = 1.0f, sy = 1.0f;
      glfwGetMonitorWorkarea(m, &x, &y, &ww, &wh);
      glfwGetMonitorContentScale(m, &sx, &sy);
      const WindowSize fit = FitToWorkArea(w, h, static_cast<int>(ww / std::max(sx, 0.1f)),
                                           static_cast<int>(wh / std::max(sy, 0.1f)));
      w = fit.width;
      h = fit.height;
    }
  return glfwCreateWindow(w, h, run.title.c_str(), nullptr, nullptr);
}

// The renderer chooses the multisampling from GL_RENDERER, which only a context can tell: the
// window opens hidden without it, and is opened again with it where the renderer wants it
// (hardware GL). $CT_MSAA overrides the choice (0 turns it off). The context is current.
GLFWwindow* OpenChoosingSamples(const WindowRun& run) {
  const char* msaa = std::getenv("CT_MSAA");
  const bool overridden = msaa && *msaa;
  int samples = overridden ? ChooseMultisampling("", msaa) : 0;
  GLFWwindow* win = Open(run, samples, false);
  if (!win && samples > 0) win = Open(run, samples = 0, false);  // no multisampling here
  if (!win) return nullptr;
  glfwMakeContextCurrent(win);
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  if (!overridden) {
    const int wanted = ChooseMultisampling(renderer, nullptr);
    if (wanted > 0) {
      glfwMakeContextCurrent(nullptr);
      glfwDestroyWindow(win);
      win = Open(run, samples = wanted, false);
      if (!win) win = Open(run, samples = 0, false);
      if (!win) return nullptr;
      glfwMakeContextCurrent(win);
    }
  }
  Log::Info("render: " + renderer + ", " +
            (samples > 0 ? std::to_string(samples) + "x multisampling"
                         : std::string("no multisampling")) +
            (overridden ? " ($CT_MSAA)" : ""));
  glfwShowWindow(win);
  return win;
}

}  // namespace

int RunWindow(const WindowRun& run) {
  if (run.headless) return RunHeadlessWindow(run);
  KeepBigBlocksOutOfTheHeap();
  glfwSetErrorCallback([](int, const char* text) { Log::Error(std::string("window: ") + text); });
  if (!glfwInit()) {
    Log::Error("window: no display to open a window on (try --headless, or run under xvfb-run)");
    return 1;
  }
  GLFWwindow* win = OpenChoosingSamples(run);
  if (!win) {
    Log::Error("window: cannot create an OpenGL ES 3.0 window");
    glfwTerminate();
    return 1;
  }
  glfwSwapInterval(run.fixedStep ? 0 : 1);
  auto frames = std::make_unique<WindowFrames>(run);
  if (const int status = frames->Init(); status != 0) {
    frames.reset();
    glfwDestroyWindow(win);
    glfwTerminate();
    return status;
  }
  audio::InstallDefault(run.assetsRoot);
  frames->OnScriptResize([win](int w, int h) {
    // The window's size is in screen units, the script's in framebuffer pixels.
    int ww, wh, fw, fh;
    glfwGetWindowSize(win, &ww, &wh);
    glfwGetFramebufferSize(win, &fw, &fh);
    const double sx = fw > 0 ? static_cast<double>(ww) / fw : 1.0,
                 sy = fh > 0 ? static_cast<double>(wh) / fh : 1.0;
    glfwSetWindowSize(win, static_cast<int>(w * sx + 0.5), static_cast<int>(h * sy + 0.5));
  });

  glfwSetCursorPosCallback(
      win, [](GLFWwindow* w, double x, double y) { Input::PointerMove(ToPixels(w, x, y)); });
  glfwSetMouseButtonCallback(win, [](GLFWwindow*, int button, int action, int) {
    int b = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2;
    Input::PointerButton(b, action == GLFW_PRESS);
  });
  glfwSetScrollCallback(
      win, [](GLFWwindow*, double, double y) { Input::Scroll(static_cast<float>(y)); });
  glfwSetKeyCallback(win, [](GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT) return;
    Input::Key(MapKey(key), action == GLFW_PRESS);
  });
  glfwSetWindowFocusCallback(
      win, [](GLFWwindow*, int focused) { Application::SetFocus(focused == GLFW_TRUE); });

  CursorLockMode lock = CursorLockMode::None;
  bool visible = true;
  while (!frames->done() && !glfwWindowShouldClose(win)) {
    int fw, fh;
    glfwGetFramebufferSize(win, &fw, &fh);
    if (fw <= 0 || fh <= 0) {  // minimised: no frames until it shows again
      glfwWaitEventsTimeout(0.1);
      continue;
    }
    frames->Frame([&](int* w, int* h) {
      glfwPollEvents();
      PollGamepad();
      if (Cursor::lockState != lock || Cursor::visible != visible) {
        lock = Cursor::lockState;
        visible = Cursor::visible;
        glfwSetInputMode(win, GLFW_CURSOR,
                         lock == CursorLockMode::Locked ? GLFW_CURSOR_DISABLED
                         : visible                      ? GLFW_CURSOR_NORMAL
                                                        : GLFW_CURSOR_HIDDEN);
      }
      glfwGetFramebufferSize(win, w, h);
      // Minimised during this poll: the frame keeps the size it was about to have.
      if (*w <= 0 || *h <= 0) *w = fw, *h = fh;
    });
    glfwSwapBuffers(win);
    TrimAfterLoads(frames->frame());
  }
  if (glfwWindowShouldClose(win)) Application::End();
  Audio::SetBackend(nullptr);
  const bool failed = frames->failed();
  frames.reset();
  glfwDestroyWindow(win);
  glfwTerminate();
  return failed ? 1 : 0;
}

}  // namespace ct
