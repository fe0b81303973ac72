// The OpenAL backend: no device means silence and one log line, a missing clip is reported once
// (and not at all while the files are still on their way), and the WAV decoder reads the formats
// the game ships.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/openal_audio.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class AudioTest : public test::EngineTest {
 protected:
  void TearDown() override {
    Audio::SetBackend(nullptr);
    test::EngineTest::TearDown();
  }
};

TEST_F(AudioTest, NoDeviceMeansSilenceAndOneLogLine) {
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

TEST_F(AudioTest, ASoundOfFilesStillOnTheirWayIsNoFaultAndIsAskedForAgainOnceTheyCome) {
  auto backend = audio::CreateOpenAl(test::SourceDir().string());
  if (!backend) {
    EXPECT_EQ(Log::Count("audio:"), 1);
    return;
  }
  AudioClip late, kept;
  late.file = "no/such/clip.wav";
  kept.file = "assets/sounds/paired.wav";
  Resources::AwaitFiles();
  backend->PlayOneShot(late, 0.5f);
  backend->PlayOneShot(late, 0.5f);
  backend->PlayOneShot(kept, 0.5f);
  EXPECT_EQ(Log::CountErrors(), 0) << "a file not there yet was reported";
  // Once every file has come, one still missing is a fault, said once.
  Resources::FilesArrived();
  EXPECT_FALSE(Resources::FilesAwaited());
  backend->PlayOneShot(late, 0.5f);
  backend->PlayOneShot(late, 0.5f);
  EXPECT_EQ(Log::CountErrors("cannot read the sound"), 1);
  EXPECT_EQ(Log::CountErrors(), 1);
}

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
  ASSERT_TRUE(audio::DecodeSound(Wav(1, 16, {0x00, 0x40, 0x00, 0xC0}), &pcm));
  EXPECT_EQ(pcm.channels, 1);
  EXPECT_EQ(pcm.sampleRate, 22050);
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{16384, -16384}));
  ASSERT_TRUE(audio::DecodeSound(Wav(2, 8, {128, 255, 0, 128}), &pcm));
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 127 << 8, -32768, 0}));
  EXPECT_FALSE(audio::DecodeSound(Wav(1, 24, {0, 0, 0}), &pcm));
  EXPECT_FALSE(audio::DecodeSound({'n', 'o', 'p', 'e'}, &pcm));
  EXPECT_FALSE(audio::DecodeSound({}, &pcm));
}

}  // namespace
}  // namespace ct
