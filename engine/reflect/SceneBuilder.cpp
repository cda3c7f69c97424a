/*
 * Turns parsed JSON documents into trees of GameObjects. BuildRoot starts a tree, and BuildObject
 * makes the object, reads its transform and components, then recurses through BuildChildren; an
 * entry with a "template" key is built by a nested DocumentBuilder, whose objects are then taken
 * over. References wait in the shared ctx_ until Resolve runs, so the order is all BuildRoot
 * calls, then Resolve, then TakeObjects. Field errors are caught where the object path and field
 * are known and leave through Fail as a BuildError.
 */
#include "engine/reflect/SceneBuilder.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/reflect/ContentJson.h"
#include "engine/reflect/FieldReader.h"

namespace eng {
using json = nlohmann::json;

namespace {
std::map<std::string, std::unique_ptr<json>>& TemplateCache() {
  static std::map<std::string, std::unique_ptr<json>> cache;
  return cache;
}
// Templates placed inside templates, counted across the builders of one load: a template
// that places itself (directly or round a loop) must end in an error, not in a stack overflow.
thread_local int templateNesting = 0;
constexpr int kMaxTemplateNesting = 32;
const char* kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children",
                             "template", "override", "comment"};
}  // namespace

// The returned pointer belongs to the cache and lasts until ClearTemplateCache. A missing file is
// not remembered, so the next call searches again.
const json* LoadTemplateDocument(const std::string& path) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  auto file = Resources::Find(path, {".json"});
  if (!file) return nullptr;
  auto text = Resources::ReadFile(*file);
  if (!text) return nullptr;
  std::string why;
  std::optional<json> parsed = ParseContentJson(*text, why);
  if (!parsed) throw BuildError("Scene error in " + file->generic_string() + ": " + why);
  json doc = std::move(*parsed);
  if (!doc.is_object()) throw BuildError("Scene error in " + file->generic_string() + ": not a JSON object");
  // The slot is made only after parsing and the object check have passed, so a broken file leaves
  // no null entry behind to be mistaken for a cached document.
  auto& slot = cache[path];
  slot = std::make_unique<json>(std::move(doc));
  return slot.get();
}

void ClearTemplateCache() { TemplateCache().clear(); }

DocumentBuilder::DocumentBuilder(std::string file) : file_(std::move(file)) {
  ctx_.file = file_;
  // The resolver captures this builder, so the builder must stay at its address until Resolve has
  // run.
  ctx_.resolveObject = [this](std::string_view p) { return ResolvePath(p); };
}

// Empty parts are left out. A full line reads: Scene error in a.json: object "Root/Arm": field
// "tag": expected text.
void DocumentBuilder::Fail(const std::string& path, const std::string& field, const std::string& what) const {
  std::string line = "Scene error in " + file_;
  if (!path.empty()) line += ": object \"" + path + "\"";
  if (!field.empty()) line += ": field \"" + field + "\"";
  line += ": " + what;
  throw BuildError(line);
}

GameObject* DocumentBuilder::BuildRoot(const json& j) {
  if (!j.is_object()) Fail("", "", "an object entry must be a JSON object");
  const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  GameObject* root = BuildObject(j, nullptr, name);
  // roots_ and rootNames_ grow together, since ResolvePath pairs them by index.
  roots_.push_back(root);
  rootNames_.push_back(name);
  return root;
}

GameObject* DocumentBuilder::BuildObject(const json& j, GameObject* parent, const std::string& path) {
  if (!j.is_object()) Fail(path, "", "an object entry must be a JSON object");
  // Documents made in memory (tests, tools, maps) never went through the file reader's limit.
  struct Depth {
    // Counts the level up on entry and down on every exit, including when Fail throws.
    int& d;
    explicit Depth(int& x) : d(++x) {}
    ~Depth() { --d; }
  } depth(depth_);
  // One object level costs two JSON levels, the object and its "children" list, hence half of the
  // content limit. A nested template builder starts again from zero, so template loops are stopped
  // by templateNesting instead.
  if (depth_ > kMaxContentDepth / 2) Fail(path, "children", "objects nested deeper than " + std::to_string(kMaxContentDepth / 2) + " levels");
  // Must come before the key check: an instance has its own list of allowed keys.
  if (j.contains("template")) return BuildTemplateInstance(j, parent, path);
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known = known || it.key() == k;
    if (!known) Fail(path, it.key(), "unknown object key");
  }
  if (j.contains("override")) Fail(path, "override", "only a template instance takes overrides");
  std::string name = "GameObject";
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail(path, "name", "expected text");
    name = j["name"].get<std::string>();
  }
  auto owned = std::make_unique<GameObject>(name);
  GameObject* obj = owned.get();
  // Stored before its children are built, which puts parents ahead of their children in objects_
  // and leaves the object to the builder if a later step throws.
  objects_.push_back(std::move(owned));
  if (parent) obj->transform().SetParent(&parent->transform(), false);
  ReadTransform(j, *obj, path);
  if (j.contains("components")) {
    if (!j["components"].is_array()) Fail(path, "components", "expected a list");
    for (const auto& c : j["components"]) ReadComponent(c, *obj, path);
  }
  BuildChildren(j, *obj, path);
  return obj;
}

