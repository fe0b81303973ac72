// The frame: the one place that calls the phases in order. Runners do not call it directly but
// through StepFrame (engine/frame.h), which feeds the frame's input first. One frame:
//
//   Time -> starts -> UI events -> Update -> LateUpdate -> GUI pass -> end of frame (delayed and
//   marked destroys, then a pending scene load and the starts of the new scene's components)
//
// A window runner draws after the step, so a freshly loaded scene is first drawn started.
#pragma once

#include <functional>
#include <string_view>

namespace ct {

class Engine {
 public:
  // One frame of `dt` real seconds (scaled by Time::timeScale for game time).
  static void Frame(float dt);
  // Back to a fresh program: no objects, no pending load, time and input at zero, and every
  // class-wide field of the game at its start value (engine/class_fields.h). Registered scenes,
  // resources, the settings store and the random source stay.
  static void Reset();
};

// The running program, as the game sees it.
class Application {
 public:
  // Asks the backend to end after this frame; components get OnApplicationQuit first. Not taken
  // where the program cannot end itself (see SetCanQuit).
  static void Quit();
  static bool quitRequested();
  static void ClearQuit();
  // Whether the program may end itself. A browser page cannot close itself: the web runner says
  // no, and a quit asked for there (the back key on the main menu) leaves the game running.
  // Set by the backend once; Engine::Reset leaves it.
  static void SetCanQuit(bool can);
  static bool canQuit();
  // The program ends (the window closed, the last frame run, a quit asked for): every component
  // hears OnApplicationQuit, once however many ways it ends.
  static void End();
  // From a signal handler (SIGTERM): the next frame quits. Safe in a handler.
  static void QuitFromSignal();
  // Backend side: focus changes (window focus, browser tab hidden or shown).
  static void SetFocus(bool hasFocus);
  static bool isFocused();
};

// Values of Screen::sleepTimeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;     // keep the display on while the game runs
  static constexpr int SystemSetting = -2;  // the device's own timeout (the default)
};

// The screen in pixels, set by the backend.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 96.0f;
  // Set by the game, read by the backend after each frame: the web runner holds a Screen Wake
  // Lock while it is NeverSleep (where the browser gives one). Engine::Reset puts it back.
  static inline int sleepTimeout = SleepTimeout::SystemSetting;
};

// Facts about the device.
struct Device {
  // Language name of the system: "English", "ChineseSimplified", "ChineseTraditional", ...
  static inline const char* language = "English";
  struct Date {
    int year, month, day;
  };
  // Today's local date; tests may replace it.
  static inline std::function<Date()> today;
  static Date Today();
  // The language name of a locale or language tag ("zh_TW.UTF-8", "zh-Hans-CN", "en_GB"):
  // Chinese by script or region ("ChineseSimplified" for Hans, CN, SG; "ChineseTraditional" for
  // Hant, TW, HK, MO), "Chinese" for any other zh, "English" for everything else.
  static const char* LanguageOfLocale(std::string_view tag);
  // The player chose the language (--lang): the system's own is then not read.
  static inline bool languageGiven = false;
  // Reads the language from the first of LC_ALL, LC_MESSAGES and LANG that is set and not
  // empty ("English" when none is), unless languageGiven.
  static void DetectLanguage();
};

}  // namespace ct
