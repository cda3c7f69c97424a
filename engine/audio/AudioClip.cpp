/*
 * Derives a clip's name from its path and passes every load on to the current engine's
 * AudioSystem, whose cache lets callers share one clip. Scene fields take the same route, but
 * there a failed load becomes a FieldError.
 */
#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

namespace eng {

AudioClip::AudioClip(Key, std::string path, std::filesystem::path file, ClipInfo info)
    : path_(std::move(path)), file_(std::move(file)), info_(info) {
  // In "Sound/SFX/Jump" the last slash is at index 9, so the name starts at 10; a path without a
  // slash is its own name.
  const size_t slash = path_.find_last_of('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  return Engine::Current().System<AudioSystem>().LoadClip(path);
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadAll(std::string_view folder) {
  return Engine::Current().System<AudioSystem>().LoadAllClips(folder);
}

void ReadField(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, LoadContext&) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) throw FieldError("expected the resource path of an audio clip, got " + j.dump());
  const std::string path = j.get<std::string>();
  out = AudioClip::Load(path);
  if (!out) throw FieldError("no audio clip at \"" + path + "\" (a .wav or .ogg file)");
}

}  // namespace eng
