// All of the game's audio: one music track at a time, overlapping effects, one voice line.
// Everyone else asks for sounds by name; the clips live here for the whole run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/foundation/Singleton.h"

enum class BGM_State { Off = 0, On = 1, Fade = 2 };

class Sound_Manager : public Singleton<Sound_Manager> {
 public:
  std::string SoundLocal = "Sound/";
  eng::Handle<eng::AudioSource> BGM_Audio;
  eng::Handle<eng::AudioSource> Sound_Audio;
  eng::Handle<eng::AudioSource> Voice_Audio;
  BGM_State State = BGM_State::On;
  std::vector<std::shared_ptr<eng::AudioClip>> SFX_List;
  std::vector<std::shared_ptr<eng::AudioClip>> BGM_List;

  void Awake() override;
  void Start() override;

  // Plays an effect once, overlapping what still sounds. The name may carry folders
  // ("Girl/Girl_Jump_0"); only the part after the last "/" is looked up.
  void Play(const std::string& _name);
  void Play_Wait(const std::string& _name, float _wait);
  // Switches the music: cancels a running fade, starts the track at `start` seconds, looping,
  // at full level unless the sound option is off.
  void BGM(const std::string& _name, float start);
  void BGM_Name(const std::string& _name) { BGM(_name, 0); }
  void BGM_Play();
  void Fade_BGM(float _volume, float _duration);
  void BGM_Stop();
  void Stop();
  // "BGM", "SFX", "Voice", or anything else for all three.
  void Set_Volume(const std::string& _type, float _volume);
  void Voice(const std::string& _name);
  bool isVoice(const std::string& _name);

  // Everything after the last "/" of a name.
  static std::string ReduceName(const std::string& name);

 private:
  eng::Routine PlayWait_CRT(std::string name, float wait);
  std::shared_ptr<eng::AudioClip> Lookup(std::vector<std::shared_ptr<eng::AudioClip>>& library,
                                         const std::string& folder, const std::string& name);
};
