#include "engine/input_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

enum class LineRead { Line, End, TooLong, TooBig };

// Reads one line without its '\n', taking its bytes out of *left. Gives up as soon as the line
// passes the limit, or the input passes its size, so neither a huge line nor the data after it
// is ever held.
LineRead ReadLine(std::streambuf& in, std::string* line, size_t* left) {
  using Traits = std::streambuf::traits_type;
  line->clear();
  for (bool any = false;; any = true) {
    const auto c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return any ? LineRead::Line : LineRead::End;
    if (*left == 0) return LineRead::TooBig;
    --*left;
    if (Traits::to_char_type(c) == '\n') return LineRead::Line;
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
  const double t = std::trunc(static_cast<double>(v));
  if (!(t >= lo && t <= hi)) return false;
  *out = static_cast<int>(t);
  return true;
}

// A whole number as written, digits with an optional sign, that fits an int. Not through a
// float, whose 24 bits would make 16777217 into 16777216.
bool ParseInt(const std::string& word, int* v) {
  const char* b = word.data();
  const char* e = b + word.size();
  if (b != e && *b == '+' && e - b > 1 && b[1] != '-') ++b;
  const auto [end, ec] = std::from_chars(b, e, *v);
  return ec == std::errc() && end == e;
}

bool EarlierFrame(const InputEvent& a, const InputEvent& b) {
  return a.frame < b.frame;
}
}  // namespace

void InputScript::Add(const InputEvent& e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e, EarlierFrame);
  events_.insert(at, e);
}

namespace {
// The words of a line after which nothing may follow: the same refusal for every kind of line.
bool NoMoreWords(const std::vector<std::string>& w, size_t most, std::string* why) {
  if (w.size() <= most) return true;
  *why = "\"" + w[most] + "\" after a complete " + w[w[0] == "screen" ? 0 : 1] + " line";
  return false;
}

// A width and a height from word `from` on, whole pixels a screen may have; the words end there.
bool ParseSize(const std::vector<std::string>& w, size_t from, const char* what, int size[2],
               std::string* why) {
  const std::string range =
      std::to_string(kMinScreenSize) + " to " + std::to_string(kMaxScreenSize);
  for (size_t i = 0; i < 2; ++i) {
    bool ok = from + i < w.size();
    if (ok) {
      const std::string& word = w[from + i];
      const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), size[i]);
      ok = ec == std::errc() && end == word.data() + word.size() && size[i] >= kMinScreenSize &&
           size[i] <= kMaxScreenSize;
    }
    if (!ok) {
      *why = std::string(what) + " needs a width and a height, whole pixels from " + range;
      return false;
    }
  }
  return NoMoreWords(w, from + 2, why);
}

// "screen W H": the size the script was recorded on, whole pixels, said once.
bool ParseScreen(InputScript& script, const std::vector<std::string>& w, std::string* why) {
  if (script.screen()) {
    *why = "the screen is given twice";
    return false;
  }
  int size[2] = {0, 0};
  if (!ParseSize(w, 1, "screen", size, why)) return false;
  script.SetScreen({size[0], size[1]});
  return true;
}

