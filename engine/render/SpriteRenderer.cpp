/*
 * Tracks enabled sprites in one shared list, joined on enable and left on disable or destruction,
 * and derives world bounds from the configured or art size and the object's transform.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Art.h"

namespace eng {

namespace {
// Built on first call, so it does not depend on the initialisation order of other statics.
EnabledList<SpriteRenderer>& Sprites() {
  static EnabledList<SpriteRenderer> list;
  return list;
}
}  // namespace

const EnabledList<SpriteRenderer>& SpriteRenderer::EnabledSprites() { return Sprites(); }
void SpriteRenderer::OnEnable() { Sprites().Add(this); }
void SpriteRenderer::OnDisable() { Sprites().Remove(this); }
// A world torn down without an engine gives no OnDisable: the list must not keep it.
SpriteRenderer::~SpriteRenderer() { Sprites().Remove(this); }

Vec2 SpriteRenderer::Size() const {
  // Both axes must be positive: {2, 0} takes both from the art, not just the height.
  if (size_.x > 0 && size_.y > 0) return size_;
  const ArtFile* art = FindArt(sprite_);
  return art ? art->WorldSize() : Vec2{};
}

SpriteRenderer::Bounds SpriteRenderer::GetBounds() const {
  const Affine world = transform().LocalToWorld();
  const Vec2 half = Size() * 0.5f;
  Vec2 lo{0, 0}, hi{0, 0};
  bool first = true;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      // Each corner is transformed because rotation widens the box: a 2 x 2 sprite turned 45
      // degrees at unit scale has half extents near 1.41.
      const Vec3 p = world.Apply({half.x * sx, half.y * sy, 0});
      // Seeding from a real corner keeps the world origin out of the box.
      if (first) {
        lo = hi = p.xy();
        first = false;
      }
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

GL_REFLECT(SpriteRenderer) {
  r.Base<Renderer>();
  r.Property("Sprite", &SpriteRenderer::SetSprite);
  r.Property("Color", &SpriteRenderer::SetColor);
  r.Property("FlipX", &SpriteRenderer::SetFlipX);
  r.Property("FlipY", &SpriteRenderer::SetFlipY);
  r.Property("Size", &SpriteRenderer::SetSize);
}

}  // namespace eng
