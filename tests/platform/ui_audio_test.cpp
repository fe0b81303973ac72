// The retained UI's buttons and draw list, the GUI labels of a pass, and one-shot sound with
// its volume scale and its silent fallback.
#include <gtest/gtest.h>

#include "audio/openal_audio.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Each test gets a fresh world holding one Canvas, and the buttons are made as its children.
class UiTest : public test::EngineTest {
 protected:
  ObjectHandle canvas_;
  void SetUp() override {
    test::EngineTest::SetUp();
    canvas_ = World::Get().Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  // With the pivot at the corner, the position is the rect's own corner, so {100, 100, 200, 80}
  // covers x from 100 to 300 and y from 100 to 180 in pointer coordinates. The listener keeps the
  // raw clicks pointer, so the counter has to outlive the button.
  Button& MakeButton(const char* name, Rect r, int* clicks) {
    ObjectHandle o = World::Get().Create(name, canvas_);
    auto& rt = o->AddComponent<RectTransform>();
    rt.pivot = {0, 0};
    rt.sizeDelta = {r.width, r.height};
    o->transform().SetPosition({r.x, r.y, 0});
    o->AddComponent<Image>();
    auto& b = o->AddComponent<Button>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // One frame with the pointer at p, pressed or released.
  void Frame(Vec2 p, bool down) {
    // The pointer events go in between BeginFrame and Engine::Frame, so that the UI handles them
    // within this same frame. A click therefore takes two calls, one with the button down and one
    // with it up.
    Input::BeginFrame();
    Input::PointerMove(p);
    Input::PointerButton(0, down);
    Engine::Frame(1.0f / 60.0f);
  }
};

TEST_F(UiTest, PressAndReleaseOverTheSameButtonClicks) {
  int clicks = 0;
  MakeButton("Play", {100, 100, 200, 80}, &clicks);
  struct {
    Vec2 down, up;
    int clicks;
  } cases[] = {{{150, 120}, {160, 130}, 1},   // inside, inside
               {{150, 120}, {50, 50}, 0},     // dragged off before release
               {{50, 50}, {150, 120}, 0},     // pressed elsewhere
               {{299, 179}, {100, 100}, 1}};  // corners count
  for (const auto& c : cases) {
    // The same button serves each case and its listener only adds, so the count starts again from
    // zero here.
    clicks = 0;
    Frame(c.down, true);
    Frame(c.up, false);
    EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
  }
}

TEST_F(UiTest, TopmostElementTakesThePressAndInactiveButtonsDoNothing) {
  int under = 0, over = 0;
  Button& a = MakeButton("Under", {0, 0, 300, 300}, &under);
  MakeButton("Over", {100, 100, 50, 50}, &over);  // later sibling: drawn on top
  // The point (120, 120) lies inside both rects, since "Over" spans 100 to 150 on each axis, while
  // (10, 10) further down lies in "Under" alone.
  Frame({120, 120}, true);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Frame({120, 120}, false);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  a.interactable = false;
  Frame({10, 10}, true);
  Frame({10, 10}, false);
  EXPECT_EQ(under, 0);
  a.interactable = true;
  a.gameObject().SetActive(false);
  Frame({10, 10}, true);
  // Nothing else covers (10, 10), so once "Under" is inactive the pointer is over no element at
  // all.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Frame({10, 10}, false);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(CanvasDrawList().size(), 1u);  // only "Over" is drawn
}

// Odd passes add a second label, so a pass with fewer labels follows one with more.
class Labeller : public Component {
 public:
  // The number in the text ties a label to its pass. Four passes give 2, 1, 2 and 1 labels, so a
  // label left over from pass 1 would show as a second one in pass 2.
  void OnGUI() override {
    GUI::Label({10, 20, 30, 10}, "Level:1-" + std::to_string(++passes));
    if (passes % 2 == 1) GUI::Label({10, 40, 30, 10}, "a second label, longer than the first one");
  }
  int passes = 0;
};

TEST_F(UiTest, EachGuiPassStartsWithAnEmptyLabelList) {
  World::Get().Create("L")->AddComponent<Labeller>();
  for (int i = 1; i <= 4; ++i) {
    Frame({0, 0}, false);
    ASSERT_EQ(GUI::Commands().size(), i % 2 == 1 ? 2u : 1u) << "pass " << i;
    EXPECT_EQ(GUI::Commands()[0].text, "Level:1-" + std::to_string(i));
    EXPECT_FLOAT_EQ(GUI::Commands()[0].rect.y, 20.0f);  // GUI coordinates are kept as given
  }
}

// Records what reaches the backend.
class Recorder : public AudioBackend {
 public:
  // Audio takes ownership of the backend, so the test keeps the list itself and lends its address.
  // The list must live as long as sounds can still be played.
  std::vector<std::pair<std::string, float>>* played;
  explicit Recorder(std::vector<std::pair<std::string, float>>* p) : played(p) {}
  void PlayOneShot(const AudioClip& c, float v) override { played->push_back({c.file, v}); }
  const char* name() const override { return "recorder"; }
};

class AudioTest : public test::EngineTest {
 protected:
  // The backend and the master volume are static and would carry over into the next test, so they
  // are put back before the engine itself is torn down.
  void TearDown() override {
    Audio::SetBackend(nullptr);
    Audio::masterVolume = 1.0f;
    Audio::Reset();
    test::EngineTest::TearDown();
  }
};

TEST_F(AudioTest, OneShotsScaleTheirVolume) {
  std::vector<std::pair<std::string, float>> played;
  Audio::SetBackend(std::make_unique<Recorder>(&played));
  AudioClip clip;
  clip.file = "sounds/paired.wav";
  auto& src = World::Get().Create("Speaker")->AddComponent<AudioSource>();
  src.volume = 0.5f;
  // The source's volume, the call's scale and the master volume multiply: 0.5 x 0.8 x 1 = 0.4. The
  // second shot gives 0.5 x 2 x 2 = 2, which is cut to 1. The null clip and the muted source reach
  // neither the backend nor the play count.
  src.PlayOneShot(&clip, 0.8f);
  Audio::masterVolume = 2.0f;
  src.PlayOneShot(&clip, 2.0f);  // clamped to 1
  src.PlayOneShot(nullptr);
  src.mute = true;
  src.PlayOneShot(&clip);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].second, 0.4f);
  EXPECT_FLOAT_EQ(played[1].second, 1.0f);
  EXPECT_EQ(Audio::playCount(), 2);
}

