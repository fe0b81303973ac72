// libFuzzer target: arbitrary bytes through the scripted-input reader. An accepted script is
// written back in the same line format (its screen line, then one event a line, floats in exact
// hex) and read again: it must give the same screen and the same events in the same order. Then
// every frame with an event is fed into Input, as the runners do.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/input.h"
#include "engine/input_script.h"

namespace {

using ct::InputEvent;
using ct::KeyCode;
using ct::TouchPhase;

// The order here is free, because ScriptKeyName looks each name up through KeyFromName. Only the
// count is tied to KeyCode, by the assert below, which leaves one enumerator without a name.
const char* const kKeys[] = {
    "Escape",       "PageUp",    "PageDown", "Space", "Return", "LeftArrow",
    "Tab",          "Shift",     "Control",  "Plus",  "Minus",  "LeftBracket",
    "RightBracket", "P",         "Z",        "Y",     "F6",     "RightArrow",
    "UpArrow",      "DownArrow", "H",        "R",     "S"};
static_assert(std::size(kKeys) == static_cast<size_t>(KeyCode::Count) - 1,
              "a key name for every key the scripts know");
// Line indexes this by the numeric value of the event's phase, so the order must follow
// TouchPhase.
const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};

// The sign is taken off first and put back by hand, since the 0x has to sit between it and the
// digits: -1.5 becomes "1.8p+0" and then "-0x1.8p+0". Using signbit keeps the minus of -0.0.
std::string Num(float v) {
  char buf[64];
  // Hex is exact both ways; the reader takes it (strtof) with a 0x prefix.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::hex);
  // to_chars writes no terminating zero, so the string must be cut at res.ptr.
  std::string s(buf, res.ptr);
  // NaN and infinity come out as words, which a 0x prefix would make unreadable.
  if (std::isnan(v) || std::isinf(v)) return (std::signbit(v) ? "-" : "") + s;
  return (std::signbit(v) ? "-0x" : "0x") + s;
}

const char* ScriptKeyName(KeyCode k) {
  for (const char* n : kKeys)
    if (ct::KeyFromName(n) == k) return n;
  // An accepted event whose key has no name in the table cannot be written back, so this counts as
  // a finding and aborts.
  std::fprintf(stderr, "input script: key %d has no name\n", static_cast<int>(k));
  std::abort();
}

std::string Line(const InputEvent& e) {
  std::string s = std::to_string(e.frame) + " ";
  const std::string pos = Num(e.position.x) + " " + Num(e.position.y);
  switch (e.type) {
    case InputEvent::Type::Move:
      return s + "move " + pos + "\n";  // a move names no button
    case InputEvent::Type::Down:
      return s + "down " + pos + " " + std::to_string(e.button) + "\n";
    case InputEvent::Type::Up:
      return s + "up " + pos + " " + std::to_string(e.button) + "\n";
    case InputEvent::Type::Wheel:
      return s + "wheel " + Num(e.amount) + "\n";
    case InputEvent::Type::KeyDown:
      return s + "key " + ScriptKeyName(e.key) + " down\n";
    case InputEvent::Type::KeyUp:
      return s + "key " + ScriptKeyName(e.key) + " up\n";
    case InputEvent::Type::Touch:
      return s + "touch " + std::to_string(e.button) + " " + kPhases[static_cast<int>(e.phase)] +
             " " + pos + "\n";
    case InputEvent::Type::Focus:
      return s + (e.on ? "focus on\n" : "focus off\n");
    case InputEvent::Type::Resize:
      // The cast drops any fraction, so a resize that held one would come back different and be
      // caught by Same.
      return s + "resize " + std::to_string(static_cast<int>(e.position.x)) + " " +
             std::to_string(static_cast<int>(e.position.y)) + "\n";
  }
  // Reached only when the type is none of the enumerators above.
  std::abort();
}

// NaN never equals itself and 0.0 equals -0.0, so both need a test beyond ==.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

bool Same(const InputEvent& a, const InputEvent& b) {
  // Fields that the event's line does not carry are compared too, such as the button of a move, so
  // both parses must leave the same value in them.
  return a.frame == b.frame && a.type == b.type && SameFloat(a.position.x, b.position.x) &&
         SameFloat(a.position.y, b.position.y) && a.button == b.button &&
         SameFloat(a.amount, b.amount) && a.key == b.key && a.phase == b.phase && a.on == b.on;
}

[[noreturn]] void Fail(const char* why, const std::string& written, const std::string& error) {
  std::fprintf(stderr, "input script round trip: %s %s\nwritten as:\n%s", why, error.c_str(),
               written.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ct::InputScript script;
  std::string error;
  if (!script.Parse(text, &error)) {
    // rfind with position 0 matches only at the start, so this is a prefix test.
    if (error.rfind("line ", 0) != 0) Fail("refused without a line number:", "", error);
    return 0;
  }
  std::string written;
  if (const auto& sc = script.screen())
    written += "screen " + std::to_string(sc->width) + " " + std::to_string(sc->height) + "\n";
  for (const InputEvent& e : script.events()) {
    if (e.frame < 0) Fail("negative frame accepted", "", "");
    written += Line(e);
  }
  ct::InputScript again;
  if (!again.Parse(written, &error)) Fail("written script refused:", written, error);
  // The loop below indexes both lists by the first one's size, so the sizes must agree before it
  // runs.
  if (again.events().size() != script.events().size()) Fail("event count changed", written, "");
  for (size_t i = 0; i < script.events().size(); ++i)
    if (!Same(script.events()[i], again.events()[i])) Fail("event changed", written, "");
  if (script.LastFrame() != again.LastFrame()) Fail("last frame changed", written, "");
  const auto &sa = script.screen(), &sb = again.screen();
  if (sa.has_value() != sb.has_value() ||
      (sa && (sa->width != sb->width || sa->height != sb->height)))
    Fail("screen changed", written, "");

  // Input is shared by all runs in the process, so it starts afresh here and a failure depends on
  // this input alone.
  ct::Input::Reset();
  // No event has frame -1, since negative frames failed above, so the first event is always
  // applied. Neighbours with the same frame are then skipped: frames 3, 3, 7 give two BeginFrame
  // calls.
  int last = -1;
  for (const InputEvent& e : script.events()) {
    if (e.frame == last) continue;
    last = e.frame;
    ct::Input::BeginFrame();
    // -2 lies outside the accepted range, so the check below also fails if Apply leaves focus
    // unwritten.
    int focus = -2;
    script.Apply(e.frame, &focus);
    if (focus < -1 || focus > 1) Fail("focus out of range", written, "");
  }
  return 0;
}
