// A widget that runs its onClick list when clicked: the pointer went down on it and came up
// on it. onPress runs at the moment the pointer goes down (a jump button wants no wait).
#pragma once

#include "engine/reflect/EventList.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable {
 public:
  void OnPointerDown() override { onPress.Invoke(); }
  void OnPointerClick() override { onClick.Invoke(); }

  // Configured fields (scene data): "OnClick", "OnPress", with Selectable's fields.
  EventList onClick;
  EventList onPress;
};

}  // namespace eng
