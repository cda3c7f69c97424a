/*
 * Gives a scene object its playback controls while the audio system does the timing and sounding.
 * The source remembers the clip, volume, loop flag and start time, plus the id of the one voice
 * that Play started; every question about that voice is passed on by id. One-shots leave no id
 * behind, so they are reached only through the source as a whole, by StopSource and
 * SetSourceVolume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"

namespace eng {
namespace {

AudioSystem& System() { return Engine::Current().System<AudioSystem>(); }
// On the way out (disable, destroy, engine shutdown) the system is not made just to be told.
AudioSystem* ExistingSystem() { return Engine::HasCurrent() ? Engine::Current().FindSystem<AudioSystem>() : nullptr; }

float Sanitized(float v, float hi) {
  if (!(v > 0)) return 0;  // negative or NaN
  return std::min(v, hi);
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // The old voice must go before the clip is replaced, or it would play on with no id left to stop
  // it.
  if (voice_) {
    if (AudioSystem* s = ExistingSystem()) s->StopVoice(voice_);
    voice_ = 0;
  }
  clip_ = std::move(clip);
  startTime_ = 0;
}

void AudioSource::SetVolume(float volume) {
  volume_ = Sanitized(volume, 1);
  if (AudioSystem* s = ExistingSystem()) s->SetSourceVolume(*this, volume_);
}

void AudioSource::SetLoop(bool on) {
  loop_ = on;
  if (voice_)
    if (AudioSystem* s = ExistingSystem()) s->SetVoiceLoop(voice_, on);
}

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled()) return;
  AudioSystem& s = System();
  if (voice_) s.StopVoice(voice_);
  double from = startTime_;
  // A looping start wraps: 7 s into a 3 s clip starts at 1 s. The length test keeps fmod from
  // dividing by zero, which would give NaN.
  if (loop_ && clip_->LengthExact() > 0) from = std::fmod(from, clip_->LengthExact());
  voice_ = s.StartVoice(*this, clip_, from, loop_, Sanitized(volume_, 1), 1.0f, false);
  startTime_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return;
  // Volume and scale are passed separately so that a later volume change can be multiplied by the
  // same scale again.
  System().StartVoice(*this, clip, 0.0, false, Sanitized(volume_, 1), Sanitized(volumeScale, 1e6f), true);
}

void AudioSource::Stop() {
  startTime_ = 0;
  voice_ = 0;
  if (AudioSystem* s = ExistingSystem()) s->StopSource(*this);
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* s = ExistingSystem();
  // The id may outlast its voice when a clip runs out; ids are not reused, so a stale one simply
  // finds nothing.
  return voice_ && s && s->VoiceSounding(voice_);
}

int AudioSource::SoundingCount() const {
  const AudioSystem* s = ExistingSystem();
  return s ? s->SoundingCount(*this) : 0;
}

float AudioSource::Time() const {
  if (IsPlaying()) return static_cast<float>(ExistingSystem()->VoiceTime(voice_));
  return startTime_;
}

void AudioSource::SetTime(float seconds) {
  const float t = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  if (IsPlaying()) {
    ExistingSystem()->SeekVoice(voice_, t);
    return;
  }
  startTime_ = t;
}

// Scene data may hold any number; keep what Volume() reports inside 0..1.
void AudioSource::Awake() { volume_ = Sanitized(volume_, 1); }
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

GL_REFLECT(AudioSource) {
  r.Property("Clip", &AudioSource::SetClip);
  r.Property("Volume", &AudioSource::SetVolume);
  r.Property("Loop", &AudioSource::SetLoop);
}

}  // namespace eng
