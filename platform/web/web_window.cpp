// The web runner: the page's canvas with a WebGL2 context through emscripten's html5 API, mouse,
// wheel, keys and touches fed to Input (the first finger is also the primary pointer), page
// visibility as focus, the Screen Wake Lock while the game keeps the screen on, Web Audio sound
// through emscripten's OpenAL, the settings folder in IndexedDB (platform/web/storage.h), and the
// shared window frames that step and draw. Each scene change is a history entry of the page, so
// the browser's back (a phone's back gesture) is the game's back key, not a way off the site; and
// a page cannot close itself, so a quit asked for leaves the game running. A scene that shows
// pictures of the second package runs no frame until the page has it in (web/index.html shows
// the download meanwhile).
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/openal_audio.h"
#include "engine/access.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "platform/shared/window.h"
#include "platform/shared/window_frames.h"
#include "platform/web/storage.h"

namespace ct {

namespace {

WindowFrames* g_frames = nullptr;  // lives as long as the page
int g_primaryFinger = -1;          // the touch that drives the primary pointer

// The browser's events arrive between frames; they wait here for the next frame's step, so the
// frame sees them after its begin-of-frame input reset, as in every other runner.
std::vector<InputEvent> g_events;

InputEvent Ev(InputEvent::Type type, Vec2 position = Vec2(0.0f), int button = 0) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.button = button;
  return e;
}

// Bounded: a page whose frames have stopped does not grow the queue for ever.
void Queue(const InputEvent& e) {
  if (g_events.size() < 1024) g_events.push_back(e);
}

void FeedEvents() {
  for (const InputEvent& e : g_events) {
    const int focus = ApplyInputEvent(e);
    if (focus >= 0) Application::SetFocus(focus == 1);
  }
  g_events.clear();
}

// The canvas's pixels to a CSS pixel: the device's, up to kCanvasDensity. Past two, a screen's
// pixels are finer than an eye tells apart at a phone's distance, and each one costs the whole
// way, from the shading to the browser's compositing; index.html sizes the canvas the same way.
constexpr double kCanvasDensity = 2.0;

double Dpr() {
  return std::min(emscripten_get_device_pixel_ratio(), kCanvasDensity);
}

// CSS pixels inside the canvas (top-left origin) to canvas pixels, bottom-left origin.
Vec2 ToPixels(double x, double y) {
  int w, h;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  double cw, ch;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  double sx = cw > 0 ? w / cw : 1.0, sy = ch > 0 ? h / ch : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(h - y * sy)};
}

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
  if (k == "p" || k == "P") return KeyCode::P;
  if (k == "z" || k == "Z") return KeyCode::Z;
  if (k == "y" || k == "Y") return KeyCode::Y;
  if (k == "Shift") return KeyCode::LeftShift;
  if (k == "Control" || k == "Meta") return KeyCode::LeftControl;
  if (k == "Tab") return KeyCode::Tab;
  if (k == "+" || k == "=") return KeyCode::Plus;
  if (k == "-" || k == "_") return KeyCode::Minus;
  if (k == "[") return KeyCode::LeftBracket;
  if (k == "]") return KeyCode::RightBracket;
  if (k == "F6") return KeyCode::F6;
  return KeyCode::None;
}

// The first pad the browser maps to its standard layout, sampled once a frame (Gamepad API).
void PollGamepad() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  static constexpr std::pair<int, PadButton> kButtons[] = {
      {0, PadButton::A},
      {1, PadButton::B},
      {2, PadButton::X},
      {3, PadButton::Y},
      {4, PadButton::LeftShoulder},
      {5, PadButton::RightShoulder},
      {8, PadButton::Back},
      {9, PadButton::Start},
      {12, PadButton::DPadUp},
      {13, PadButton::DPadDown},
      {14, PadButton::DPadLeft},
      {15, PadButton::DPadRight},
  };
  const int n = emscripten_get_num_gamepads();
  for (int i = 0; i < n; ++i) {
    EmscriptenGamepadEvent pad;
    if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected ||
        std::string_view(pad.mapping) != "standard" || pad.numButtons < 16 || pad.numAxes < 4)
      continue;
    for (const auto& [index, button] : kButtons)
      Input::PadButtonEvent(button, pad.digitalButton[index] != 0);
    // The browser's sticks read y down; the input layer's y is up.
    Input::PadSticks({static_cast<float>(pad.axis[0]), static_cast<float>(-pad.axis[1])},
                     {static_cast<float>(pad.axis[2]), static_cast<float>(-pad.axis[3])});
    return;
  }
}

