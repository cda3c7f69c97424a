// Component types by name: how to create one, its configured fields (set from scene data)
// and the operations that messages, event lists and clip events may call by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Value.h"

namespace eng {

class Component;
class GameObject;

// Thrown by field readers; the scene loader adds the file, object and field to the text.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field reader needs while a scene or template is being built.
struct LoadContext {
  std::string file;
  std::string objectPath;  // of the object whose field is read now
  std::string field;
  // Resolves a reference path ("Root/Child") inside the document being built; valid when
  // the deferred readers run, after every object of the document exists.
  std::function<GameObject*(std::string_view path)> resolveObject;
  struct Deferred {
    std::string objectPath, field;
    std::function<void()> run;
  };
  std::vector<Deferred> deferred;
  void Defer(std::function<void()> fn) { deferred.push_back({objectPath, field, std::move(fn)}); }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OpInfo {
  std::string name;
  bool hasArg = false;
  ValueType argType = ValueType::None;
  std::function<void(Component&, const Value&)> call;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::uint8_t mask = 0;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* FindField(std::string_view n) const;
  // A name may carry two forms, one without and one with an argument. FindOp(n) gives the
  // first registered; FindOp(n, withArg) the form that fits a call with or without one,
  // else the other form.
  const OpInfo* FindOp(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n, bool withArg) const;
};

// Which per-frame hooks T overrides, found at compile time.
template <class T>
constexpr std::uint8_t CallbackMaskOf();

class Registry {
 public:
  static Registry& Get();

  // Registered type by name, or nullptr.
  const TypeInfo* Find(std::string_view name);
  // The type of T: its registration, or a bare entry (name from the C++ type, no fields).
  template <class T>
  const TypeInfo& TypeOf() {
    return TypeOf(typeid(T), [] { return MakeBare<T>(); });
  }
  const TypeInfo& TypeOf(std::type_index type, const std::function<TypeInfo()>& makeBare);

  // Queues a registration; it runs on first use of the registry. Returns true.
  using Builder = std::function<void(TypeInfo&)>;
  static bool Declare(std::type_index type, std::function<TypeInfo()> makeBare, Builder build);

  std::vector<const TypeInfo*> All();
  // Type name of a C++ type without namespaces: "ui::Button" gives "Button".
  static std::string ShortName(const std::type_info& t);

  template <class T>
  static TypeInfo MakeBare() {
    TypeInfo info;
    info.name = ShortName(typeid(T));
    info.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.mask = CallbackMaskOf<T>();
    return info;
  }

 private:
  void ProcessPending();
  void Ensure(std::type_index type);
  struct Pending {
    std::type_index type;
    std::function<TypeInfo()> makeBare;
    Builder build;
  };
  static std::vector<Pending>& PendingList();
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::vector<TypeInfo*> order_;
  template <class T>
  friend class TypeBuilder;
};

// Calls op on every component of `target` that has it; the argument is converted to the
// operation's declared type, or dropped when the operation takes none. Logs a line when no
// component answers. Returns whether any component answered.
bool SendMessage(GameObject& target, std::string_view op, const Value& arg = {});

}  // namespace eng

#include "engine/reflect/CallbackMask.inl"
