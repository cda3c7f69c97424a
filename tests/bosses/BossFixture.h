// The cat's level, loaded for real, with helpers to reach its cats and to hold the girl
// still so that every move aims at one fixed X.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Harness.h"
#include "engine/app/InputScript.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Api.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/bosses/BossCat.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player.h"
#include "game/player/PlayerControl.h"
#include "tests/support/ReadText.h"

namespace bosstest {

using testsupport::ReadText;

inline eng::GameObject* Find(const std::string& path) { return eng::Engine::Current().GetWorld().FindByPath(path); }

// A tap by screen position in canvas units, played through the input script as a finger would.
inline void Tap(eng::Harness& h, float x, float y) {
  eng::InputScriptPlayer p;
  eng::InputAction a;
  a.kind = eng::InputAction::Kind::Tap;
  a.point = {x, y};
  a.time = eng::Time::UnscaledNow() + h.FrameTime() * 0.5;
  p.Load({a});
  h.engine().AddSystem(&p);
  h.StepFrames(1);
  h.engine().RemoveSystem(&p);
}

class CatLevel : public ::testing::Test {
 protected:
  eng::Harness h;

  void SetUp() override {
    ASSERT_TRUE(h.LoadScene("Level_1_Boss"));
    ASSERT_TRUE(h.StepUntil([] { return Play_Manager::In()->STATE == "Playing"; }, 5));
  }

  Play_Manager& Director() { return *Play_Manager::In(); }
  BossCat& Cat(const std::string& name) {
    eng::GameObject* o = Find("Boss_Field/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<BossCat>();
  }
  eng::GameObject& Girl() { return Director()._Player->gameObject(); }
  // She stands where she is: every move of the cat aims at this X.
  float HoldGirl() {
    Director().Trigger_Stop();
    h.StepFrames(2);
    return Girl().transform().LocalPosition().x;
  }
  // The cat's touch off, for tests that follow a move through her.
  static void Harmless(BossCat& cat) {
    if (eng::Transform* t = cat.transform().Find("HurtArea")) t->gameObject().SetActive(false);
  }
  int Plays(const std::string& clip) { return h.engine().System<eng::AudioSystem>().CountPlays(clip); }
  std::string AnimOf(BossCat& cat) { return cat.gameObject().GetComponent<eng::Animator>()->CurrentStateName(); }
};

}  // namespace bosstest
