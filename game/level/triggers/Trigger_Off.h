// A group switch without contact handling of its own: the message "Active_Trigger"
// (from a sending trigger) hides the direct children of `_Target`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

class Trigger_Off : public eng::Component {
 public:
  eng::Handle<eng::GameObject> _Target;  // empty: nothing is hidden
  eng::Handle<eng::Renderer> _RDR;       // marker, switched off at creation

  void Awake() override;
  static void Register(eng::TypeBuilder<Trigger_Off>& r);

 private:
  // Reached only by message.
  void Active_Trigger();
};
