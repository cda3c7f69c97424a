// A small level to drop level objects into: a director, and the girl as a physics body
// with her controller (switched off, so she only moves when a test moves her).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"

namespace leveltest {

using json = nlohmann::json;

// An object entry of the scene format.
inline json Obj(const std::string& name, json components = json::array(), json extra = json::object()) {
  if (components.is_null()) components = json::array();
  json o = {{"name", name}, {"components", std::move(components)}};
  for (auto& [k, v] : extra.items()) o[k] = v;
  return o;
}
// An animator whose states show nothing but can be asked for by name.
inline json AnimatorWith(std::initializer_list<const char*> states) {
  json list = json::array();
  for (const char* s : states) list.push_back({{"name", s}});
  return {{"type", "Animator"}, {"States", list}};
}
inline json Box(float w, float h, bool trigger) {
  return {{"type", "BoxCollider2D"}, {"Size", {w, h}}, {"IsTrigger", trigger}};
}

class LevelWorld : public ::testing::Test {
 protected:
  // The girl stands at `girlAt`, without gravity, far from everything unless a test says.
  void Load(json objects, eng::Vec3 girlAt = {-100, 0, 0}, const std::string& scene = "Level_1_1") {
    objects.insert(objects.begin(), Obj("Director", {{{"type", "Play_Manager"}}}));
    objects.insert(objects.begin() + 1,
                   Obj("Girl",
                       {{{"type", "Rigidbody2D"}, {"GravityScale", 0}, {"FreezeRotation", true}},
                        Box(1, 1, false),
                        {{"type", "PlayerControl"}},
                        {{"type", "Player"}, {"_Ctrl", "Girl"}},
                        AnimatorWith({"Idle", "Walk", "Jump", "Damage", "Start", "Down", "Clear"})},
                       {{"tag", "Player"}, {"position", {girlAt.x, girlAt.y, girlAt.z}}}));
    const bool loaded = h.engine().Scenes().LoadFromJson(scene, {{"objects", objects}});
    std::string errors;
    for (const auto& line : eng::Log::Captured())
      if (line.level == eng::LogLevel::Error) errors += line.text + "\n";
    ASSERT_TRUE(loaded) << errors;
  }
  eng::GameObject& Find(const std::string& path) {
    // Hidden objects too: tests look at what is shown and what waits hidden.
    eng::GameObject* o = h.engine().GetWorld().FindByPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  eng::GameObject& Girl() { return Find("Girl"); }
  PlayerControl& Ctrl() { return *Girl().GetComponent<PlayerControl>(); }
  eng::Rigidbody2D& GirlBody() { return *Girl().GetComponent<eng::Rigidbody2D>(); }
  Play_Manager& Director() { return *Play_Manager::In(); }
  // The director's start sequence would switch play on after 3 s; tests set the state.
  void HoldDirector(const std::string& state) {
    Director().StopRoutine("Start_CRT");
    Director().STATE = state;
  }
  // The state an animator shows after the next animation update.
  std::string StateOf(const std::string& path) {
    auto* ani = Find(path).GetComponent<eng::Animator>();
    return ani ? ani->CurrentStateName() : "(no animator)";
  }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }

  eng::Harness h;
};

}  // namespace leveltest
