// Base of everything that draws in the world. A renderer switched off (SetEnabled(false))
// draws nothing while its object keeps its colliders and children.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Named float, integer and vector properties read by the few effects our renderer draws
// ("_ShineLocation", "_Angle", "_PixelDensity", "_AspectRatioMultiplier").
class Material {
 public:
  std::string shader;  // "Sprite" (plain), "Shine", "Outline", "Pixelate"
  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  int GetInt(const std::string& name, int fallback = 0) const;
  void SetInt(const std::string& name, int v) { ints[name] = v; }
  Vec3 GetVector(const std::string& name, Vec3 fallback = {}) const;
  void SetVector(const std::string& name, Vec3 v) { vectors[name] = v; }
  bool HasFloat(const std::string& name) const { return floats.count(name) > 0; }

  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  std::map<std::string, Vec3> vectors;
};

// Anything whose picture an animation clip can set: world sprites and UI images.
class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual void SetSpriteFrame(const std::string& spritePath) = 0;
  virtual float FrameAlpha() const = 0;
  virtual void SetFrameAlpha(float alpha) = 0;
};

class Renderer : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Material& GetMaterial() { return material_; }
  const Material& GetMaterial() const { return material_; }

  int sortingOrder_ = 0;
  Material material_;
};

}  // namespace eng
