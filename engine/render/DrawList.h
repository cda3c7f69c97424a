// What the user interface hands to the renderer each frame: quads and texts in canvas
// units (1600 x 900, origin top-left, y down), in drawing order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Material;

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct CanvasQuad {
  std::string sprite;     // resource path of the art; empty draws a plain colour
  Vec2 center;            // canvas units
  Vec2 size;              // canvas units
  float rotation = 0;     // degrees, counter-clockwise on screen
  Color color{};
  bool flipX = false, flipY = false;
  float fillAmount = 1;   // horizontal fill from the left, 0..1
  const Material* material = nullptr;
};

struct CanvasText {
  std::string text;       // UTF-8
  Vec2 rectMin, rectSize; // canvas units, top-left corner and size
  float fontSize = 32;    // canvas units
  Color color{};
  TextAlign align = TextAlign::MiddleCenter;
  float rotation = 0;     // degrees, counter-clockwise on screen, about the rect's centre
  bool bold = false;
};

struct CanvasCommand {
  enum class Kind { Quad, Text } kind = Kind::Quad;
  CanvasQuad quad;
  CanvasText text;
};

// The renderer asks the UI for its commands once per drawn frame; the UI asks the
// renderer how large a text is. Either side may be absent (headless without a canvas).
struct CanvasBridge {
  std::function<void(std::vector<CanvasCommand>&)> collect;
  // Size in canvas units of `text` at `fontSize`; a rough estimate until a renderer sets it.
  std::function<Vec2(const std::string& text, float fontSize)> measure;
  // Size in pixels of a sprite's art (only its aspect is used); empty or {0, 0} when unknown.
  // Set by the renderer; images that preserve their aspect need it.
  std::function<Vec2(const std::string& sprite)> spriteSize = {};
  static CanvasBridge& Get();
};

}  // namespace eng