// Writes only the keys that are present, so on a template instance the template's own values stay
// for the rest. ctx_.field is set before each read because the catch below uses it to name the
// culprit.
void DocumentBuilder::ReadTransform(const json& j, GameObject& obj, const std::string& path) {
  try {
    ctx_.objectPath = path;
    if (j.contains("tag")) {
      ctx_.field = "tag";
      if (!j["tag"].is_string()) throw FieldError("expected text");
      auto tag = ParseTag(j["tag"].get<std::string>());
      if (!tag) throw FieldError("unknown tag \"" + j["tag"].get<std::string>() + "\"");
      obj.SetTag(*tag);
    }
    if (j.contains("active")) {
      ctx_.field = "active";
      bool on = true;
      ReadField(j["active"], on, ctx_);
      obj.SetActive(on);
    }
    Vec3 v;
    if (j.contains("position")) {
      ctx_.field = "position";
      ReadField(j["position"], v, ctx_);
      obj.transform().SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
      ctx_.field = "rotation";
      // A plain number turns about z: 90 gives the angles (0, 0, 90).
      if (j["rotation"].is_number()) {
        float z = 0;
        ReadField(j["rotation"], z, ctx_);
        obj.transform().SetLocalEuler({0, 0, z});
      } else {
        ReadField(j["rotation"], v, ctx_);
        obj.transform().SetLocalEuler(v);
      }
    }
    if (j.contains("scale")) {
      ctx_.field = "scale";
      // A plain number scales all three axes: 2 gives (2, 2, 2). A list of two, such as [2, 3],
      // gives (2, 3, 1), so flat content keeps its depth.
      if (j["scale"].is_number()) {
        float s = 1;
        ReadField(j["scale"], s, ctx_);
        obj.transform().SetLocalScale({s, s, s});
      } else {
        v = {1, 1, 1};
        ReadField(j["scale"], v, ctx_);
        if (j["scale"].size() == 2) v.z = 1;
        obj.transform().SetLocalScale(v);
      }
    }
  } catch (const FieldError& e) {
    Fail(path, ctx_.field, e.what());
  }
}

void DocumentBuilder::ReadComponent(const json& j, GameObject& obj, const std::string& path) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    Fail(path, "components", "each component needs a \"type\" text");
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = Registry::Get().Find(typeName);
  // An abstract type is registered but has no create function, so it is reported as unknown here,
  // before AddComponent is reached.
  if (!type || !type->create) Fail(path, "type", "unknown component type \"" + typeName + "\"");
  Component* c = obj.AddComponent(typeName);
  if (j.contains("enabled")) {
    if (!j["enabled"].is_boolean()) Fail(path, typeName + ".enabled", "expected true or false");
    c->SetEnabled(j["enabled"].get<bool>());
  }
  ApplyFields(*c, j, path, true);
}

// With skipMeta the keys handled by ReadComponent are passed over. Overrides call it without, so
// there "enabled" or "comment" must be a registered field or the build fails. nlohmann::json keeps
// object keys sorted, so fields are applied in that order and not as written.
void DocumentBuilder::ApplyFields(Component& c, const json& j, const std::string& path, bool skipMeta) {
  const TypeInfo& type = c.Type();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (skipMeta && (key == "type" || key == "enabled" || key == "comment")) continue;
    const FieldInfo* f = type.FindField(key);
    const std::string label = type.name + "." + key;
    if (!f) Fail(path, label, "unknown field");
    // Set before the read because Defer copies both values, and Resolve needs them to report a
    // reference that fails later.
    ctx_.objectPath = path;
    ctx_.field = label;
    try {
      f->read(c, it.value(), ctx_);
    } catch (const FieldError& e) {
      Fail(path, label, e.what());
    } catch (const json::exception& e) {
      Fail(path, label, std::string("bad value: ") + e.what());
    }
  }
}

