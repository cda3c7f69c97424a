// The one argument a message, an event list entry or a clip event may carry.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace eng {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

enum class ValueType { None, Bool, Int, Float, Text, Object };

ValueType TypeOfValue(const Value& v);
// Converts between the number kinds and bool; text and objects only to themselves.
// Nothing when the value cannot serve as the wanted type.
std::optional<Value> ConvertValue(const Value& v, ValueType to);
std::string ValueToText(const Value& v);

template <class A>
struct ValueTraits;
template <>
struct ValueTraits<bool> {
  static constexpr ValueType kType = ValueType::Bool;
  static bool From(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ValueTraits<int> {
  static constexpr ValueType kType = ValueType::Int;
  static int From(const Value& v) { return std::get<int>(v); }
};
template <>
struct ValueTraits<float> {
  static constexpr ValueType kType = ValueType::Float;
  static float From(const Value& v) { return std::get<float>(v); }
};
template <>
struct ValueTraits<std::string> {
  static constexpr ValueType kType = ValueType::Text;
  static const std::string& From(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ValueTraits<GameObject*> {
  static constexpr ValueType kType = ValueType::Object;
  static GameObject* From(const Value& v) { return std::get<GameObject*>(v); }
};

}  // namespace eng
