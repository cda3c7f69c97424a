/*
 * Switches scenes in two stages: the new document is read, expanded and built off to the side, and
 * only then is the old scene destroyed and the new one handed to the World. Load and LoadAsync
 * merely record a request, which ProcessPending carries out through LoadNow. LoadNow and
 * LoadFromJson meet in SwitchTo, where a failure returns before anything live has changed.
 */
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/SceneBuilder.h"

namespace eng {
using json = nlohmann::json;

namespace {
// Reads and parses the scene file; logs and returns nothing on failure.
std::optional<json> ReadScene(std::string_view name, std::string& file) {
  auto path = Resources::Find("scenes/" + std::string(name), {".json"});
  // Used for messages only. It names the place under the first root, even if Find met the file in
  // another.
  file = (Resources::Root() / ("scenes/" + std::string(name) + ".json")).generic_string();
  if (!path || std::string(name).find('/') != std::string::npos) {
    Log::Error("Scene error in " + file + ": no such scene \"" + std::string(name) + "\"");
    return std::nullopt;
  }
  auto text = Resources::ReadFile(*path);
  if (!text) {
    Log::Error("Scene error in " + file + ": cannot read the file");
    return std::nullopt;
  }
  std::string why;
  std::optional<json> doc = ParseContentJson(*text, why);
  if (!doc) Log::Error("Scene error in " + file + ": " + why);
  return doc;
}
std::vector<SceneManager::DocumentExpander>& Expanders() {
  static std::vector<SceneManager::DocumentExpander> list;
  return list;
}
}  // namespace

void SceneManager::AddExpander(DocumentExpander expander) { Expanders().push_back(std::move(expander)); }

void SceneManager::Load(std::string_view name) {
  // One slot, not a queue: a second Load before the next ProcessPending replaces the first.
  pending_ = std::string(name);
  hasPending_ = true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = std::string(name);
  async_.push_back({op, Time::UnscaledNow() + AsyncLoadSeconds});
  return op;
}

void SceneManager::ProcessPending() {
  if (hasPending_) {
    // Cleared before loading, so that a Load called from an Awake of the new scene is kept for the
    // next ProcessPending instead of being wiped here.
    hasPending_ = false;
    const std::string name = std::move(pending_);
    LoadNow(name);
  }
  // Loads land in the order they were started, each once its load time has passed.
  while (!async_.empty() && Time::UnscaledNow() + 1e-6 >= async_.front().readyAt) {
    // The operation is copied out and its entry erased before LoadNow, because objects waking in
    // the new scene may call LoadAsync and move the vector's storage.
    auto op = async_.front().op;
    async_.erase(async_.begin());
    const bool ok = LoadNow(op->scene);
    op->done = true;
    op->failed = !ok;
  }
}

bool SceneManager::LoadNow(std::string_view name) {
  std::string file;
  auto doc = ReadScene(name, file);
  if (!doc) return false;
  return SwitchTo(name, *doc, file);
}

bool SceneManager::LoadFromJson(std::string_view name, const json& doc, std::string_view file) {
  return SwitchTo(name, doc, file);
}

// The reference holds until the next successful switch replaces settings_.
const json& SceneManager::ActiveSettings() const {
  static const json kNone = json::object();
  return settings_ ? *settings_ : kNone;
}

bool SceneManager::SwitchTo(std::string_view name, const json& source, std::string_view file) {
  // Build everything first: a bad file must leave the current scene untouched.
  DocumentBuilder builder{std::string(file)};
  json expanded;
  const json* docp = &source;
  try {
    if (!Expanders().empty() && source.is_object()) {
      // Expanders edit the document in place and the source is const, so they get a copy. Without
      // expanders the source is used directly and nothing is copied.
      expanded = source;
      for (const auto& e : Expanders()) e(expanded, std::string(file));
      docp = &expanded;
    }
  } catch (const BuildError& e) {
    Log::Error(e.what());
    return false;
  } catch (const json::exception& e) {
    // An expander reading a value of the wrong kind; it should have said which, but a bad
    // file must never take the game down.
    Log::Error("Scene error in " + std::string(file) + ": " + e.what());
    return false;
  }
  const json& doc = *docp;
  try {
    // The order of the tests matters: indexing a const json object with a missing key is
    // undefined, so contains has to come before doc["objects"].
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw BuildError("Scene error in " + std::string(file) + ": expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "settings" && it.key() != "comment")
        throw BuildError("Scene error in " + std::string(file) + ": unknown key \"" + it.key() + "\"");
    for (const auto& o : doc["objects"]) builder.BuildRoot(o);
    builder.Resolve();
  } catch (const BuildError& e) {
    Log::Error(e.what());
    return false;
  } catch (const json::exception& e) {
    Log::Error("Scene error in " + std::string(file) + ": " + e.what());
    return false;
  }
  Engine& engine = Engine::Current();
  World& world = engine.GetWorld();
  const int oldId = activeId_;
  world.DestroyScene(oldId);
  engine.NotifySceneUnloaded();
  // Ids only grow: the first switch goes from 1 to 2, the next to 3. Zero is never given out,
  // which World relies on to mark objects kept across loads. The new id is set before Adopt, so
  // objects created during an Awake already belong to the new scene.
  activeId_ = nextId_++;
  world.SetActiveSceneId(activeId_);
  active_ = std::string(name);
  settings_ = std::make_shared<const json>(doc.contains("settings") ? doc["settings"] : json::object());
  if (onSceneSettings) onSceneSettings(*settings_);
  // Adopt wakes the objects, so the active name, id and settings must all be in place by now.
  world.Adopt(builder.TakeObjects(), activeId_);
  if (onLoaded) onLoaded(active_);
  return true;
}

}  // namespace eng
