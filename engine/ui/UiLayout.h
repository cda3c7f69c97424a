// Where user-interface objects lie. Internally the UI lays out in "layout space": canvas
// units with the origin at the canvas's bottom-left corner and y up; everything handed out
// (rectangles, draw commands) is converted to canvas units with y down.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

namespace ui {

// Axis-aligned rectangle in canvas units, y down: `min` is the top-left corner.
struct Rect {
  Vec2 min, size;
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

// An object's own rectangle and the map from its local space (origin at its pivot, y up)
// to layout space.
struct Frame {
  Affine toLayout;
  Vec2 min, size;            // its rectangle in its local space
  bool underCanvas = false;  // false: laid out as if its topmost ancestor sat on a canvas
};

// Where a frame's rectangle (or a part `min`, `size` of it) shows on the canvas: what a
// quad needs. Rotation in degrees counter-clockwise; a mirrored placement reads flipped
// horizontally; scale is how much the local y axis is stretched (text sizes follow it).
struct Placement {
  Vec2 center, size;  // canvas units, y down
  float rotation = 0;
  bool mirrored = false;
  float scale = 1;
};

Vec2 ToLayout(Vec2 canvasPoint);
Vec2 ToCanvas(Vec2 layoutPoint);

// The frame of a canvas: the whole canvas, pivot at its centre.
Frame CanvasFrame();
// The frame of `child` inside `parent`'s frame; `extraScale` multiplies its own scale (a
// button's pressed look).
Frame ChildFrame(const Frame& parent, const GameObject& child, float extraScale = 1);
// The frame of any object, from its canvas down.
Frame FrameOf(const GameObject& obj);

Placement Place(const Frame& f);
Placement Place(const Frame& f, Vec2 min, Vec2 size);
// Whether a canvas point (y down) falls on the frame's rectangle.
bool Contains(const Frame& f, Vec2 canvasPoint);
// The local point (y up, origin at the pivot) under a canvas point; nothing when the
// frame is squashed flat.
std::optional<Vec2> ToLocal(const Frame& f, Vec2 canvasPoint);

// The object's rectangle on the canvas (the bounds of its turned and scaled corners);
// nothing when the object is not under a canvas. Hidden objects are laid out too.
std::optional<Rect> CanvasRect(const GameObject& obj);

}  // namespace ui
}  // namespace eng
