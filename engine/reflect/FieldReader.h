// How scene data becomes field values. Each overload throws FieldError with what was wrong.
//
//   bool: true/false        int: whole number        float: number        text: string
//   Vec2/Vec3: [x, y(, z)]  Color: [r, g, b(, a)] (0..1) or "#RRGGBB(AA)"
//   std::vector<X>: array of X           Prefab: resource path text of a template file
//   Handle<GameObject>, Handle<C>: path of an object in the same document, or null;
//       a component reference takes the first C on that object
//   EventList: [{"target": path, "op": name, "arg": value}] (arg optional; "dynamic": true
//       passes the sender's value, as a toggle passes its state)
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/Registry.h"

namespace eng {

class GameObject;

void ReadField(const nlohmann::json& j, bool& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, int& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, float& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, std::string& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, Color& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, Prefab& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, EventList& out, LoadContext& ctx);
void ReadField(const nlohmann::json& j, Handle<GameObject>& out, LoadContext& ctx);
// Finds the first component of the wanted type on an object (used by component handles).
Component* FindComponentOn(GameObject& obj, bool (*matches)(Component&));
std::string ObjectPathFromJson(const nlohmann::json& j);

template <class C>
void ReadField(const nlohmann::json& j, Handle<C>& out, LoadContext& ctx) {
  static_assert(std::is_base_of_v<Component, C>, "component handles only");
  const std::string path = ObjectPathFromJson(j);
  if (path.empty()) {
    out.Reset();
    return;
  }
  Handle<C>* target = &out;
  ctx.Defer([target, path, &ctx] {
    GameObject* obj = ctx.resolveObject(path);
    if (!obj) throw FieldError("reference to nothing: \"" + path + "\"");
    Component* c = FindComponentOn(*obj, [](Component& x) { return dynamic_cast<C*>(&x) != nullptr; });
    if (!c) throw FieldError("\"" + path + "\" has no " + Registry::ShortName(typeid(C)));
    *target = Handle<C>(dynamic_cast<C*>(c));
  });
}

template <class X>
void ReadField(const nlohmann::json& j, std::vector<X>& out, LoadContext& ctx) {
  if (!j.is_array()) throw FieldError("expected a list, got " + j.dump());
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) ReadField(j[i], out[i], ctx);
}

}  // namespace eng
