/*
 * Sends one-shots from sources to a single process-wide backend, applying mute, source volume and
 * master volume on the way; the silent backend stands in until another is set.
 */
#include "engine/audio.h"

#include <algorithm>

namespace ct {

namespace {
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> b = std::make_unique<NullAudio>();
  return b;
}
int g_plays = 0;
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  Current() = backend ? std::move(backend) : std::make_unique<NullAudio>();
}

AudioBackend& Audio::Backend() {
  return *Current();
}

void Audio::PlayOneShot(const AudioClip* clip, float volume) {
  // The product is clamped, not the factors: 0.5 with a master volume of 4 gives 1.
  float v = std::clamp(volume * masterVolume, 0.0f, 1.0f);
  if (!clip || v <= 0.0f) return;
  // Counted before the backend is called, so the silent one counts too.
  ++g_plays;
  Current()->PlayOneShot(*clip, v);
}

int Audio::playCount() {
  return g_plays;
}
void Audio::Reset() {
  g_plays = 0;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) const {
  if (mute || !isActiveAndEnabled()) return;
  Audio::PlayOneShot(c, volume * volumeScale);
}

}  // namespace ct
