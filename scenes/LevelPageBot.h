// The level-page bot: opens the level-select page that holds a level, taps its preview through
// the pointer, clears the level in the real "MainGame" scene with pointer presses and camera
// drags, leaves through the final panel's button and reads the page it came back to. Used by
// `cubetiles bot --level-page` and the level page tests.
#pragma once

#include <cstdint>
#include <string>

#include "scenes/PlaySceneBot.h"

namespace ct {

struct LevelPageBotResult {
  PlaySceneBotResult play;  // the play scene's part, as `bot --play-scene` reports it
  bool tapped = false;      // the tap on the preview opened "MainGame" on the level
  bool returned = false;    // the final panel's leave button brought the page back
  int page = -1;            // the page shown after coming back
  std::string label;        // the level's preview label after coming back, as drawn
  std::string error;        // why the run could not go on
  bool refused = false;     // the selection names no level: nothing was played
  bool ok() const {
    return error.empty() && tapped && play.board.cleared && play.finished && returned;
  }
};

// Resets the engine, seeds the random source and plays the level from its page at width x
// height (540 x 960 unless given). Scenes must be registered and the settings store open.
LevelPageBotResult PlayFromLevelPage(const PlaySelection& level, uint64_t seed,
                                     const PlaySceneBotOptions& options = {});

// The play-scene bot's JSON line with "page" and "label" added.
std::string LevelPageBotJson(const LevelPageBotResult& r);

}  // namespace ct
