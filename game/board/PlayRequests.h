// What the board and the play controller ask of each other: the sound request the board raises
// and the controller serves (PlayAudioIndex, one of the AudioId values), the hint and reshuffle
// allowances the controller sets and the board spends, and the free-tiles and solvable-deals
// settings the controller keeps and the board follows. It sits with the board, which raises and
// spends them, so the board never sees the controller above it; PlayScript inherits it, so both
// sides spell the fields PlayScript::PlayAudioIndex and so on.
#pragma once

namespace ct {

// The class-wide fields with their start values; PlayRequests::ResetClassFields puts them back.
struct PlayScriptClassWide {
  int PlayAudioIndex = 0;  // a sound id to play this frame; 0: none
  int HintCount = 0;       // hints left in this level
  int ReshuffleCount = 0;  // reshuffles left in this level
  // The player's "show free tiles" setting (store key "ShowFreeTiles"): while on, the tiles
  // that cannot be taken are drawn dimmed. The controller reads and switches it.
  bool ShowFreeTiles = false;
  // How often the board's history has changed (a match, a reshuffle, an undo or a redo): the
  // controller keeps the game whenever it moves.
  int BoardSteps = 0;
  // The player's "solvable deals" setting (store key "SolvableDeals", switched in the menu): while
  // on, a level is dealt with an order that clears it, and the hint follows that order.
  bool SolvableDeals = false;
  // Less motion (store key "ReducedMotion", or the system's preference): no flight intro, no
  // shake and no camera glide. The controller sets it when the level starts.
  bool ReducedMotion = false;
};

class PlayRequests {
 public:
  // The settings store's key of SolvableDeals (0 or 1), which the menu's switch writes.
  static constexpr const char* kSolvableDealsKey = "SolvableDeals";

  // The store key of the reduced-motion setting (1 on).
  static constexpr const char* kReducedMotionKey = "ReducedMotion";
  // Sound ids for PlayAudioIndex; 0 means no request.
  static constexpr int AudioIdPaired = 1;
  static constexpr int AudioIdDick = 2;
  static constexpr int AudioIdReshuffle = 3;
  static constexpr int AudioIdCompleted = 4;
  static constexpr int AudioIdGameOver = 5;
  static constexpr int AudioIdGood = 6;
  static constexpr int AudioIdFail = 7;
  static constexpr int AudioIdStart = 8;
  static constexpr int AudioIdHint = 9;
  static constexpr int AudioIdNoPair = 10;
  static constexpr int AudioIdSiii = 11;

  static PlayScriptClassWide classWide;  // defined with its reset in PlayRequests.cpp
  static void ResetClassFields() { classWide = PlayScriptClassWide{}; }
  static inline int& PlayAudioIndex = classWide.PlayAudioIndex;
  static inline int& HintCount = classWide.HintCount;
  static inline int& ReshuffleCount = classWide.ReshuffleCount;
  static inline bool& ShowFreeTiles = classWide.ShowFreeTiles;
  static inline int& BoardSteps = classWide.BoardSteps;
  static inline bool& SolvableDeals = classWide.SolvableDeals;
  static inline bool& ReducedMotion = classWide.ReducedMotion;
};

}  // namespace ct
