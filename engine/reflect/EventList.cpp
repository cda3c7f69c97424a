#include "engine/reflect/EventList.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

void EventList::Add(GameObject& target, std::string op, Value arg) {
  calls.push_back({Handle<GameObject>(target), std::move(op), std::move(arg), false});
}

void EventList::Invoke() const { Invoke(Value{}); }

void EventList::Invoke(const Value& dynamicArg) const {
  // Copy: a call may change this list (a button rewiring itself).
  const std::vector<EventCall> snapshot = calls;
  for (const auto& call : snapshot) {
    GameObject* g = call.target.Get();
    if (!g) continue;
    SendMessage(*g, call.op, call.passDynamic ? dynamicArg : call.arg);
  }
}

}  // namespace eng
