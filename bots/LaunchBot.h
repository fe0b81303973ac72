// The launch bot: starts the game at its first scene as a player launches it, answers the consent
// form, goes through the main menu's theme, family and group buttons to the level page, plays a
// level from there (the level-page bot's steps, bots/LevelPageBot.h) and closes the
// interstitial that shows on the way back. Every press goes through the pointer, at the centre of
// the button's rectangle. Used by `cubetiles bot --from-launch` and the launch tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bots/LevelPageBot.h"
#include "game/startup/HouseConfig.h"
#include "game/startup/StartScript.h"

namespace ct {

enum class ConsentAnswer {
  Accept,
  Decline,
  Late,  // the form stays open until "Menu" has loaded, then accept
  // Accept; then, on the menu, the privacy button and a decline, before choosing the level.
  Withdraw,
};

struct LaunchBotOptions {
  bool consentRequired = false;
  ConsentAnswer answer = ConsentAnswer::Accept;
  // The consent update or form reports an error (no form shows).
  ConsentFail consentFail = ConsentFail::None;
  int theme = -1;            // tile theme 0..3 to choose in the menu; -1 leaves it as it is
  PlaySelection level;       // family, group and index; the style is the menu's
  PlaySceneBotOptions play;  // screen and frame time (1/60 s)
};

// One scene load: the scene and the frame it was loaded in (0: before the first frame).
struct SceneLoad {
  std::string scene;
  int64_t frame = 0;
};

// An ad request that reached the ads layer, or an ad it showed, with what the game knew of the
// player's consent at that moment.
struct AdEvent {
  std::string ad;     // "banner", "interstitial", "rewarded", "app-open"
  std::string event;  // "request", "shown"
  int64_t frame = 0;
  AdConsent consent = AdConsent::Unknown;
};

struct LaunchBotResult {
  std::vector<SceneLoad> loads;  // every load, in order, from the first scene on
  std::vector<AdEvent> ads;      // every ad request and ad shown, in order
  float frameTime = 1.0f / 60.0f;
  bool consentFormSeen = false;
  int style = -1;               // the tile theme the menu chose, as the level page opened
  int interstitialsClosed = 0;  // interstitials closed after leaving the level
  // Presses outside the play scene: pointer taps, or with keysOnly the focus ring's keys.
  int pointerPresses = 0, keyPresses = 0;
  LevelPageBotResult page;  // from the tap on the preview on
  std::string error;        // the step that failed
  bool refused = false;     // the options name no level: nothing was run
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
// {"ad":"banner","event":"request","t":12.3,"consent":"granted"}, t as above.
std::string AdEventJson(const AdEvent& event, float frameTime);
// The scene loads and ad events of a run as JSON lines, in the order they happened.
std::vector<std::string> LaunchTimelineJson(const LaunchBotResult& result);

}  // namespace ct
