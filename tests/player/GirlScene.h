// A flat test course for the girl: the body settings of the level's player object, a wide
// ground, and the dust and landing templates in a scratch assets folder. Every frame is one
// 0.02 s physics step, so frames count steps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Harness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Afterimage.h"
#include "game/player/PlayerControl.h"

namespace playertest {

using json = nlohmann::json;

// The girl's body as a level configures it (docs/player.md explains the numbers).
inline constexpr float kMass = 1;
inline constexpr float kGravityScale = 4;
inline constexpr float kHalfHeight = 0.8f;  // she stands with her centre this high above the floor
// Velocity change of one step of her own gravity.
inline constexpr float kGravityStep = 9.81f * kGravityScale * 0.02f;

json GirlObject(const json& controllerFields = json::object());
json GroundObject(const std::string& name, float left, float right, float top, const std::string& tag = "Ground");

class GirlTest : public ::testing::Test {
 protected:
  GirlTest();
  ~GirlTest() override;

  // Loads the girl at `x` standing on a ground from -50 to 500, plus `extra` objects.
  void LoadCourse(const json& controllerFields = json::object(), const json& extra = json::array(), float x = 0);
  void Load(const json& objects);
  void Steps(int n) { h->StepFrames(n); }
  // Frames until she rests on the floor (vy still, controller idle).
  void Settle();

  PlayerControl& ctrl() const;
  eng::Rigidbody2D& body() const;
  eng::Animator& anim() const;
  eng::Afterimage& trail() const;
  eng::Vec2 v() const { return body().Velocity(); }
  int Plays(const std::string& clip) const;
  // Plays of "<prefix>0", "<prefix>1" and "<prefix>2" together.
  int PlaysOfDigits(const std::string& prefix) const;
  int CountNamed(const std::string& name) const;

  std::filesystem::path scratch;
  std::unique_ptr<eng::Harness> h;
};

}  // namespace playertest
