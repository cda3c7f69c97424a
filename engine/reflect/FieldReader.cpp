/*
 * Converts JSON values into C++ field values, throwing FieldError when the form or range is wrong.
 * Plain values are stored at once. References to objects keep only their path at first: a step
 * handed to LoadContext::Defer resolves it later and writes through a pointer to the field, so the
 * field and the context must stay in place until those steps have run.
 */
#include "engine/reflect/FieldReader.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/reflect/ContentJson.h"

namespace eng {
using json = nlohmann::json;

namespace {
[[noreturn]] void Expected(const char* what, const json& j) {
  throw FieldError(std::string("expected ") + what + ", got " + j.dump());
}
float Num(const json& j) {
  if (!j.is_number()) Expected("a number", j);
  const std::optional<float> v = ContentFloat(j);
  if (!v) Expected("a number within the range of a float", j);
  return *v;
}
}  // namespace

void ReadField(const json& j, bool& out, LoadContext&) {
  if (!j.is_boolean()) Expected("true or false", j);
  out = j.get<bool>();
}

void ReadField(const json& j, int& out, LoadContext&) {
  // A literal with a fraction or exponent, even 3.0, is stored as floating point and refused here.
  if (!j.is_number_integer()) Expected("a whole number", j);
  const std::optional<int> v = ContentInt(j);
  if (!v) Expected("a whole number within the range of an int", j);
  out = *v;
}

void ReadField(const json& j, float& out, LoadContext&) { out = Num(j); }

void ReadField(const json& j, std::string& out, LoadContext&) {
  if (!j.is_string()) Expected("text", j);
  out = j.get<std::string>();
}

void ReadField(const json& j, Vec2& out, LoadContext&) {
  if (!j.is_array() || j.size() != 2) Expected("[x, y]", j);
  out = {Num(j[0]), Num(j[1])};
}

void ReadField(const json& j, Vec3& out, LoadContext&) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) Expected("[x, y, z]", j);
  out = {Num(j[0]), Num(j[1]), j.size() == 3 ? Num(j[2]) : 0.0f};
}

void ReadField(const json& j, Color& out, LoadContext&) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
      // Parsing has to reach the end of the text, so "#12345G" falls through to the error.
      if (end && *end == '\0') {
        const bool alpha = s.size() == 9;
        // With alpha, the low byte is alpha and the colour sits above it: "#FF800080" gives rgb =
        // 0xFF8000 and alpha 128 / 255, about 0.5.
        const unsigned long rgb = alpha ? v >> 8 : v;
        out = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
               alpha ? (v & 0xFF) / 255.0f : 1.0f};
        return;
      }
    }
    Expected("\"#RRGGBB\" or \"#RRGGBBAA\"", j);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Expected("[r, g, b, a]", j);
  out = {Num(j[0]), Num(j[1]), Num(j[2]), j.size() == 4 ? Num(j[3]) : 1.0f};
}

void ReadField(const json& j, Prefab& out, LoadContext&) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) Expected("a template resource path", j);
  out.path = j.get<std::string>();
}

// An empty result stands for no reference. Null and "" both give it, so callers test for that
// alone.
std::string ObjectPathFromJson(const json& j) {
  if (j.is_null()) return {};
  if (!j.is_string()) Expected("an object path or null", j);
  return j.get<std::string>();
}

void ReadField(const json& j, Handle<GameObject>& out, LoadContext& ctx) {
  const std::string path = ObjectPathFromJson(j);
  if (path.empty()) {
    out.Reset();
    return;
  }
  Handle<GameObject>* target = &out;
  ctx.Defer([target, path, &ctx] {
    GameObject* obj = ctx.resolveObject(path);
    // Thrown while the deferred steps run, not from ReadField, so a path that resolves to nothing
    // surfaces only after the field's JSON was accepted.
    if (!obj) throw FieldError("reference to nothing: \"" + path + "\"");
    *target = Handle<GameObject>(obj);
  });
}

// The caller passes the type test as a plain function, which lets the template in the header share
// this one loop. The first match in Components() order wins; nullptr means none matched.
Component* FindComponentOn(GameObject& obj, bool (*matches)(Component&)) {
  for (const auto& c : obj.Components())
    if (matches(*c)) return c.get();
  return nullptr;
}

void ReadField(const json& j, EventList& out, LoadContext& ctx) {
  if (!j.is_array()) Expected("a list of {\"target\", \"op\", \"arg\"}", j);
  out.calls.clear();
  // Sized once before the loop, because the deferred steps below hold pointers to the elements and
  // a vector growing entry by entry would invalidate them.
  out.calls.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    if (!e.is_object() || !e.contains("op") || !e["op"].is_string()) Expected("{\"target\": path, \"op\": name}", e);
    // A misspelt optional key would otherwise go unnoticed, since those keys are read only when
    // present.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "op" && it.key() != "arg" && it.key() != "dynamic")
        throw FieldError("unknown key \"" + it.key() + "\" in an event entry");
    EventCall& call = out.calls[i];
    call.op = e["op"].get<std::string>();
    if (e.contains("dynamic")) {
      if (!e["dynamic"].is_boolean()) Expected("true or false", e["dynamic"]);
      call.passDynamic = e["dynamic"].get<bool>();
    }
    if (e.contains("arg")) {
      const json& a = e["arg"];
      // The order of the number branches matters: a whole number beyond an int fails the second
      // test and is kept as a float by the third, so 3000000000 becomes 3e9. A null argument
      // leaves `arg` at its default.
      if (a.is_boolean()) {
        call.arg = a.get<bool>();
      } else if (a.is_number_integer() && ContentInt(a)) {
        call.arg = *ContentInt(a);
      } else if (a.is_number()) {
        call.arg = Num(a);
      } else if (a.is_string()) {
        call.arg = a.get<std::string>();
      } else if (a.is_object() && a.contains("object") && a["object"].is_string()) {
        const std::string p = a["object"].get<std::string>();
        EventCall* c = &call;
        ctx.Defer([c, p, &ctx] {
          GameObject* obj = ctx.resolveObject(p);
          if (!obj) throw FieldError("reference to nothing: \"" + p + "\"");
          c->arg = obj;
        });
      } else if (!a.is_null()) {
        Expected("bool, number, text or {\"object\": path}", a);
      }
    }
    if (e.contains("target")) {
      // An entry whose target is absent, null or empty stays in the list with its handle unset.
      const std::string p = ObjectPathFromJson(e["target"]);
      if (!p.empty()) {
        EventCall* c = &call;
        ctx.Defer([c, p, &ctx] {
          GameObject* obj = ctx.resolveObject(p);
          if (!obj) throw FieldError("reference to nothing: \"" + p + "\"");
          c->target = obj;
        });
      }
    }
  }
}

}  // namespace eng
