// Sound: clips registered as resources by path and played one-shot with a volume scale. The
// sound backend (OpenAL, or the silent one when there is no device or no window) sits behind
// AudioBackend; the game only calls AudioSource or Audio::PlayOneShot.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/resources.h"

namespace ct {

// A sound file under assets/ (WAV or Ogg Vorbis); the backend decodes it on first play.
class AudioClip : public Resource {
 public:
  std::string file;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip once at volume 0..1; never blocks, never fails loudly.
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
  virtual const char* name() const = 0;
};

class Audio {
 public:
  // Installs the backend; null installs the silent one.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& Backend();
  // A null clip or a volume of 0 plays nothing. Volume is clamped to 0..1 after the master
  // volume is applied.
  static void PlayOneShot(const AudioClip* clip, float volume = 1.0f);
  static inline float masterVolume = 1.0f;
  // One-shots asked for since the last reset (whatever the backend), for tests and logs.
  static int playCount();
  static void Reset();
};

// The silent backend: plays nothing.
class NullAudio : public AudioBackend {
 public:
  void PlayOneShot(const AudioClip&, float) override {}
  const char* name() const override { return "silent"; }
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  bool mute = false;
  void PlayOneShot(const AudioClip* c, float volumeScale = 1.0f) const;
  void Play() const { PlayOneShot(clip); }
};

}  // namespace ct
