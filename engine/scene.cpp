/*
 * Splits a scene change in two: LoadScene records a known name, and ApplyPendingLoad later
 * destroys the old scene, runs the builder and tells the observer. Both halves meet in one static
 * State, so code that asks for a load carries on with its objects still alive.
 */
#include "engine/scene.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace ct {

namespace {
struct State {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::string active;
  std::string pending;
  bool hasPending = false;
  SceneManager::LoadObserver observer = nullptr;
  void* observerContext = nullptr;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  S().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) {
  return S().builders.find(name) != S().builders.end();
}

std::vector<std::string> SceneManager::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : S().builders) out.push_back(name);
  return out;
}

void SceneManager::LoadScene(std::string_view name) {
  // Checked at request time; builders are not removed, so ApplyPendingLoad can index the map
  // without inserting an empty one.
  if (!Exists(name)) {
    Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
    return;
  }
  S().pending = std::string(name);
  S().hasPending = true;
}

const std::string& SceneManager::ActiveSceneName() {
  return S().active;
}

bool SceneManager::ApplyPendingLoad() {
  State& s = S();
  if (!s.hasPending) return false;
  // Cleared, and the name copied, before any outside code runs: a LoadScene made by the builder
  // then stays pending for the next call.
  s.hasPending = false;
  std::string name = s.pending;
  World::Get().DestroyScene();
  s.active = name;
  // Copy: the builder may register scenes.
  Builder b = s.builders[name];
  b();
  if (s.observer) s.observer(s.active, s.observerContext);
  return true;
}

void SceneManager::SetLoadObserver(LoadObserver observer, void* context) {
  S().observer = observer;
  S().observerContext = context;
}

void SceneManager::Reset() {
  S().observer = nullptr;
  S().observerContext = nullptr;
  S().active.clear();
  S().pending.clear();
  S().hasPending = false;
}

}  // namespace ct
