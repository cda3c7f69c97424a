/*
 * Steps the tracked animators and particle bursts, and hands out clips and controllers from two
 * caches keyed by resource path. Components are held by handle, so a destroyed one simply reads as
 * empty until Animate drops its entry. The system also feeds WorldQuads, through two callbacks
 * that it sets for its own lifetime: the particle quads, and the sprites that the animators'
 * states may show later.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/reflect/ContentJson.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
using json = nlohmann::json;

namespace {

// Reads and parses a data file by resource path; one error line and nothing when it fails.
template <class T, class Parse>
std::shared_ptr<const T> LoadOnce(const std::string& kind, const std::string& path, const std::string& ext,
                                  Parse parse) {
  const auto file = Resources::Find(path, {ext});
  const std::string head = kind + " \"" + path + "\": ";
  if (!file) {
    Log::Error(head + "no file " + path + ext);
    return nullptr;
  }
  const auto text = Resources::ReadFile(*file);
  if (!text) {
    Log::Error(head + file->string() + ": cannot be read");
    return nullptr;
  }
  std::string why;
  std::optional<json> parsed = ParseContentJson(*text, why);
  if (!parsed) {
    Log::Error(head + file->string() + ": not JSON (" + why + ")");
    return nullptr;
  }
  const json& doc = *parsed;
  try {
    // The parsers report bad content by throwing. Catching it here turns a faulty data file into a
    // log line and a null result, so the exception does not reach the component that asked.
    return parse(doc);
  } catch (const std::exception& e) {
    Log::Error(head + file->string() + ": " + e.what());
    return nullptr;
  }
}

template <class H>
void DropDead(std::vector<H>& list) {
  std::erase_if(list, [](const H& h) { return !h; });
}

}  // namespace

AnimationSystem::AnimationSystem() {
  WorldQuads::SetCollector([this](std::vector<WorldQuad>& out) { CollectQuads(out); });
  WorldQuads::SetLaterArt([this](const WorldQuads::ArtVisitor& visit) {
    for (const Handle<Animator>& handle : animators_) {
      Animator* a = handle.Get();
      if (!a) continue;
      for (const Animator::SpriteFrames& frames : a->AllSpriteFrames())
        for (const std::string& sprite : *frames.sprites) visit(*frames.object, sprite);
    }
  });
}

// Both callbacks hold a bare `this`, so they must be gone before the system is.
AnimationSystem::~AnimationSystem() {
  WorldQuads::SetCollector({});
  WorldQuads::SetLaterArt({});
}

AnimationSystem& AnimationSystem::Get() { return Engine::Current().System<AnimationSystem>(); }

// Duplicates are not checked for: a component tracked twice would advance twice per frame.
// Animator guards against this with its own flag.
void AnimationSystem::Track(Animator& animator) { animators_.emplace_back(animator); }
void AnimationSystem::Track(ParticleBurst& burst) { bursts_.emplace_back(burst); }

// Animators go first, so a burst that a clip event adds to the list is advanced in the same call.
void AnimationSystem::Animate(float dt, float unscaledDt) {
  // By index: a clip event may create objects whose animators join the list meanwhile.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i].Get()) a->Advance(a->UpdateMode == AnimUpdateMode::UnscaledTime ? unscaledDt : dt);
  for (size_t i = 0; i < bursts_.size(); ++i)
    if (ParticleBurst* b = bursts_[i].Get()) b->Advance(b->UpdateMode == AnimUpdateMode::UnscaledTime ? unscaledDt : dt);
  // Left until both loops are done, because erasing during them would shift the entries that the
  // indices point at.
  DropDead(animators_);
  DropDead(bursts_);
}

std::shared_ptr<const AnimationClip> AnimationSystem::Clip(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto clip = LoadOnce<AnimationClip>("Animation clip", path, ".json",
                                      [&](const json& doc) { return ParseClip(doc, path); });
  // A failed load is stored too. The null entry is what keeps the file from being read and
  // reported again on the next request.
  clips_[path] = clip;
  return clip;
}

std::shared_ptr<const ControllerData> AnimationSystem::Controller(const std::string& path) {
  if (path.empty()) return nullptr;
  if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
  auto data = LoadOnce<ControllerData>("Animator controller", path, ".controller.json",
                                       [](const json& doc) { return ParseController(doc); });
  controllers_[path] = data;
  return data;
}

// Runs outside Animate, when the list may still hold handles of bursts destroyed since; hence the
// null test.
void AnimationSystem::CollectQuads(std::vector<WorldQuad>& out) const {
  for (const auto& h : bursts_)
    if (const ParticleBurst* b = h.Get(); b && b->gameObject().ActiveInHierarchy()) b->CollectQuads(out);
}

}  // namespace eng
