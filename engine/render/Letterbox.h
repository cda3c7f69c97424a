// The UI canvas takes the window's shape, so that anchored HUD elements sit at the window's
// real edges: it grows from 1600 x 900 in the one direction the window is longer, 1950 x 900
// at 19.5:9, 1600 x 1200 at 4:3. A layout made at 1600 x 900 thus always fits across, and
// nothing that sits side by side there overlaps on a narrower screen. These are the
// conversions between window pixels and canvas units.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace eng {

// Reference resolution of the UI canvas, in canvas units (origin top-left, y down).
inline constexpr Vec2 kCanvasSize{1600, 900};
// The canvas of a window of `windowSize` pixels: the reference size grown to the window's
// shape. A window of no area gets the reference size. Products before the division, so
// that a 16:9 window gets exactly 1600 x 900.
inline Vec2 CanvasSizeFor(Vec2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return kCanvasSize;
  if (windowSize.x * kCanvasSize.y >= windowSize.y * kCanvasSize.x)
    return {kCanvasSize.y * windowSize.x / windowSize.y, kCanvasSize.y};
  return {kCanvasSize.x, kCanvasSize.x * windowSize.y / windowSize.x};
}

struct Letterbox {
  float scale = 1;  // window pixels per canvas unit
  Vec2 offset{};    // window position of the canvas's top-left corner, pixels

  Vec2 CanvasToWindow(Vec2 canvas) const { return offset + canvas * scale; }
  Vec2 WindowToCanvas(Vec2 window) const { return (window - offset) / scale; }
  // Window size of a length or size given in canvas units.
  Vec2 CanvasSizeToWindow(Vec2 size) const { return size * scale; }
};

// The fit of a canvas of `canvasSize` into a window of `windowSize` pixels. A window of no
// area (minimised) gives scale 1 and no offset, so that callers never divide by zero.
Letterbox ComputeLetterbox(Vec2 windowSize, Vec2 canvasSize = kCanvasSize);

// Where a window point (pixels, origin top-left) falls on the canvas. Points on the bars
// map outside 0..1600 x 0..900; the UI decides what they hit.
inline Vec2 WindowToCanvas(Vec2 windowPoint, Vec2 windowSize, Vec2 canvasSize = kCanvasSize) {
  return ComputeLetterbox(windowSize, canvasSize).WindowToCanvas(windowPoint);
}
inline Vec2 CanvasToWindow(Vec2 canvasPoint, Vec2 windowSize, Vec2 canvasSize = kCanvasSize) {
  return ComputeLetterbox(windowSize, canvasSize).CanvasToWindow(canvasPoint);
}

inline Letterbox ComputeLetterbox(Vec2 windowSize, Vec2 canvasSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0 || canvasSize.x <= 0 || canvasSize.y <= 0) return {};
  Letterbox box;
  box.scale = std::min(windowSize.x / canvasSize.x, windowSize.y / canvasSize.y);
  box.offset = (windowSize - canvasSize * box.scale) * 0.5f;
  return box;
}

}  // namespace eng
