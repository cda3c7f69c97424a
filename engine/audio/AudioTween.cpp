/*
 * Builds a float tween whose getter and setter closures read and write one source's volume.
 */
#include "engine/audio/AudioTween.h"

namespace eng::Tweens {

Tween Volume(AudioSource& source, float end, float duration) {
  AudioSource* s = &source;
  return To<float>(
      s, [s] { return s->Volume(); }, [s](float v) { s->SetVolume(v); }, end, duration);
}

}  // namespace eng::Tweens
