// Transient world-space quads (particles) that the renderer draws among the world sprites.
// The animation module fills them; the renderer asks once per drawn frame:
//
//   std::vector<eng::WorldQuad> quads;
//   eng::WorldQuads::Collect(quads);
//
// The renderer owns the list, so it builds and links without the animation module (it then
// simply gets no quads).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct WorldQuad {
  std::string sprite;    // art resource path; empty draws a plain colour square
  Vec3 position;         // world units, centre of the quad; z is depth, as a transform's
  Vec2 size;             // world units, before any camera zoom
  float rotation = 0;    // degrees, counter-clockwise
  Color color{};         // multiplies the sprite's colours, alpha included
  int sortingOrder = 0;  // same meaning as a SpriteRenderer's sorting order
};

class WorldQuads {
 public:
  using Collector = std::function<void(std::vector<WorldQuad>&)>;

  // Appends the quads of the running engine, in the order to draw them within one sorting
  // order. Cheap when nothing is alive.
  static void Collect(std::vector<WorldQuad>& out) {
    if (Slot()) Slot()(out);
  }
  // Set by the animation system while it exists; an empty collector removes it.
  static void SetCollector(Collector c) { Slot() = std::move(c); }

  // The pictures objects' sprites will show later (animation frames), each with its object,
  // so the renderer can make them while a scene starts. Set by the animation system too.
  using ArtVisitor = std::function<void(GameObject&, const std::string& sprite)>;
  using LaterArt = std::function<void(const ArtVisitor&)>;
  static void VisitLaterArt(const ArtVisitor& visit) {
    if (LaterSlot()) LaterSlot()(visit);
  }
  static void SetLaterArt(LaterArt source) { LaterSlot() = std::move(source); }

 private:
  static Collector& Slot() {
    static Collector collector;
    return collector;
  }
  static LaterArt& LaterSlot() {
    static LaterArt source;
    return source;
  }
};

}  // namespace eng
