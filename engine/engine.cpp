#include "engine/engine.h"

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/access.h"
#include "engine/audio.h"
#include "engine/class_fields.h"
#include "engine/cursor.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/layout.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ct {

namespace {
bool g_quit = false;
bool g_quitNotified = false;
bool g_focused = true;
bool g_canQuit = true;
volatile std::sig_atomic_t g_signalled = 0;
}  // namespace

void Engine::Frame(float dt) {
  if (g_signalled) g_quit = true;
  if (dt < 0.0f) dt = 0.0f;
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  ++Time::frameCount;

  World& w = World::Get();
  // A new screen size is laid out before anything of this frame looks at the screen.
  Relayout::CheckScreen();
  w.RunStarts();
  // A modal panel takes the frame's input: the UI sees it, the game does not, also in the frame
  // whose release closed the panel (that tap was the panel's).
  const bool modal = EventSystem::IsModalShown();
  Input::SetCaptured(false);
  EventSystem::Process();
  // The ring's keys next, so that a key it takes reaches no game code.
  Focus::Process();
  Input::SetCaptured(modal || EventSystem::IsModalShown());
  w.RunUpdates();
  w.RunLateUpdates();
  GUI::BeginPass();
  w.RunGUI();
  w.EndOfFrame();
  // The new scene starts in the frame that loads it, so it is never drawn unstarted.
  if (SceneManager::ApplyPendingLoad()) {
    Focus::SceneChanged();
    w.RunStarts();
  }
  if (g_quit) Application::End();
}

void Application::End() {
  if (g_quitNotified) return;
  g_quitNotified = true;
  World::Get().NotifyQuit();
}

void Application::QuitFromSignal() {
  g_signalled = 1;
}

void Engine::Reset() {
  World::Get().Clear();
  SceneManager::Reset();
  Time::Reset();
  Input::Reset();
  EventSystem::Reset();
  Relayout::Reset();
  Focus::Reset();
  Access::Reset();
  GUI::BeginPass();
  GUI::skin = GUISkin{};
  Audio::Reset();
  Audio::masterVolume = 1.0f;
  Cursor::lockState = CursorLockMode::None;
  Cursor::visible = true;
  RenderSettings::ambientLight = RenderSettings::kDefaultAmbient;
  Device::today = nullptr;
  Screen::sleepTimeout = SleepTimeout::SystemSetting;
  g_quit = false;
  g_quitNotified = false;
  g_signalled = 0;
  g_focused = true;
  // Last: the objects' OnDestroy above may still have written class-wide fields.
  ClassFields::ResetAll();
}

void Application::Quit() {
  if (g_canQuit) g_quit = true;
}
void Application::SetCanQuit(bool can) {
  g_canQuit = can;
}
bool Application::canQuit() {
  return g_canQuit;
}
bool Application::quitRequested() {
  return g_quit;
}
void Application::ClearQuit() {
  g_quit = false;
  g_quitNotified = false;
  g_signalled = 0;
}
bool Application::isFocused() {
  return g_focused;
}

void Application::SetFocus(bool hasFocus) {
  if (hasFocus == g_focused) return;
  g_focused = hasFocus;
  World::Get().NotifyFocus(hasFocus);
  World::Get().NotifyPause(!hasFocus);
}

Device::Date Device::Today() {
  if (today) return today();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

const char* Device::LanguageOfLocale(std::string_view tag) {
  // The encoding and modifier ("zh_CN.UTF-8", "zh_TW@euro") say nothing about the language.
  tag = tag.substr(0, tag.find_first_of(".@"));
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
  };
  std::vector<std::string> parts;
  for (size_t at = 0; at <= tag.size();) {
    const size_t end = std::min(tag.find_first_of("_-", at), tag.size());
    parts.push_back(lower(tag.substr(at, end - at)));
    at = end + 1;
  }
  if (parts.empty() || parts[0] != "zh") return "English";
  // The script decides before the region: zh-Hant-CN is written in traditional characters.
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") return "ChineseSimplified";
    if (parts[i] == "hant") return "ChineseTraditional";
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "cn" || parts[i] == "sg") return "ChineseSimplified";
    if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return "ChineseTraditional";
  }
  return "Chinese";
}

void Device::DetectLanguage() {
  if (languageGiven) return;
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* val = std::getenv(v);
    if (val && *val) {
      language = LanguageOfLocale(val);
      return;
    }
  }
  language = "English";
}

}  // namespace ct
