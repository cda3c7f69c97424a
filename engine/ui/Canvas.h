// Root of a tree of user-interface objects, drawn over the world. Its rectangle is always
// the whole canvas, whatever its own transform or parents say: 1600 x 900 canvas units
// grown to the screen's shape (1950 x 900 at 19.5:9, 1600 x 1200 at 4:3; see
// engine/render/Letterbox.h).
// Canvases draw in SortOrder, lowest first; equal orders draw in the order they woke.
// A Canvas further down another canvas's tree starts a tree of its own (laid out on the
// whole canvas, drawn in its own SortOrder); canvas groups above it still apply.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// Only overlay canvases exist: drawn after the world, in canvas units.
enum class RenderMode { Overlay };

class Canvas : public Component {
 public:
  // Canvas units of a 16:9 screen, the shape layouts are made at.
  static constexpr Vec2 kReferenceSize{1600, 900};
  // Canvas units of the whole screen now, from the platform's screen size.
  static Vec2 Size();

  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  RenderMode Mode() const { return renderMode_; }
  void SetMode(RenderMode mode) { renderMode_ = mode; }

  void Awake() override;
  void OnDestroy() override;

  // Scene data sets "SortOrder" and "RenderMode" ("Overlay") through the setters above.

 private:
  int sortOrder_ = 0;
  RenderMode renderMode_ = RenderMode::Overlay;
};

}  // namespace eng
