// The scripted-input reader: numbers at and past their limits, and a reader that stops early.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "engine/input_script.h"

namespace ct {
namespace {

// Feeds the script reader good and bad text and checks the events it yields, the errors with their
// line numbers, and how much input it pulls before giving up. Text goes in through Parse, through
// Read from a stream and through Load from a file. CountingSource produces a huge input without
// storing it, and LineOf builds lines on either side of the length limit.
constexpr size_t kLimit = InputScript::kMaxLineLength;

// An endless-looking input: `head`, then `fill` over and over until `total` characters have been
// handed out. Counts what the reader pulled, so a test sees how far it read.
class CountingSource : public std::streambuf {
 public:
  // fill must not be empty when total exceeds the head's length, because its size is a divisor in
  // underflow.
  CountingSource(std::string head, std::string fill, size_t total)
      : head_(std::move(head)), fill_(std::move(fill)), total_(total) {}
  size_t served() const { return served_; }

 protected:
  // The stream calls this when its buffer is used up, and gets at most 1024 characters. served_
  // grows by the whole block at once, so it can run ahead of what the reader has looked at.
  int_type underflow() override {
    if (served_ >= total_) return traits_type::eof();
    size_t n = 0;
    for (; n < sizeof(buf_) && served_ + n < total_; ++n) {
      const size_t at = served_ + n;
      // After the head, positions wrap around fill. With a head of 7 and a fill of 11 characters,
      // position 18 gives (18 - 7) % 11 = 0, the start of fill again.
      buf_[n] = at < head_.size() ? head_[at] : fill_[(at - head_.size()) % fill_.size()];
    }
    served_ += n;
    setg(buf_, buf_, buf_ + n);
    // Returns the first character without consuming it, as underflow must. The conversion keeps a
    // character from being mistaken for end of file.
    return traits_type::to_int_type(buf_[0]);
  }

 private:
  std::string head_, fill_;
  size_t total_;
  size_t served_ = 0;
  char buf_[1024];
};

// A line that is exactly `length` characters long: an event, then a comment to pad it.
std::string LineOf(size_t length) {
  std::string line = "0 move 1 2 #";
  // A length below 12 would cut into the event or its comment sign instead of padding the line.
  line.resize(length, 'x');
  return line;
}

TEST(InputScriptTest, OutOfRangeAndNonFiniteNumbersAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"2147483647 press H", "line 1: press needs a frame below 2147483647"},
      {"0 move 1 2\n2147483648 move 1 2", "line 2: frame must be a whole number from 0 to"},
      {"99999999999999999999 move 1 2", "line 1: frame must be a whole number from 0 to"},
      {"0 down 1 1 3e9", "line 1: button must be 0, 1 or 2"},
      {"0 up 1 1 -3e9", "line 1: button must be 0, 1 or 2"},
      {"0 down 1 1 -1", "line 1: button must be 0, 1 or 2"},
      {"0 down 1 1 nan", "line 1: numbers must be finite"},
      {"0 touch 3e9 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch -3e9 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch 2147483648 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch -2147483649 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch inf began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch 1.5 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 touch +-1 began 1 1", "line 1: touch id must be a whole number from"},
      {"0 move nan 1", "line 1: numbers must be finite"},
      {"0 move 1 -nan", "line 1: numbers must be finite"},
      {"0 down inf 1", "line 1: numbers must be finite"},
      {"0 up 1 -infinity", "line 1: numbers must be finite"},
      {"0 touch 0 moved NAN 1", "line 1: numbers must be finite"},
      {"0 touch 0 ended 1 INF", "line 1: numbers must be finite"},
      {"0 wheel inf", "line 1: numbers must be finite"},
      {"0 wheel nan", "line 1: numbers must be finite"},
      {"0 move 1e39 1", "line 1: number out of range"},
      {"0 wheel -1e39", "line 1: number out of range"},
      // Blank and comment lines still count.
      {"0 move 1 2\n\n# later\n  \n4 down 1 1 5", "line 5: button"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(InputScriptTest, NumbersAtTheirLimitsAreRead) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("2147483647 move 3.4028235e38 -3.4028235e38\n"
              "2147483646 press H\n"
              "0 down 1 1 2\n"
              "0 up 1 1 0\n"
              "0 touch -2147483648 began 1 1\n"
              "0 touch 2147483647 began 1 1\n"
              "0 wheel -3.4028235e38\r\n",  // and a Windows line end
              &error))
      << error;
  const auto& ev = s.events();
  ASSERT_EQ(ev.size(), 8u);
  EXPECT_EQ(ev[0].button, 2);
  EXPECT_EQ(ev[1].button, 0);
  EXPECT_EQ(ev[2].button, INT_MIN);
  EXPECT_EQ(ev[3].button, INT_MAX);
  EXPECT_EQ(ev[4].amount, -FLT_MAX);
  EXPECT_EQ(ev[5].frame, 2147483646);
  EXPECT_EQ(ev[5].type, InputEvent::Type::KeyDown);
  EXPECT_EQ(ev[6].frame, INT_MAX);
  EXPECT_EQ(ev[6].type, InputEvent::Type::Move);
  EXPECT_EQ(ev[6].position, Vec2(FLT_MAX, -FLT_MAX));
  EXPECT_EQ(ev[7].frame, INT_MAX);
  EXPECT_EQ(ev[7].type, InputEvent::Type::KeyUp);
  EXPECT_EQ(s.LastFrame(), INT_MAX);
}

// Touch ids are whole numbers read as such: a float would make neighbours above 2^24 one id.
TEST(InputScriptTest, TouchIdsAreReadExactly) {
  const int ids[] = {0, -1, 7, 16777217, 16777219, -16777217, 2147483519, 2147483647, INT_MIN};
  for (int id : ids) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 touch " + std::to_string(id) + " moved 1 2", &error)) << error;
    ASSERT_EQ(s.events().size(), 1u);
    EXPECT_EQ(s.events()[0].button, id);
  }
  InputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("0 touch +12 ended 1 2", &error)) << error;
  EXPECT_EQ(s.events()[0].button, 12);
}