GameObject* DocumentBuilder::BuildTemplateInstance(const json& j, GameObject* parent, const std::string& path) {
  if (!j["template"].is_string()) Fail(path, "template", "expected a resource path");
  const std::string tpath = j["template"].get<std::string>();
  const json* doc = nullptr;
  try {
    doc = LoadTemplateDocument(tpath);
  } catch (const BuildError& e) {
    Fail(path, "template", e.what());
  }
  if (!doc) Fail(path, "template", "no template \"" + tpath + "\"");
  // The count is of builders now at work on this thread, so templates placed side by side do not
  // add up; only one inside another does.
  if (templateNesting >= kMaxTemplateNesting)
    Fail(path, "template", "templates placed inside templates more than " + std::to_string(kMaxTemplateNesting) +
                               " deep (does \"" + tpath + "\" place itself?)");
  // The template is its own document: its references point inside it.
  DocumentBuilder inner("template " + tpath);
  ++templateNesting;
  GameObject* root = nullptr;
  try {
    root = inner.BuildRoot(*doc);
    // The inner references must be resolved now: their resolver searches the inner builder's
    // roots, and that builder ends with this function.
    inner.Resolve();
  } catch (...) {
    // The counter outlives this builder, so a failed build has to give its level back or later
    // loads would reach the limit early.
    --templateNesting;
    throw;
  }
  --templateNesting;
  // Appended in the inner order, so the template's root comes first and the instance's extra
  // children follow it.
  for (auto& o : inner.TakeObjects()) objects_.push_back(std::move(o));
  if (parent) root->transform().SetParent(&parent->transform(), false);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // "components" is not among these keys: an instance changes the template's components through
    // "override" and cannot list its own.
    if (k != "template" && k != "name" && k != "tag" && k != "active" && k != "position" && k != "rotation" &&
        k != "scale" && k != "override" && k != "children" && k != "comment")
      Fail(path, k, "unknown key on a template instance");
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail(path, "name", "expected text");
    root->SetName(j["name"].get<std::string>());
  }
  ReadTransform(j, *root, path);
  if (j.contains("override")) {
    const json& ov = j["override"];
    if (!ov.is_object()) Fail(path, "override", "expected {\"Child/Path:Type\" or \"Type\": {fields}}");
    // Overrides go through this builder's context, so a reference deferred here resolves in the
    // outer document, after the template's own references were set.
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      // "Type" addresses the root; "Child/Path:Type" a component further down.
      std::string key = it.key();
      GameObject* target = root;
      std::string typeName = key;
      // "Arm/Hand:Door" splits at index 8 into the path "Arm/Hand", searched from the template's
      // root, and the type "Door".
      if (const size_t colon = key.rfind(':'); colon != std::string::npos) {
        Transform* t = root->transform().Find(key.substr(0, colon));
        if (!t) Fail(path, "override", "template has no child \"" + key.substr(0, colon) + "\"");
        target = &t->gameObject();
        typeName = key.substr(colon + 1);
      }
      Component* comp = nullptr;
      // The loop runs to the end, so among several components of one type the last is taken.
      for (const auto& c : target->Components())
        if (c->TypeName() == typeName) comp = c.get();
      if (!comp) Fail(path, "override", "template has no component \"" + typeName + "\" there");
      if (!it.value().is_object()) Fail(path, "override", "expected fields of " + typeName);
      ApplyFields(*comp, it.value(), path, false);
    }
  }
  // Comes after the overrides, so their paths can reach only objects of the template and not
  // children added here.
  BuildChildren(j, *root, path);
  return root;
}

void DocumentBuilder::BuildChildren(const json& j, GameObject& parent, const std::string& path) {
  if (!j.contains("children")) return;
  if (!j["children"].is_array()) Fail(path, "children", "expected a list");
  for (const auto& c : j["children"]) {
    // Used only for the path in error messages; BuildObject checks the entry and its name itself.
    const std::string childName =
        c.is_object() && c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "GameObject";
    BuildObject(c, &parent, path + "/" + childName);
  }
}

// "Root/Arm/Hand" looks for a root written as "Root", then for "Arm/Hand" below it. When several
// roots share the name, a miss under one moves on to the next.
GameObject* DocumentBuilder::ResolvePath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (size_t i = 0; i < roots_.size(); ++i) {
    if (rootNames_[i] != rootName) continue;
    if (slash == std::string_view::npos) return roots_[i];
    if (Transform* t = roots_[i]->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void DocumentBuilder::Resolve() {
  // Moved out first, so a reader that defers again does not grow the list being walked; such an
  // entry waits for another Resolve call.
  auto deferred = std::move(ctx_.deferred);
  ctx_.deferred.clear();
  for (auto& d : deferred) {
    try {
      d.run();
    } catch (const FieldError& e) {
      Fail(d.objectPath, d.field, e.what());
    }
  }
}

}  // namespace eng