// What the game says goes to the page's live region, which screen readers speak; the canvas is
// labelled with what the game is.
void Speak(const char* text) {
  EM_ASM(
      {
        var el = document.getElementById('announce');
        if (el) el.textContent = UTF8ToString($0);
        window.cubetilesAnnounced = (window.cubetilesAnnounced || 0) + 1;
      },
      text);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  Vec2 p = ToPixels(e->targetX, e->targetY);
  int b = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    Queue(Ev(InputEvent::Type::Down, p, b));
  else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
    Queue(Ev(InputEvent::Type::Up, p, b));
  else
    Queue(Ev(InputEvent::Type::Move, p));
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // One notch is about 100 pixels or 3 lines; wheel away from the player scrolls up (negative).
  double per = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
  InputEvent w = Ev(InputEvent::Type::Wheel);
  w.amount = static_cast<float>(-e->deltaY / per);
  Queue(w);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  KeyCode k = MapKey(e->key);
  if (k == KeyCode::None) return EM_FALSE;
  // The game repeats held keys itself (Input::RepeatHeldKeys); the browser's repeats are taken
  // too, so a held Tab never moves the page's focus away from the game.
  if (e->repeat) return EM_TRUE;
  InputEvent ke =
      Ev(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
  ke.key = k;
  Queue(ke);
  return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                     : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                          : TouchPhase::Canceled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    Vec2 p = ToPixels(t.targetX, t.targetY);
    InputEvent te = Ev(InputEvent::Type::Touch, p, static_cast<int>(t.identifier));
    te.phase = phase;
    Queue(te);
    // The first finger down is also the primary pointer, so taps and drags work as with a mouse.
    if (phase == TouchPhase::Began && g_primaryFinger < 0) {
      g_primaryFinger = t.identifier;
      Queue(Ev(InputEvent::Type::Down, p, 0));
    } else if (t.identifier == g_primaryFinger) {
      bool lifted = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
      Queue(Ev(lifted ? InputEvent::Type::Up : InputEvent::Type::Move, p, 0));
      if (lifted) g_primaryFinger = -1;
    }
  }
  return EM_TRUE;  // no emulated mouse events on top
}

// The page goes out of sight (another tab, the phone's home screen) or away (a reload, a link,
// the tab closed). A hidden page runs no frames, and one going away none ever again: the focus
// loss is taken at once, so the level in play is paused and kept, and its write-back to
// IndexedDB is committed before the page sleeps. Whichever of pagehide and visibilitychange
// comes first does it (Chromium sends pagehide first on a reload); the second finds it done.
void PageAway() {
  Application::SetFocus(false);
  web::FlushStorage();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) {
    PageAway();
  } else {
    InputEvent f = Ev(InputEvent::Type::Focus);
    f.on = true;
    Queue(f);
  }
  return EM_FALSE;
}

// The browser went back one entry (the back button, a phone's back gesture): the game's back
// key, pressed and released by the next frame.
bool g_backQueued = false;
void PressBack() {
  InputEvent k = Ev(InputEvent::Type::KeyDown);
  k.key = KeyCode::Escape;
  Queue(k);
  k.type = InputEvent::Type::KeyUp;
  Queue(k);
  g_backQueued = true;
}