// Whatever the kind of line, a word after its last one is refused, and said the same way.
TEST(InputScriptTest, AWordAfterACompleteLineIsRefused) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"0 move 1 2 0", "line 1: \"0\" after a complete move line"},
      {"0 down 1 2 1 x", "line 1: \"x\" after a complete down line"},
      {"0 up 1 2 0 0", "line 1: \"0\" after a complete up line"},
      {"0 wheel 1 2", "line 1: \"2\" after a complete wheel line"},
      {"0 key H down now", "line 1: \"now\" after a complete key line"},
      {"0 press H twice", "line 1: \"twice\" after a complete press line"},
      {"0 touch 1 began 1 2 3", "line 1: \"3\" after a complete touch line"},
      {"0 focus on off", "line 1: \"off\" after a complete focus line"},
      {"screen 540 960 1", "line 1: \"1\" after a complete screen line"},
      {"0 move 1 2\n1 wheel -1 # a comment is no word\n2 wheel 1 1", "line 3: \"1\" after"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
  }
}

// Events come out in frame order, those of one frame in the order of their lines, however the
// file is ordered, and a second read adds its events after those of the same frame already held.
TEST(InputScriptTest, EventsAreOrderedByFrameStably) {
  InputScript s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("5 move 1 0\n3 move 2 0\n5 move 3 0\n0 press H\n3 move 4 0\n1 move 5 0", &error))
      << error;
  ASSERT_TRUE(s.Parse("3 move 6 0\n1 move 7 0", &error)) << error;
  std::vector<std::pair<int, float>> got;
  for (const InputEvent& e : s.events()) got.emplace_back(e.frame, e.position.x);
  const std::vector<std::pair<int, float>> want = {{0, 0}, {1, 0}, {1, 5}, {1, 7}, {3, 2},
                                                   {3, 4}, {3, 6}, {5, 1}, {5, 3}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(s.events()[1].type, InputEvent::Type::KeyUp);
}

// A file written last frame first (as a script built backwards is) reads in time linear in its
// lines. Inserting each event in place took 45 s for these under the sanitizers, sorting once
// takes a fraction of a second; the limit leaves a wide margin for a busy machine.
TEST(InputScriptTest, AFileInDescendingFrameOrderReadsQuickly) {
  constexpr int kLines = 100000;
  std::string text;
  for (int f = kLines; f > 0; --f) text += std::to_string(f) + " move 1 2\n";
  ASSERT_LT(text.size(), InputScript::kMaxBytes);
  InputScript s;
  std::string error;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(s.Parse(text, &error)) << error;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(s.events().size(), static_cast<size_t>(kLines));
  EXPECT_EQ(s.events().front().frame, 1);
  EXPECT_EQ(s.events().back().frame, kLines);
  EXPECT_LT(seconds, 5.0);
}

