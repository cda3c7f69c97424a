// A piece of behaviour attached to a GameObject. The engine calls the hooks below in the
// order documented in docs/engine.md; a component overrides only the ones it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/reflect/Value.h"
#include "engine/routine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class TypeInfo;
class Collider2D;
struct Collision2D;

// Which per-frame hooks a component type overrides; lets the engine skip the rest.
enum CallbackBits : std::uint8_t { kHasUpdate = 1, kHasFixedUpdate = 2, kHasLateUpdate = 4 };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // Components come from size-class pools so that the ones updated together sit together
  // in memory (plain new/delete under the sanitizers, which must see every allocation).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& Type() const { return *type_; }
  std::string_view TypeName() const;

  bool Enabled() const { return enabled_; }
  // Enabling calls OnEnable (and Start before the next Update) when the object is shown;
  // disabling calls OnDisable. Running routines are not touched.
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // Called once when the object is first active: at creation or when first shown. (seconds: n/a)
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Before the first Update of an enabled component, on the frame after it was created.
  virtual void Start() {}
  // Every physics step of the fixed step (0.02 s of game time).
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  // When the object or component is destroyed (end of frame), only if it was awake.
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Physics calls, delivered after the step to the collider's object and its body's object.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*contact*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*contact*/) {}

  // Routines: run synchronously to their first wait, then resume on the main loop.
  // They end when the object is destroyed or hidden; disabling the component leaves them.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(std::string_view name);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  // Sends a message to every component of this object (see eng::SendMessage).
  bool SendMessage(std::string_view op, const Value& arg = {}) const;

  bool Awoken() const { return awoken_; }
  // Destroyed at the end of this frame: the finders no longer see it.
  bool DestroyQueued() const { return destroyQueued_; }
  bool Started() const { return started_; }
  std::uint8_t CallbackMask() const { return mask_; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint8_t mask_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyQueued_ = false;
  bool ticking_ = false;  // started, enabled and shown: gets the per-frame calls
};

}  // namespace eng