TEST_F(AudioTest, NoDeviceMeansSilenceAndOneLogLine) {
  // A device that cannot be opened gives a null backend and one plain log line, not an error.
  EXPECT_EQ(audio::CreateOpenAl("/nowhere", "no such sound device"), nullptr);
  EXPECT_EQ(Log::Count("audio:"), 1);
  EXPECT_EQ(Log::CountErrors(), 0);
  // The silent backend takes every call.
  Audio::SetBackend(nullptr);
  AudioClip clip;
  clip.file = "missing.wav";
  Audio::PlayOneShot(&clip, 1.0f);
  EXPECT_STREQ(Audio::Backend().name(), "silent");
}

TEST_F(AudioTest, OpenAlPlaysOrFallsBackWithoutCrashing) {
  // Tests run with ALSOFT_DRIVERS=null: OpenAL Soft's null device, or no device at all.
  auto backend = audio::CreateOpenAl(test::SourceDir().string());
  // Both outcomes pass, because whether a device opens depends on the machine. Without one, the
  // single log line is all there is to check.
  if (!backend) {
    EXPECT_EQ(Log::Count("audio:"), 1);
    return;
  }
  AudioClip clip;
  clip.file = "no/such/clip.wav";
  backend->PlayOneShot(clip, 0.5f);
  backend->PlayOneShot(clip, 0.5f);
  EXPECT_EQ(Log::CountErrors("cannot read the sound"), 1);  // reported once, then remembered
}

// Builds a PCM WAV in memory, with its numbers written low byte first. The RIFF size is 36 plus
// the data: 4 bytes for "WAVE", 24 for the format chunk and 8 for the data chunk's header.
std::vector<uint8_t> Wav(int channels, int bits, std::vector<uint8_t> data) {
  auto le = [](std::vector<uint8_t>& v, uint32_t x, int n) {
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  le(w, static_cast<uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) w.push_back(static_cast<uint8_t>(c));
  le(w, 16, 4);
  le(w, 1, 2);
  le(w, static_cast<uint32_t>(channels), 2);
  le(w, 22050, 4);
  le(w, static_cast<uint32_t>(22050 * channels * bits / 8), 4);
  le(w, static_cast<uint32_t>(channels * bits / 8), 2);
  le(w, static_cast<uint32_t>(bits), 2);
  for (char c : std::string("data")) w.push_back(static_cast<uint8_t>(c));
  le(w, static_cast<uint32_t>(data.size()), 4);
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

TEST(SoundDecode, WavFormats) {
  audio::Pcm pcm;
  // The 16-bit bytes 00 40 read low byte first as 0x4000 = 16384, and 00 C0 as -16384. The 8-bit
  // samples further down are unsigned around 128, so 255 becomes 127 x 256 and 0 becomes -32768.
  ASSERT_TRUE(audio::DecodeSound(Wav(1, 16, {0x00, 0x40, 0x00, 0xC0}), &pcm));
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{16384, -16384}));
  ASSERT_TRUE(audio::DecodeSound(Wav(2, 8, {128, 255, 0, 128}), &pcm));
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 127 << 8, -32768, 0}));
  // A 24-bit file, a buffer too short for a header and an empty one must each be refused by the
  // return value.
  EXPECT_FALSE(audio::DecodeSound(Wav(1, 24, {0, 0, 0}), &pcm));
  EXPECT_FALSE(audio::DecodeSound({'n', 'o', 'p', 'e'}, &pcm));
  EXPECT_FALSE(audio::DecodeSound({}, &pcm));
}

}  // namespace
}  // namespace ct
