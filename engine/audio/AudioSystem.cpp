/*
 * Keeps a list of voices and works out from the engine clock, not from the device, where each one
 * is and whether it has ended. A voice stores an anchor, which is a position and the time it held,
 * and RawPosition adds the time passed since. The backend only follows: it is told to start,
 * change volume or finish, and onDevice records whether it knows the voice. Ended voices stay in
 * the list until Reap runs after drawing or a scene unload, so queries test Ended themselves.
 * Clips are cached by path, failures included.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MappedFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
const std::vector<std::string> kClipExtensions{".wav", ".ogg"};
// A voice counts as ended a microsecond early so that 30 frames of 1/60 s end a 0.5 s clip
// whatever the rounding of the frame clock.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem() {
  const bool headless = !Engine::HasCurrent() || Engine::Current().GetConfig().headless;
  if (!headless) backend_ = OpenMixerBackend();
  // Covers both the headless case and a device that did not open, so backend_ is never null
  // afterwards and the other methods use it unchecked.
  if (!backend_) backend_ = MakeSilentBackend();
  recording_ = backend_->Kind() == AudioBackendKind::Silent;
}

AudioSystem::~AudioSystem() {
  for (Voice& v : voices_)
    if (v.onDevice) backend_->Finish(v.id, true);
  voices_.clear();
  backend_.reset();  // releases decoded clips while the clips still exist
  clips_.clear();
}

bool AudioSystem::UseBackend(AudioBackendKind kind) {
  if (kind == backend_->Kind()) return true;
  // The new backend is opened before the old one is touched, so a failure leaves everything
  // sounding as it was.
  std::unique_ptr<AudioBackend> next = kind == AudioBackendKind::Device ? OpenMixerBackend() : MakeSilentBackend();
  if (!next) return false;
  for (Voice& v : voices_) {
    if (v.onDevice) backend_->Finish(v.id, true);
    // The new backend knows none of these voices. While paused they stay unmarked, and UnPause
    // starts them.
    v.onDevice = false;
  }
  backend_ = std::move(next);
  if (!paused_)
    for (Voice& v : voices_)
      if (!Ended(v)) StartOnDevice(v);
  return true;
}

// ---- clips ----

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view path) {
  // A null entry is a hit too, so a file already found bad returns null without being read again.
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  const auto file = Resources::Find(path, kClipExtensions);
  if (!file) return nullptr;  // absent clips are looked up again next time
  // Mapped, so that a track's length costs the pages of its header, not a copy of it all.
  const MappedFile mapped(*file);
  std::optional<std::string> read;
  // Fallback when mapping fails. The view below points into either mapped or read, so both must
  // live until Prepare returns.
  if (!mapped) read = Resources::ReadFile(*file);
  const std::optional<std::string_view> bytes =
      mapped ? std::optional<std::string_view>(mapped.View()) : read ? std::optional<std::string_view>(*read) : std::nullopt;
  std::shared_ptr<AudioClip> clip;
  if (bytes) {
    if (const auto info = ReadClipInfo(*bytes)) {
      clip = std::make_shared<AudioClip>(AudioClip::Key{}, std::string(path), *file, *info);
      if (!backend_->Prepare(*clip, *bytes)) clip.reset();
    }
  }
  // A bad file is remembered as such so that it is reported once, not on every play.
  if (!clip) Log::Error("Audio: " + file->generic_string() + " is not a playable WAV or Ogg clip");
  clips_.emplace(std::string(path), clip);
  return clip;
}

std::vector<std::shared_ptr<AudioClip>> AudioSystem::LoadAllClips(std::string_view folder) {
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const std::string& path : Resources::ListAll(folder, kClipExtensions))
    if (auto clip = LoadClip(path)) out.push_back(std::move(clip));
  return out;
}

size_t AudioSystem::LoadedClipCount() const {
  return static_cast<size_t>(
      std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return c.second != nullptr; }));
}

// ---- pause ----

void AudioSystem::Pause() {
  if (paused_) return;
  // Positions must be taken before paused_ is set, because RawPosition ignores the clock from then
  // on. A voice anchored at 0 s at time 10 and paused at time 12 is stored at 2 s.
  for (Voice& v : voices_) v.anchorPos = RawPosition(v);
  paused_ = true;
  backend_->SetPaused(true);
}

void AudioSystem::UnPause() {
  if (!paused_) return;
  paused_ = false;
  const double now = Now();
  // Moving the anchor time to now leaves the pause out of the position: stored at 2 s and resumed
  // at time 20, the voice is at 3 s at time 21, not 11 s.
  for (Voice& v : voices_) v.anchorTime = now;
  backend_->SetPaused(false);
  for (Voice& v : voices_)
    if (!v.onDevice && !Ended(v)) StartOnDevice(v);
}

// ---- record and observation ----

int AudioSystem::CountPlays(std::string_view clipName) const {
  return static_cast<int>(
      std::count_if(plays_.begin(), plays_.end(), [&](const AudioPlay& p) { return p.clip == clipName; }));
}

std::vector<AudioVoiceInfo> AudioSystem::Sounding() const {
  std::vector<AudioVoiceInfo> out;
  for (const Voice& v : voices_)
    if (!Ended(v))
      out.push_back({v.clip->Name(), v.source, v.oneShot, v.loop, v.volume, static_cast<float>(VoiceTime(v.id))});
  return out;
}

int AudioSystem::MixerLevel(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  // Rounds to the nearest step: 0.5 gives 64, and 0.003 gives 0.38, which becomes 0.
  return static_cast<int>(std::lround(std::min(volume, 1.0f) * 128.0f));
}

void AudioSystem::Draw() { Reap(); }
void AudioSystem::SceneUnloaded() { Reap(); }

// ---- voices ----

std::uint64_t AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, double position, bool loop,
                                      float volume, float scale, bool oneShot) {
  Voice v;
  v.id = nextVoice_++;
  v.clip = std::move(clip);
  v.source = Handle<AudioSource>(source);
  v.scale = scale;
  // The product is capped but the scale is kept whole. Volume 0.8 with scale 2 sounds at 1, and
  // lowering the source to 0.3 later gives 0.6.
  v.volume = std::min(1.0f, volume * scale);
  v.loop = loop;
  v.oneShot = oneShot;
  v.anchorPos = position;
  v.anchorTime = Now();
  if (recording_) {
    AudioPlay p;
    p.clip = v.clip->Name();
    p.clipPath = v.clip->Path();
    p.source = v.source;
    p.sourceObject = source.gameObject().Name();
    p.volume = v.volume;
    p.loop = loop;
    p.oneShot = oneShot;
    p.startTime = static_cast<float>(position);
    p.frame = Engine::Current().GetTime().frame;
    p.realTime = Now();
    plays_.push_back(std::move(p));
  }
  voices_.push_back(std::move(v));
  Voice& added = voices_.back();
  // A voice that starts past its end is still listed and recorded and gets an id, but the backend
  // never hears of it; Reap removes it.
  if (!paused_ && !Ended(added)) StartOnDevice(added);
  return added.id;
}

bool AudioSystem::VoiceSounding(std::uint64_t id) const {
  const Voice* v = Find(id);
  return v && !Ended(*v);
}

double AudioSystem::VoiceTime(std::uint64_t id) const {
  const Voice* v = Find(id);
  if (!v || Ended(*v)) return 0;
  const double pos = RawPosition(*v);
  return v->loop ? std::fmod(pos, v->clip->LengthExact()) : pos;
}

void AudioSystem::SeekVoice(std::uint64_t id, double position) {
  Voice* v = Find(id);
  if (!v || Ended(*v)) return;
  // The Ended test above has ruled out a zero length, so fmod has a valid divisor. Seeking to 7 s
  // in a looping 3 s clip lands at 1 s.
  Reanchor(*v, v->loop ? std::fmod(position, v->clip->LengthExact()) : position);
  if (Ended(*v)) {
    Remove(id, true);
    return;
  }
  Restart(*v);
}

void AudioSystem::SetVoiceLoop(std::uint64_t id, bool loop) {
  Voice* v = Find(id);
  if (!v || Ended(*v) || v->loop == loop) return;
  // The wrapped position is read while the old loop flag still holds. A 3 s loop that has run 7 s
  // is at 1 s; without the new anchor, switching the loop off would leave it at 7 s and end it at
  // once.
  const double pos = VoiceTime(id);
  v->loop = loop;
  Reanchor(*v, pos);
  // A mixer channel's loop count is fixed when it starts.
  Restart(*v);
}

void AudioSystem::StopVoice(std::uint64_t id) { Remove(id, true); }

void AudioSystem::StopSource(const AudioSource& source) {
  // Ids are collected first because Remove erases from voices_, which would break a loop running
  // over it.
  std::vector<std::uint64_t> ids;
  for (const Voice& v : voices_)
    if (v.source.Get() == &source) ids.push_back(v.id);
  for (std::uint64_t id : ids) Remove(id, true);
}

void AudioSystem::SetSourceVolume(const AudioSource& source, float volume) {
  for (Voice& v : voices_) {
    if (v.source.Get() != &source) continue;
    v.volume = std::min(1.0f, volume * v.scale);
    if (v.onDevice) backend_->SetVolume(v.id, v.volume);
  }
}

int AudioSystem::SoundingCount(const AudioSource& source) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return v.source.Get() == &source && !Ended(v); }));
}

double AudioSystem::Now() const { return Engine::HasCurrent() ? Engine::Current().GetTime().unscaledNow : 0.0; }

// Not wrapped: for a looping voice this grows past the clip's length, and callers apply fmod where
// they need the place within the clip.
double AudioSystem::RawPosition(const Voice& v) const { return v.anchorPos + (paused_ ? 0.0 : Now() - v.anchorTime); }

bool AudioSystem::Ended(const Voice& v) const {
  const double length = v.clip->LengthExact();
  // A clip without length counts as ended even when looping, which also keeps the fmod calls on
  // sounding voices from dividing by zero.
  if (length <= 0) return true;
  return !v.loop && RawPosition(v) >= length - kEndSlack;
}

// The pointer is good only until voices_ next grows or shrinks, so use it before any StartVoice or
// Remove.
AudioSystem::Voice* AudioSystem::Find(std::uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(std::uint64_t id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioSystem::Reanchor(Voice& v, double position) {
  v.anchorPos = std::max(0.0, position);
  v.anchorTime = Now();
}

void AudioSystem::StartOnDevice(Voice& v) {
  // Prepare is asked again because the clip may have been loaded under another backend; no file
  // bytes are at hand here.
  if (!backend_->Prepare(*v.clip, std::nullopt)) return;  // stays timed, but silent
  backend_->Start(v.id, *v.clip, VoiceTime(v.id), v.loop, v.volume);
  v.onDevice = true;
}

void AudioSystem::Restart(Voice& v) {
  if (paused_) {
    // Restarting a paused mixer channel would unpause it; start it again on UnPause.
    if (v.onDevice) backend_->Finish(v.id, true);
    v.onDevice = false;
    return;
  }
  StartOnDevice(v);
}

void AudioSystem::Remove(std::uint64_t id, bool cut) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  // An id that is 0 or already removed is ignored, so callers may stop a voice that has since
  // ended.
  if (it == voices_.end()) return;
  if (it->onDevice) backend_->Finish(id, cut);
  voices_.erase(it);
}

void AudioSystem::Reap() {
  std::vector<std::pair<std::uint64_t, bool>> over;  // id, cut
  for (const Voice& v : voices_) {
    // A voice whose source is gone is cut at once, while one that ran its length may let its
    // buffered tail sound.
    if (!v.source)
      over.emplace_back(v.id, true);
    else if (Ended(v))
      over.emplace_back(v.id, false);
  }
  for (const auto& [id, cut] : over) Remove(id, cut);
  backend_->Tick();
}

}  // namespace eng
