// The girl's contacts with the level: coins through their "Item" colliders, the shout area
// handing what it touches to the director, hits passed on unless immune, the landing puff.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "game/play/PlayUI_Manager.h"
#include "game/play/Play_Manager.h"
#include "game/player/Player_Shout.h"
#include "tests/player/GirlScene.h"

// Stands in for an enemy: counts the "Hit_Damage" messages it answers.
class ShoutTarget : public eng::Component {
 public:
  int hits = 0;
  void Hit_Damage() { ++hits; }
};

GL_REFLECT_SELF(ShoutTarget) { r.Op("Hit_Damage", &ShoutTarget::Hit_Damage); }

namespace playertest {
namespace {

json Director() { return {{"name", "Director"}, {"components", {{{"type", "Play_Manager"}, {"_Player", "Girl"}}}}}; }

// A coin at x with its pickup child tagged `pickupTag`; `withCoin` false leaves out the Coin.
json CoinObject(const std::string& name, float x, const std::string& pickupTag, bool withCoin = true) {
  // The trigger sits on a child while the Coin component sits on the parent, so a pickup has to go
  // from the touched collider up to its parent.
  json coin = {{"name", name},
               {"position", {x, 0.8, 0}},
               {"components", json::array()},
               {"children",
                {{{"name", "Pickup"},
                  {"tag", pickupTag},
                  {"components", {{{"type", "CircleCollider2D"}, {"Radius", 0.3}, {"IsTrigger", true}}}}}}}};
  if (withCoin) coin["components"].push_back({{"type", "Coin"}, {"_Collder", name + "/Pickup"}});
  return coin;
}

class Contacts : public GirlTest {
 protected:
  // Needs a scene that includes Director(); LoadCourse does not add one by itself.
  Play_Manager& director() const { return *eng::FindObject("Director")->GetComponent<Play_Manager>(); }
  bool Exists(const std::string& name) const { return eng::FindObject(name) != nullptr; }
  // Runs her to the right for `seconds`.
  void Run(float seconds) {
    // She stays switched on afterwards, so later Steps calls keep her running. One second is 50
    // steps.
    ctrl().IsActive = true;
    Steps(static_cast<int>(seconds / 0.02f));
  }
};

// ---- hits ----

TEST_F(Contacts, AHitReachesTheDirectorOnlyWhenSheIsNotImmune) {
  LoadCourse({}, json::array({Director()}));
  Settle();
  ASSERT_EQ(director().HP, 3);
  ctrl().Hit_Damage(1);
  EXPECT_EQ(director().HP, 2);
  EXPECT_TRUE(ctrl().isInvisible);  // the director called back Damage_Effect
  Steps(10);
  ctrl().Hit_Damage(1);
  // The same hit sent as a message must be dropped during immunity too, not just the direct call.
  eng::FindObject("Girl")->SendMessage("Hit_Damage", 1);
  EXPECT_EQ(director().HP, 2);
  // With the ten steps before, 26 steps or 0.52 s have passed since the first hit, just over the
  // half second of immunity.
  Steps(16);
  ASSERT_FALSE(ctrl().isInvisible);
  ctrl().Hit_Damage(1);
  EXPECT_EQ(director().HP, 1);
}

// ---- coins ----

struct CoinCase {
  const char* pickupTag;
  bool withCoin;
  bool taken;
};

// Gives the coin cases the helpers of Contacts together with a parameter.
class CoinPickup : public Contacts, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinPickup, OnlyAnItemColliderWhoseParentCarriesACoinTakesIt) {
  const CoinCase c = GetParam();
  LoadCourse({}, json::array({CoinObject("Coin", 3, c.pickupTag, c.withCoin)}));
  Settle();
  Run(1);
  if (c.taken) {
    // The trigger is switched off while the coin object still exists; the object itself goes
    // within the following second.
    EXPECT_FALSE(eng::FindObject("Coin/Pickup")->GetComponent<eng::Collider2D>()->Enabled());
    Steps(50);
    EXPECT_FALSE(Exists("Coin"));
  } else {
    Steps(50);
    EXPECT_TRUE(Exists("Coin"));
  }
}

// One case meets both conditions. The others break one each: a wrong tag twice, then a missing
// Coin.
INSTANTIATE_TEST_SUITE_P(Pickups, CoinPickup,
                         ::testing::Values(CoinCase{"Item", true, true}, CoinCase{"Untagged", true, false},
                                           CoinCase{"Ground", true, false}, CoinCase{"Item", false, false}));

TEST_F(Contacts, AnItemColliderWithoutAParentIsIgnored) {
  json loose = {{"name", "Loose"},
                {"tag", "Item"},
                {"position", {3, 0.8, 0}},
                {"components", {{{"type", "CircleCollider2D"}, {"Radius", 0.3}, {"IsTrigger", true}}}}};
  LoadCourse({}, json::array({loose}));
  Settle();
  eng::Log::ClearCapture();
  Run(1);
  EXPECT_TRUE(Exists("Loose"));
  // Being past x 4 proves that she ran through the item at 3, so the contact did take place.
  EXPECT_GT(eng::FindObject("Girl")->transform().Position().x, 4);
}

// ---- the shout ----

json ShoutArea(float activeTime = 0.4f) {
  return {{"name", "Shout"},
          {"components",
           {{{"type", "CircleCollider2D"}, {"Radius", 2}, {"IsTrigger", true}},
            {{"type", "Player_Shout"}, {"Active_Time", activeTime}, {"Cool_Time", 0.3}}}}};
}

// A small solid box over her head at x, reached only by the shout.
json Target(const std::string& name, float x, const std::string& tag) {
  // The box spans heights 2.4 to 2.8. Her head is at 1.6, so she passes below it, while the shout
  // of radius 2 around her centre at 0.8 reaches up to 2.8.
  return {{"name", name},
          {"tag", tag},
          {"position", {x, 2.6, 0}},
          {"components", {{{"type", "BoxCollider2D"}, {"Size", {0.4, 0.4}}}, {{"type", "ShoutTarget"}}}}};
}

class Shout : public Contacts {
 protected:
  // With `outFor` seconds given, the shout is let out once after settling and stays out
  // that long, so a test can look at what it reaches apart from when she jumps.
  void LoadWithShout(const json& extra, float outFor = 0) {
    json girl = GirlObject();
    girl["children"].push_back(ShoutArea(outFor > 0 ? outFor : 0.4f));
    json objects = json::array({GroundObject("Ground", -50, 500, 0), girl, Director()});
    for (const auto& o : extra) objects.push_back(o);
    Load(objects);
    Settle();
    if (outFor > 0) shout().Shout();
  }
  Player_Shout& shout() const { return *eng::FindObject("Girl/Shout")->GetComponent<Player_Shout>(); }
  int Hits(const std::string& name) const { return eng::FindObject(name)->GetComponent<ShoutTarget>()->hits; }
};

TEST_F(Shout, OnlyObjectsTaggedEnemyHearTheShout) {
  LoadWithShout({Target("Enemy", 4, "Enemy"), Target("Crate", 8, "Untagged"), Target("Stone", 12, "Ground")}, 60);
  Run(3);
  ASSERT_GT(eng::FindObject("Girl")->transform().Position().x, 14);
  EXPECT_EQ(Hits("Enemy"), 1);
  EXPECT_EQ(Hits("Crate"), 0);
  EXPECT_EQ(Hits("Stone"), 0);
}

TEST_F(Shout, AnEnemysSensingChildPassesTheShoutToItsReceiver) {
  json enemy = Target("Walker", 30, "Untagged");  // far away: only its sensing child is met
  json sense = {{"name", "Sense"},
                {"tag", "Enemy"},
                {"position", {5, 2.6, 0}},
                {"components",
                 {{{"type", "BoxCollider2D"}, {"Size", {0.4, 0.4}}, {"IsTrigger", true}},
                  {{"type", "SendOnTrigger"}, {"_Receiver", "Walker"}},
                  {{"type", "ShoutTarget"}}}}};
  LoadWithShout({enemy, sense}, 60);
  Run(2);
  EXPECT_EQ(Hits("Walker"), 1);
  EXPECT_EQ(Hits("Sense"), 0);
}

TEST_F(Shout, IsOutOnlyForAMomentAfterEachJumpThenRests) {
  LoadWithShout({Target("Near", 2.5, "Enemy"), Target("Later", 12, "Enemy")});
  eng::Collider2D* area = eng::FindObject("Girl/Shout")->GetComponent<eng::Collider2D>();
  EXPECT_FALSE(area->Enabled());
  Run(1.2f);  // she runs under "Near" without a sound
  EXPECT_EQ(Hits("Near"), 0);
  // A jump lets it out: 0.4 s out, then 0.3 s of rest in which a second jump stays silent.
  ctrl().Jump();
  Steps(1);
  EXPECT_TRUE(area->Enabled());
  EXPECT_TRUE(shout().IsOut());
  Steps(21);
  EXPECT_FALSE(area->Enabled());
  EXPECT_FALSE(shout().Shout());
  Steps(16);
  EXPECT_TRUE(shout().Shout());
  // Far from both, it reached neither; "Near" is behind her, never touched while out.
  EXPECT_EQ(Hits("Near"), 0);
  EXPECT_EQ(Hits("Later"), 0);
}

TEST_F(Shout, ACoinInsideTheShoutButClearOfHerBodyStays) {
  // Coin 1.6 above her head line: inside the shout's reach of 2, outside her 0.8 x 1.6 body.
  json high = CoinObject("High", 3, "Item");
  high["position"] = {3, 2.9, 0};
  LoadWithShout({high, CoinObject("Low", 6, "Item")}, 60);
  Run(1.5f);
  EXPECT_TRUE(eng::FindObject("High/Pickup")->GetComponent<eng::Collider2D>()->Enabled());
  EXPECT_FALSE(eng::FindObject("Low/Pickup")->GetComponent<eng::Collider2D>()->Enabled());
}

// ---- messages ----

TEST_F(Contacts, AMessageNoComponentAnswersChangesNothingButALogLine) {
  LoadCourse();
  Settle();
  eng::Log::ClearCapture();
  eng::GameObject* girl = eng::FindObject("Girl");
  // SendMessage returns whether a component answered: false here with an error line, true for
  // Reverse below, which flips moveX.
  EXPECT_FALSE(girl->SendMessage("Get", girl));
  EXPECT_TRUE(eng::Log::ContainsError("SendMessage Get has no receiver! (Girl)"));
  EXPECT_EQ(ctrl().moveX, 1);
  EXPECT_TRUE(girl->SendMessage("Reverse", girl));
  EXPECT_EQ(ctrl().moveX, -1);
}

// ---- the landing puff ----

TEST_F(Contacts, TheLandingPuffSlidesAlongUnderHerKeepingItsHeight) {
  LoadCourse({}, json::array({Director()}));
  Settle();
  ctrl().IsActive = true;
  Steps(30);
  ctrl().Jump();
  // Right after the request grounded is still 0, so that test alone would stop at once. IsJump
  // clears when the jump is carried out, which also sets grounded to 1; both conditions then hold
  // together at the landing.
  ASSERT_TRUE(h->StepUntil([&] { return ctrl().grounded == 0 && ctrl().IsJump == false; }, 5));
  eng::GameObject* puff = eng::FindObject("Landing(Clone)");
  ASSERT_NE(puff, nullptr);
  // The puff is a root object and follows her by its own code, which is how it can keep its
  // height.
  EXPECT_EQ(puff->transform().Parent(), nullptr);
  const float y = puff->transform().Position().y;
  Steps(10);
  // At a running speed of 6, one step covers 0.12 units, so the tolerance allows the puff to lag
  // by one step.
  EXPECT_NEAR(puff->transform().Position().x, eng::FindObject("Girl")->transform().Position().x, 0.15f);
  EXPECT_FLOAT_EQ(puff->transform().Position().y, y);
  // 26 steps in all, 0.52 s after the landing, and the puff has gone.
  Steps(16);
  EXPECT_EQ(CountNamed("Landing(Clone)"), 0);
}

}  // namespace
}  // namespace playertest
