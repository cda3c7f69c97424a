// A sound loaded by resource path: "Sound/SFX/Jump" finds Sound/SFX/Jump.wav (or .ogg) in
// the first resource root that has it. Clips are shared and immutable; the audio system
// keeps every clip it loaded until the engine ends, so a path is read from disk once.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipFormat.h"

namespace eng {

struct LoadContext;

class AudioClip {
 public:
  // The clip at `path`, loaded once per engine; nullptr when no .wav or .ogg file is there
  // (silently) or the file is not a playable clip (with one error line).
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Every clip below `folder`, recursively, in the stable order of Resources::ListAll
  // (sorted by resource path). Files that are not playable clips are left out.
  static std::vector<std::shared_ptr<AudioClip>> LoadAll(std::string_view folder);

  // File name without folder and extension: "Sound/SFX/Girl/Girl_Dame" is "Girl_Dame".
  const std::string& Name() const { return name_; }
  // Resource path it was loaded by.
  const std::string& Path() const { return path_; }
  const std::filesystem::path& File() const { return file_; }
  // Length in seconds.
  float Length() const { return static_cast<float>(info_.Seconds()); }
  double LengthExact() const { return info_.Seconds(); }
  const ClipInfo& Info() const { return info_; }

  // Made by the audio system only (see AudioSystem::LoadClip).
  struct Key {
   private:
    friend class AudioSystem;
    Key() = default;
  };
  AudioClip(Key, std::string path, std::filesystem::path file, ClipInfo info);

 private:
  std::string path_;
  std::string name_;
  std::filesystem::path file_;
  ClipInfo info_;
};

// Scene data: a clip field is its resource path as text, or null for none.
void ReadField(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx);

}  // namespace eng
