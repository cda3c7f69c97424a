// Coins, the gold leaf, checkpoints and the three props that throw the girl about.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/foundation/Remember.h"
#include "game/level/pickups/Banana.h"
#include "game/level/pickups/BounceBlock.h"
#include "game/level/pickups/Coin.h"
#include "game/level/pickups/GoldLeaf.h"
#include "game/level/pickups/TrashCan.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/persistence/Data_Manager.h"
#include "tests/level/LevelWorld.h"

using namespace leveltest;

namespace {

// Adds nothing to LevelWorld, since every test here loads a scene of its own.
class Pickups : public LevelWorld {};

TEST_F(Pickups, CoinSwitchesItsPickupOffRisesTurnsOnceAndIsGoneAfterOneSecond) {
  // The collider to switch off is named by its path, because it sits on a child and not on the
  // coin itself.
  Load({Obj("Coin", {{{"type", "Coin"}, {"_Collder", "Coin/Pickup"}}},
            {{"position", {5, 2, 0}}, {"children", {Obj("Pickup", {Box(1, 1, true)}, {{"tag", "Item"}})}}})});
  h.StepFrames(1);
  eng::GameObject* coin = &Find("Coin");
  coin->GetComponent<Coin>()->Remove();
  EXPECT_FALSE(Find("Coin/Pickup").GetComponent<eng::Collider2D>()->Enabled());

  // The rise from 2 to 5 and the full turn are both over by now, though the coin stays until a
  // second has passed: it is still found at 0.85 s and gone at 1.05 s.
  h.StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(coin->transform().LocalPosition().y, 5);
  EXPECT_FLOAT_EQ(coin->transform().LocalEuler().y, 360);  // a whole turn, not the short way to 0
  h.StepSeconds(0.3f);
  EXPECT_NE(eng::FindObject("Coin"), nullptr);
  h.StepSeconds(0.2f);
  // Looked up by name, because the pointer taken above is no longer valid once the coin is
  // destroyed.
  EXPECT_EQ(eng::FindObject("Coin"), nullptr);
}

// "Rim" is a second, untagged collider in the same place, so she meets both at once; only the one
// tagged "Item" is the coin's pickup.
TEST_F(Pickups, GirlTouchingTheCoinsPickupTakesItOnce) {
  Load({Obj("Coin", {{{"type", "Coin"}, {"_Collder", "Coin/Pickup"}}},
            {{"position", {5, 0, 0}},
             {"children", {Obj("Pickup", {Box(1, 1, true)}, {{"tag", "Item"}}), Obj("Rim", {Box(0.5, 0.5, true)})}}})});
  h.StepFrames(1);
  Girl().transform().SetPosition({5, 0, 0});
  // She was put there by hand, so the contact needs a few frames to be found and acted on.
  h.StepFrames(3);
  EXPECT_FALSE(Find("Coin/Pickup").GetComponent<eng::Collider2D>()->Enabled());
  h.StepSeconds(1.1f);
  EXPECT_EQ(eng::FindObject("Coin"), nullptr);
}

TEST_F(Pickups, CoinTakesNoSoundAndNoCounter) {
  Load({Obj("Coin", {{{"type", "Coin"}}})});
  h.StepFrames(1);
  HoldDirector("Ready");  // its start sequence has sounds of its own
  // Cleared after the director is held, so that anything played during loading does not count
  // against the coin.
  h.engine().System<eng::AudioSystem>().ClearPlays();
  Find("Coin").GetComponent<Coin>()->Remove();  // no collider configured: still removed
  h.StepSeconds(1.1f);
  EXPECT_EQ(eng::FindObject("Coin"), nullptr);
  EXPECT_TRUE(h.engine().System<eng::AudioSystem>().Plays().empty());
}

// The three states tell the outcomes apart: "Idle" for a leaf not yet taken, "Grey" for one taken
// in an earlier play, "Empty" for one taken now.
json Leaf() { return Obj("Leaf", {AnimatorWith({"Idle", "Grey", "Empty"}), {{"type", "GoldLeaf"}}}); }

TEST_F(Pickups, GoldLeafTakenInAnEarlierPlayStartsGrey) {
  for (bool takenBefore : {false, true}) {
    SCOPED_TRACE(takenBefore);
    // Saved data is reached through a shared manager and could hold a value from elsewhere, so
    // each pass first removes the key and then sets it only for the second case.
    Data_Manager::In()->Clear_currentDATA("Stage_GoldLeaf_1_1");
    if (takenBefore) Data_Manager::In()->Set_currentDATA("Stage_GoldLeaf_1_1", "1");
    Load({Leaf()});
    h.StepFrames(3);
    EXPECT_EQ(StateOf("Leaf"), takenBefore ? "Grey" : "Idle");
  }
}

TEST_F(Pickups, GoldLeafOfAnotherLevelDoesNotGreyThisOne) {
  Data_Manager::In()->Set_currentDATA("Stage_GoldLeaf_1_2", "1");
  // The level name is spelled out because the leaf's key depends on it: in "Level_1_1" only the
  // key ending in 1_1 counts, so the record for 1_2 must leave the leaf "Idle". The position
  // before it is the girl's, given to reach that argument.
  Load({Leaf()}, {-100, 0, 0}, "Level_1_1");
  h.StepFrames(3);
  EXPECT_EQ(StateOf("Leaf"), "Idle");
}

TEST_F(Pickups, GoldLeafGetEmptiesTheLeafAndReportsEveryCall) {
  Load({Leaf()});
  h.StepFrames(2);
  auto* leaf = Find("Leaf").GetComponent<GoldLeaf>();
  leaf->Get();
  h.StepFrames(1);
  EXPECT_EQ(StateOf("Leaf"), "Empty");
  EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Stage_GoldLeaf_1_1"), "1");
  // Get does not check whether the leaf is already empty: the stage flag is a plain "1", but the
  // player's counter goes up with each call and reads "2" here.
  leaf->Get();
  EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Player_GoldLeaf"), "2");
}

TEST_F(Pickups, CheckPointReportsEveryPassOfTheGirlAndIgnoresOtherBodies) {
  Load({Obj("CP_1", {AnimatorWith({"Idle", "Check"}), {{"type", "CheckPoint"}}}),
        Obj("CP_2", {AnimatorWith({"Idle", "Check"}), {{"type", "CheckPoint"}}}), Obj("Crate")});
  h.StepFrames(1);
  // The count below is by prefix over the whole capture, so earlier lines have to go first.
  eng::Log::ClearCapture();
  Find("CP_2").GetComponent<CheckPoint>()->Check_Point(&Find("Crate"));
  Find("CP_2").GetComponent<CheckPoint>()->Check_Point(nullptr);
  EXPECT_EQ(eng::Log::CountPrefix("Check!"), 0);
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "");

