// The engine's audio: clips by path, voices that sound for their clip's length on the
// frame clock, and one of two backends underneath (SDL_mixer or silent).
//
//   auto& audio = eng::Engine::Current().System<eng::AudioSystem>();
//
// Timing follows the engine's unscaled frame time (a pause menu's time scale of 0 leaves
// music running): a voice started during frame N has played k frame times during frame
// N + k, with either backend. A clip of length L that does not loop ends on the first
// frame at which it has played L seconds; a looping one wraps to the start.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace eng {

class AudioSource;

// One start of a sound, as recorded for tests and tools.
struct AudioPlay {
  std::string clip;            // clip name ("Jump")
  std::string clipPath;        // resource path it was loaded by ("Sound/SFX/Jump")
  Handle<AudioSource> source;  // empty once the source is gone
  std::string sourceObject;    // name of the source's object when it played
  float volume = 1;            // 0..1, the source's volume times the one-shot's scale
  bool loop = false;
  bool oneShot = false;     // PlayOneShot rather than Play
  float startTime = 0;      // play position it started from, seconds
  std::uint64_t frame = 0;  // engine frame (Time::Frame()) it started on
  double realTime = 0;      // unscaled seconds since the engine started
};

// A voice that is sounding now.
struct AudioVoiceInfo {
  std::string clip;
  Handle<AudioSource> source;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;
  float time = 0;  // play position, seconds (wrapped when looping)
};

class AudioSystem : public EngineSystem {
 public:
  // Silent when the engine runs headless, otherwise the device, falling back to silent
  // (with one log line) when no device opens.
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioBackendKind Backend() const { return backend_->Kind(); }
  // Switches backend, carrying over what is sounding. Device may fail (no audio device):
  // then the backend stays as it was and the result is false.
  bool UseBackend(AudioBackendKind kind);

  // See AudioClip::Load and AudioClip::LoadAll.
  std::shared_ptr<AudioClip> LoadClip(std::string_view path);
  std::vector<std::shared_ptr<AudioClip>> LoadAllClips(std::string_view folder);
  size_t LoadedClipCount() const;

  // For the application going to the background and coming back: holds every voice where
  // it is (positions stop advancing) and resumes them. Sounds started while paused wait.
  void Pause();
  void UnPause();
  bool Paused() const { return paused_; }

  // Every play since the engine started or ClearPlays, in order. Recording is on by
  // default with the silent backend and off with the device one.
  const std::vector<AudioPlay>& Plays() const { return plays_; }
  int CountPlays(std::string_view clipName) const;
  void ClearPlays() { plays_.clear(); }
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }

  std::vector<AudioVoiceInfo> Sounding() const;

  // Mixer volume 0..128 for a volume 0..1.
  static int MixerLevel(float volume);

  // Voices that ended, or whose source is gone, are let go after each frame's drawing.
  void Draw() override;
  void SceneUnloaded() override;

 private:
  friend class AudioSource;
  struct Voice {
    std::uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    Handle<AudioSource> source;
    float scale = 1;   // one-shot volume scale
    float volume = 1;  // sounding volume
    bool loop = false;
    bool oneShot = false;
    bool onDevice = false;  // the backend was told to start it
    double anchorPos = 0;   // play position at anchorTime
    double anchorTime = 0;  // unscaled engine time
  };

  // Used by AudioSource.
  std::uint64_t StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, double position, bool loop,
                           float volume, float scale, bool oneShot);
  bool VoiceSounding(std::uint64_t id) const;
  // Play position of a sounding voice, wrapped when looping; 0 for none.
  double VoiceTime(std::uint64_t id) const;
  void SeekVoice(std::uint64_t id, double position);
  void SetVoiceLoop(std::uint64_t id, bool loop);
  void StopVoice(std::uint64_t id);
  void StopSource(const AudioSource& source);
  void SetSourceVolume(const AudioSource& source, float volume);
  int SoundingCount(const AudioSource& source) const;

  double Now() const;
  double RawPosition(const Voice& v) const;
  bool Ended(const Voice& v) const;
  Voice* Find(std::uint64_t id);
  const Voice* Find(std::uint64_t id) const;
  void Reanchor(Voice& v, double position);
  void StartOnDevice(Voice& v);
  void Restart(Voice& v);
  void Remove(std::uint64_t id, bool cut);
  void Reap();

  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;  // null: a bad file
  std::vector<Voice> voices_;
  std::vector<AudioPlay> plays_;
  std::uint64_t nextVoice_ = 1;
  bool paused_ = false;
  bool recording_ = true;
};

}  // namespace eng