// The first scene and every scene change push an entry; so does a back that left the scene as it
// was (the main menu, a lock-out), so that the next back is the game's too. The address stays.
void PushHistory(const std::string& scene) {
  EM_ASM({ history.pushState({cubetilesScene : UTF8ToString($0)}, String()); }, scene.c_str());
}

EM_JS(void, ListenForPageEvents, (), {
  window.addEventListener(
      'pagehide', function() { Module._cubetiles_page_away(); });
  window.addEventListener(
      'popstate', function() { Module._cubetiles_back(); });
});

// The canvas fills the page at the device's pixel ratio.
void FitCanvas(int* w, int* h) {
  double cw, ch;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  int pw = std::max(1, static_cast<int>(std::lround(cw * Dpr())));
  int ph = std::max(1, static_cast<int>(std::lround(ch * Dpr())));
  int cur_w, cur_h;
  emscripten_get_canvas_element_size("#canvas", &cur_w, &cur_h);
  if (cur_w != pw || cur_h != ph) emscripten_set_canvas_element_size("#canvas", pw, ph);
  *w = pw;
  *h = ph;
}

// The Screen Wake Lock while the game asks for it (Screen::sleepTimeout): taken again when the
// page comes back into view (the browser lets it go when the page is hidden), given back when the
// game no longer wants it. window.cubetilesWakeLock says where it stands: "held", "released",
// "refused" (with the browser's reason) or "unsupported".
EM_JS(void, KeepScreenOn, (int on), {
  var w = Module.wakeLock;
  if (!w) {
    w = Module.wakeLock = {wanted : false, sentinel : null, asking : false};
    w.report = function(state, error) {
      window.cubetilesWakeLock = {state : state, error : error || null};
    };
    w.take = function() {
      if (!navigator.wakeLock) return w.report('unsupported');
      if (w.sentinel || w.asking || document.visibilityState != 'visible') return;
      w.asking = true;
      navigator.wakeLock.request('screen').then(
          function(s) {
            w.asking = false;
            if (!w.wanted) return s.release();
            w.sentinel = s;
            w.report('held');
            s.addEventListener(
                'release', function() {
                  if (w.sentinel != s) return;
                  w.sentinel = null;
                  w.report('released');
                });
          },
          function(e) {
            w.asking = false;
            w.report('refused', String(e && e.message || e));
          });
    };
    document.addEventListener(
        'visibilitychange', function() {
          if (w.wanted) w.take();
        });
  }
  w.wanted = !!on;
  if (w.wanted) return w.take();
  var s = w.sentinel;
  w.sentinel = null;
  if (s) s.release();
  w.report('released');
});

// On a dense canvas the world needs fewer pixels than the texts: it is drawn at most
// kSceneDensity pixels to a CSS pixel and stretched over the canvas, while the canvases and labels
// keep every pixel (a phone's canvas of two pixels to a CSS pixel: the world at 0.625 of it, still
// a quarter sharper than a desktop's, in two fifths of the pixels).
constexpr double kSceneDensity = 1.25;

float SceneScale() {
  if (g_frames->run().sceneScale > 0.0f) return g_frames->run().sceneScale;
  return static_cast<float>(std::min(1.0, kSceneDensity / std::max(Dpr(), 1e-3)));
}

// A file the scene in use shows that is not in the browser's file system yet: its picture is in
// the second package, still on its way.
bool MissesFiles(const std::string& assetsRoot) {
  for (const std::string& file : Resources::FilesInUse())
    if (access((assetsRoot + "/" + file).c_str(), F_OK) != 0) return true;
  return false;
}

// The second package is in: the page has unpacked cubetiles-more.data into the file system.
bool MoreArrived() {
  return EM_ASM_INT(
      { return window.cubetilesMore && window.cubetilesMore.state == 'loaded' ? 1 : 0; });
}