// Past kMaxBytes the reader stops, before it holds the events of the rest.
TEST(InputScriptTest, AnInputLargerThanTheCapIsRefused) {
  const std::string line = "0 wheel 1      \n";  // 16 bytes, a whole number of them to the cap
  struct Case {
    size_t total;
    bool ok;
  };
  const Case cases[] = {{InputScript::kMaxBytes, true}, {InputScript::kMaxBytes + 1, false}};
  for (const Case& c : cases) {
    CountingSource source("", line, c.total);
    std::istream in(&source);
    InputScript s;
    std::string error;
    EXPECT_EQ(s.Read(in, &error), c.ok) << c.total << ": " << error;
    if (c.ok) continue;
    EXPECT_NE(error.find("larger than " + std::to_string(InputScript::kMaxBytes) + " bytes"),
              std::string::npos)
        << error;
    EXPECT_LE(s.events().size(), InputScript::kMaxBytes / line.size());
  }
}

TEST(InputScriptTest, LinesUpToTheLimitAreReadAndLongerOnesRefused) {
  struct Case {
    std::string text;
    bool ok;
    const char* says;
  };
  // Must outlive the cases, which keep a pointer to its characters. The blank second line counts,
  // so the long line is the third.
  const std::string tooLong = "line 3: longer than " + std::to_string(kLimit) + " characters";
  const Case cases[] = {
      {"0 move 1 1\n\n" + LineOf(kLimit) + "\n", true, ""},
      {"0 move 1 1\n\n" + LineOf(kLimit), true, ""},
      {"0 move 1 1\n\n" + LineOf(kLimit + 1) + "\n", false, tooLong.c_str()},
      {"0 move 1 1\n\n" + LineOf(kLimit + 1), false, tooLong.c_str()},
      {"0 move 1 1\n\n" + LineOf(100000) + "\n0 move 1 1\n", false, tooLong.c_str()},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_EQ(s.Parse(c.text, &error), c.ok) << c.text.size() << " characters: " << error;
    EXPECT_EQ(error, c.says) << c.text.size() << " characters";
  }
}

TEST(InputScriptTest, ReadingStopsAtTheFirstBadLine) {
  struct Case {
    const char* name;
    std::string head, fill;
    const char* says;
  };
  const Case cases[] = {
      {"a bad first line before many good ones", "0 jump\n", "0 move 1 2\n",
       "line 1: unknown event"},
      {"one endless line", "0 move 1 2\n", "0 move 1 2 ", "line 2: longer than"},
  };
  // 64 * 1024 * 1024 characters, far more than the bound checked below, so reading on after the
  // error cannot go unnoticed.
  constexpr size_t kAvailable = size_t{64} << 20;
  for (const Case& c : cases) {
    CountingSource source(c.head, c.fill, kAvailable);
    std::istream in(&source);
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Read(in, &error)) << c.name;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.name << " -> " << error;
    // The reader may run one buffer ahead, never further.
    EXPECT_LE(source.served(), c.head.size() + kLimit + 2048) << c.name;
  }
}

