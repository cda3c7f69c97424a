// Base of everything that draws in the world. A renderer switched off (SetEnabled(false))
// draws nothing while its object keeps its colliders and children.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct LoadContext;

// Named float, integer and vector properties read by the few effects our renderer draws
// ("_ShineLocation", "_Angle", "_PixelDensity", "_AspectRatioMultiplier").
//
// Shaders and what they read (every property has the default shown):
//   "Sprite"   the art as it is.
//   "Shine"    a bright diagonal band crosses the art as "_ShineLocation" goes from 0 to 1
//              (0 and 1 put the band just off the art); "_ShineWidth" 0.25 (fraction of the
//              art's width), "_ShineIntensity" 0.75, vector "_ShineColor" (1, 1, 1).
//   "Outline"  a rim around the art's silhouette whose bright side points to "_Angle"
//              degrees (counter-clockwise from +x), so growing the angle turns the light
//              around; "_OutlineWidth" 0.04 (fraction of the art's height), vector
//              "_OutlineColor" (1, 0.85, 0.35).
//   "Pixelate" full-screen only (ImageEffect): the image is cut into bricks,
//              "_PixelDensity" (int, 64) times "_AspectRatioMultiplier".x across and
//              "_PixelDensity" times its .y down; the multiplier (1, height / width) on a
//              wide screen gives square bricks, and so does a missing multiplier.
// Material files (assets/materials/NAME.json) hold {"shader": "Shine", "floats": {..},
// "ints": {..}, "vectors": {"_ShineColor": [1, 1, 1]}}; every user of one path shares it.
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
  // The material file it came from; empty for a private material (inline or copied).
  std::string source;
};

// The shared material of a material file ("materials/SpriteGlow"), the same object for
// every caller during one engine run; nullptr, with an error line, when missing or bad.
std::shared_ptr<Material> LoadMaterial(std::string_view path);
// Reads a material from scene data: a material file path (shared), an inline object in
// the material file's form (private to its user), or null.
void ReadField(const nlohmann::json& j, std::shared_ptr<Material>& out, LoadContext& ctx);

// Anything whose picture an animation clip can set: world sprites and UI images.
class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  virtual void SetSpriteFrame(const std::string& spritePath) = 0;
  virtual float FrameAlpha() const = 0;
  virtual void SetFrameAlpha(float alpha) = 0;
};

// Drawing order: lower sorting order first; within one order, deeper (larger z) first;
// then in creation order.
class Renderer : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The material drawn with: the shared one when set (changes reach every user of it),
  // else this renderer's own.
  Material& GetMaterial() { return sharedMaterial_ ? *sharedMaterial_ : material_; }
  const Material& GetMaterial() const { return sharedMaterial_ ? *sharedMaterial_ : material_; }
  const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial_ = std::move(m); }
  // This renderer's private material, copied from the shared one on first use, so that
  // changing it leaves the other users of the shared material alone.
  Material& InstanceMaterial();
  // The material as a shared object that a tween can hold (the private one is made shared).
  std::shared_ptr<Material> MaterialHandle();

  // Scene data sets "SortingOrder" and "Material" (a shared material) through the setters
  // above.

 private:
  int sortingOrder_ = 0;
  Material material_;
  std::shared_ptr<Material> sharedMaterial_;  // null: material_ is used
};

}  // namespace eng
