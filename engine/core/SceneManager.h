// Scenes by name (assets/scenes/NAME.json). A load switches at the start of the next
// frame; an asynchronous load reports when it is done and switches as soon as it is.
// A scene that fails to build is reported in one log line and the current one stays.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AsyncLoad {
  bool done = false;
  bool failed = false;
  std::string scene;
};

class SceneManager {
 public:
  // Queues a switch to the named scene at the start of the next frame.
  void Load(std::string_view name);
  // Starts a background load; the switch happens on the frame it finishes. A background load
  // takes at least AsyncLoadSeconds of real time, as loading from storage does, so that a
  // curtain drawn over the change has time to close.
  std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
  float AsyncLoadSeconds = 0.5f;
  // Builds and switches now (application start, tests). False, with a log line, on error.
  bool LoadNow(std::string_view name);
  // Switches now to a scene given as JSON (tests and tools).
  bool LoadFromJson(std::string_view name, const nlohmann::json& doc, std::string_view file = "(memory)");
  const std::string& ActiveName() const { return active_; }
  int ActiveId() const { return activeId_; }
  // Applies a queued switch; called by the main loop at the start of a frame.
  void ProcessPending();
  // Called after a scene has been built and its objects have woken.
  std::function<void(const std::string&)> onLoaded;
  // Called with the scene's "settings" object (or {}) before its objects wake; media
  // modules read theirs from it (gravity, clear colour).
  std::function<void(const nlohmann::json&)> onSceneSettings;
  // The active scene's "settings" object ({} before the first scene or when it has none),
  // for modules made after the scene was loaded.
  const nlohmann::json& ActiveSettings() const;
  // Rewrites a scene document before it is built (a level adds the objects of the map its
  // settings name). Throws BuildError with the line to log; the scene then does not load.
  using DocumentExpander = std::function<void(nlohmann::json& doc, const std::string& file)>;
  static void AddExpander(DocumentExpander expander);

 private:
  bool SwitchTo(std::string_view name, const nlohmann::json& doc, std::string_view file);
  std::string active_;
  int activeId_ = 1;
  int nextId_ = 2;
  std::string pending_;
  bool hasPending_ = false;
  struct InFlight {
    std::shared_ptr<AsyncLoad> op;
    double readyAt;
  };
  std::vector<InFlight> async_;  // several may be under way; each switches when it lands
  std::shared_ptr<const nlohmann::json> settings_;
};

}  // namespace eng
