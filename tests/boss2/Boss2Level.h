// The tentacle boss level as the game loads it, with helpers to hold the girl where a test
// wants her and to read the fight's objects.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/Boss_2.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/PlayerControl.h"

namespace boss2test {

constexpr float kGround = 2;      // the level's ground top
constexpr float kCentreX = 680;   // the arena's centre
constexpr float kCentreY = 9;

inline eng::Harness::Options Seeded(std::uint32_t seed) {
  eng::Harness::Options o;
  o.seed = seed;
  return o;
}

class Boss2Level {
 public:
  explicit Boss2Level(std::uint32_t seed = 12345) : h(Seeded(seed)) {
    ok = h.LoadScene("Level_2_Boss");
    h.StepFrames(1);
  }

  Boss_2& Boss() { return *eng::FindObjectOfType<Boss_2>(); }
  eng::GameObject& Find(const std::string& path) {
    eng::GameObject* o = h.engine().GetWorld().FindByPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  eng::Vec3 At(const std::string& path) { return Find(path).transform().Position(); }
  Play_Manager& Director() { return *Play_Manager::In(); }
  PlayerControl& Ctrl() { return *Director().Ctrl(); }
  eng::GameObject& Girl() { return Ctrl().gameObject(); }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }
  std::string State(const std::string& path) {
    auto* a = Find(path).GetComponent<eng::Animator>();
    return a ? a->CurrentStateName() : "";
  }

  // The girl stands at x, out of the player's hands and unhurtable, so the boss's moves
  // can be read against a still target.
  void HoldGirlAt(float x) {
    Director().StopRoutine("Start_CRT");
    Director().STATE = "Playing";
    Ctrl().SetEnabled(false);
    Ctrl().isInvisible = true;
    Girl().transform().SetPosition({x, kGround + 1.08f, 0});
    if (auto* body = Girl().GetComponent<eng::Rigidbody2D>()) body->SetVelocity({0, 0});
  }
  // Steps until the boss has started `n` moves in all, or `seconds` pass.
  bool StepUntilMoves(size_t n, float seconds = 120) {
    return h.StepUntil([&] { return Boss().Moves().size() >= n; }, seconds);
  }

  eng::Harness h;
  bool ok = false;
};

}  // namespace boss2test
