// The OpenAL Soft sound backend: one-shots on a small pool of sources, clips decoded on first
// play (WAV PCM or Ogg Vorbis) from below the assets folder. The window backends install it;
// with no sound device it gives nothing and the game stays on the silent backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace ct::audio {

// The OpenAL backend on the named device (empty: the default one), or null with one log line
// when no device can be opened.
std::unique_ptr<AudioBackend> CreateOpenAl(const std::string& assetsRoot,
                                           const std::string& device = {});

// Installs OpenAL when a device opens, the silent backend otherwise.
void InstallDefault(const std::string& assetsRoot);

struct Pcm {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};
// Decodes a WAV (8- or 16-bit PCM) or Ogg Vorbis file held in memory; false if it is neither.
bool DecodeSound(const std::vector<uint8_t>& bytes, Pcm* out);

}  // namespace ct::audio
