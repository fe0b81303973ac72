// The play-scene bot: opens the real "MainGame" scene headless and clears its level the way a
// player does, with pointer presses on the screen that the controller turns into rays, and drags
// that turn the camera when the tile it wants shows no point to press. Used by `cubetiles bot
// --play-scene` and the play-scene tests; LookAtPlayScene also serves the web build's test hook
// (app/play_web.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/bots/BoardBot.h"
#include "scenes/MainGameScene.h"

namespace ct {

struct PlaySceneBotOptions {
  int width = 540, height = 960;  // the screen the scene is laid out for
  float frameTime = 1.0f / 60.0f;
  float timeLimit = 0.0f;  // seconds of game time; 0 picks a generous limit from the tile count
  // When set, the bot's pointer events are appended here as scripted input (README.md), frames
  // counted from the scene's first, after a "screen W H" line; `cubetiles --input` replays them
  // with the same --seed on a screen of that size.
  std::string* recordInput = nullptr;
  // When set, every tap the controller sends to the board is appended here (see TapLog).
  std::vector<std::string>* taps = nullptr;
  // After this many matches, close the game as a player closes its window (0: play on).
  int quitAfterMatches = 0;
  // Continue the kept level (the level given is not used) and clear it.
  bool resume = false;
  // After every match press Z (undo), check the board is the one before the match, then Y (redo)
  // and check it is the one after.
  bool undoCheck = false;
  // Plays by key events alone: Tab walks the key cursor to the tile it wants, Enter takes it (and
  // on the other scenes' bots, Tab walks the focus ring to a control and Enter activates it).
  // The recording then holds key lines only.
  bool keysOnly = false;
  // Before matches, while hints are left, press H as a player does; once the camera has settled,
  // check that each hinted tile is the first thing a ray from the camera to the centre of a face
  // it turns to the camera meets (hintsShown, hintsVisible), and that each hint shown spent one
  // from the count and the hint button says so.
  bool hintCheck = false;
};

// Keeps each tap the play controller sends to the board ("SeledObject") as "FRAME TILE", e.g.
// "941 54" (tile 54), FRAME counted as Time::frameCount. Put it on the board's object
// ("Scripts") to compare two runs tap by tap.
class TapLog : public Component {
 public:
  explicit TapLog(std::vector<std::string>* out);

 private:
  void Tapped(int tile);
  std::vector<std::string>* out_;
};

struct PlaySceneBotResult {
  BotResult board;          // what the board bot reports, for the same level
  bool finished = false;    // the final panel came up
  std::string error;        // a selection that names no level
  int presses = 0;          // presses on tiles the controller accepted
  int refused = 0;          // presses it did not take (a lock-out the bot could not see coming)
  int drags = 0;            // camera turns
  int keys = 0;             // key presses (--keys-only)
  std::string panelText;    // the final panel's time
  std::string hudTime;      // the HUD's time when the panel came up
  float recordTime = 0.0f;  // the level's stored record after the run
  int recordCount = 0;
  bool stored = false;     // the clear's record reached the store's file (PlayScript::RecordStored)
  bool quit = false;       // closed after quitAfterMatches matches
  uint64_t boardHash = 0;  // the board when the run ended (Board::Hash)
  int resumedTiles = -1;   // with resume: the tiles the continued level came back with
  uint64_t resumedHash = 0;  // and its board then
  int undoChecked = 0;       // matches undone and redone to the exact boards
  std::string undoError;     // the first undo or redo that did not give the board back
  int hintsShown = -1;       // with hintCheck: hints the H key brought up
  int hintsVisible = 0;      // of those, hints whose two tiles both showed the camera a face
  std::string hintError;     // the first hint whose count did not go down by one
};

// The running play scene (the current world's "PlayController" and "Scripts") as the bot sees it.
struct PlaySceneView {
  bool scene = false;         // the play scene's controller and board are there
  bool takesPresses = false;  // a press now would be examined and reach the board
  bool takesKeys = false;     // Enter now would take the key cursor's tile
  int tilesLeft = 0;          // MakeCube::CardAmount
  int selected = 0;           // MakeCube::SeledCount
  float lookAngle = 0.0f;     // the camera rig's yaw, degrees (FreeLookCam on "CameraRig")
  float seconds = 0.0f;       // the level's clock (PlayScript::CurrentRunTime)
  bool paused = false;        // the pause veil is up
  // Screen pixels (bottom-left origin) whose rays meet each tile of a free pair first, as the bot
  // would press them; empty when no free pair shows both tiles.
  std::optional<std::array<Vec2, 2>> pair;
  // With a tile selected: where a press meets a free twin of it first (the press that clears the
  // pair), even when the selected tile itself is hidden from the camera.
  std::optional<Vec2> twin;
  // The key cursor: shown, on a free tile with a free twin (Enter selects it towards a pair), on
  // a free twin of the selected tile (Enter clears the pair).
  bool cursorShown = false;
  bool cursorOnPair = false;
  bool cursorOnTwin = false;
};
PlaySceneView LookAtPlayScene();

// Resets the engine, seeds the random source and plays the level through the scene. Scenes must
// be registered (RegisterScenes) and the settings store open; the record lands there.
PlaySceneBotResult PlayPlayScene(const PlaySelection& level, uint64_t seed,
                                 const PlaySceneBotOptions& options = {});

// What every play-scene bot does first: names the level in r.board, resets the engine, seeds the
// random source and sets the screen.
void StartPlaySceneRun(const PlaySelection& level, uint64_t seed,
                       const PlaySceneBotOptions& options, PlaySceneBotResult& r);

// Loads "MainGame" now (the selection names its level) and finds its controller and board;
// false when the scene has either missing.
class PlayScript;
class MakeCube;
bool OpenPlayScene(PlayScript** play, MakeCube** cube);

// Clears the level in the running play scene up to the final panel (or the time limit) with
// pointer presses and camera turns, filling r's tiles, cleared, seconds, presses and drags;
// returns the frames it ran.
class PlayScript;
class MakeCube;
int64_t ClearPlayScene(PlayScript& play, MakeCube& cube, const PlaySceneBotOptions& options,
                       PlaySceneBotResult& r);

// And last, once the level is over: the matches, reshuffles, the final panel's and HUD's texts
// and the record the controller stored.
void ReadPlaySceneOutcome(const PlaySelection& level, const PlayScript& play, const MakeCube& cube,
                          PlaySceneBotResult& r);

// The board bot's JSON line with the stored record added ("recordTime", "recordCount") and
// whether it reached the file ("stored").
std::string PlaySceneBotJson(const PlaySceneBotResult& r);

}  // namespace ct
