#include "engine/engine.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/audio.h"
#include "engine/class_fields.h"
#include "engine/cursor.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ct {

namespace {
bool g_quit = false;
bool g_focused = true;
}  // namespace

void Engine::Frame(float dt) {
  if (dt < 0.0f) dt = 0.0f;
  Time::unscaledDeltaTime = dt;
  Time::deltaTime = dt * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::unscaledTime += dt;
  ++Time::frameCount;

  World& w = World::Get();
  w.RunStarts();
  // A modal panel takes the frame's input: the UI sees it, the game does not, also in the frame
  // whose release closed the panel (that tap was the panel's).
  const bool modal = EventSystem::IsModalShown();
  Input::SetCaptured(false);
  EventSystem::Process();
  Input::SetCaptured(modal || EventSystem::IsModalShown());
  w.RunUpdates();
  w.RunLateUpdates();
  GUI::BeginPass();
  w.RunGUI();
  w.EndOfFrame();
  // The new scene starts in the frame that loads it, so it is never drawn unstarted.
  if (SceneManager::ApplyPendingLoad()) w.RunStarts();
  if (g_quit) w.NotifyQuit();
}

void Engine::Reset() {
  World::Get().Clear();
  SceneManager::Reset();
  Time::Reset();
  Input::Reset();
  EventSystem::Reset();
  GUI::BeginPass();
  GUI::skin = GUISkin{};
  Audio::Reset();
  Audio::masterVolume = 1.0f;
  Cursor::lockState = CursorLockMode::None;
  Cursor::visible = true;
  RenderSettings::ambientLight = RenderSettings::kDefaultAmbient;
  Device::today = nullptr;
  g_quit = false;
  g_focused = true;
  // Last: the objects' OnDestroy above may still have written class-wide fields.
  ClassFields::ResetAll();
}

void Application::Quit() {
  g_quit = true;
}
bool Application::quitRequested() {
  return g_quit;
}
void Application::ClearQuit() {
  g_quit = false;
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

void Device::DetectLanguage() {
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* v : vars) {
    const char* val = std::getenv(v);
    if (!val || !*val) continue;
    std::string s(val);
    if (s.rfind("zh", 0) == 0) {
      bool traditional = s.find("TW") != std::string::npos || s.find("HK") != std::string::npos ||
                         s.find("Hant") != std::string::npos;
      language = traditional ? "ChineseTraditional" : "ChineseSimplified";
    } else {
      language = "English";
    }
    return;
  }
}

}  // namespace ct