void Tick() {
  WindowFrames& f = *g_frames;
  if (f.done()) return;
  // The settings folder is read back from the browser's storage before the first frame.
  if (f.frame() == 0 && !web::StorageReady()) return;
  // A scene that shows pictures of the second package does not run on blanks: its frames wait,
  // behind the page's progress bar, until the package is in (the page retries it, and says what
  // to do if it never comes).
  static bool moreArrived = false;
  static bool waiting = false;
  if (!moreArrived && MoreArrived()) {
    moreArrived = true;
    // The pictures replace the blanks of the scene already built.
    Resources::FilesArrived();
    if (waiting) EM_ASM({ Module.cubetilesGameWaits(false); });
    waiting = false;
  }
  if (waiting) return;
  const bool back = g_backQueued;
  g_backQueued = false;
  f.SetSceneScale(SceneScale());
  f.Frame([](int* w, int* h) {
    FitCanvas(w, h);
    FeedEvents();
    PollGamepad();
  });
  static uint32_t checkedFiles = 0;
  if (!moreArrived && Resources::FilesInUseSerial() != checkedFiles) {
    checkedFiles = Resources::FilesInUseSerial();
    if (MissesFiles(f.run().assetsRoot)) {
      waiting = true;
      EM_ASM({ Module.cubetilesGameWaits(true); });
    }
  }
  // What the frame wrote heads for IndexedDB at once.
  web::FlushStorage();
  static std::string shown;
  const std::string& scene = SceneManager::ActiveSceneName();
  if (f.frame() == 1 || scene != shown || back) {
    shown = scene;
    PushHistory(scene);
  }
  static int sleepTimeout = SleepTimeout::SystemSetting;
  if (Screen::sleepTimeout != sleepTimeout) {
    sleepTimeout = Screen::sleepTimeout;
    KeepScreenOn(sleepTimeout == SleepTimeout::NeverSleep ? 1 : 0);
  }
  // The scene the game opened with: a launch's first scene moves on after a tenth of a second.
  static std::string first;
  if (f.frame() == 1) first = SceneManager::ActiveSceneName();
  if (f.frame() == 2) {
    EM_ASM(
        {
          var status = {};
          status.state = 'running';
          status.scene = UTF8ToString($0);
          status.first = UTF8ToString($1);
          status.ms = performance.now();  // since the page's navigation began
          status.sceneScale = $2;
          status.language = UTF8ToString($3);
          window.cubetilesStatus = status;
          if (Module.onSceneRunning) Module.onSceneRunning(status.scene);
        },
        SceneManager::ActiveSceneName().c_str(), first.c_str(), SceneScale(), Device::language);
  }
  if (f.done()) emscripten_cancel_main_loop();
}

// The renderer behind WebGL, for the multisampling choice: a page's context cannot change its
// antialiasing once made, so a throwaway canvas asks first. Browsers mask RENDERER ("WebKit
// WebGL"); WEBGL_debug_renderer_info, where given, names the real one (Chrome's SwiftShader).
// Our page asks while the game downloads (Module.webglRenderer); another page leaves it to us.
EM_JS(void, ProbeWebGlRenderer, (char* out, int size), {
  if (typeof Module.webglRenderer == 'string') {
    stringToUTF8(Module.webglRenderer, out, size);
    return;
  }
  var name = String();
  try {
    var gl = document.createElement('canvas').getContext('webgl2');
    if (gl) {
      name = gl.getParameter(gl.RENDERER) || String();
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      if (info) name = gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || name;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    }
  } catch (e) {
  }
  stringToUTF8(String(name), out, size);
});