// Appends the events of one line (its comment already cut off) to *out, in the order they
// happen; false with the reason in *why.
bool ParseLine(InputScript& script, const std::string& line, std::vector<InputEvent>* out,
               std::string* why) {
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
        return fail("expected numbers: \"" + line + "\"");
      case Num::OutOfRange:
        return fail("number out of range: \"" + w[i] + "\"");
      case Num::NotFinite:
        return fail("numbers must be finite: \"" + w[i] + "\"");
    }
    return false;
  };
  const std::string& verb = w.size() > 1 ? w[1] : std::string();
  if (verb == "move" || verb == "down" || verb == "up") {
    e.type = verb == "move"   ? InputEvent::Type::Move
             : verb == "down" ? InputEvent::Type::Down
                              : InputEvent::Type::Up;
    if (!num(2, &e.position.x) || !num(3, &e.position.y)) return false;
    // A move carries no button: only a press and a release say which one.
    if (!NoMoreWords(w, verb == "move" ? 4 : 5, why)) return false;
    if (w.size() > 4) {
      float b = 0.0f;
      if (!num(4, &b)) return false;
      if (!WholeIn(b, 0, 2, &e.button)) return fail("button must be 0, 1 or 2");
    }
    out->push_back(e);
  } else if (verb == "wheel") {
    e.type = InputEvent::Type::Wheel;
    if (!num(2, &e.amount) || !NoMoreWords(w, 3, why)) return false;
    out->push_back(e);
  } else if (verb == "key" || verb == "press") {
    if (w.size() < 3) return fail("key needs a name");
    e.key = KeyFromName(w[2]);
    if (e.key == KeyCode::None) return fail("unknown key \"" + w[2] + "\"");
    if (verb == "press") {
      if (!NoMoreWords(w, 3, why)) return false;
      if (e.frame == INT_MAX)
        return fail("press needs a frame below " + std::to_string(INT_MAX) +
                    ": its key comes up in the next frame");
      e.type = InputEvent::Type::KeyDown;
      out->push_back(e);
      e.type = InputEvent::Type::KeyUp;
      e.frame += 1;
      out->push_back(e);
    } else {
      if (w.size() < 4 || (w[3] != "down" && w[3] != "up")) return fail("key needs down or up");
      if (!NoMoreWords(w, 4, why)) return false;
      e.type = w[3] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
      out->push_back(e);
    }
  } else if (verb == "touch") {
    e.type = InputEvent::Type::Touch;
    if (w.size() < 3 || !ParseInt(w[2], &e.button))
      return fail("touch id must be a whole number from " + std::to_string(INT_MIN) + " to " +
                  std::to_string(INT_MAX) + ": \"" + line + "\"");
    if (w.size() < 4 || !ParsePhase(w[3], &e.phase))
      return fail("touch phase must be began, moved, stationary, ended or canceled");
    if (!num(4, &e.position.x) || !num(5, &e.position.y) || !NoMoreWords(w, 6, why)) return false;
    out->push_back(e);
  } else if (verb == "resize") {
    int size[2] = {0, 0};
    if (!ParseSize(w, 2, "resize", size, why)) return false;
    e.type = InputEvent::Type::Resize;
    e.position = {static_cast<float>(size[0]), static_cast<float>(size[1])};
    out->push_back(e);
  } else if (verb == "focus") {
    if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) return fail("focus needs on or off");
    if (!NoMoreWords(w, 3, why)) return false;
    e.type = InputEvent::Type::Focus;
    e.on = w[2] == "on";
    out->push_back(e);
  } else {
    return fail("unknown event \"" + verb + "\"");
  }
  return true;
}
}  // namespace

bool InputScript::Read(std::istream& in, std::string* error) {
  std::streambuf* buf = in.rdbuf();
  if (!buf) return true;
  // The lines' events go to the end as they are read, and are put in frame order once at the
  // end: inserting each one in place would move the ones after it, quadratic in a file written
  // last frame first.
  const size_t before = events_.size();
  std::string line, why;
  size_t left = kMaxBytes;
  bool ok = true;
  for (size_t lineNo = 1;; ++lineNo) {
    const LineRead r = ReadLine(*buf, &line, &left);
    if (r == LineRead::End) break;
    if (r == LineRead::Line) {
      if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      if (ParseLine(*this, line, &events_, &why)) continue;
    } else if (r == LineRead::TooLong) {
      why = "longer than " + std::to_string(kMaxLineLength) + " characters";
    } else {
      why = "the input is larger than " + std::to_string(kMaxBytes) + " bytes (" +
            std::to_string(kMaxBytes >> 20) + " MiB), the most a script may be";
    }
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    ok = false;
    break;
  }
  // Stable, and the events held before come first within a frame, as Add would have put them.
  const auto mid = events_.begin() + static_cast<std::ptrdiff_t>(before);
  std::stable_sort(mid, events_.end(), EarlierFrame);
  std::inplace_merge(events_.begin(), mid, events_.end(), EarlierFrame);
  return ok;
}

bool InputScript::Parse(std::string_view text, std::string* error) {
  ViewBuf buf(text);
  std::istream in(&buf);
  return Read(in, error);
}

bool InputScript::Load(const std::string& path, std::string* error) {
  auto cannot = [&](const std::string& why) {
    if (error) *error = "cannot read " + path + ": " + why;
    return false;
  };
  const std::string tooBig = "larger than " + std::to_string(kMaxBytes) + " bytes (" +
                             std::to_string(kMaxBytes >> 20) + " MiB), the most a script may be";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cannot(std::strerror(errno));
  // The whole file, read with every error checked (a stream would throw on a folder), and no
  // more of it than a script may hold: a pipe has no size to look at first.
  std::string text;
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "it is a folder";
  } else if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > kMaxBytes) {
    why = tooBig;
  } else {
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      if (text.size() + static_cast<size_t>(n) > kMaxBytes) {
        why = tooBig;
        break;
      }
      text.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!why.empty()) return cannot(why);
  if (!Parse(text, &why)) {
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
    case InputEvent::Type::Resize:
      break;  // the runner's: InputScript::Apply hands it over
  }
  return -1;
}

void InputScript::Apply(int frame, int* focus, ScriptScreen* resize) const {
  if (focus) *focus = -1;
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const InputEvent& x, int f) { return x.frame < f; });
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) {
    if (it->type == InputEvent::Type::Resize) {
      if (resize) *resize = {static_cast<int>(it->position.x), static_cast<int>(it->position.y)};
      continue;
    }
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
