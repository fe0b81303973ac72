// Input as components read it, fed from scripted events.
#include <gtest/gtest.h>

#include "engine/frame.h"
#include "engine/input.h"
#include "engine/input_script.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using test::EngineTest;

// Feeds scripted or direct input events frame by frame and checks what a component would read from
// Input. The script tests parse a small text, then call Frame with rising frame numbers; Input
// keeps its state between those calls, so each check builds on the frames before it. Frame starts
// the new input frame before it applies the events, because presses, releases and deltas belong to
// one frame. The repeat test goes through StepFrame instead, since key repeats need frame time.
class InputTest : public EngineTest {
 protected:
  void Frame(const InputScript& s, int frame) {
    Input::BeginFrame();
    s.Apply(frame);
  }
};

TEST_F(InputTest, ScriptedPointerPressLastsOneFrameEach) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("# a tap with a drag\n0 move 100 200\n1 down 100 200\n2 move 130 190\n3 up 130 190\n",
              &error))
      << error;
  Frame(s, 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame(s, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Frame(s, 2);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The pointer went from (100, 200) to (130, 190), and the axes read a tenth of that: 30 gives
  // 3.0 and -10 gives -1.0.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  Frame(s, 3);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  // The script has nothing for frame 4: the release is over, while the pointer stays where it was
  // last put.
  Frame(s, 4);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(130, 190));
}

TEST_F(InputTest, KeysWheelAndTouches) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("0 press PageUp\n0 wheel -2\n0 wheel 0.5\n0 touch 0 began 10 10\n"
              "0 touch 1 began 50 50\n"
              "1 touch 1 moved 60 50\n2 touch 0 ended 10 10\n",
              &error))
      << error;
  Frame(s, 0);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::PageUp));
  // Both wheel lines fall in frame 0 and add up, -2 + 0.5 = -1.5 notches; the axis reads a tenth
  // of that.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.15f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.0f, -1.5f)) << "the frame's notches, summed";
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frame(s, 1);
  // The script has no release line: a press lets the key go by itself on the next frame.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::PageUp));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.0f));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(10, 0));
  Frame(s, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame(s, 3);
  // An ended touch is still listed in the frame it ends and gone in the next, so finger 1 moves
  // down to index 0.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, BadScriptLinesAreNamed) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"x move 1 2", "line 1: frame"},
      {"0 move 1 2\n3 jump", "line 2: unknown event"},
      {"0 move 1", "line 1: expected numbers"},
      {"0 key Banana down", "unknown key"},
      {"0 key PageUp sideways", "down or up"},
      {"0 touch 0 pressed 1 1", "touch phase"},
      {"0 down 1 1 7", "button"},
      {"-1 move 0 0", "frame"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
}

// A held key that moves something goes down again after the delay and then at the repeat's pace,
// counted in frame time, from the keyboard or the pad; a key that chooses goes down once; a key
// let go and pressed again starts its delay anew.
TEST_F(InputTest, HeldMovingKeysRepeatAndChoosingKeysDoNot) {
  constexpr float dt = 1.0f / 60.0f;
  // Frames of `seconds` with `hold` held from the first; how often `k` went down.
  auto downs = [&](auto hold, KeyCode k, float seconds) {
    int n = 0;
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 60 does not lose one.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int f = 0; f < frames; ++f) {
      StepFrame(dt, [&] {
        if (f == 0) hold(true);
      });
      n += Input::GetKeyDown(k);
    }
    // The release gets a frame of its own, outside the count, so the next run on the same key
    // starts with a fresh press.
    StepFrame(dt, [&] { hold(false); });
    return n;
  };
  auto key = [](KeyCode k) { return [k](bool down) { Input::Key(k, down); }; };
  auto pad = [](PadButton b) { return [b](bool down) { Input::PadButtonEvent(b, down); }; };
  // One second held: the press, then repeats at 0.4 s, 0.49 s, ... up to 1 s: 1 + 7.
  const int expected =
      1 + 1 + static_cast<int>((1.0f - dt - Input::kRepeatDelay) / Input::kRepeatEvery);
  // The last counted frame comes 59/60 s after the press, hence the dt taken off: (0.983 - 0.4) /
  // 0.09 cuts to 6, and 1 + 1 + 6 = 8.
  EXPECT_EQ(downs(key(KeyCode::RightArrow), KeyCode::RightArrow, 1.0f), expected);
  EXPECT_EQ(downs(key(KeyCode::Tab), KeyCode::Tab, 1.0f), expected);
  EXPECT_EQ(downs(pad(PadButton::DPadDown), KeyCode::DownArrow, 1.0f), expected);
  EXPECT_EQ(downs(key(KeyCode::RightArrow), KeyCode::RightArrow, 0.35f), 1) << "before the delay";
  EXPECT_EQ(downs(key(KeyCode::Return), KeyCode::Return, 1.0f), 1);
  EXPECT_EQ(downs(key(KeyCode::Escape), KeyCode::Escape, 1.0f), 1);
  EXPECT_EQ(downs(pad(PadButton::A), KeyCode::Return, 1.0f), 1);
}

}  // namespace
}  // namespace ct
