// The level-page bot: opens the level-select page that holds a level, taps its preview through
// the pointer, clears the level in the real "MainGame" scene with pointer presses and camera
// drags, leaves through the final panel's button and reads the page it came back to. Used by
// `cubetiles bot --level-page`, the level page tests and, step by step, the launch bot
// (bots/LaunchBot.h), which reaches the page through the menus instead.
#pragma once

#include <cstdint>
#include <string>

#include "bots/PlaySceneBot.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/math.h"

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

// The pointer of the bots that go from scene to scene: each call runs whole frames of the frame
// time, with a player's press, release or moves fed in.
class BotHand {
 public:
  explicit BotHand(float frameTime, bool keys = false) : frameTime_(frameTime), keys_(keys) {}
  int64_t frames = 0;                      // frames run so far
  int pointerPresses = 0, keyPresses = 0;  // what the hand pressed
  float frameTime() const { return frameTime_; }

  void Idle();
  // Press and release in consecutive frames, as a quick tap.
  void Down(Vec2 p);
  void Up();
  void Tap(Vec2 p);
  // A press dragged `count` frames by `step` pixels a frame.
  void Drag(Vec2 from, Vec2 step, int count);
  // A key down in one frame and up in the next.
  void Press(KeyCode key);
  // Presses a control: a tap at `centre`, or by keys (keys()) Tab until the focus ring stands on
  // `item`, then Enter. False when Tab went round without reaching it.
  bool Activate(const FocusItem& item, Vec2 centre);
  bool keys() const { return keys_; }

 private:
  float frameTime_;
  bool keys_;
};

class LevelPage;
// The level page shown ("PageController"), or null.
LevelPage* ShownLevelPage();
// Runs frames until the page has built its previews and takes taps; null after `limit` frames.
LevelPage* AwaitLevelPage(BotHand& hand, int limit);

// The steps of a run from a page, in order; each returns false with out.error set when it could
// not go on. TapPreview: the page shown must be the level's; the tap opens "MainGame" on it.
bool TapPreview(BotHand& hand, LevelPage& page, const PlaySelection& level,
                LevelPageBotResult& out);
// Clears the level with pointer presses up to the final panel (out.play gets the outcome) and
// leaves through the panel's button: the level's page scene is loaded.
bool ClearAndLeave(BotHand& hand, const PlaySelection& level, const PlaySceneBotOptions& options,
                   LevelPageBotResult& out);
// Waits until the page is back and reads it (out.returned, out.page, out.label).
bool ReadReturnedPage(BotHand& hand, const PlaySelection& level, LevelPageBotResult& out);

// Resets the engine, seeds the random source and plays the level from its page at width x
// height (540 x 960 unless given). Scenes must be registered and the settings store open.
LevelPageBotResult PlayFromLevelPage(const PlaySelection& level, uint64_t seed,
                                     const PlaySceneBotOptions& options = {});

// The play-scene bot's JSON line with "page" and "label" added.
std::string LevelPageBotJson(const LevelPageBotResult& r);

}  // namespace ct
