// The UI canvas is laid out at a fixed reference size and scaled uniformly to fit the
// window, centred, with bars on the two sides (or top and bottom) that the canvas does
// not cover. These are the conversions between window pixels and canvas units.
#pragma once

#include "engine/core/Math.h"

namespace eng {

// Reference resolution of the UI canvas, in canvas units (origin top-left, y down).
inline constexpr Vec2 kCanvasSize{1600, 900};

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
