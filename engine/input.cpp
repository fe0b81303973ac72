/*
 * Turns pointer, wheel, key, gamepad and touch events into per-frame state that the game and the
 * UI poll. The backend calls write into one shared State, and the Get calls only read it. Edge
 * flags, wheel travel and finger deltas build up between one BeginFrame and the next, while held
 * buttons, keys and stick positions carry over. Keyboard, pad buttons and left stick meet in
 * KeyBy, which merges them into one held state per key. RepeatHeldKeys has to run after the
 * frame's events, since it reads the presses they set. Nothing here locks, so all calls belong on
 * one thread.
 */
#include "engine/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace ct {

namespace {
constexpr int kButtons = 3;
// Count doubles as the array size, so the enumerators must stay contiguous from 0 with Count last.
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kPadButtons = static_cast<int>(PadButton::Count);
// Who holds a key: the keyboard, the pad's buttons, the pad's left stick.
constexpr uint8_t kByKeyboard = 1, kByPad = 2, kByStick = 4;

struct State {
  Vec2 mouse{0.0f};
  Vec2 mouseAtFrameStart{0.0f};
  float scroll = 0.0f;
  std::array<bool, kButtons> held{}, down{}, up{};
  // keyUsed masks keyDown without clearing it, so RepeatHeldKeys still sees the press as fresh
  // after the UI has taken it.
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{}, keyUsed{};
  // One bit per source; KeyBy keeps keyHeld equal to "heldBy is not 0".
  std::array<uint8_t, kKeys> heldBy{};
  std::array<float, kKeys> heldFor{};  // seconds since the key went down (RepeatHeldKeys)
  std::array<bool, kPadButtons> padHeld{};
  Vec2 turn{0.0f};  // the right stick
  std::vector<Touch> touches;
  bool captured = false;
};
// Built on the first call, so it is ready whichever caller comes first.
State& S() {
  static State s;
  return s;
}
int K(KeyCode k) {
  return static_cast<int>(k);
}
bool ValidButton(int b) {
  return b >= 0 && b < kButtons;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
  return ValidButton(b) && !S().captured && S().down[b];
}
bool Input::GetMouseButtonUp(int b) {
  return ValidButton(b) && !S().captured && S().up[b];
}
bool Input::GetMouseButton(int b) {
  return ValidButton(b) && !S().captured && S().held[b];
}
Vec2 Input::mousePosition() {
  return S().mouse;
}

// The mouse axes are this frame's travel: a pointer going from x 100 to 130 reads 3.0. The Turn
// axes are the stick's current position instead, so they stay non-zero for as long as it is
// pushed.
float Input::GetAxis(std::string_view name) {
  const State& s = S();
  if (s.captured) return 0.0f;
  if (name == "Mouse X") return (s.mouse.x - s.mouseAtFrameStart.x) * 0.1f;
  if (name == "Mouse Y") return (s.mouse.y - s.mouseAtFrameStart.y) * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
  if (name == "Turn X") return s.turn.x;
  if (name == "Turn Y") return s.turn.y;
  return 0.0f;
}

Vec2 Input::mouseScrollDelta() {
  return {0.0f, S().captured ? 0.0f : S().scroll};
}

int Input::touchCount() {
  return S().captured ? 0 : static_cast<int>(S().touches.size());
}

// An index out of range gives a default Touch, whose phase is Began, so bound the index by
// touchCount() rather than testing the result.
Touch Input::GetTouch(int i) {
  if (S().captured) return {};
  const auto& t = S().touches;
  if (i < 0 || i >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(i)];
}

bool Input::GetKeyDown(KeyCode k) {
  return !S().captured && S().keyDown[K(k)] && !S().keyUsed[K(k)];
}
bool Input::GetKeyDownForUi(KeyCode k) {
  return S().keyDown[K(k)] && !S().keyUsed[K(k)];
}
// Ignores both capture and keyUsed: taking a press hides its edge, not the fact that the key is
// held.
bool Input::GetKeyForUi(KeyCode k) {
  return S().keyHeld[K(k)];
}
void Input::UseKeyDown(KeyCode k) {
  S().keyUsed[K(k)] = true;
}
bool Input::GetKeyUp(KeyCode k) {
  return !S().captured && S().keyUp[K(k)];
}
bool Input::GetKey(KeyCode k) {
  return !S().captured && S().keyHeld[K(k)];
}

void Input::BeginFrame() {
  State& s = S();
  // Must come before the frame's PointerMove calls, or their travel would be missing from the
  // mouse axes.
  s.mouseAtFrameStart = s.mouse;
  s.scroll = 0.0f;
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.keyUsed.fill(false);
  // Fingers lifted last frame are gone; the others stand still until an event moves them.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended ||
                                          t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
}

void Input::PointerMove(Vec2 p) {
  S().mouse = p;
}

// Only a change of state sets an edge, so a repeated press event is harmless. A press and release
// within one frame leave both down and up set with held false, so a quick click still shows.
void Input::PointerButton(int b, bool isDown) {
  if (!ValidButton(b)) return;
  State& s = S();
  if (isDown && !s.held[b]) s.down[b] = true;
  if (!isDown && s.held[b]) s.up[b] = true;
  s.held[b] = isDown;
}

void Input::Scroll(float notches) {
  S().scroll += notches;
}

namespace {
// A key held by any of its sources is held; it goes down when the first takes it and up when
// the last lets go.
void KeyBy(KeyCode k, bool isDown, uint8_t source) {
  // Count would index one past the key arrays.
  if (k == KeyCode::None || k == KeyCode::Count) return;
  State& s = S();
  uint8_t& by = s.heldBy[K(k)];
  const uint8_t now =
      isDown ? static_cast<uint8_t>(by | source) : static_cast<uint8_t>(by & ~source);
  // Edges come from the mask leaving or reaching 0. With the keyboard holding a key (1), a pad
  // press makes 3 and sets no keyDown; releasing the keyboard leaves 2, still held; releasing the
  // pad gives 0 and sets keyUp.
  if (now && !by) s.keyDown[K(k)] = true;
  if (!now && by) s.keyUp[K(k)] = true;
  by = now;
  s.keyHeld[K(k)] = now != 0;
}
}  // namespace

void Input::Key(KeyCode k, bool isDown) {
  KeyBy(k, isDown, kByKeyboard);
}

void Input::PadButtonEvent(PadButton b, bool isDown) {
  const int i = static_cast<int>(b);
  if (i < 0 || i >= kPadButtons) return;
  State& s = S();
  // The backend may report every button each frame; only a change goes on to the keys.
  if (s.padHeld[static_cast<size_t>(i)] == isDown) return;
  s.padHeld[static_cast<size_t>(i)] = isDown;
  for (const PadKey& m : kPadKeys)
    if (m.button == b) KeyBy(m.key, isDown, kByPad);
}

void Input::PadSticks(Vec2 left, Vec2 right) {
  // Past half way a direction holds its arrow; it lets go below a third, so a stick resting
  // near the line does not chatter.
  auto hold = [](KeyCode k, float v) {
    // Looks at the stick's own bit, not keyHeld, so an arrow held on the keyboard neither blocks
    // the stick nor is released by it. For example 0.4 takes nothing, 0.6 takes the key, back at
    // 0.4 it stays, and 0.3 lets go.
    const bool held = (S().heldBy[K(k)] & kByStick) != 0;
    if (!held && v > 0.5f) KeyBy(k, true, kByStick);
    if (held && v < 0.33f) KeyBy(k, false, kByStick);
  };
  // Both signs of each axis are passed every time, so a stick flicked from right to left releases
  // one arrow and takes the other in the same call.
  hold(KeyCode::RightArrow, left.x);
  hold(KeyCode::LeftArrow, -left.x);
  hold(KeyCode::UpArrow, left.y);
  hold(KeyCode::DownArrow, -left.y);
  // A dead zone, so a worn stick does not turn the camera by itself.
  auto dead = [](float v) { return std::abs(v) < 0.2f ? 0.0f : v; };
  // Each axis is cut separately and not rescaled: 0.19 reads 0, while 0.25 stays 0.25.
  S().turn = {dead(right.x), dead(right.y)};
}

void Input::TouchEvent(int fingerId, TouchPhase phase, Vec2 p) {
  auto& ts = S().touches;
  auto it =
      std::find_if(ts.begin(), ts.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == ts.end()) {
    if (phase != TouchPhase::Began) return;  // a finger we never saw land
    ts.push_back({fingerId, p, Vec2(0.0f), TouchPhase::Began});
    return;
  }
  // Added up, because several moves may arrive in one frame; it needs the old position, so it
  // comes before the next line.
  it->deltaPosition += p - it->position;
  it->position = p;
  // A finger that landed this frame stays Began until the frame has seen it.
  if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
  it->phase = phase;
}

// Call once per frame with BeginFrame in between: a repeat sets keyDown, and a second call would
// take that for a fresh press and restart the timer.
void Input::RepeatHeldKeys(float dt) {
  static constexpr KeyCode kRepeating[] = {
      KeyCode::LeftArrow, KeyCode::RightArrow,  KeyCode::UpArrow,
      KeyCode::DownArrow, KeyCode::Tab,         KeyCode::PageUp,
      KeyCode::PageDown,  KeyCode::LeftBracket, KeyCode::RightBracket,
      KeyCode::Plus,      KeyCode::Minus,       KeyCode::Z,
      KeyCode::Y};
  State& s = S();
  for (const KeyCode k : kRepeating) {
    float& t = s.heldFor[K(k)];
    if (!s.keyHeld[K(k)] || s.keyDown[K(k)]) {
      t = 0.0f;
      continue;
    }
    const float before = t;
    t += dt;
    // A repeat each time the held time passes the delay and then each step after it.
    auto repeats = [](float held) {
      // Counts the repeats due by a held time: 0.39 s gives 0, 0.41 s gives 1 and 0.5 s gives 2.
      // Comparing the counts before and after dt means a long frame that passes several steps
      // still yields one press.
      return held < kRepeatDelay ? 0 : 1 + static_cast<int>((held - kRepeatDelay) / kRepeatEvery);
    };
    if (repeats(t) > repeats(before)) s.keyDown[K(k)] = true;
  }
}

// Held keys and buttons vanish without an up edge, and capture ends too.
void Input::Reset() {
  S() = State{};
}

// Events are still recorded while captured, so a key held throughout reads as held again once
// capture ends.
void Input::SetCaptured(bool captured) {
  S().captured = captured;
}
bool Input::captured() {
  return S().captured;
}

namespace {
// Serves both lookups. A new KeyCode needs a row here, or scripts cannot name it and KeyName
// returns "" for it.
constexpr std::pair<const char*, KeyCode> kKeyNames[] = {{"Escape", KeyCode::Escape},
                                                         {"PageUp", KeyCode::PageUp},
                                                         {"PageDown", KeyCode::PageDown},
                                                         {"Space", KeyCode::Space},
                                                         {"Return", KeyCode::Return},
                                                         {"LeftArrow", KeyCode::LeftArrow},
                                                         {"RightArrow", KeyCode::RightArrow},
                                                         {"UpArrow", KeyCode::UpArrow},
                                                         {"DownArrow", KeyCode::DownArrow},
                                                         {"H", KeyCode::H},
                                                         {"R", KeyCode::R},
                                                         {"S", KeyCode::S},
                                                         {"Tab", KeyCode::Tab},
                                                         {"Shift", KeyCode::LeftShift},
                                                         {"Control", KeyCode::LeftControl},
                                                         {"Plus", KeyCode::Plus},
                                                         {"Minus", KeyCode::Minus},
                                                         {"LeftBracket", KeyCode::LeftBracket},
                                                         {"RightBracket", KeyCode::RightBracket},
                                                         {"P", KeyCode::P},
                                                         {"Z", KeyCode::Z},
                                                         {"Y", KeyCode::Y},
                                                         {"F6", KeyCode::F6}};
}  // namespace

// The match is exact, including case. The script parser relies on None to refuse an unknown key.
KeyCode KeyFromName(std::string_view n) {
  for (const auto& [name, key] : kKeyNames)
    if (n == name) return key;
  return KeyCode::None;
}

const char* KeyName(KeyCode k) {
  for (const auto& [name, key] : kKeyNames)
    if (k == key) return name;
  return "";
}

}  // namespace ct
