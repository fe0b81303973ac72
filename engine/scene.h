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
  // Forget the pending load and the active name (tests); registrations stay.
  static void Reset();
};

}  // namespace ct
