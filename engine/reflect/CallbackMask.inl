// Compile-time detection of overridden per-frame hooks (included by Registry.h).
#pragma once

#include "engine/core/Component.h"

namespace eng {

template <class T>
constexpr std::uint8_t CallbackMaskOf() {
  std::uint8_t m = 0;
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHasLateUpdate;
  }
  return m;
}

}  // namespace eng
