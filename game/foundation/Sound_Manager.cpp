/*
 * Plays the game's audio through three sources made in Awake: looping music, overlapping effects
 * and one voice line. Effect and music names go through Lookup, which searches the clips loaded in
 * Awake and falls back to loading by path; voice clips are loaded afresh on each call. Start
 * applies the stored sound option as a level, and BGM reads the option again when it switches
 * tracks. Until Awake has run the source handles are empty, and the playback calls then do
 * nothing.
 */
#include "game/foundation/Sound_Manager.h"

#include "engine/audio/AudioTween.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/foundation/OptionStore.h"
#include "game/foundation/SaveKeys.h"

GL_REFLECT(Sound_Manager) {
  r.Field("SoundLocal", &Sound_Manager::SoundLocal);
  r.Op("Play", &Sound_Manager::Play);
  r.Op("BGM", &Sound_Manager::BGM_Name);
  r.Op("BGM_Play", &Sound_Manager::BGM_Play);
  r.Op("BGM_Stop", &Sound_Manager::BGM_Stop);
  r.Op("Stop", &Sound_Manager::Stop);
  r.Op("Voice", &Sound_Manager::Voice);
}

std::string Sound_Manager::ReduceName(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void Sound_Manager::Awake() {
  BGM_Audio = gameObject().AddComponent<eng::AudioSource>();
  Voice_Audio = gameObject().AddComponent<eng::AudioSource>();
  Sound_Audio = gameObject().AddComponent<eng::AudioSource>();
  BGM_Audio->SetLoop(true);
  // Filled up front so that Lookup can usually answer from memory without a load.
  for (auto& c : eng::AudioClip::LoadAll(SoundLocal + "SFX")) SFX_List.push_back(std::move(c));
  for (auto& c : eng::AudioClip::LoadAll(SoundLocal + "BGM")) BGM_List.push_back(std::move(c));
}

void Sound_Manager::Start() {
  OptionStore* options = OptionStore::Find();
  float level = 1;
  if (options) {
    // With no stored option the sound counts as on, and "1" is written back. A stored value other
    // than "1" gives level 0.
    if (!options->Has(SaveKeys::SoundVolume)) {
      options->Set(SaveKeys::SoundVolume, "1");
    } else {
      level = options->Is(SaveKeys::SoundVolume, "1") ? 1.0f : 0.0f;
    }
  }
  Set_Volume("All", level);
}

std::shared_ptr<eng::AudioClip> Sound_Manager::Lookup(std::vector<std::shared_ptr<eng::AudioClip>>& library,
                                                     const std::string& folder, const std::string& name) {
  const std::string clipName = ReduceName(name);
  // Compares bare clip names, so two clips of the same name in different subfolders are one to
  // this search, and the first in the list wins.
  for (const auto& c : library)
    if (c->Name() == clipName) return c;
  // An empty name, such as "Girl/" leaves after reduction, would otherwise ask for the folder path
  // itself.
  if (clipName.empty()) return nullptr;
  auto loaded = eng::AudioClip::Load(SoundLocal + folder + clipName);
  // A late load joins the library, so the next request finds it in the loop above. A failed load
  // is not remembered and is tried again next time.
  if (loaded) library.push_back(loaded);
  return loaded;
}

void Sound_Manager::Play(const std::string& _name) {
  auto clip = Lookup(SFX_List, "SFX/", _name);
  if (clip && Sound_Audio) Sound_Audio->PlayOneShot(clip);
}

void Sound_Manager::Play_Wait(const std::string& _name, float _wait) {
  StartRoutine(PlayWait_CRT(_name, _wait), "PlayWait_CRT");
}

// The name is taken by value because the routine resumes after the caller's string may be gone.
eng::Routine Sound_Manager::PlayWait_CRT(std::string name, float wait) {
  co_await eng::Wait(wait);
  Play(name);
}

void Sound_Manager::BGM(const std::string& _name, float start) {
  auto clip = Lookup(BGM_List, "BGM/", _name);
  if (!clip || !BGM_Audio) return;  // the present track and its fade go on
  eng::Tweens::KillAll(*BGM_Audio, false);
  BGM_Audio->SetClip(clip);
  OptionStore* options = OptionStore::Find();
  const bool soundOff = options && options->Has(SaveKeys::SoundVolume) && !options->Is(SaveKeys::SoundVolume, "1");
  // Sets the level outright, since an earlier Fade_BGM may have left the source at 0.
  BGM_Audio->SetVolume(soundOff ? 0.0f : 1.0f);
  BGM_Audio->Play();
  BGM_Audio->SetTime(start);
  BGM_Audio->SetLoop(true);
}

void Sound_Manager::BGM_Play() {
  if (BGM_Audio) BGM_Audio->Play();
}

void Sound_Manager::Fade_BGM(float _volume, float _duration) {
  if (BGM_Audio) eng::Tweens::Volume(*BGM_Audio, _volume, _duration);
}

void Sound_Manager::BGM_Stop() {
  if (BGM_Audio) BGM_Audio->Stop();
}

void Sound_Manager::Stop() {
  BGM_Stop();
  if (Sound_Audio) Sound_Audio->Stop();
  if (Voice_Audio) Voice_Audio->Stop();
}

void Sound_Manager::Set_Volume(const std::string& _type, float _volume) {
  // An unknown type, even "bgm" in small letters, counts as all three.
  const bool all = _type != "BGM" && _type != "SFX" && _type != "Voice";
  if ((all || _type == "BGM") && BGM_Audio) BGM_Audio->SetVolume(_volume);
  if ((all || _type == "SFX") && Sound_Audio) Sound_Audio->SetVolume(_volume);
  if ((all || _type == "Voice") && Voice_Audio) Voice_Audio->SetVolume(_volume);
}

void Sound_Manager::Voice(const std::string& _name) {
  if (!Voice_Audio) return;
  Voice_Audio->Stop();
  // The name keeps its folders here, unlike in Lookup: "A/B" loads "Sound/Voice/A/B" with the
  // default SoundLocal.
  Voice_Audio->SetClip(eng::AudioClip::Load(SoundLocal + "Voice/" + _name));
  if (Voice_Audio->Clip()) Voice_Audio->Play();
}

bool Sound_Manager::isVoice(const std::string& _name) {
  if (!Voice_Audio) return false;
  // The test puts the clip on the voice source itself, so asking replaces whatever clip Voice set
  // there.
  Voice_Audio->SetClip(eng::AudioClip::Load(SoundLocal + "Voice/" + _name));
  return Voice_Audio->Clip() != nullptr;
}
