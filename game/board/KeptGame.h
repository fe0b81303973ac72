// The level in play, kept: which level it is, how it stands (the board's history, whose current
// state is the board now), its time and its aids. It is written beside the settings store's file
// ("kept-level.json", under the store's lock, a temporary file renamed over it) after every step
// and whenever the game may end, and removed when the level is cleared. The menu offers to
// continue it; starting it again puts back the exact board, time and aids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/BoardHistory.h"

namespace ct {

struct KeptGame {
  static constexpr int kVersion = 1;
  static constexpr const char* kFileName = "kept-level.json";
  static constexpr const char* kSetAsideName = "kept-level.set-aside.json";

  int family = 0;     // the selection's family (Selection::kFamily...)
  int modern = 0;     // Selection::SelModernMode
  int innovate = 0;   // Selection::SelInnoVate
  int group = 0;      // the level group (0 for the page families)
  int index = 0;      // the level in its group
  int theme = 0;      // the tile theme
  std::string dealt;  // the page families: the level as dealt, its random tiles decided
  float seconds = 0.0f;
  int hintsLeft = 0, reshufflesLeft = 0;
  bool bonus = false;     // started on a rewarded day
  std::string levelName;  // as the HUD named it, in the language the game spoke then
  uint64_t boardHash = 0;
  BoardHistory history;

  // Puts its level into the selection, as the pages do when they start one.
  void Select() const;
  int TilesLeft() const { return history.Started() ? history.Current().TilesLeft() : 0; }
  // The level's name as the HUD gives it in the language the game speaks now.
  std::string Name() const;

  std::string ToJson() const;
  // Reads the stored form; false (the reason in *why) for anything that is not one, or that
  // names a level the game does not have.
  static bool FromJson(std::string_view text, KeptGame* out, std::string* why);

  // ---- The file ----
  // Hands the game to the writer (natively a thread of its own, so a step costs the frame only
  // the text; in the browser at once, then copied to the browser's storage). A store in memory
  // keeps it in memory.
  static void Save(const KeptGame& game);
  static void Remove();
  // Waits until every write handed over is done.
  static void Flush();
  // The kept game, if there is one. One that cannot be read is set aside (renamed to
  // kSetAsideName, with a warning that says why, and the reason in *problem) and there is none;
  // without setAside it is only reported.
  static std::optional<KeptGame> Load(std::string* problem = nullptr, bool setAside = true);
  // Sets aside the kept game (it could not be resumed: `why`).
  static void SetAside(const std::string& why);

  // ---- Starting from it ----
  // What the next play scene starts from instead of a new deal: a kept game to continue, or the
  // same deal again (its first state, nothing else). Taken by the play scene as it starts.
  static void RequestResume(KeptGame game);
  static void RequestSameDeal(KeptGame game);
  static bool ResumeRequested();
  // The request, once: the game and whether it is a whole resume (false: the same deal again).
  static std::optional<KeptGame> TakeRequest(bool* resume);
  static void ResetClassFields();
};

}  // namespace ct
