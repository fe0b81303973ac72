// The launch bot: starts the game at its first scene as a player launches it, answers the consent
// form, goes through the main menu's theme, family and group buttons to the level page, plays a
// level from there (the level-page bot's steps, scenes/LevelPageBot.h) and closes the
// interstitial that shows on the way back. Every press goes through the pointer, at the centre of
// the button's rectangle. Used by `cubetiles bot --from-launch` and the launch tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/LevelPageBot.h"

namespace ct {

enum class ConsentAnswer {
  Accept,
  Decline,
  Late,  // the form stays open until "Menu" has loaded, then accept
};

// The house consent provider's region, as the settings store keeps it: 1 where the law asks for
// consent, 0 elsewhere. The bot sets it for the run and puts the player's back afterwards.
inline constexpr const char* kConsentRegionKey = "ConsentRegion";

struct LaunchBotOptions {
  bool consentRequired = false;
  ConsentAnswer answer = ConsentAnswer::Accept;
  int theme = -1;            // tile theme 0..3 to choose in the menu; -1 leaves it as it is
  PlaySelection level;       // family, group and index; the style is the menu's
  PlaySceneBotOptions play;  // screen and frame time (1/60 s)
};

// One scene load: the scene and the frame it was loaded in (0: before the first frame).
struct SceneLoad {
  std::string scene;
  int64_t frame = 0;
};

struct LaunchBotResult {
  std::vector<SceneLoad> loads;  // every load, in order, from the first scene on
  float frameTime = 1.0f / 60.0f;
  bool consentFormSeen = false;
  int style = -1;               // the tile theme the menu chose, as the level page opened
  int interstitialsClosed = 0;  // interstitials closed after leaving the level
  LevelPageBotResult page;      // from the tap on the preview on
  std::string error;            // the step that failed
  bool refused = false;         // the options name no level: nothing was run
  bool ok() const { return error.empty() && page.ok(); }
  // Seconds since the launch of the first load of `scene`, or -1 when it never loaded.
  float LoadTime(const std::string& scene) const;
};

// Where a player taps the button at `path` (an object path,
// "MenuGroup/Canvas/MainMenu/PbStandard"): the centre of its RectTransform's screen rectangle
// (pixels, bottom-left origin), when a press there clicks it now (shown, interactable, on screen,
// and no modal ad or form over it).
std::optional<Vec2> ButtonTapPoint(const std::string& path);

// Resets the engine, seeds the random source, sets the consent region and plays the launch as
// options say. Scenes must be registered and the settings store open.
LaunchBotResult PlayFromLaunch(const LaunchBotOptions& options, uint64_t seed);

// {"scene":"Menu","t":1.12}: t in seconds since the launch, frames times the frame time.
std::string SceneLoadJson(const SceneLoad& load, float frameTime);

}  // namespace ct
