// Builds object trees from scene and template documents (format: docs/scenes.md). The
// objects are not live until adopted by the world, so a document with an error costs
// nothing: the builder throws BuildError and its objects are dropped unseen.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {

// One line: the file, the object path and the field, then what is wrong.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DocumentBuilder {
 public:
  explicit DocumentBuilder(std::string file);

  // Builds one object tree from `j` as a root of this document.
  GameObject* BuildRoot(const nlohmann::json& j);
  // Resolves every reference; call after the last BuildRoot. Throws BuildError.
  void Resolve();
  // The objects in document order (each tree depth first), to give to World::Adopt.
  std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }
  const std::vector<GameObject*>& Roots() const { return roots_; }

 private:
  GameObject* BuildObject(const nlohmann::json& j, GameObject* parent, const std::string& path);
  void BuildChildren(const nlohmann::json& j, GameObject& parent, const std::string& path);
  GameObject* BuildTemplateInstance(const nlohmann::json& j, GameObject* parent, const std::string& path);
  void ReadTransform(const nlohmann::json& j, GameObject& obj, const std::string& path);
  void ReadComponent(const nlohmann::json& j, GameObject& obj, const std::string& path);
  void ApplyFields(Component& c, const nlohmann::json& j, const std::string& path, bool skipMeta);
  GameObject* ResolvePath(std::string_view path) const;
  [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) const;

  std::string file_;
  LoadContext ctx_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<std::string> rootNames_;  // as written, before any renaming
  int depth_ = 0;                       // of the object being built
};

// Parsed template documents by resource path, kept for the run. Nothing when missing;
// throws BuildError when the file exists but is not JSON.
const nlohmann::json* LoadTemplateDocument(const std::string& path);
void ClearTemplateCache();

}  // namespace eng
