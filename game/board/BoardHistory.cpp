/*
 * Keeps a level's board states in one list with a cursor on the current one; undo and redo only
 * move the cursor, while a push or a replacement first cuts off what lies past it. Once started,
 * the list of kinds stays one shorter than the list of states, and every change resizes both
 * together. The text form stores the first state whole and later ones as differences, so parsing
 * rebuilds them in order, each from the one before.
 */
#include "game/board/BoardHistory.h"

#include <charconv>

namespace ct {

void BoardHistory::Start(const Board::TileState& first) {
  states_.assign(1, first);
  kinds_.clear();
  cursor_ = 0;
}

// With four states and the cursor at 1, the push keeps states 0 and 1 and kind 0, then appends,
// leaving three states, two kinds and the cursor at 2. On an empty history the state becomes the
// first one and its kind is dropped, since no step leads into it.
void BoardHistory::Push(const Board::TileState& after, StepKind kind) {
  if (states_.empty()) {
    Start(after);
    return;
  }
  states_.resize(cursor_ + 1);
  kinds_.resize(cursor_);
  states_.push_back(after);
  kinds_.push_back(kind);
  cursor_ = states_.size() - 1;
}

void BoardHistory::ReplaceCurrent(const Board::TileState& state) {
  if (states_.empty()) {
    Start(state);
    return;
  }
  states_[cursor_] = state;
  // What could be redone started from the old state.
  states_.resize(cursor_ + 1);
  // The kind of the step into the current state survives, so undoing it still reports what the
  // player did.
  kinds_.resize(cursor_);
}

// The kind is read before the cursor moves, because kinds_[cursor_ - 1] is the step into the state
// being left. The pointer refers into states_, so a later push or restart can invalidate it.
const Board::TileState* BoardHistory::Undo(StepKind* kind) {
  if (!CanUndo()) return nullptr;
  if (kind) *kind = kinds_[cursor_ - 1];
  --cursor_;
  return &states_[cursor_];
}

const Board::TileState* BoardHistory::Redo(StepKind* kind) {
  if (!CanRedo()) return nullptr;
  if (kind) *kind = kinds_[cursor_];
  ++cursor_;
  return &states_[cursor_];
}

// Two cells and one match that empties both, with the cursor after it, could read "v1 2 1;5,0
// 5,1;0 0,-1,-1 1,-1,-1". The cell count is written once, so all states must share it.
std::string BoardHistory::Serialize() const {
  std::string out;
  if (states_.empty()) return out;
  const Board::TileState& first = states_.front();
  out += "v1 " + std::to_string(first.count) + " " + std::to_string(cursor_) + ";";
  for (int k = 0; k < first.count; ++k) {
    if (k) out += ' ';
    out += std::to_string(first.type[static_cast<size_t>(k)]) + "," +
           std::to_string(first.idx[static_cast<size_t>(k)]);
  }
  for (size_t s = 1; s < states_.size(); ++s) {
    const Board::TileState& a = states_[s - 1];
    const Board::TileState& b = states_[s];
    out += ";" + std::to_string(static_cast<int>(kinds_[s - 1]));
    for (size_t k = 0; k < static_cast<size_t>(b.count); ++k)
      if (a.type[k] != b.type[k] || a.idx[k] != b.idx[k])
        out += " " + std::to_string(k) + "," + std::to_string(b.type[k]) + "," +
               std::to_string(b.idx[k]);
  }
  return out;
}

namespace {
// Reads the integers of `s` separated by single spaces and commas into f(value); false on
// anything else.
template <class F>
bool ForEachInt(std::string_view s, F&& f) {
  size_t at = 0;
  while (at < s.size()) {
    int v = 0;
    const auto r = std::from_chars(s.data() + at, s.data() + s.size(), v);
    // A number too large for int also ends here, as does a value the callback turns down.
    if (r.ec != std::errc() || !f(v)) return false;
    at = static_cast<size_t>(r.ptr - s.data());
    if (at < s.size()) {
      if (s[at] != ' ' && s[at] != ',') return false;
      ++at;
      // A separator must be followed by another number, so a trailing one is refused; an empty
      // string passes with no values.
      if (at == s.size()) return false;
    }
  }
  return true;
}
}  // namespace

bool BoardHistory::Parse(std::string_view text, BoardHistory* out, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    const size_t end = text.find(';', at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  if (parts.size() < 2 || parts[0].substr(0, 3) != "v1 ") return refuse("no history");
  int head[2] = {0, 0}, n = 0;
  if (!ForEachInt(parts[0].substr(3), [&](int v) { return n < 2 && (head[n++] = v, true); }) ||
      n != 2)
    return refuse("a damaged history head");
  const int count = head[0];
  if (count < 0 || count > Board::kMaxTiles) return refuse("a cell count out of range");
  // Built aside and moved into *out only at the end, so a refused text leaves the caller's history
  // as it was.
  BoardHistory h;
  Board::TileState s;
  s.count = count;
  int k = 0;
  const bool firstOk = ForEachInt(parts[1], [&](int v) {
    // The bound on k comes first and keeps the writes within the count; even positions are types,
    // which must fit int8_t, and odd ones are indices.
    if (k >= 2 * count || v < -1 || v >= Board::kMaxTiles || (k % 2 == 0 && v > 127)) return false;
    if (k % 2 == 0)
      s.type[static_cast<size_t>(k / 2)] = static_cast<int8_t>(v);
    else
      s.idx[static_cast<size_t>(k / 2)] = static_cast<int16_t>(v);
    ++k;
    return true;
  });
  if (!firstOk || k != 2 * count) return refuse("a damaged first state");
  h.Start(s);
  for (size_t p = 2; p < parts.size(); ++p) {
    std::string_view step = parts[p];
    int kind = -1, field = 0, cell = 0;
    const size_t space = step.find(' ');
    const std::string_view kindText = step.substr(0, space);
    if (kindText == "0") kind = 0;
    if (kindText == "1") kind = 1;
    if (kind < 0) return refuse("a step of no known kind");
    // A step that changed no cell is just its kind, with no space after it.
    const bool ok =
        space == std::string_view::npos || ForEachInt(step.substr(space + 1), [&](int v) {
          if (field == 0) {
            if (v < 0 || v >= count) return false;
            cell = v;
          } else if (field == 1) {
            if (v < -1 || v > 127) return false;
            s.type[static_cast<size_t>(cell)] = static_cast<int8_t>(v);
          } else {
            if (v < -1 || v >= Board::kMaxTiles) return false;
            s.idx[static_cast<size_t>(cell)] = static_cast<int16_t>(v);
          }
          field = (field + 1) % 3;
          return true;
        });
    if (!ok || field != 0) return refuse("a damaged step");
    // s is not reset between steps, so cells a step leaves out keep their earlier values.
    h.states_.push_back(s);
    h.kinds_.push_back(static_cast<StepKind>(kind));
  }
  if (head[1] < 0 || static_cast<size_t>(head[1]) >= h.states_.size())
    return refuse("a cursor out of range");
  h.cursor_ = static_cast<size_t>(head[1]);
  *out = std::move(h);
  return true;
}

}  // namespace ct
