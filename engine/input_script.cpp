/*
 * Turns a line-based text script into frame-sorted input events and replays them into Input one
 * frame at a time. Parse and Load both go through Read, which pulls bounded lines off a stream
 * buffer, cuts comments at '#' and hands each line to ParseLine; that checks the words and adds
 * events, or gives a reason that Read prefixes with the line number. Apply finds a frame's run of
 * events by binary search, which relies on Add keeping the list sorted, and passes each to
 * ApplyInputEvent.
 */
#include "engine/input_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <streambuf>

namespace ct {

namespace {
bool ParsePhase(const std::string& s, TouchPhase* p) {
  if (s == "began")
    *p = TouchPhase::Began;
  else if (s == "moved")
    *p = TouchPhase::Moved;
  else if (s == "stationary")
    *p = TouchPhase::Stationary;
  else if (s == "ended")
    *p = TouchPhase::Ended;
  else if (s == "canceled")
    *p = TouchPhase::Canceled;
  else
    return false;
  return true;
}

enum class LineRead { Line, End, TooLong };

// Reads one line without its '\n'. Gives up as soon as the line passes the limit, so neither a
// huge line nor the data after it is ever held.
LineRead ReadLine(std::streambuf& in, std::string* line) {
  using Traits = std::streambuf::traits_type;
  line->clear();
  // The flag tells whether a character was consumed before the end, so a last line without '\n'
  // still counts while nothing after a final '\n' is End: "a\nb" gives two lines, "a\n" gives one.
  for (bool any = false;; any = true) {
    const auto c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return any ? LineRead::Line : LineRead::End;
    if (Traits::to_char_type(c) == '\n') return LineRead::Line;
    // Tested before the push, so a line of exactly kMaxLineLength characters passes and one more
    // character other than '\n' is too long.
    if (line->size() == InputScript::kMaxLineLength) return LineRead::TooLong;
    line->push_back(Traits::to_char_type(c));
  }
}

// Lets Parse read its text through the same line reader without copying it. Nothing writes
// through the get area, so the const_cast is safe.
class ViewBuf : public std::streambuf {
 public:
  explicit ViewBuf(std::string_view text) {
    char* p = const_cast<char*>(text.data());
    // The whole text is the get area, and the default underflow reports end of file once it is
    // consumed. The buffer only points at the text, which must outlive it.
    setg(p, p, p + text.size());
  }
};

// The whitespace that `istream >> string` splits on in the C locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

enum class Num { Ok, Missing, Bad, OutOfRange, NotFinite };

// As std::stof reads a word (so "+1", ".5", "1e3" and hex stay valid), without its exceptions and
// refusing NaN and infinities.
Num ParseFloat(const std::string& word, float* v) {
  // strtof sets errno on a range error but never clears it, so an older error would otherwise be
  // blamed on this word.
  errno = 0;
  char* end = nullptr;
  *v = std::strtof(word.c_str(), &end);
  // The first test catches a word with no number at its start, the second one with leftovers, such
  // as "12px".
  if (end == word.c_str() || end != word.c_str() + word.size()) return Num::Bad;
  // Overflow yields an infinity together with ERANGE, so testing this first reports "1e99" as out
  // of range and leaves NotFinite to words such as "inf" and "nan".
  if (errno == ERANGE) return Num::OutOfRange;
  if (!std::isfinite(*v)) return Num::NotFinite;
  return Num::Ok;
}

// Whole part of v when it fits in [lo, hi]; v is finite. Checked before the cast, which is
// undefined for a value out of int's range.
bool WholeIn(float v, int lo, int hi, int* out) {
  // The fraction is dropped before the range test, so for a button 2.9 gives 2 and 3.0 fails. A
  // double holds INT_MAX exactly, which a float does not, so the comparison at the limits is
  // exact.
  const double t = std::trunc(static_cast<double>(v));
  if (!(t >= lo && t <= hi)) return false;
  *out = static_cast<int>(t);
  return true;
}
}  // namespace

void InputScript::Add(const InputEvent& e) {
  // upper_bound places the event after those of the same frame, so events of one frame replay in
  // the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](int f, const InputEvent& x) { return f < x.frame; });
  events_.insert(at, e);
}

namespace {
// "screen W H": the size the script was recorded on, whole pixels, said once.
bool ParseScreen(InputScript& script, const std::vector<std::string>& w, std::string* why) {
  const std::string range =
      std::to_string(kMinScreenSize) + " to " + std::to_string(kMaxScreenSize);
  if (script.screen()) {
    *why = "the screen is given twice";
    return false;
  }
  int size[2] = {0, 0};
  for (size_t i = 0; i < 2; ++i) {
    bool ok = i + 1 < w.size();
    if (ok) {
      const std::string& word = w[i + 1];
      // from_chars accepts no leading '+', and the end test demands that the whole word is used,
      // so "+800" and "800.5" are both refused.
      const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), size[i]);
      ok = ec == std::errc() && end == word.data() + word.size() && size[i] >= kMinScreenSize &&
           size[i] <= kMaxScreenSize;
    }
    if (!ok) {
      *why = "screen needs a width and a height, whole pixels from " + range;
      return false;
    }
  }
  if (w.size() > 3) {
    *why = "screen takes a width and a height only";
    return false;
  }
  script.SetScreen({size[0], size[1]});
  return true;
}

