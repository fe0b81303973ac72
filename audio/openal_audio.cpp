/*
 * Plays short sounds through OpenAL. On first use a clip's file is read, decoded to 16-bit samples
 * and kept in an OpenAL buffer under its file name; each play then attaches that buffer to one of
 * a fixed set of sources. The device and its current context must exist before the backend object,
 * whose constructor already makes OpenAL calls. From then on the object owns both and releases
 * them when it is destroyed.
 */
#include "audio/openal_audio.h"

#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/efx.h>  // ALC_MAX_AUXILIARY_SENDS
#endif

#include "engine/log.h"
#include "engine/resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace ct::audio {

namespace {

uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned first, so a value of 0x80 or more does not shift into an
  // int's sign bit. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks after the 12-byte header, skipping those it does not know, and returns at
// the first data chunk that follows a format chunk. It may have filled part of *out when it
// returns false.
bool DecodeWav(const std::vector<uint8_t>& b, Pcm* out) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  int bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t len = Le32(&b[pos + 4]);
    const uint8_t* body = &b[pos + 8];
    // A chunk that claims more than the file holds is cut to what is left: in a 100-byte file, a
    // body starting at 44 gets at most 56 bytes.
    if (pos + 8 + len > b.size()) len = static_cast<uint32_t>(b.size() - pos - 8);
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && len >= 16) {
      if (Le16(body) != 1) return false;  // PCM only
      out->channels = Le16(body + 2);
      out->sampleRate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
    } else if (std::memcmp(&b[pos], "data", 4) == 0 && bits) {
      if (bits == 16) {
        // Halving drops an odd last byte, which would be half a sample.
        out->samples.resize(len / 2);
        for (size_t i = 0; i < out->samples.size(); ++i)
          out->samples[i] = static_cast<int16_t>(Le16(body + i * 2));
      } else if (bits == 8) {
        out->samples.resize(len);
        // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < len; ++i)
          out->samples[i] = static_cast<int16_t>((body[i] - 128) << 8);
      } else {
        return false;
      }
      return out->channels == 1 || out->channels == 2;
    }
    // RIFF pads chunks to an even length without counting the pad byte: a length of 5 moves on by
    // 8 + 5 + 1 = 14.
    pos += 8 + len + (len & 1);
  }
  return false;
}

// One-shots at once: a seventeenth cuts the oldest short.
constexpr int kOpenAlSources = 16;

class OpenAl : public AudioBackend {
 public:
  OpenAl(ALCdevice* d, ALCcontext* c, std::string root)
      : device_(d), context_(c), root_(std::move(root)) {
    alGenSources(kSources, sources_);
  }
  ~OpenAl() override {
    // Sources go first, because OpenAL does not delete a buffer that is still attached to one. The
    // context is released before it is destroyed, and the device closes last.
    alDeleteSources(kSources, sources_);
    for (auto& [_, b] : buffers_)
      if (b) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  const char* name() const override { return "OpenAL"; }

  void PlayOneShot(const AudioClip& clip, float volume) override {
    ALuint buffer = Buffer(clip.file);
    // Zero means the sound is unreadable or has not arrived yet; the play is dropped, not queued.
    if (!buffer) return;
    // A free source, or else the oldest one is cut short.
    ALuint src = sources_[next_];
    for (ALuint s : sources_) {
      ALint state;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) {
        src = s;
        break;
      }
    }
    next_ = (next_ + 1) % kSources;
    // OpenAL refuses a new buffer on a source that is still playing, so it is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(src, AL_GAIN, volume);
    alSourcePlay(src);
  }

 private:
  static constexpr int kSources = kOpenAlSources;

  // Gives the buffer for a file, loading it on first use, or 0 when there is nothing to play. The
  // first play of a clip therefore pays for reading and decoding it.
  ALuint Buffer(const std::string& file) {
    auto it = buffers_.find(file);
    if (it != buffers_.end()) return it->second;
    // A sound of files still on their way (the web's second package) is asked for again once
    // more files have come, and is no fault meanwhile.
    if (auto late = notYet_.find(file);
        late != notYet_.end() && late->second == Resources::FilesInUseSerial())
      return 0;
    ALuint b = 0;
    std::ifstream in(root_ + "/" + file, std::ios::binary);
    // The serial is noted so that further plays return early until it changes, instead of trying
    // the disk each time.
    if (!in && Resources::FilesAwaited()) {
      notYet_[file] = Resources::FilesInUseSerial();
      return 0;
    }
    notYet_.erase(file);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    Pcm pcm;
    if (bytes.empty() || !DecodeSound(bytes, &pcm)) {
      Log::Error("audio: cannot read the sound " + root_ + "/" + file);
    } else {
      alGenBuffers(1, &b);
      alBufferData(b, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                   static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    }
    // A failure is stored as 0 too, so a bad file is read and logged only once.
    buffers_[file] = b;
    return b;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::string root_;
  ALuint sources_[kSources]{};
  int next_ = 0;
  std::map<std::string, ALuint> buffers_;
  std::map<std::string, uint32_t> notYet_;  // file: the files-in-use serial it was missing at
};

}  // namespace

bool DecodeSound(const std::vector<uint8_t>& bytes, Pcm* out) {
  *out = {};
  // A failed WAV attempt can leave a channel count and rate behind, hence the second clearing
  // before Ogg Vorbis is tried.
  if (DecodeWav(bytes, out)) return true;
  *out = {};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    short* data = nullptr;
    int n = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &out->channels,
                                     &out->sampleRate, &data);
    if (n <= 0 || !data) return false;
    // The decoder counts samples per channel: 1000 from a stereo file means 2000 values to copy.
    out->samples.assign(data, data + static_cast<size_t>(n) * static_cast<size_t>(out->channels));
    // stb_vorbis allocates this array with malloc and leaves it to the caller to free.
    free(data);
    return out->channels == 1 || out->channels == 2;
  }
  return false;
}

std::unique_ptr<AudioBackend> CreateOpenAl(const std::string& assetsRoot,
                                           const std::string& device) {
  // A null name asks OpenAL for its default device.
  ALCdevice* d = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!d) {
    Log::Warning("audio: no sound device; the game plays silent");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  const ALCint* attributes = nullptr;  // the browser's mixer has no voices of its own to size
#else
  // As many voices as the game has sources, and no effect sends: OpenAL Soft otherwise makes
  // 256 voices, each with its own mixing history, some 8 MB that the game never plays through.
  const ALCint attributes[] = {ALC_MONO_SOURCES,
                               kOpenAlSources,
                               ALC_STEREO_SOURCES,
                               kOpenAlSources,
                               ALC_MAX_AUXILIARY_SENDS,
                               0,
                               0};
#endif
  ALCcontext* c = alcCreateContext(d, attributes);
  if (!c || !alcMakeContextCurrent(c)) {
    // The context may exist but have failed to become current; it must go before its device is
    // closed.
    if (c) alcDestroyContext(c);
    alcCloseDevice(d);
    Log::Warning("audio: the sound device has no context; the game plays silent");
    return nullptr;
  }
  return std::make_unique<OpenAl>(d, c, assetsRoot);
}

void InstallDefault(const std::string& assetsRoot) {
  Audio::SetBackend(CreateOpenAl(assetsRoot));
}

}  // namespace ct::audio
