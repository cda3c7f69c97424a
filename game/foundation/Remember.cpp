/*
 * Keeps name and text pairs in a plain list searched from the front. Set() overwrites an entry it
 * finds and appends otherwise, which keeps names unique; Plus() and SetIfEmpty() write through it.
 * Numbers exist only as text and are parsed on each read.
 */
#include "game/foundation/Remember.h"

#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "game/foundation/RunKeys.h"

GL_REFLECT(Remember) {
  r.Op("Clear", &Remember::Clear);
}

const Remember_Class* Remember::Find(const std::string& _name) const {
  for (const auto& e : _List)
    if (e.Name == _name) return &e;
  return nullptr;
}

// The pointer aims into _List, so adding or removing an entry can invalidate it.
Remember_Class* Remember::Find(const std::string& _name) {
  for (auto& e : _List)
    if (e.Name == _name) return &e;
  return nullptr;
}

void Remember::Set(const std::string& _name, const std::string& _content) {
  if (Remember_Class* e = Find(_name)) {
    e->Content = _content;
    return;
  }
  Remember_Class entry;
  entry.Set(_name, _content);
  _List.push_back(std::move(entry));
}

// An entry "2" plus "1" becomes the text of 3, while "2" plus "abc" stays at 2.
void Remember::Plus(const std::string& _name, const std::string& _content) {
  Remember_Class* e = Find(_name);
  if (!e) {
    Set(_name, _content);  // kept as given, not normalised
    return;
  }
  const float a = eng::ParseFloat(e->Content).value_or(0.0f);
  const float b = eng::ParseFloat(_content).value_or(0.0f);
  Set(_name, eng::FloatToText(a + b));
}

std::string Remember::Get(const std::string& _name) const {
  const Remember_Class* e = Find(_name);
  return e ? e->Content : std::string();
}

void Remember::Remove(const std::string& _name) {
  std::erase_if(_List, [&](const Remember_Class& e) { return e.Name == _name; });
}

void Remember::Clear() { _List.clear(); }

// An entry that exists but holds "" is filled too, unlike a test with Has().
void Remember::SetIfEmpty(const std::string& _name, const std::string& _content) {
  if (Get(_name).empty()) Set(_name, _content);
}

std::optional<float> Remember::GetFloat(const std::string& _name) const { return eng::ParseFloat(Get(_name)); }

std::optional<int> Remember::GetInt(const std::string& _name) const {
  const std::string text = Get(_name);
  if (auto i = eng::ParseInt(text)) return i;
  // The cast drops the fraction toward zero: 2.9 gives 2, and -2.9 gives -2.
  if (auto f = eng::ParseFloat(text)) return static_cast<int>(*f);
  return std::nullopt;
}

const std::vector<std::string>& Remember::RunKeys() {
  using namespace ::RunKeys;
  static const std::vector<std::string> keys = {CheckPoint, PlayTime, Deaths, PlayBgm, ScreenX, ScreenY, CameraFoV};
  return keys;
}
