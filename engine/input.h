// Player input as the game reads it each frame: the primary pointer (mouse or the first touch on
// a phone), touches with phases, keys and the named axes "Mouse X", "Mouse Y" and
// "Mouse ScrollWheel". Screen pixels have their origin at the bottom left.
//
// Backends (window, browser, headless script) feed events between BeginFrame() and the frame's
// component updates; "down" and "up" flags last for the one frame in which they happened.
// A gamepad (GLFW's gamepad mapping natively, the Gamepad API in the browser) comes in through
// the same layer: its buttons and its left stick act as the keys of kPadKeys, so every screen
// that takes keys takes the pad, and its right stick is the axis pair "Turn X" / "Turn Y".
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"

namespace ct {

enum class KeyCode {
  None,
  Escape,
  PageUp,
  PageDown,
  Space,
  Return,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  H,
  R,
  S,
  Tab,
  Plus,   // + or = (and the keypad's +): zoom in
  Minus,  // - (and the keypad's -): zoom out
  LeftBracket,
  RightBracket,
  P,
  Z,
  Y,
  LeftShift,    // either Shift key
  LeftControl,  // either Control key (and the Command key in a browser on a Mac)
  F6,           // moves the focus between the board and the HUD in play
  Count
};

// The buttons of a standard gamepad layout (GLFW's and the browser's "standard" mapping agree).
enum class PadButton {
  A,
  B,
  X,
  Y,
  LeftShoulder,
  RightShoulder,
  Back,
  Start,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// What each pad button presses: A activates, B goes back, X jumps to the next free tile, Y asks
// for a hint, the shoulders change layer, Start pauses, Back leaves, the D-pad moves.
struct PadKey {
  PadButton button;
  KeyCode key;
};
inline constexpr PadKey kPadKeys[] = {
    {PadButton::A, KeyCode::Return},
    {PadButton::B, KeyCode::Escape},
    {PadButton::X, KeyCode::Tab},
    {PadButton::Y, KeyCode::H},
    {PadButton::LeftShoulder, KeyCode::PageDown},
    {PadButton::RightShoulder, KeyCode::PageUp},
    {PadButton::Back, KeyCode::Escape},
    {PadButton::Start, KeyCode::P},
    {PadButton::DPadUp, KeyCode::UpArrow},
    {PadButton::DPadDown, KeyCode::DownArrow},
    {PadButton::DPadLeft, KeyCode::LeftArrow},
    {PadButton::DPadRight, KeyCode::RightArrow},
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetMouseButton(int button);
  static Vec2 mousePosition();
  // "Mouse X"/"Mouse Y": pointer movement this frame in pixels times 0.1; "Mouse ScrollWheel":
  // 0.1 per wheel notch (positive away from the player). Unknown axes read 0.
  static float GetAxis(std::string_view name);
  // Wheel notches this frame as the platform reported them (y positive away from the player;
  // a trackpad gives fractions). x is always 0.
  static Vec2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(KeyCode key);
  // The frame's key presses as the UI sees them, also while captured by a modal panel.
  static bool GetKeyDownForUi(KeyCode key);
  static bool GetKeyForUi(KeyCode key);
  // The focus ring took this frame's press of `key`: the game does not see it.
  static void UseKeyDown(KeyCode key);

  // Backend side.
  static void BeginFrame();
  static void PointerMove(Vec2 position);
  static void PointerButton(int button, bool down);
  static void Scroll(float notches);
  static void Key(KeyCode key, bool down);
  // The pad's state as the backend samples it each frame: a button's press or release, and the
  // sticks (each axis -1..1, y up). A stick pushed past half way holds its arrow key.
  static void PadButtonEvent(PadButton button, bool down);
  static void PadSticks(Vec2 left, Vec2 right);
  // A touch event: Began adds the finger, Ended/Canceled removes it after this frame.
  static void TouchEvent(int fingerId, TouchPhase phase, Vec2 position);
  // After the frame's events: a key that moves something (the arrows, Tab, the layer and zoom
  // keys, undo and redo) goes down again while it is held, after kRepeatDelay and then every
  // kRepeatEvery seconds of frame time, from the keyboard or the pad alike. Keys that choose or
  // open (Enter, Space, Escape, the aids) go down once per press.
  static void RepeatHeldKeys(float dt);
  static constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.09f;
  static void Reset();

  // While captured (a modal panel is on screen, engine/ui.h), the reads above see no buttons,
  // keys, touches, wheel or pointer motion; the pointer's position stays. The engine sets it
  // each frame after the UI has taken its presses.
  static void SetCaptured(bool captured);
  static bool captured();
};

// "PageUp" -> KeyCode::PageUp; KeyCode::None for an unknown name.
KeyCode KeyFromName(std::string_view name);
// The script name of a key ("PageUp"); "" for KeyCode::None.
const char* KeyName(KeyCode key);

}  // namespace ct
