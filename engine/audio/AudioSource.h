// A player on a scene object: one clip that it plays (optionally looping, from a chosen
// position) and any number of overlapping one-shots. Volume applies at once to everything
// the source is sounding. Sounds end when the source is disabled, hidden or destroyed.
//
// Scene data fields: "Clip" (resource path or null), "Volume" (0..1), "Loop".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A different clip stops what the source plays from its clip and resets the start time
  // to 0; one-shots go on. Setting the clip it already has changes nothing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // 0 (silent) to 1 (full); out-of-range values are clamped, NaN counts as 0.
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // Applies to the clip playing now as well: switched on, it wraps instead of ending.
  bool Loop() const { return loop_; }
  void SetLoop(bool on);

  // (Re)starts the clip from the start time (0, or what SetTime gave while stopped). Does
  // nothing without a clip or while the source is disabled or hidden.
  void Play();
  // Plays `clip` once at Volume() x `volumeScale` (capped at 1) without stopping anything
  // the source is sounding, also earlier one-shots of the same clip. Does not loop.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  // Stops the clip and every one-shot; the start time goes back to 0.
  void Stop();

  // The clip started by Play is sounding (one-shots do not count).
  bool IsPlaying() const;
  // Sounds of this source now: the clip and its one-shots.
  int SoundingCount() const;

  // Play position of the clip in seconds: while playing, where it is (wrapped when
  // looping); while stopped, where the next Play starts.
  float Time() const;
  // While playing: jumps there (a position past the end of a clip that does not loop ends
  // it). While stopped: the next Play starts there. Negative or NaN counts as 0.
  void SetTime(float seconds);

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene data sets "Clip", "Volume" and "Loop" through the setters above, before the source
  // wakes; the defaults are below.

 private:
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  std::uint64_t voice_ = 0;  // the clip's voice, 0 when none
  float startTime_ = 0;
};

}  // namespace eng
