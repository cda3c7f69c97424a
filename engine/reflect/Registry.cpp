/*
 * Keeps the table of component types and delivers named messages to components. Declare only
 * queues a registration; Get runs whatever is queued, so types declared during static
 * initialisation are built on first use. Ensure moves one queued entry into the indexes by type,
 * name and order, and TypeOf falls back to a bare entry when nothing was declared. SendMessage
 * finds the operation through a component's TypeInfo and calls it with a converted argument.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// The exact form returns at once; otherwise the last entry of that name in the other form is the
// fallback, so callers must check hasArg themselves.
const OpInfo* TypeInfo::FindOp(std::string_view n, bool withArg) const {
  const OpInfo* other = nullptr;
  for (const auto& o : ops) {
    if (o.name != n) continue;
    if (o.hasArg == withArg) return &o;
    other = &o;
  }
  return other;
}

// A function-local static is made on first call, so Declare works from static initialisers
// whatever order the translation units start in.
std::vector<Registry::Pending>& Registry::PendingList() {
  static std::vector<Pending> list;
  return list;
}

Registry& Registry::Get() {
  static Registry r;
  if (!PendingList().empty()) r.ProcessPending();
  return r;
}

bool Registry::Declare(std::type_index type, std::function<TypeInfo()> makeBare, Builder build) {
  PendingList().push_back({type, std::move(makeBare), std::move(build)});
  return true;
}

void Registry::ProcessPending() {
  while (!PendingList().empty()) Ensure(PendingList().front().type);
}

void Registry::Ensure(std::type_index type) {
  auto& list = PendingList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].type != type) continue;
    // The entry leaves the list before its builder runs, so a builder that calls Get does not
    // start it again.
    Pending p = std::move(list[i]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    auto info = std::make_unique<TypeInfo>(p.makeBare());
    p.build(*info);
    TypeInfo* raw = info.get();
    // Looked up after build, which may itself have made a bare entry through TypeOf. Assigning
    // into the old object keeps references already handed out valid.
    if (auto old = byType_.find(type); old != byType_.end()) {
      *old->second = std::move(*info);  // a bare entry made earlier gets its registration
      raw = old->second.get();
    } else {
      byType_[type] = std::move(info);
      order_.push_back(raw);
    }
    // When two types share a short name, the first one keeps it.
    byName_.try_emplace(raw->name, raw);
    return;
  }
}

const TypeInfo* Registry::Find(std::string_view name) {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::TypeOf(std::type_index type, const std::function<TypeInfo()>& makeBare) {
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  Ensure(type);
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>(makeBare());
  TypeInfo* raw = info.get();
  byType_[type] = std::move(info);
  order_.push_back(raw);
  byName_.try_emplace(raw->name, raw);
  return *raw;
}

std::vector<const TypeInfo*> Registry::All() {
  return {order_.begin(), order_.end()};
}

std::string Registry::ShortName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && d ? d : t.name();
  std::free(d);
  // Drop template arguments, then every namespace qualifier.
  if (const size_t lt = full.find('<'); lt != std::string::npos) full.erase(lt);
  // The arguments had to go first: in "eng::Box<eng::Item>" the last "::" lies inside them. This
  // gives "Box".
  if (const size_t colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

bool SendMessage(GameObject& target, std::string_view op, const Value& arg) {
  bool answered = false;
  // Snapshot: an operation may add or destroy components.
  std::vector<Handle<Component>> comps;
  for (const auto& c : target.Components()) comps.emplace_back(c.get());
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c) continue;
    const OpInfo* info = c->Type().FindOp(op, TypeOfValue(arg) != ValueType::None);
    if (!info) continue;
    // Set before the conversion, so a component whose operation refuses the argument still counts
    // as a receiver.
    answered = true;
    if (!info->hasArg) {
      info->call(*c, Value{});
      continue;
    }
    auto converted = ConvertValue(arg, info->argType);
    if (!converted) {
      // An argument the form cannot take goes to the form without one, as it would were
      // that the only form.
      if (const OpInfo* bare = c->Type().FindOp(op, false); bare && !bare->hasArg) {
        bare->call(*c, Value{});
        continue;
      }
      Log::Error("SendMessage " + std::string(op) + " on " + target.Name() + ": argument " + ValueToText(arg) +
                 " does not fit the operation");
      continue;
    }
    info->call(*c, *converted);
  }
  if (!answered) Log::Error("SendMessage " + std::string(op) + " has no receiver! (" + target.Name() + ")");
  return answered;
}

}  // namespace eng
