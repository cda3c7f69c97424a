// A component type's description, written once in the component's source file:
//
//   GL_REFLECT(Coin) {
//     r.Field("Value", &Coin::Value);
//     r.Op("Collect", &Coin::Collect);
//   }
//
// and registered by name in its library's list of types (a function called from main), in
// the same namespace as the description:
//
//   void RegisterLevelTypes() {
//     GL_REGISTER(Coin);
//     ...
//   }
//
// A test program's own probe types may use GL_REFLECT_SELF, which also registers the type as
// the program starts (a program's own objects are always linked, so nothing is lost).
//
// Fields are read from scene data by FieldReader (FieldReader.h); operations take at most
// one argument (bool, int, float, text or object) and may be routines, which are started.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/Registry.h"

namespace eng {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A configured field; see FieldReader.h for the value forms each C++ type accepts.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    // C may be a base of T, because &T::Member has the type of the class that declares the member.
    static_assert(std::is_base_of_v<C, T>);
    Replace(info_.fields, FieldInfo{name, [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                      ReadField(j, static_cast<T&>(c).*member, ctx);
                                    }});
    return *this;
  }
  // An enumeration field written as one of the given names.
  template <class E, class C>
  TypeBuilder& EnumField(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names) {
    // The names are captured by value since the caller's list is gone when scene data is read.
    // With Left = 0 and Right = 1, "Right" and 1 both store Right, while "Up" throws: expected one
    // of Left, Right, got "Up".
    Replace(info_.fields, FieldInfo{name, [member, names](Component& c, const nlohmann::json& j, LoadContext&) {
                                      if (j.is_number_integer()) {
                                        static_cast<T&>(c).*member = static_cast<E>(j.get<int>());
                                        return;
                                      }
                                      if (j.is_string())
                                        for (const auto& [n, v] : names)
                                          if (n == j.get<std::string>()) {
                                            static_cast<T&>(c).*member = v;
                                            return;
                                          }
                                      std::string allowed;
                                      for (const auto& [n, v] : names) allowed += (allowed.empty() ? "" : ", ") + n;
                                      throw FieldError("expected one of " + allowed + ", got " + j.dump());
                                    }});
    return *this;
  }

  // A configured value applied through the component's setter, so that scene data and
  // game code go through the same door. The setter runs as the object is built, before
  // Awake; the value is read as the setter's parameter type (FieldReader.h).
  template <class C, class A>
  TypeBuilder& Property(std::string name, void (C::*setter)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
    Replace(info_.fields, FieldInfo{name, [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                      Arg value{};
                                      ReadField(j, value, ctx);
                                      (static_cast<T&>(c).*setter)(std::move(value));
                                    }});
    return *this;
  }
  // A configured reference to a component, applied through the component's setter once
  // every object of the document exists and its references are resolved (still before
  // Awake), so the setter's work sees the real target just as a call from game code does.
  // Written as a path like a component handle field; a missing one sets nullptr.
  template <class C, class R>
  TypeBuilder& ReferenceProperty(std::string name, void (C::*setter)(R*)) {
    static_assert(std::is_base_of_v<C, T>);
    Replace(info_.fields, FieldInfo{name, [setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                      auto target = std::make_shared<Handle<R>>();
                                      ReadField(j, *target, ctx);  // finds it among the deferred steps
                                      T* self = &static_cast<T&>(c);
                                      ctx.Defer([self, setter, target] { (self->*setter)(target->Get()); });
                                    }});
    return *this;
  }
  // An enumeration property written as one of the given names.
  template <class E, class C>
  TypeBuilder& EnumProperty(std::string name, void (C::*setter)(E), std::vector<std::pair<std::string, E>> names) {
    Replace(info_.fields, FieldInfo{name, [setter, names](Component& c, const nlohmann::json& j, LoadContext&) {
                                      auto set = [&](E v) { (static_cast<T&>(c).*setter)(v); };
                                      if (j.is_number_integer()) return set(static_cast<E>(j.get<int>()));
                                      if (j.is_string())
                                        for (const auto& [n, v] : names)
                                          if (n == j.get<std::string>()) return set(v);
                                      std::string allowed;
                                      for (const auto& [n, v] : names) allowed += (allowed.empty() ? "" : ", ") + n;
                                      throw FieldError("expected one of " + allowed + ", got " + j.dump());
                                    }});
    return *this;
  }

  template <class R, class C>
  TypeBuilder& Op(std::string name, R (C::*fn)()) {
    OpInfo op{name, false, ValueType::None, nullptr};
    op.call = [fn, name](Component& c, const Value&) { Call<R>(c, name, [&] { return (static_cast<T&>(c).*fn)(); }); };
    Replace(info_.ops, std::move(op));
    return *this;
  }
  // Arg drops const and reference, so an operation taking const std::string& uses
  // ValueTraits<std::string>. The caller must pass a Value already converted to argType, as
  // SendMessage does.
  template <class R, class C, class A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
    using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
    OpInfo op{name, true, ValueTraits<Arg>::kType, nullptr};
    op.call = [fn, name](Component& c, const Value& v) {
      Call<R>(c, name, [&] { return (static_cast<T&>(c).*fn)(ValueTraits<Arg>::From(v)); });
    };
    Replace(info_.ops, std::move(op));
    return *this;
  }
  template <class R, class C>
  TypeBuilder& Op(std::string name, R (C::*fn)() const) {
    OpInfo op{name, false, ValueType::None, nullptr};
    op.call = [fn](Component& c, const Value&) { (void)(static_cast<T&>(c).*fn)(); };
    Replace(info_.ops, std::move(op));
    return *this;
  }

  // Inherits the fields and operations registered for a base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    // The entries are copied, so B must be complete first; an unregistered B has a bare entry and
    // adds nothing. Call Base ahead of T's own Field and Op lines, or a base entry of the same
    // name replaces T's.
    Registry::Get().Ensure(typeid(B));
    const TypeInfo& base = Registry::Get().TypeOf<B>();
    for (const auto& f : base.fields) Replace(info_.fields, f);
    for (const auto& o : base.ops) Replace(info_.ops, o);
    return *this;
  }

 private:
  template <class R, class F>
  static void Call(Component& c, const std::string& name, F&& f) {
    if constexpr (std::is_same_v<R, Routine>) {
      c.StartRoutine(f(), name);
    } else if constexpr (std::is_void_v<R>) {
      f();
    } else {
      (void)f();
    }
  }
  // An operation replaces the one of its name and form: a name keeps one form without an
  // argument and one with.
  static void Replace(std::vector<OpInfo>& list, OpInfo item) {
    for (auto& e : list)
      if (e.name == item.name && e.hasArg == item.hasArg) {
        e = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  template <class E>
  static void Replace(std::vector<E>& list, E item) {
    for (auto& e : list)
      if (e.name == item.name) {
        e = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  TypeInfo& info_;
};

// Wraps the typed function so the registry can store it without knowing T. Nothing is built here;
// fn runs when the registry reaches the queued entry.
template <class T>
bool DeclareType(void (*fn)(TypeBuilder<T>&)) {
  return Registry::Declare(typeid(T), [] { return Registry::MakeBare<T>(); }, [fn](TypeInfo& info) {
    TypeBuilder<T> b(info);
    fn(b);
  });
}

}  // namespace eng

#define GL_CAT_(a, b) a##b
#define GL_CAT(a, b) GL_CAT_(a, b)
// Defines the description; GL_REGISTER finds it by the type it describes.
#define GL_REFLECT(Type) void GlDescribe([[maybe_unused]] ::eng::TypeBuilder<Type>& r)
// Registers a type described by GL_REFLECT in another source file of the same namespace. Use
// inside a function; the block-scope declaration names exactly this type's description.
#define GL_REGISTER(Type)                                      \
  do {                                                         \
    void GlDescribe(::eng::TypeBuilder<Type>&);                \
    ::eng::DeclareType<Type>(&GlDescribe);                     \
  } while (false)
// Describes and registers at start-up; for the types a test program defines for itself.
#define GL_REFLECT_SELF(Type)                                                                          \
  static void GL_CAT(gl_reflect_, __LINE__)(::eng::TypeBuilder<Type> & r);                             \
  [[maybe_unused]] static const bool GL_CAT(gl_declared_, __LINE__) =                                  \
      ::eng::DeclareType<Type>(&GL_CAT(gl_reflect_, __LINE__));                                        \
  static void GL_CAT(gl_reflect_, __LINE__)([[maybe_unused]] ::eng::TypeBuilder<Type> & r)
