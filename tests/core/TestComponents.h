// Small components that record what the engine calls on them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/EventList.h"

namespace coretest {

// Every hook appends "<object>.<hook>" to one shared journal.
std::vector<std::string>& Journal();

class Recorder : public eng::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void Note(const std::string& what) { Journal().push_back(gameObject().Name() + "." + what); }
};

// Configurable fields of every kind and a few operations for messages and event lists.
class Probe : public eng::Component {
 public:
  bool Flag = false;
  int Count = 0;
  float Speed = 1.5f;
  std::string Label;
  eng::Vec2 Offset;
  eng::Vec3 Point;
  eng::Color Tint;
  std::vector<std::string> Names;
  std::vector<int> Numbers;
  eng::Handle<eng::GameObject> Target;
  eng::Handle<Probe> Buddy;
  eng::Prefab Spawn;
  eng::EventList OnFire;

  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Add(int n) {
    Count += n;
    calls.push_back("Add " + std::to_string(n));
  }
  void SetLabel(const std::string& s) { Label = s; }
  void Scale(float f) { Speed *= f; }
  void Toggle(bool on) { Flag = on; }
  void Touch(eng::GameObject* other) { calls.push_back(std::string("Touch ") + (other ? other->Name() : "null")); }
  void Fire() { OnFire.Invoke(); }
};

}  // namespace coretest
