// Layout rectangle of a user-interface object, placed inside its parent's rectangle (the
// whole canvas for a canvas's direct children). Layout values use y up:
//   - anchors (0, 0) are the parent's bottom-left corner, (1, 1) its top-right; the
//     rectangle's size is the anchors' span of the parent plus sizeDelta;
//   - pivot (0, 0) is the rectangle's own bottom-left corner, (0.5, 0.5) its centre;
//   - anchoredPosition moves the pivot from its anchor point, +y upwards, canvas units.
// The object's Transform adds its local position (canvas units, y up) and turns and scales
// the rectangle and its children about the pivot, so transform tweens and shakes work on
// UI objects as well. Results (CanvasPosition, ui::CanvasRect) are in canvas units, y down.
// An object under a canvas without a RectTransform fills its parent's rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }

  // Size of the rectangle in canvas units before any transform scale (its "own height").
  Vec2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // The pivot in canvas units, y down.
  Vec2 CanvasPosition() const;
  // Changes anchoredPosition so that the pivot lands on `canvasPoint` (canvas units, y down);
  // how one UI object is put where another one is. A canvas itself does not move.
  void SetCanvasPosition(Vec2 canvasPoint);

  // Scene data sets "AnchorMin", "AnchorMax", "Pivot", "SizeDelta" and "AnchoredPosition"
  // (all [x, y]) through the setters above.

 private:
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 anchoredPosition_{0, 0};
};

}  // namespace eng
