// ParticleBurst: what one burst throws, how the particles fly and fade, and what the
// renderer is handed to draw.
#include <cmath>

#include "engine/anim/ParticleBurst.h"
#include "tests/anim/AnimTest.h"

namespace animtest {
namespace {

using eng::ParticleBurst;

class ParticleTest : public AnimWorld {
 protected:
  // A burst on an object at `at`; `configure` sets its fields before it wakes.
  template <class F>
  ParticleBurst* Burst(eng::Vec3 at, F configure) {
    // The object stays off until the fields are set, so the final SetActive(true) wakes a burst
    // that is already configured.
    eng::GameObject* obj = eng::CreateObject("Hit_Effect");
    obj->SetActive(false);
    obj->transform().SetPosition(at);
    auto* burst = obj->AddComponent<ParticleBurst>();
    configure(*burst);
    obj->SetActive(true);
    return burst;
  }
  // Collect takes no burst, so the result is for the whole world; tests that count quads therefore
  // keep a single burst in it.
  static std::vector<eng::WorldQuad> Quads() {
    std::vector<eng::WorldQuad> out;
    eng::WorldQuads::Collect(out);
    return out;
  }
};

TEST_F(ParticleTest, ParticlesFlyUnderGravityAndFadeTowardsTheEndValues) {
  // Equal minimum and maximum take chance out of speed and angle, so every particle follows one
  // path that can be worked out by hand.
  ParticleBurst* burst = Burst({1, 2, 0.5f}, [](ParticleBurst& b) {
    b.Count = 5;
    b.Lifetime = 0.5f;
    b.SpeedMin = b.SpeedMax = 3;
    b.AngleMin = b.AngleMax = 90;  // straight up
    b.Gravity = 10;
    b.SizeStart = 0.2f;
    b.SizeEnd = 0.6f;
    b.ColorStart = {1, 0, 0, 1};
    b.ColorEnd = {0, 0, 1, 0};
    b.Sprite = "art/fx/star";
    b.SortingOrder = 7;
  });
  burst->Play();
  ASSERT_EQ(burst->Particles().size(), 5u);
  EXPECT_EQ(burst->Particles()[0].position, (eng::Vec3{1, 2, 0.5f}));

  // Fifteen frames of 1/60 s are half of the 0.5 s lifetime, so size and colour must be halfway:
  // 0.2 to 0.6 gives 0.4, and red 1 to 0 gives 0.5.
  Step(15);  // 0.25 s
  const float t = 0.25f;
  const std::vector<eng::WorldQuad> quads = Quads();
  ASSERT_EQ(quads.size(), 5u);
  for (const eng::WorldQuad& q : quads) {
    EXPECT_NEAR(q.position.x, 1, 1e-4);
    // The exact height is 2 + 0.75 - 0.3125 = 2.4375. Moving in frame steps can differ from the
    // formula by about 10 * 0.25 / 60 / 2 = 0.021, hence the wider tolerance.
    EXPECT_NEAR(q.position.y, 2 + 3 * t - 5 * t * t, 0.03);  // thrown up, falling back
    EXPECT_EQ(q.position.z, 0.5f);
    EXPECT_NEAR(q.size.x, 0.4f, 1e-4);
    EXPECT_NEAR(q.color.r, 0.5f, 1e-4);
    EXPECT_NEAR(q.color.b, 0.5f, 1e-4);
    EXPECT_NEAR(q.color.a, 0.5f, 1e-4);
    EXPECT_EQ(q.sprite, "art/fx/star");
    EXPECT_EQ(q.sortingOrder, 7);
  }

  burst->transform().SetPosition({50, 50, 0});  // particles live in the world, not on the object
  Step();
  EXPECT_NEAR(Quads()[0].position.x, 1, 1e-4);

  // 15 + 1 + 14 frames make 30, which is the whole lifetime.
  Step(14);  // 0.5 s: the end of their life
  EXPECT_FALSE(burst->IsAlive());
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ParticleTest, DirectionsAndSpeedsStayInTheirRangesAndRepeatWithTheSeed) {
  const auto setup = [](int seed) {
    // The seed is captured by value because the returned lambda runs after setup has returned.
    return [seed](ParticleBurst& b) {
      b.Count = 40;
      b.SpeedMin = 1;
      b.SpeedMax = 2;
      b.AngleMin = 0;
      b.AngleMax = 180;
      b.Seed = seed;
    };
  };
  ParticleBurst* a = Burst({}, setup(3));
  ParticleBurst* same = Burst({}, setup(3));
  ParticleBurst* other = Burst({}, setup(4));
  for (ParticleBurst* b : {a, same, other}) b->Play();
  bool differs = false;
  for (size_t i = 0; i < a->Particles().size(); ++i) {
    const eng::Vec2 v = a->Particles()[i].velocity;
    // Angles from 0 to 180 never point down, and no frame has run, so gravity has not acted yet.
    // The slack covers rounding of the sine near 180 degrees.
    EXPECT_GE(v.y, -1e-5f);
    EXPECT_GE(v.Length(), 1 - 1e-4f);
    EXPECT_LE(v.Length(), 2 + 1e-4f);
    EXPECT_EQ(v, same->Particles()[i].velocity);
    // One differing particle is enough; a single pair could match by chance.
    differs = differs || !(v == other->Particles()[i].velocity);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, HiddenBurstDropsItsParticlesAndDoesNotPlay) {
  ParticleBurst* burst = Burst({}, [](ParticleBurst& b) { b.Count = 4; });
  burst->Play();
  burst->gameObject().SetActive(false);
  EXPECT_FALSE(burst->IsAlive());
  // Play on a hidden object must leave nothing behind that would turn up once the object is shown
  // again.
  burst->Play();
  EXPECT_FALSE(burst->IsAlive());
  burst->gameObject().SetActive(true);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ParticleTest, PausedGameHoldsNormalBurstsOnly) {
  const auto setup = [](eng::AnimUpdateMode mode) {
    return [mode](ParticleBurst& b) {
      b.Count = 1;
      // Speed 1 at angle 0 makes x equal to the seconds flown, so six frames give 0.1.
      b.SpeedMin = b.SpeedMax = 1;
      b.AngleMin = b.AngleMax = 0;
      b.UpdateMode = mode;
    };
  };
  ParticleBurst* game = Burst({}, setup(eng::AnimUpdateMode::Normal));
  ParticleBurst* menu = Burst({}, setup(eng::AnimUpdateMode::UnscaledTime));
  game->Play();
  menu->Play();
  eng::Time::SetScale(0);
  Step(6);
  EXPECT_EQ(game->Particles()[0].position.x, 0);
  EXPECT_NEAR(menu->Particles()[0].position.x, 0.1f, 1e-4);
}

TEST_F(ParticleTest, TooManyParticlesAreCappedWithOneErrorLine) {
  ParticleBurst* burst = Burst({}, [](ParticleBurst& b) { b.Count = 5000; });
  burst->Play();
  EXPECT_EQ(burst->Particles().size(), static_cast<size_t>(ParticleBurst::kMaxCount));
  EXPECT_TRUE(eng::Log::ContainsError("ParticleBurst on Hit_Effect: Count 5000 is above 1000; 1000 are thrown"));
}

TEST_F(ParticleTest, TemplateBurstPlaysOnStartOrByItsOperation) {
  Write("t/puff.json", R"({"name": "Puff", "components": [{"type": "ParticleBurst", "Count": 3,
                           "PlayOnStart": true, "UpdateMode": "UnscaledTime", "ColorEnd": "#FF000000"}]})");
  eng::GameObject* puff = eng::Instantiate("t/puff");
  ASSERT_NE(puff, nullptr);
  auto* burst = puff->GetComponent<ParticleBurst>();
  // PlayOnStart acts in the first frame, not inside Instantiate.
  EXPECT_FALSE(burst->IsAlive());
  Step();
  EXPECT_EQ(burst->Particles().size(), 3u);
  EXPECT_TRUE(eng::SendMessage(*puff, "Play_Burst"));
  // A second play adds to the particles still flying: 3 + 3 = 6.
  EXPECT_EQ(burst->Particles().size(), 6u);
}

}  // namespace
}  // namespace animtest
