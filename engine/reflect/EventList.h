// A configured list of calls: target object, operation name and a fixed argument. Buttons,
// toggles and trigger areas invoke them; each call is delivered like a message.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"

namespace eng {

class GameObject;

struct EventCall {
  Handle<GameObject> target;
  std::string op;
  Value arg;
  // When set, the call passes this argument instead of `arg` (a toggle passes its state).
  bool passDynamic = false;
};

struct EventList {
  std::vector<EventCall> calls;

  void Add(GameObject& target, std::string op, Value arg = {});
  // Runs every call in order; a call whose target is gone is skipped.
  void Invoke() const;
  // Like Invoke, but calls marked passDynamic receive `dynamicArg`.
  void Invoke(const Value& dynamicArg) const;
  bool Empty() const { return calls.empty(); }
};

}  // namespace eng
