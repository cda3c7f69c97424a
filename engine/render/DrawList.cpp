#include "engine/render/DrawList.h"

namespace eng {

CanvasBridge& CanvasBridge::Get() {
  static CanvasBridge bridge{nullptr, [](const std::string& text, float fontSize) {
                               // Without a font: about half an em per byte of UTF-8 text.
                               return Vec2{0.55f * fontSize * static_cast<float>(text.size()), fontSize * 1.2f};
                             }};
  return bridge;
}

}  // namespace eng
