// A group that waits hidden: at creation every direct child but the one holding the
// marker `_RDR` is hidden; the message "Active_Trigger" shows them all.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"

class Trigger_v2 : public eng::Component {
 public:
  eng::Handle<eng::Renderer> _RDR;  // required: marker on one child, which stays shown

  void Awake() override;
  static void Register(eng::TypeBuilder<Trigger_v2>& r);

 private:
  // Reached only by message.
  void Active_Trigger();
};
