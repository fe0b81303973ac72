// Scenes by name: each scene is a builder function registered under its name. LoadScene() takes
// effect at the end of the frame: every object not kept across loads is destroyed, then the
// builder runs. An unknown name is logged as an error and the current scene stays.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(std::string name, Builder builder);
  static bool Exists(std::string_view name);
  static std::vector<std::string> Names();
  // Requests a load at the end of the frame; the last request of a frame wins.
  static void LoadScene(std::string_view name);
  static const std::string& ActiveSceneName();
  // Engine side: performs a pending load now. Returns true when a scene was loaded.
  static bool ApplyPendingLoad();
  // Called after each load with the new scene's name, once its builder ran (the launch bot
  // times the loads). One observer; nullptr removes it. Reset() removes it too.
  using LoadObserver = void (*)(const std::string& scene, void* context);
  static void SetLoadObserver(LoadObserver observer, void* context);
  // Forget the pending load, the active name and the observer (tests); registrations stay.
  static void Reset();
};

}  // namespace ct