// Our page makes the canvas's context while the game downloads (Module.preparedContext); the game
// takes it as its own. A canvas keeps its first context's attributes, so where the game's differ
// (antialiasing on a hardware renderer) it draws on a fresh canvas in that one's place.
EM_JS(void, TakePreparedContext,
      (int alpha, int depth, int stencil, int antialias, int premultiplied, int preserve), {
        var gl = Module.preparedContext;
        Module.preparedContext = undefined;
        if (!gl) return;
        var a = gl.getContextAttributes();
        if (a && a.alpha == !!alpha && a.depth == !!depth && a.stencil == !!stencil &&
            a.antialias == !!antialias && a.premultipliedAlpha == !!premultiplied &&
            a.preserveDrawingBuffer == !!preserve)
          return;
        var old = gl.canvas;
        var fresh = old.cloneNode(false);
        old.parentNode.replaceChild(fresh, old);
        if (Module.canvas == old) Module.canvas = fresh;
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      });

// The browser's language tag ("zh-TW", "en-US"), empty where it gives none.
EM_JS(void, NavigatorLanguage, (char* out, int size), {
  var lang = (typeof navigator != 'undefined' && navigator.language) || String();
  stringToUTF8(String(lang), out, size);
});

bool Multisampled() {
  char probed[256] = {};
  ProbeWebGlRenderer(probed, sizeof probed);
  const std::string renderer = probed;
  const char* msaa = std::getenv("CT_MSAA");
  const bool on = ChooseMultisampling(renderer, msaa) > 0;
  Log::Info("render: " + renderer + (on ? ", antialiased" : ", no antialiasing") +
            (msaa && *msaa ? " ($CT_MSAA)" : ""));
  return on;
}

}  // namespace

}  // namespace ct

// Called by the page's own listeners (ListenForPageEvents).
extern "C" EMSCRIPTEN_KEEPALIVE void cubetiles_page_away() {
  ct::PageAway();
}
extern "C" EMSCRIPTEN_KEEPALIVE void cubetiles_back() {
  ct::PressBack();
}

namespace ct {

int RunWindow(const WindowRun& given) {
  if (given.headless) {
    Log::Error("the web build has no headless runner");
    return 2;
  }
  Application::SetCanQuit(false);
  WindowRun run = given;
  run.input = nullptr;  // the caller's script does not outlive its return
  // First: the browser reads the settings folder back from its storage while the WebGL context
  // is made, and the first frame need not wait so long for it.
  web::MountStorage(run.dataDir);
  // The page fetches the second package once the first scene runs (Resources::FilesArrived).
  Resources::AwaitFiles();
  if (!Device::languageGiven) {
    char lang[64] = {};
    NavigatorLanguage(lang, sizeof lang);
    if (lang[0]) Device::language = Device::LanguageOfLocale(lang);
  }
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.antialias = Multisampled() ? EM_TRUE : EM_FALSE;
  attrs.alpha = EM_FALSE;
  // The renderer asks for the one extension it uses; enabling every one the browser has costs a
  // round trip to the GPU process each.
  attrs.enableExtensionsByDefault = EM_FALSE;
  TakePreparedContext(attrs.alpha, attrs.depth, attrs.stencil, attrs.antialias,
                      attrs.premultipliedAlpha, attrs.preserveDrawingBuffer);
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
  if (ctx <= 0) {
    Log::Error("window: this browser gives no WebGL2 context");
    EM_ASM({
      if (Module.cubetilesFailed) Module.cubetilesFailed('noWebgl', 'no WebGL2 context');
    });
    return 1;
  }
  emscripten_webgl_make_context_current(ctx);
  Access::SetListener(Speak);
  EM_ASM(
      {
        var c = document.getElementById('canvas');
        if (c && UTF8ToString($0)) c.setAttribute('aria-label', UTF8ToString($0));
      },
      Access::Description().c_str());
  // The system's wish for less motion, as the browser tells it.
  Access::systemPrefersReducedMotion = EM_ASM_INT({
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1
                                                                                              : 0;
  });
  g_frames = new WindowFrames(run);
  if (const int status = g_frames->Init(); status != 0) return status;
  audio::InstallDefault(run.assetsRoot);
  g_events.reserve(64);

  emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnTouch);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  ListenForPageEvents();

  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}

}  // namespace ct