  // The name of the last checkpoint passed is remembered, not the furthest: CP_2, then CP_1 twice,
  // ends at CP_1 and logs three lines.
  Find("CP_2").GetComponent<CheckPoint>()->Check_Point(&Girl());
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CP_2");
  Find("CP_1").GetComponent<CheckPoint>()->Check_Point(&Girl());
  Find("CP_1").GetComponent<CheckPoint>()->Check_Point(&Girl());
  EXPECT_EQ(eng::Log::CountPrefix("Check!"), 3);
  EXPECT_TRUE(eng::Log::Contains("Check!"));
  EXPECT_EQ(Remember::In()->Get("CheckPoint"), "CP_1");  // an earlier checkpoint moves it back
  h.StepFrames(1);
  EXPECT_EQ(StateOf("CP_1"), "Check");
}

// ---- props ----

class Props : public LevelWorld {
 protected:
  // All three props share one scene. The crate has a real body without gravity, so a velocity
  // given to it stays as set, and it carries a tag of its own to set it apart from the girl.
  void SetUp() override {
    Load({Obj("Banana", {AnimatorWith({"Idle", "Active"}), {{"type", "Banana"}}}),
          Obj("Block", {AnimatorWith({"Idle", "Bounce"}), {{"type", "BounceBlock"}}}),
          Obj("Can", {AnimatorWith({"Idle", "Active"}), {{"type", "TrashCan"}}}),
          Obj("Crate", {{{"type", "Rigidbody2D"}, {"GravityScale", 0}}, Box(1, 1, false)}, {{"tag", "Enemy"}})});
    h.StepFrames(1);
  }
  Banana& banana() { return *Find("Banana").GetComponent<Banana>(); }
  BounceBlock& block() { return *Find("Block").GetComponent<BounceBlock>(); }
  TrashCan& can() { return *Find("Can").GetComponent<TrashCan>(); }
};

TEST_F(Props, BodiesOtherThanTheGirlSetNothingOff) {
  eng::GameObject& crate = Find("Crate");
  crate.GetComponent<eng::Rigidbody2D>()->SetVelocity({0, -5});  // would make the can fire
  // The cast gives both entries the same type; a bare nullptr would keep the compiler from
  // deducing the list.
  for (eng::GameObject* who : {&crate, static_cast<eng::GameObject*>(nullptr)}) {
    banana().Active(who);
    block().Active(who);
    can().Active(who);
  }
  h.StepFrames(2);
  EXPECT_TRUE(banana().IsActive);
  EXPECT_TRUE(block().IsActive);
  EXPECT_TRUE(can().IsActive);
  EXPECT_EQ(StateOf("Banana"), "Idle");
  EXPECT_EQ(StateOf("Block"), "Idle");
  EXPECT_EQ(StateOf("Can"), "Idle");
  EXPECT_EQ(Plays("Jump"), 0);
  EXPECT_FLOAT_EQ(Ctrl().maxSpeed, Ctrl().BaseMaxSpeed());
}