// Adds the events of one line (its comment already cut off); false with the reason in *why.
bool ParseLine(InputScript& script, const std::string& line, std::string* why) {
  std::vector<std::string> w;
  for (size_t i = 0; i < line.size();) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < line.size() && !IsSpace(line[j])) ++j;
    w.emplace_back(line, i, j - i);
    i = j;
  }
  if (w.empty()) return true;
  auto fail = [&](std::string reason) {
    *why = std::move(reason);
    return false;
  };
  if (w[0] == "screen") return ParseScreen(script, w, why);
  InputEvent e;
  auto [end, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
  if (ec != std::errc() || end != w[0].data() + w[0].size() || e.frame < 0)
    return fail("frame must be a whole number from 0 to " + std::to_string(INT_MAX));
  // Reads word i as a number; on failure *why says what was wrong.
  auto num = [&](size_t i, float* v) {
    const Num r = i < w.size() ? ParseFloat(w[i], v) : Num::Missing;
    switch (r) {
      case Num::Ok:
        return true;
      case Num::Missing:
      case Num::Bad:
        // A missing word cannot be quoted because w[i] does not exist, so this reason shows the
        // whole line while the two below show the word.
        return fail("expected numbers: \"" + line + "\"");
      case Num::OutOfRange:
        return fail("number out of range: \"" + w[i] + "\"");
      case Num::NotFinite:
        return fail("numbers must be finite: \"" + w[i] + "\"");
    }
    return false;
  };
  // A line holding only a frame number gets an empty verb, which matches no branch and ends as an
  // unknown event.
  const std::string& verb = w.size() > 1 ? w[1] : std::string();
  if (verb == "move" || verb == "down" || verb == "up") {
    e.type = verb == "move"   ? InputEvent::Type::Move
             : verb == "down" ? InputEvent::Type::Down
                              : InputEvent::Type::Up;
    if (!num(2, &e.position.x) || !num(3, &e.position.y)) return false;
    // The button is optional and stays 0 when left out: "10 down 400 300" presses button 0 at
    // (400, 300) in frame 10.
    if (w.size() > 4) {
      float b = 0.0f;
      if (!num(4, &b)) return false;
      if (!WholeIn(b, 0, 2, &e.button)) return fail("button must be 0, 1 or 2");
    }
    script.Add(e);
  } else if (verb == "wheel") {
    e.type = InputEvent::Type::Wheel;
    if (!num(2, &e.amount)) return false;
    script.Add(e);
  } else if (verb == "key" || verb == "press") {
    if (w.size() < 3) return fail("key needs a name");
    e.key = KeyFromName(w[2]);
    if (e.key == KeyCode::None) return fail("unknown key \"" + w[2] + "\"");
    if (verb == "press") {
      if (e.frame == INT_MAX)
        return fail("press needs a frame below " + std::to_string(INT_MAX) +
                    ": its key comes up in the next frame");
      e.type = InputEvent::Type::KeyDown;
      script.Add(e);
      // Add stores a copy, so e can be reused for the release: "5 press Space" becomes a KeyDown
      // in frame 5 and a KeyUp in frame 6. The INT_MAX test above keeps the increment from
      // overflowing.
      e.type = InputEvent::Type::KeyUp;
      e.frame += 1;
      script.Add(e);
    } else {
      if (w.size() < 4 || (w[3] != "down" && w[3] != "up")) return fail("key needs down or up");
      e.type = w[3] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      script.Add(e);
    }
  } else if (verb == "touch") {
    e.type = InputEvent::Type::Touch;
    float id = 0.0f;
    if (!num(2, &id)) return false;
    // The finger id travels in the button field, where ApplyInputEvent picks it up for touches.
    if (!WholeIn(id, INT_MIN, INT_MAX, &e.button))
      return fail("touch id must lie between " + std::to_string(INT_MIN) + " and " +
                  std::to_string(INT_MAX));
    if (w.size() < 4 || !ParsePhase(w[3], &e.phase))
      return fail("touch phase must be began, moved, stationary, ended or canceled");
    if (!num(4, &e.position.x) || !num(5, &e.position.y)) return false;
    script.Add(e);
  } else if (verb == "focus") {
    if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) return fail("focus needs on or off");
    e.type = InputEvent::Type::Focus;
    e.on = w[2] == "on";
    script.Add(e);
  } else {
    return fail("unknown event \"" + verb + "\"");
  }
  return true;
}
}  // namespace

