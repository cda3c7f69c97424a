/*
 * Turns controller JSON into state records and throws FieldError on a wrong type or an unknown
 * key. ParseController checks the outer object, then passes each list entry to ReadField, so both
 * entry points apply the same rules to a state.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/ContentJson.h"

#include <nlohmann/json.hpp>

namespace eng {
using json = nlohmann::json;

namespace {
// The key must be present: a const lookup of a missing key is undefined in nlohmann::json, so
// callers test contains() first or have required it.
std::string Text(const json& j, const char* key) {
  if (!j[key].is_string()) throw FieldError(std::string("\"") + key + "\": expected text, got " + j[key].dump());
  return j[key].get<std::string>();
}
}  // namespace

void ReadField(const json& j, AnimatorState& out, LoadContext&) {
  if (!j.is_object()) throw FieldError("expected {\"name\", \"clip\", \"speed\"}, got " + j.dump());
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "clip" && it.key() != "speed" && it.key() != "next")
      throw FieldError("unknown key \"" + it.key() + "\" in a state");
  if (!j.contains("name")) throw FieldError("a state needs a \"name\"");
  // Clears whatever the target held, so keys left out fall back to the defaults, such as speed 1.
  out = {};
  out.name = Text(j, "name");
  if (out.name.empty()) throw FieldError("a state's \"name\" cannot be empty");
  if (j.contains("clip")) out.clip = Text(j, "clip");
  if (j.contains("next")) out.next = Text(j, "next");
  if (j.contains("speed")) {
    const std::optional<float> speed = ContentFloat(j["speed"]);
    if (!speed) throw FieldError("\"speed\": expected a number, got " + j["speed"].dump());
    out.speed = *speed;
  }
}

std::shared_ptr<ControllerData> ParseController(const json& doc) {
  if (!doc.is_object()) throw FieldError("a controller must be a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "default" && it.key() != "states") throw FieldError("unknown key \"" + it.key() + "\"");
  auto data = std::make_shared<ControllerData>();
  if (doc.contains("default")) data->defaultState = Text(doc, "default");
  if (!doc.contains("states") || !doc["states"].is_array()) throw FieldError("needs a list \"states\"");
  LoadContext unused;
  const json& states = doc["states"];
  // An empty list passes and yields no states.
  data->states.resize(states.size());
  for (size_t i = 0; i < states.size(); ++i) {
    try {
      ReadField(states[i], data->states[i], unused);
    } catch (const FieldError& e) {
      // Adds the zero-based position: a third entry without a name reports states[2].
      throw FieldError("states[" + std::to_string(i) + "]: " + e.what());
    }
  }
  return data;
}

}  // namespace eng
