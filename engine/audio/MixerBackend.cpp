// SDL_mixer on the default device. Every voice gets a mixer channel of its own, chosen by
// us rather than by Mix_PlayChannel(-1, ...), so that a channel is never handed to another
// voice while the one that had it may still be sounding its last buffer.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipFormat.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MappedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {

constexpr int kMaxChannels = 1024;
// Clips this long or longer (the music) are decoded when they start playing and let go
// again once they have been silent for kReleaseAfterTicks frames: decoded for the device
// (floats) every track would stay resident at twice its file's size. Shorter clips (the
// effects) are decoded when they load and stay ready.
constexpr std::uint64_t kDecodeOnPlayBytes = 1 << 20;
constexpr std::uint64_t kReleaseAfterTicks = 600;

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend(int channels, bool ownsSubsystem) : ownsSubsystem_(ownsSubsystem) {
    Uint16 format = AUDIO_S16SYS;
    int deviceChannels = 2;
    Mix_QuerySpec(&rate_, &format, &deviceChannels);
    frameBytes_ = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(deviceChannels);
    format_ = format;
    deviceChannels_ = std::max(1, deviceChannels);
    Grow(channels);
    // Voices sum with headroom; the finished mix is brought back up and limited.
    limiter_ = std::make_unique<Limiter>(rate_, deviceChannels_, kMixCeilingDb);
    Mix_MasterVolume(static_cast<int>(std::lround(MIX_MAX_VOLUME * kMixHeadroom)));
    Mix_SetPostMix(&MixerBackend::PostMix, this);
  }

  ~MixerBackend() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) FreePart(c);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  AudioBackendKind Kind() const override { return AudioBackendKind::Device; }

  bool Prepare(const AudioClip& clip, std::optional<std::string_view> bytes) override {
    if (chunks_.count(&clip) || deferred_.count(&clip)) return true;
    std::error_code ec;
    const std::uintmax_t size = bytes ? bytes->size() : std::filesystem::file_size(clip.File(), ec);
    if (!ec && size >= kDecodeOnPlayBytes) {
      deferred_.insert(&clip);  // its header was read when it loaded
      return true;
    }
    return Decode(clip, bytes);
  }

  void Start(std::uint64_t voice, const AudioClip& clip, double position, bool loop, float volume) override {
    auto found = chunks_.find(&clip);
    if (found == chunks_.end() && deferred_.count(&clip) && Decode(clip, std::nullopt)) found = chunks_.find(&clip);
    if (found == chunks_.end()) return;
    lastSounded_[&clip] = ticks_;
    int ch = ChannelOf(voice);
    if (ch >= 0) {
      Mix_HaltChannel(ch);
      FreePart(channels_[static_cast<size_t>(ch)]);
    } else {
      ch = FreeChannel();
      if (ch < 0) return;  // a thousand voices at once: this one stays silent
    }
    Channel& c = channels_[static_cast<size_t>(ch)];
    c.voice = voice;
    c.clip = &clip;
    c.draining = false;
    Mix_Chunk* chunk = found->second;
    const size_t total = chunk->alen;
    size_t offset = static_cast<size_t>(std::max(0.0, std::floor(position * rate_))) * frameBytes_;
    offset = std::min(offset, total - total % frameBytes_);
    if (offset > 0) {
      if (loop) {
        // Looping from a position: a copy that starts there and wraps, looped whole.
        c.rotated.assign(chunk->abuf + offset, chunk->abuf + total);
        c.rotated.insert(c.rotated.end(), chunk->abuf, chunk->abuf + offset);
        c.part = Mix_QuickLoad_RAW(c.rotated.data(), static_cast<Uint32>(c.rotated.size()));
      } else if (offset < total) {
        c.part = Mix_QuickLoad_RAW(chunk->abuf + offset, static_cast<Uint32>(total - offset));
      }
      if (!c.part) {
        Release(c);
        return;
      }
      chunk = c.part;
    }
    Mix_Volume(ch, AudioSystem::MixerLevel(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
      Log::Error(std::string("Audio: cannot play: ") + Mix_GetError());
      Release(c);
      return;
    }
    if (paused_) Mix_Pause(ch);
  }

  void SetVolume(std::uint64_t voice, float volume) override {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, AudioSystem::MixerLevel(volume));
  }

  void Finish(std::uint64_t voice, bool cut) override {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Channel& c = channels_[static_cast<size_t>(ch)];
    if (cut) {
      Mix_HaltChannel(ch);
      Release(c);
    } else {
      // Clearing the voice hides the channel from later volume or finish calls, while the draining
      // flag keeps it from being reused during its tail.
      c.voice = 0;
      c.draining = true;
    }
  }

  void SetPaused(bool paused) override {
    paused_ = paused;
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

  void Tick() override {
    ++ticks_;
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].draining && !Mix_Playing(static_cast<int>(i))) Release(channels_[i]);
    // Long clips decoded for playing go once no channel has sounded them for a while.
    for (const AudioClip* clip : deferred_) {
      auto chunk = chunks_.find(clip);
      if (chunk == chunks_.end()) continue;
      bool sounding = false;
      for (size_t i = 0; i < channels_.size() && !sounding; ++i)
        sounding = channels_[i].clip == clip && (channels_[i].voice != 0 || Mix_Playing(static_cast<int>(i)));
      if (sounding) {
        lastSounded_[clip] = ticks_;
      } else if (ticks_ - lastSounded_[clip] > kReleaseAfterTicks) {
        Forget(clip);
      }
    }
  }

 private:
  // On the audio thread: the mixed buffer, before it goes to the device.
  static void PostMix(void* self, Uint8* stream, int len) {
    auto* b = static_cast<MixerBackend*>(self);
    const size_t frames = static_cast<size_t>(len) / b->frameBytes_;
    const size_t n = frames * static_cast<size_t>(b->deviceChannels_);
    if (b->format_ == AUDIO_F32SYS) {
      auto* x = reinterpret_cast<float*>(stream);
      for (size_t i = 0; i < n; ++i) x[i] /= kMixHeadroom;
      b->limiter_->Process(x, frames);
    } else if (b->format_ == AUDIO_S16SYS) {
      auto* x = reinterpret_cast<Sint16*>(stream);
      b->scratch_.resize(n);
      for (size_t i = 0; i < n; ++i) b->scratch_[i] = static_cast<float>(x[i]) / 32768.0f / kMixHeadroom;
      b->limiter_->Process(b->scratch_.data(), frames);
      for (size_t i = 0; i < n; ++i) x[i] = static_cast<Sint16>(std::lround(b->scratch_[i] * 32767.0f));
    }
  }

  // Decodes `clip` (from `bytes`, else its file) into chunks_.
  bool Decode(const AudioClip& clip, std::optional<std::string_view> bytes) {
    std::optional<std::string> read;
    std::unique_ptr<MappedFile> file;
    if (!bytes) {
      file = std::make_unique<MappedFile>(clip.File());
      if (*file) {
        bytes = file->View();
      } else {
        read = Resources::ReadFile(clip.File());
        if (!read) return false;
        bytes = *read;
      }
    }
    if (DecodePcmToFloat(clip, *bytes)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!chunk) {
      Log::Error("Audio: cannot decode " + clip.File().generic_string() + ": " + Mix_GetError());
      return false;
    }
    chunks_[&clip] = chunk;
    return true;
  }
  // 16-bit samples at the device's rate and channels for a device that mixes floats: each
  // sample times 1/32768, exactly what SDL's conversion gives, in a few milliseconds where
  // SDL's loader takes tens (a track starting would show as a hitch).
  bool DecodePcmToFloat(const AudioClip& clip, std::string_view bytes) {
    if (format_ != AUDIO_F32SYS) return false;
    const std::optional<WavPcm> pcm = FindWavPcm(bytes, bytes.size());
    if (!pcm || pcm->sampleRate != static_cast<std::uint32_t>(rate_) ||
        pcm->channels != static_cast<std::uint16_t>(deviceChannels_) || pcm->bytes / 2 * sizeof(float) > 0x7fffffffu)
      return false;
    std::vector<float>& out = converted_[&clip];
    out.resize(static_cast<size_t>(pcm->bytes / 2));
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data() + pcm->offset);
    for (size_t i = 0; i < out.size(); ++i) {
      const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[2 * i] | (in[2 * i + 1] << 8)));
      out[i] = static_cast<float>(v) * (1.0f / 32768.0f);
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out.data()), static_cast<Uint32>(out.size() * sizeof(float)));
    if (!chunk) {
      converted_.erase(&clip);
      return false;
    }
    chunks_[&clip] = chunk;
    return true;
  }
  // Frees a decoded clip that no channel is using.
  void Forget(const AudioClip* clip) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return;
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].clip == clip) {
        Mix_HaltChannel(static_cast<int>(i));
        Release(channels_[i]);
      }
    Mix_FreeChunk(it->second);  // a quick-loaded chunk leaves its samples to us
    chunks_.erase(it);
    converted_.erase(clip);
  }

  struct Channel {
    std::uint64_t voice = 0;    // 0: no voice owns it
    const AudioClip* clip = nullptr;  // what it plays
    bool draining = false;      // ended for us, maybe still sounding its tail
    Mix_Chunk* part = nullptr;  // a view into (or rotated copy of) a clip's chunk
    std::vector<Uint8> rotated;
  };

  // The id must not be 0, which would match a channel that no voice owns.
  int ChannelOf(std::uint64_t voice) const {
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].voice == voice) return static_cast<int>(i);
    return -1;
  }

  int FreeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
      Channel& c = channels_[i];
      if (c.voice != 0) continue;
      // An idle draining channel can be taken here without waiting for the next Tick.
      if (c.draining) {
        if (Mix_Playing(static_cast<int>(i))) continue;
        Release(c);
      }
      return static_cast<int>(i);
    }
    const size_t had = channels_.size();
    if (had >= kMaxChannels) return -1;
    // Doubles, with a floor of 8 and the ceiling above: 1 becomes 8, 16 becomes 32, 600 becomes
    // 1024. The first new channel has the old count as its index.
    Grow(static_cast<int>(std::min<size_t>(kMaxChannels, std::max<size_t>(8, had * 2))));
    return static_cast<int>(had);
  }

  // Records may move in memory, but moving a vector keeps its heap buffer, so a part pointing into
  // `rotated` stays valid.
  void Grow(int count) {
    Mix_AllocateChannels(count);
    channels_.resize(static_cast<size_t>(count));
  }

  static void FreePart(Channel& c) {
    // The chunk header is freed before the buffer it points into.
    if (c.part) Mix_FreeChunk(c.part);  // a quick-loaded chunk does not own its samples
    c.part = nullptr;
    c.rotated.clear();
    c.rotated.shrink_to_fit();
  }

  void Release(Channel& c) {
    FreePart(c);
    c.voice = 0;
    c.clip = nullptr;
    c.draining = false;
  }

  std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
  std::unordered_set<const AudioClip*> deferred_;  // long clips: decoded while they play
  std::unordered_map<const AudioClip*, std::uint64_t> lastSounded_;
  std::uint64_t ticks_ = 0;
  std::unordered_map<const AudioClip*, std::vector<float>> converted_;  // behind quick-loaded chunks
  std::vector<Channel> channels_;
  int rate_ = 44100;
  size_t frameBytes_ = 4;
  Uint16 format_ = AUDIO_S16SYS;
  int deviceChannels_ = 2;
  std::unique_ptr<Limiter> limiter_;
  std::vector<float> scratch_;
  bool paused_ = false;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenMixerBackend(int channels) {
  const bool ownsSubsystem = !SDL_WasInit(SDL_INIT_AUDIO);
  if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    Log::Info(std::string("Audio: no audio device (") + SDL_GetError() + "); playing silently");
    return nullptr;
  }
  // Ogg support is optional: without it .ogg clips fail to decode and play silently.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
  // Float samples: the mix sums without clipping until the limiter has had its say.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) < 0) {
    Log::Info(std::string("Audio: no audio device (") + Mix_GetError() + "); playing silently");
    Mix_Quit();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerBackend>(std::max(1, channels), ownsSubsystem);
}

}  // namespace eng
