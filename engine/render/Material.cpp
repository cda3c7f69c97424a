#include "engine/render/Renderer.h"

namespace eng {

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

}  // namespace eng