// The cap rises to five times its base and returns by itself within 4 s, but the banana stays
// spent, so a second touch leaves the cap at its base.
TEST_F(Props, BananaByDefaultFiresOncePerLevel) {
  banana().Active(&Girl());
  EXPECT_FALSE(banana().IsActive);
  EXPECT_FLOAT_EQ(Ctrl().maxSpeed, 5 * Ctrl().BaseMaxSpeed());
  h.StepFrames(1);
  EXPECT_EQ(StateOf("Banana"), "Active");
  h.StepSeconds(4);  // the cap is back at its base
  EXPECT_FALSE(banana().IsActive);
  banana().Active(&Girl());
  EXPECT_FLOAT_EQ(Ctrl().maxSpeed, Ctrl().BaseMaxSpeed());
}

TEST_F(Props, BananaThatIsNotOnceReArmsAfterItsCoolTime) {
  banana().IsOnce = false;
  banana().CoolTime = 1;
  banana().Active(&Girl());
  h.StepSeconds(0.9f);
  EXPECT_FALSE(banana().IsActive);
  // If this touch restarted the cool-down of 1 s, the banana would be armed only at 1.9 s; it must
  // be armed at 1.1 s.
  banana().Active(&Girl());  // ignored while spent, and does not extend the cool-down
  h.StepSeconds(0.2f);
  EXPECT_TRUE(banana().IsActive);
}

TEST_F(Props, BounceBlockPushesThenIgnoresTouchesUntilItsCoolTimeHasPassed) {
  // Both parts are non-zero so that the effects differ: the old x speed of 3 is dropped before the
  // push, while the y speed of 2 stays. For a mass of 1 the result is -20, not -17.
  GirlBody().SetVelocity({3, 2});
  block().Active(&Girl());
  EXPECT_EQ(Plays("Jump"), 1);
  EXPECT_TRUE(Ctrl().Forced());
  h.StepFrames(2);  // one physics step carries the push
  EXPECT_EQ(StateOf("Block"), "Bounce");
  EXPECT_NEAR(GirlBody().Velocity().x, -1000 * 0.02f / GirlBody().Mass(), 1e-3);
  EXPECT_FLOAT_EQ(GirlBody().Velocity().y, 2);  // the push is along x only

  h.StepSeconds(0.8f);
  block().Active(&Girl());
  EXPECT_EQ(Plays("Jump"), 1);
  // The first wait ends at about 0.83 s, when the block still ignores her; this one ends at about
  // 1.13 s, when it is armed again.
  h.StepSeconds(0.3f);
  EXPECT_TRUE(block().IsActive);
  block().Active(&Girl());
  EXPECT_EQ(Plays("Jump"), 2);
}

TEST_F(Props, TrashCanOnlyFiresWhileTheGirlComesDown) {
  struct Case {
    float vy;
    bool fires;
  };
  // The speeds -0.01 and -0.02 lie on either side of the threshold, so a tiny downward drift does
  // not count as a fall.
  for (Case c : {Case{2, false}, Case{0, false}, Case{-0.01f, false}, Case{-0.02f, true}, Case{-4, true}}) {
    SCOPED_TRACE(c.vy);
    // A firing leaves the can spent and IsJump set, so both are put back or the next case would
    // inherit them.
    can().IsActive = true;
    Ctrl().IsJump = false;
    GirlBody().SetVelocity({0, c.vy});
    can().Active(&Girl());
    EXPECT_EQ(can().IsActive, !c.fires);
    EXPECT_EQ(Ctrl().IsJump, c.fires);
    if (c.fires) {
      // Her fall is cancelled whatever its speed, 0.02 or 4.
      EXPECT_FLOAT_EQ(GirlBody().Velocity().y, 0);
    }
  }
}

// A touch on the way up must not use the can up, or the touch on the way down would find it spent.
// After firing it is armed again in just over a second.
TEST_F(Props, TrashCanLeftArmedWhileRisingFiresOnTheWayDownAndReArms) {
  GirlBody().SetVelocity({0, 3});
  can().Active(&Girl());
  EXPECT_TRUE(can().IsActive);
  GirlBody().SetVelocity({0, -3});
  can().Active(&Girl());
  EXPECT_FALSE(can().IsActive);
  h.StepFrames(1);
  EXPECT_EQ(StateOf("Can"), "Active");
  h.StepSeconds(1.05f);
  EXPECT_TRUE(can().IsActive);
}

}  // namespace