bool InputScript::Read(std::istream& in, std::string* error) {
  std::streambuf* buf = in.rdbuf();
  if (!buf) return true;
  std::string line, why;
  for (size_t lineNo = 1;; ++lineNo) {
    const LineRead r = ReadLine(*buf, &line);
    if (r == LineRead::End) return true;
    if (r == LineRead::Line) {
      // The cut comes after the length check, so comment text counts towards the limit. A line
      // with nothing but a comment becomes empty, which ParseLine accepts.
      if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      if (ParseLine(*this, line, &why)) continue;
    } else {
      why = "longer than " + std::to_string(kMaxLineLength) + " characters";
    }
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  }
}

bool InputScript::Parse(std::string_view text, std::string* error) {
  ViewBuf buf(text);
  std::istream in(&buf);
  return Read(in, error);
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::string why;
  if (!Read(f, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

int ApplyInputEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Move:
      Input::PointerMove(e.position);
      break;
    case InputEvent::Type::Down:
      Input::PointerMove(e.position);
      Input::PointerButton(e.button, true);
      break;
    case InputEvent::Type::Up:
      Input::PointerMove(e.position);
      Input::PointerButton(e.button, false);
      break;
    case InputEvent::Type::Wheel:
      Input::Scroll(e.amount);
      break;
    case InputEvent::Type::KeyDown:
      Input::Key(e.key, true);
      break;
    case InputEvent::Type::KeyUp:
      Input::Key(e.key, false);
      break;
    case InputEvent::Type::Touch:
      Input::TouchEvent(e.button, e.phase, e.position);
      break;
    case InputEvent::Type::Focus:
      return e.on ? 1 : 0;
  }
  return -1;
}

void InputScript::Apply(int frame, int* focus) const {
  // Reset on each call, so a frame without focus events reports -1; with several in one frame, the
  // last one wins.
  if (focus) *focus = -1;
  // With events at frames 3, 5, 5 and 8, asking for 5 starts at the second event and stops at 8;
  // asking for 4 lands on that same second event and applies nothing.
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const InputEvent& x, int f) { return x.frame < f; });
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) {
    const int f = ApplyInputEvent(*it);
    if (f >= 0 && focus) *focus = f;
  }
}

int InputScript::LastFrame() const {
  // The sort order makes the last element the latest frame; -1 for an empty script lies below any
  // frame a script line can give.
  return events_.empty() ? -1 : events_.back().frame;
}

}  // namespace ct
