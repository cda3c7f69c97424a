/*
 * Identifies the type a Value holds, converts it to another type and renders it as text.
 * Conversion and text both branch on TypeOfValue first, so each std::get names the alternative
 * actually held and does not throw.
 */
#include "engine/reflect/Value.h"

#include "engine/core/NumberText.h"

namespace eng {

// Relies on ValueType listing its enumerators in the order of the variant's alternatives: a float
// has index 3, and ValueType::Float is 3. Change both together.
ValueType TypeOfValue(const Value& v) { return static_cast<ValueType>(v.index()); }

std::optional<Value> ConvertValue(const Value& v, ValueType to) {
  const ValueType from = TypeOfValue(v);
  if (from == to) return v;
  // Any value may be dropped to None. The reverse, below, turns None into the target's zero:
  // false, 0, 0.0f, empty text or a null object.
  if (to == ValueType::None) return Value{};
  switch (to) {
    case ValueType::Bool:
      if (from == ValueType::Int) return Value{std::get<int>(v) != 0};
      if (from == ValueType::Float) return Value{std::get<float>(v) != 0.0f};
      if (from == ValueType::None) return Value{false};
      break;
    case ValueType::Int:
      if (from == ValueType::Bool) return Value{std::get<bool>(v) ? 1 : 0};
      // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
      if (from == ValueType::Float) return Value{static_cast<int>(std::get<float>(v))};
      if (from == ValueType::None) return Value{0};
      break;
    case ValueType::Float:
      if (from == ValueType::Bool) return Value{std::get<bool>(v) ? 1.0f : 0.0f};
      if (from == ValueType::Int) return Value{static_cast<float>(std::get<int>(v))};
      if (from == ValueType::None) return Value{0.0f};
      break;
    case ValueType::Text:
      if (from == ValueType::None) return Value{std::string()};
      break;
    case ValueType::Object:
      if (from == ValueType::None) return Value{static_cast<GameObject*>(nullptr)};
      break;
    default:
      break;
  }
  // Pairs without a rule, such as Text to Int, end here; nullopt keeps a refusal distinct from a
  // Value that holds None.
  return std::nullopt;
}

std::string ValueToText(const Value& v) {
  switch (TypeOfValue(v)) {
    case ValueType::None: return "(none)";
    case ValueType::Bool: return std::get<bool>(v) ? "true" : "false";
    case ValueType::Int: return std::to_string(std::get<int>(v));
    case ValueType::Float: return FloatToText(std::get<float>(v));
    case ValueType::Text: return std::get<std::string>(v);
    case ValueType::Object: return std::get<GameObject*>(v) ? "(object)" : "(null object)";
  }
  return {};
}

}  // namespace eng