// A recorded script names its screen once; the line is no event and its sizes are a window's.
TEST(InputScriptTest, TheScreenLineGivesTheRecordedSize) {
  struct Case {
    const char* text;
    int width, height;  // 0: no screen
    const char* says;   // the error, or empty
  };
  const Case cases[] = {
      {"0 move 1 2", 0, 0, ""},
      {"screen 540 960\n0 move 1 2", 540, 960, ""},
      {"# recorded\n  screen\t16 16384 # smallest and largest\n0 wheel 1", 16, 16384, ""},
      {"0 move 1 2\nscreen 1280 800", 1280, 800, ""},
      {"screen 15 960", 0, 0, "line 1: screen needs a width and a height, whole pixels from 16"},
      {"screen 540 16385", 0, 0, "line 1: screen needs a width"},
      {"screen 540", 0, 0, "line 1: screen needs a width"},
      {"screen 540.5 960", 0, 0, "line 1: screen needs a width"},
      {"screen -540 960", 0, 0, "line 1: screen needs a width"},
      {"screen 99999999999 960", 0, 0, "line 1: screen needs a width"},
      {"screen 540 960 1", 0, 0, "line 1: \"1\" after a complete screen line"},
      {"screen 540 960\nscreen 540 960", 0, 0, "line 2: the screen is given twice"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_EQ(s.Parse(c.text, &error), *c.says == 0) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
    if (*c.says) continue;
    ASSERT_EQ(s.screen().has_value(), c.width > 0) << c.text;
    if (c.width > 0) {
      EXPECT_EQ(s.screen()->width, c.width) << c.text;
      EXPECT_EQ(s.screen()->height, c.height) << c.text;
    }
    EXPECT_EQ(s.events().size(), 1u) << c.text;
  }
}

// A resize changes the screen at its frame: the runner's to make, handed over by Apply, which
// puts nothing of it into Input.
TEST(InputScriptTest, AResizeLineIsHandedToTheRunnerAtItsFrame) {
  struct Case {
    const char* text;
    int frame, width, height;  // of the resize; width 0: refused
    const char* says;          // the error, or empty
  };
  const Case cases[] = {
      {"120 resize 320 480", 120, 320, 480, ""},
      {"# turned\n 7\tresize 16 16384", 7, 16, 16384, ""},
      {"3 resize 15 480", 0, 0, 0,
       "line 1: resize needs a width and a height, whole pixels from 16"},
      {"3 resize 320", 0, 0, 0, "line 1: resize needs a width"},
      {"3 resize 320.5 480", 0, 0, 0, "line 1: resize needs a width"},
      {"3 resize 320 16385", 0, 0, 0, "line 1: resize needs a width"},
      {"3 resize 320 480 1", 0, 0, 0, "line 1: \"1\" after a complete resize line"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_EQ(s.Parse(c.text, &error), *c.says == 0) << c.text;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " -> " << error;
    if (*c.says) continue;
    ScriptScreen before{1, 1}, at{1, 1};
    Input::BeginFrame();
    s.Apply(c.frame - 1, nullptr, &before);
    s.Apply(c.frame, nullptr, &at);
    EXPECT_EQ(before.width, 1) << "a frame without a resize leaves the size as it is";
    EXPECT_EQ(at.width, c.width) << c.text;
    EXPECT_EQ(at.height, c.height) << c.text;
    EXPECT_FALSE(s.screen().has_value()) << "a resize is not the recorded screen";
  }
}

TEST(InputScriptTest, LoadNamesTheFileAndTheLongLine) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ct_input_script_test_" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << "0 move 1 2\n1 down 1 2\n2 up 1 2\n" << LineOf(3 * kLimit) << "\n3 move 1 2\n";
  }
  InputScript s;
  std::string error;
  EXPECT_FALSE(s.Load(path.string(), &error));
  EXPECT_EQ(error,
            path.string() + ": line 4: longer than " + std::to_string(kLimit) + " characters");
  std::filesystem::remove(path);

  EXPECT_FALSE(s.Load(path.string(), &error));
  EXPECT_EQ(error, "cannot read " + path.string() + ": No such file or directory");
}

// What cannot be a script is refused with the reason, never thrown: a folder, a file past the
// cap (told by its size, before it is read).
TEST(InputScriptTest, LoadRefusesAFolderAndAFileTooLarge) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("ct_input_script_dir_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  // An event, then blank lines up to the size.
  auto write = [&dir](const char* name, size_t size) {
    const auto path = dir / name;
    std::string text = "0 move 1 2\n";
    text.resize(size, '\n');
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  const auto big = write("big.txt", InputScript::kMaxBytes + 1);
  const auto fits = write("fits.txt", InputScript::kMaxBytes);
  struct Case {
    std::filesystem::path path;
    std::string says;  // empty: read
  };
  const Case cases[] = {
      {dir, "cannot read " + dir.string() + ": it is a folder"},
      {big, "cannot read " + big.string() + ": larger than " +
                std::to_string(InputScript::kMaxBytes) + " bytes"},
      {fits, ""},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_EQ(s.Load(c.path.string(), &error), c.says.empty()) << c.path << ": " << error;
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.path << ": " << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ct
