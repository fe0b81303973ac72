// The steps of a level as undo and redo walk them: the state after each step (the first one is
// the deal as play began), where the player stands among them, and which steps were reshuffles
// the player asked for (undoing one gives its allowance back). An automatic reshuffle is no step
// of its own: it belongs to the step that left the board without a pair, so undoing that step
// goes back past both, to a board that had one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/board/Board.h"

namespace ct {

class BoardHistory {
 public:
  enum class StepKind : int { kMatch = 0, kReshuffle = 1 };

  // Starts over from `first`: nothing to undo or redo.
  void Start(const Board::TileState& first);
  bool Started() const { return !states_.empty(); }
  // A new step to `after`; whatever could be redone is gone.
  void Push(const Board::TileState& after, StepKind kind);
  // The current state becomes `state` (an automatic reshuffle joins the step before it).
  void ReplaceCurrent(const Board::TileState& state);
  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < states_.size(); }
  // One step back or forward: the state to put back, and the kind of the step walked over
  // (nullptr when there is none).
  const Board::TileState* Undo(StepKind* kind);
  const Board::TileState* Redo(StepKind* kind);
  const Board::TileState& Current() const { return states_[cursor_]; }
  const Board::TileState& First() const { return states_.front(); }
  size_t Steps() const { return states_.empty() ? 0 : states_.size() - 1; }
  size_t Cursor() const { return cursor_; }

  // The stored form: the first state whole, then each step as the kind and the cells it changed,
  // then the cursor: "v1 <cells> <cursor>;<type>,<idx> ...;<kind> <k>,<type>,<idx> ...;...".
  std::string Serialize() const;
  // Reads the stored form; false (the reason in *why) for anything else.
  static bool Parse(std::string_view text, BoardHistory* out, std::string* why);

 private:
  std::vector<Board::TileState> states_;
  std::vector<StepKind> kinds_;  // kinds_[i]: the step into states_[i + 1]
  size_t cursor_ = 0;
};

}  // namespace ct
