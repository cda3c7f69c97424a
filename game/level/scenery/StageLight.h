// The light of a level's hour laid over its scenery: every sprite under the objects named in
// `Targets` (the map's ground and pits, the backdrop, the clouds) is multiplied by `Color`
// once, at the end of the scene's first frame, when the backdrop has made its pieces and
// before anything is drawn. The play (the girl, enemies, coins, props) keeps its own colours,
// so it reads the same at dusk as at noon. One component gives one tint; a scene that lights
// its layers differently carries one per layer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class StageLight : public eng::Component {
 public:
  std::vector<std::string> Targets;  // names or paths of scene objects
  eng::Color Color{1, 1, 1, 1};

  void LateUpdate() override;
  // Tints the targets now (LateUpdate does it once); a name that finds nothing is logged.
  void Apply();
  bool Applied() const { return applied_; }

 private:
  bool applied_ = false;
};
