// Scripted input: pointer, wheel, key, touch and focus events at given frame numbers, read from a
// small line format (see README.md, "Scripted input"). The headless runner and the window
// backends replay it, so tests, screenshots and the bot drive the game as a player would.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace ct {

struct InputEvent {
  enum class Type { Move, Down, Up, Wheel, KeyDown, KeyUp, Touch, Focus, Resize };
  int frame = 0;
  Type type = Type::Move;
  Vec2 position{0.0f};  // Resize: the new width and height
  int button = 0;       // Down/Up; finger id for Touch
  float amount = 0.0f;  // Wheel notches
  KeyCode key = KeyCode::None;
  TouchPhase phase = TouchPhase::Began;
  bool on = true;  // Focus
};

// Puts one event into Input (call after Input::BeginFrame()). A focus event is the window's, not
// Input's: it is returned (0 lost, 1 gained); every other event returns -1.
int ApplyInputEvent(const InputEvent& e);

// Screen sizes in pixels that a window, the headless runner and a script's "screen" line may
// have: what a GL framebuffer and the layout of the HUD can take.
constexpr int kMinScreenSize = 16, kMaxScreenSize = 16384;

// The screen a script was recorded on. Its positions are that screen's pixels, and the play
// scene lays itself out for the screen, so only the same size replays the same game.
struct ScriptScreen {
  int width = 0, height = 0;
};

class InputScript {
 public:
  // A longer line is refused: the reader never holds more than one line of its input.
  static constexpr size_t kMaxLineLength = 4096;
  // A larger input is refused before its events are held: a bot's record of the largest level
  // is some tens of kilobytes, and this many bytes of events take about a hundred megabytes.
  static constexpr size_t kMaxBytes = size_t{16} << 20;

  // Each reads line by line and stops at the first bad line, returning false with "line N: ..."
  // in *error (Load puts the path first), or at the byte past kMaxBytes. Events of the lines
  // before it stay added. Load refuses a folder, and says why a file cannot be read.
  bool Parse(std::string_view text, std::string* error);
  bool Read(std::istream& in, std::string* error);
  bool Load(const std::string& path, std::string* error);
  void Add(const InputEvent& e);
  // Feeds the events of `frame` into Input (call after Input::BeginFrame()). Focus events are
  // returned through *focus (-1 none, 0 lost, 1 gained), and a resize (the runner's to make)
  // through *resize, left as it is when the frame has none.
  void Apply(int frame, int* focus = nullptr, ScriptScreen* resize = nullptr) const;
  const std::vector<InputEvent>& events() const { return events_; }
  int LastFrame() const;
  // From the script's "screen W H" line; none when it has no such line.
  const std::optional<ScriptScreen>& screen() const { return screen_; }
  void SetScreen(ScriptScreen s) { screen_ = s; }

 private:
  // Sorted by frame; events of one frame in the order they were added.
  std::vector<InputEvent> events_;
  std::optional<ScriptScreen> screen_;
};

}  // namespace ct
