#include "engine/input.h"

#include <algorithm>
#include <array>
#include <string>

namespace ct {

namespace {
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::LeftControl) + 1;

struct State {
  Vec2 mouse{0.0f};
  Vec2 mouseAtFrameStart{0.0f};
  float scroll = 0.0f;
  std::array<bool, kButtons> held{}, down{}, up{};
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  std::vector<Touch> touches;
  bool captured = false;
};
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

float Input::GetAxis(std::string_view name) {
  const State& s = S();
  if (s.captured) return 0.0f;
  if (name == "Mouse X") return (s.mouse.x - s.mouseAtFrameStart.x) * 0.1f;
  if (name == "Mouse Y") return (s.mouse.y - s.mouseAtFrameStart.y) * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
  return 0.0f;
}

Vec2 Input::mouseScrollDelta() {
  return {0.0f, S().captured ? 0.0f : S().scroll};
}

int Input::touchCount() {
  return S().captured ? 0 : static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int i) {
  if (S().captured) return {};
  const auto& t = S().touches;
  if (i < 0 || i >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(i)];
}

bool Input::GetKeyDown(KeyCode k) {
  return !S().captured && S().keyDown[K(k)];
}
bool Input::GetKeyUp(KeyCode k) {
  return !S().captured && S().keyUp[K(k)];
}
bool Input::GetKey(KeyCode k) {
  return !S().captured && S().keyHeld[K(k)];
}

void Input::BeginFrame() {
  State& s = S();
  s.mouseAtFrameStart = s.mouse;
  s.scroll = 0.0f;
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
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

void Input::Key(KeyCode k, bool isDown) {
  if (k == KeyCode::None) return;
  State& s = S();
  if (isDown && !s.keyHeld[K(k)]) s.keyDown[K(k)] = true;
  if (!isDown && s.keyHeld[K(k)]) s.keyUp[K(k)] = true;
  s.keyHeld[K(k)] = isDown;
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
  it->deltaPosition += p - it->position;
  it->position = p;
  // A finger that landed this frame stays Began until the frame has seen it.
  if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
  it->phase = phase;
}

void Input::Reset() {
  S() = State{};
}

void Input::SetCaptured(bool captured) {
  S().captured = captured;
}
bool Input::captured() {
  return S().captured;
}

KeyCode KeyFromName(std::string_view n) {
  static const std::pair<const char*, KeyCode> kNames[] = {{"Escape", KeyCode::Escape},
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
                                                           {"P", KeyCode::P},
                                                           {"Z", KeyCode::Z},
                                                           {"Y", KeyCode::Y},
                                                           {"Shift", KeyCode::LeftShift},
                                                           {"Control", KeyCode::LeftControl}};
  for (const auto& [name, key] : kNames)
    if (n == name) return key;
  return KeyCode::None;
}

}  // namespace ct
