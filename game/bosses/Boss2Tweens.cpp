/*
 * Builds a tween over a sprite's alpha, and builds copies of the flames by hand, one component at
 * a time.
 */
#include "game/bosses/Boss2Tweens.h"

#include "engine/anim/Animator.h"
#include "engine/core/Api.h"

namespace boss2 {

eng::Tween FadeSprite(eng::SpriteRenderer& sprite, float end, float duration) {
  eng::SpriteRenderer* s = &sprite;
  // Both lambdas hold the raw pointer, so the tween must not call them once the sprite is gone.
  return eng::Tweens::To<float>(
      s, [s] { return s->Alpha(); }, [s](float a) { s->SetAlpha(a); }, end, duration);
}

eng::GameObject* CopyFlames(const eng::GameObject& flames, eng::Transform& parent) {
  eng::GameObject* copy = eng::CreateObject(flames.Name() + "(Clone)", &parent);
  if (!copy) return nullptr;
  // Hidden before it gets its components, so a half-built copy does not show; the caller has to
  // activate it.
  copy->SetActive(false);
  const eng::Transform& from = flames.transform();
  copy->transform().SetLocalPosition(from.LocalPosition());
  copy->transform().SetLocalEuler(from.LocalEuler());
  copy->transform().SetLocalScale(from.LocalScale());
  if (const auto* sprite = flames.GetComponent<eng::SpriteRenderer>()) {
    auto* s = copy->AddComponent<eng::SpriteRenderer>();
    s->SetSprite(sprite->Sprite());
    s->SetColor(sprite->GetColor());
    s->SetSize(sprite->ConfiguredSize());
    s->SetSortingOrder(sprite->SortingOrder());
    s->SetFlipX(sprite->FlipX());
    s->SetFlipY(sprite->FlipY());
  }
  if (const auto* anim = flames.GetComponent<eng::Animator>()) {
    auto* a = copy->AddComponent<eng::Animator>();
    a->Controller = anim->Controller;
    a->Default = anim->Default;
    // Reload comes last, once both the controller and the default state are in place.
    a->Reload();
  }
  return copy;
}

}  // namespace boss2
