/*
 * Turns material JSON into Material objects and serves them to renderers. A path goes through
 * LoadMaterial, which keeps one shared object per path for as long as the engine stays the same;
 * an inline object becomes a material of its own. Materials read from a file carry their path in
 * `source`, and InstanceMaterial goes by that mark when it decides whether to copy. Parsing
 * reports trouble by throwing FieldError, which ReadMaterialFile logs and ReadField lets through
 * to its caller.
 */
#include <nlohmann/json.hpp>
#include "engine/reflect/ContentJson.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

namespace eng {
using json = nlohmann::json;

// Each value type has its own map, so a number stored under "ints" is not found here and gives the
// fallback.
float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

int Material::GetInt(const std::string& name, int fallback) const {
  auto it = ints.find(name);
  return it == ints.end() ? fallback : it->second;
}

Vec3 Material::GetVector(const std::string& name, Vec3 fallback) const {
  auto it = vectors.find(name);
  return it == vectors.end() ? fallback : it->second;
}

namespace {

float Number(const json& j, const std::string& what) {
  const std::optional<float> v = ContentFloat(j);
  if (!v) throw FieldError(what + ": expected a number within the range of a float, got " + j.dump());
  return *v;
}

// The material of a material document; throws FieldError naming what is wrong.
Material MaterialFromJson(const json& j) {
  // ReadField takes null and strings out beforehand, so from a scene this meets arrays, numbers
  // and booleans.
  if (!j.is_object()) throw FieldError("expected a material path or {\"shader\": ...}, got " + j.dump());
  Material m;
  // Stays in force when the document has no "shader" key.
  m.shader = "Sprite";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "shader") {
      if (!v.is_string()) throw FieldError("shader: expected text");
      m.shader = v.get<std::string>();
      if (m.shader != "Sprite" && m.shader != "Shine" && m.shader != "Outline" && m.shader != "Pixelate")
        throw FieldError("unknown shader \"" + m.shader + "\" (Sprite, Shine, Outline or Pixelate)");
    } else if (key == "floats" || key == "ints" || key == "vectors") {
      if (!v.is_object()) throw FieldError(key + ": expected {\"name\": value}");
      for (auto p = v.begin(); p != v.end(); ++p) {
        const std::string what = key + "." + p.key();
        if (key == "floats") {
          m.floats[p.key()] = Number(p.value(), what);
        } else if (key == "ints") {
          const std::optional<int> n = ContentInt(p.value());
          // The JSON type is tested too, so 64.0, which is a floating-point number to the parser,
          // is refused.
          if (!p.value().is_number_integer() || !n) throw FieldError(what + ": expected a whole number");
          m.ints[p.key()] = *n;
        } else {
          const json& a = p.value();
          // [1, 0.5] becomes {1, 0.5, 0}; a fourth number is accepted but not stored.
          if (!a.is_array() || a.size() < 2 || a.size() > 4) throw FieldError(what + ": expected [x, y, z]");
          m.vectors[p.key()] = {Number(a[0], what), Number(a[1], what), a.size() > 2 ? Number(a[2], what) : 0.0f};
        }
      }
    } else if (key != "comment") {
      throw FieldError("unknown material key \"" + key + "\"");
    }
  }
  return m;
}

struct MaterialLibrary {
  // Differs from 0, the id used when there is no engine.
  std::uint64_t engine = ~0ull;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byPath;  // null: known bad
};

// The cache empties itself when the current engine changes; materials still held elsewhere live on
// through their shared_ptr.
MaterialLibrary& Library() {
  static MaterialLibrary lib;
  const std::uint64_t id = Engine::HasCurrent() ? Engine::Current().InstanceId() : 0;
  if (lib.engine != id) {
    lib.engine = id;
    lib.byPath.clear();
  }
  return lib;
}

std::shared_ptr<Material> ReadMaterialFile(const std::string& path) {
  auto file = Resources::Find(path, {".json"});
  if (!file) {
    Log::Error("Material not found: " + path);
    return nullptr;
  }
  auto text = Resources::ReadFile(*file);
  std::string why = "cannot be read";
  std::optional<json> parsed = text ? ParseContentJson(*text, why) : std::nullopt;
  // A failed parse also leaves `doc` null, so `parsed` is tested first to report the reason in
  // `why`.
  const json doc = parsed ? std::move(*parsed) : json();
  try {
    if (!parsed) throw FieldError(why);
    if (doc.is_null()) throw FieldError("not JSON");
    auto m = std::make_shared<Material>(MaterialFromJson(doc));
    m->source = path;
    return m;
  } catch (const FieldError& e) {
    Log::Error("Material error in " + file->generic_string() + ": " + e.what());
    return nullptr;
  }
}

}  // namespace

// A failed read is stored as null, so a bad path is read and logged once per engine.
std::shared_ptr<Material> LoadMaterial(std::string_view path) {
  MaterialLibrary& lib = Library();
  auto it = lib.byPath.find(path);
  if (it == lib.byPath.end()) it = lib.byPath.emplace(std::string(path), ReadMaterialFile(std::string(path))).first;
  return it->second;
}

// A bad path leaves `out` null, whereas a bad inline material throws before `out` is assigned.
void ReadField(const json& j, std::shared_ptr<Material>& out, LoadContext&) {
  if (j.is_null()) {
    out.reset();
  } else if (j.is_string()) {
    out = LoadMaterial(j.get<std::string>());
    if (!out) throw FieldError("no usable material \"" + j.get<std::string>() + "\"");
  } else {
    out = std::make_shared<Material>(MaterialFromJson(j));
  }
}

// The copy has no source, so the next call finds it and does not copy again.
Material& Renderer::InstanceMaterial() {
  if (sharedMaterial_ && !sharedMaterial_->source.empty()) {
    auto copy = std::make_shared<Material>(*sharedMaterial_);
    copy->source.clear();
    sharedMaterial_ = std::move(copy);
  }
  return GetMaterial();
}

// The first call copies material_ into a shared object, which later calls return.
std::shared_ptr<Material> Renderer::MaterialHandle() {
  if (!sharedMaterial_) sharedMaterial_ = std::make_shared<Material>(material_);
  return sharedMaterial_;
}

GL_REFLECT(Renderer) {
  r.Property("SortingOrder", &Renderer::SetSortingOrder);
  r.Property("Material", &Renderer::SetSharedMaterial);
}

}  // namespace eng
