// The part of audio that differs between a real device and silence. The audio system owns
// timing, looping, volume and the play record for both, and tells a backend only what
// should be sounding; so the silent backend keeps the device backend's timing exactly.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace eng {

class AudioClip;

enum class AudioBackendKind {
  Silent,  // plays nothing; used headless, when no device opens, or when asked
  Device,  // SDL_mixer on the platform's audio device
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual AudioBackendKind Kind() const = 0;
  // Makes `clip` ready to sound (decodes it); `bytes` is its file when the caller has it
  // at hand. False when this backend cannot play it.
  virtual bool Prepare(const AudioClip& clip, std::optional<std::string_view> bytes) = 0;
  // (Re)starts voice `voice` on `clip` at `position` seconds, with `volume` 0..1.
  virtual void Start(std::uint64_t voice, const AudioClip& clip, double position, bool loop, float volume) = 0;
  virtual void SetVolume(std::uint64_t voice, float volume) = 0;
  // The voice is over: `cut` silences it now; otherwise the tail that is still in the
  // device's buffers may finish sounding.
  virtual void Finish(std::uint64_t voice, bool cut) = 0;
  // Holds or resumes everything sounding (the application went to the background).
  virtual void SetPaused(bool paused) = 0;
  // Once a frame: lets the backend recycle what has finished sounding.
  virtual void Tick() {}
};

// Plays nothing; every call succeeds.
std::unique_ptr<AudioBackend> MakeSilentBackend();
// The SDL_mixer backend on the default device; nullptr (and one log line) when no device
// opens. `channels` is how many overlapping voices are mixed before more are allocated.
std::unique_ptr<AudioBackend> OpenMixerBackend(int channels = 32);

}  // namespace eng
