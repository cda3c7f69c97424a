// The play director: start sequence, timer, hits and knock-down, checkpoints, gold leaf,
// clear and the way out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Afterimage.h"
#include "engine/services/GameServices.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Tags.h"
#include "game/level/enemies/Enemy.h"
#include "game/level/enemies/EnemyBoss.h"
#include "game/level/pickups/GoldLeaf.h"
#include "game/level/triggers/CheckPoint.h"
#include "game/level/triggers/SendOnTrigger.h"
#include "game/services/GooglePlay_Manager.h"
#include "tests/play/PlayFixture.h"
#include "tests/play/Probes.h"

namespace {

using playtest::Level;
using playtest::LevelOptions;

// Looks for the part anywhere inside a captured line, so a caller can match a piece of a message
// without knowing what stands before or after it. An empty log gives false.
bool LogHas(const std::string& part) {
  const auto& lines = eng::Log::Captured();
  return std::any_of(lines.begin(), lines.end(), [&](const eng::LogLine& l) { return l.text.find(part) != std::string::npos; });
}

// Reads the animator without a null check, so the object must carry one. A state change asked for
// by game code is read after at least one stepped frame; reading it in the same frame could still
// give the old state.
std::string AnimState(eng::GameObject& o) { return o.GetComponent<eng::Animator>()->CurrentStateName(); }

// ---- start sequence ----

class StartSequence : public Level {};

TEST_F(StartSequence, PlayBeginsThreeSecondsAfterTheFirstFrame) {
  Begin();
  EXPECT_EQ(Director().STATE, "Ready");
  EXPECT_FALSE(Find("HUD/JumpBtn").ActiveSelf());
  h.StepSeconds(1.2f);
  EXPECT_EQ(Plays("Girl_Start"), 1);
  EXPECT_EQ(AnimState(GirlObj()), "Start");
  h.StepSeconds(1.7f);  // 2.9 s
  EXPECT_EQ(Director().STATE, "Ready");
  EXPECT_FALSE(Ctrl().IsActive);
  // 1.2 + 1.7 + 0.15 = 3.05 s, so the two checks of STATE sit at 2.9 s and 3.05 s and pin the
  // switch to three seconds, with a little room for frame rounding.
  h.StepSeconds(0.15f);
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_TRUE(Ctrl().IsActive);
  EXPECT_TRUE(Find("HUD/JumpBtn").ActiveSelf());
  h.StepFrames(1);
  EXPECT_EQ(AnimState(GirlObj()), "Walk");
}

// The three run keys go into memory before Begin, because the start reads them. Time and place
// must be right before any second has passed: 42.5 already shows as 00:42:50 while STATE is still
// Ready.
TEST_F(StartSequence, ARestartAtACheckpointResumesItsPlaceTimeAndDirectionAfterOneSecond) {
  Mem().Set("CheckPoint", "CP_B");
  Mem().Set("CheckPoint_Direction", "-1");
  Mem().Set("PlayTime", "42.5");
  Begin();
  EXPECT_EQ(GirlObj().transform().Position(), (eng::Vec3{60, 2, 0.5f}));
  EXPECT_FLOAT_EQ(Ctrl().moveX, -1);
  EXPECT_LT(GirlObj().transform().LocalScale().x, 0);  // faces left
  EXPECT_FLOAT_EQ(Director().PlayTime, 42.5f);
  EXPECT_EQ(UI().Time_Text->GetText(), "00:42:50");
  h.StepSeconds(0.9f);
  EXPECT_EQ(Director().STATE, "Ready");
  h.StepSeconds(0.15f);
  EXPECT_EQ(Director().STATE, "Playing");
  // A checkpoint restart leaves out the opening voice that a fresh start has played by 1.2 s, and
  // its wait is one second, not three.
  EXPECT_EQ(Plays("Girl_Start"), 0);
  h.StepSeconds(1);
  // Play began at about 1.0 s and the checks above ended at 1.05 s, so the timer has run some 1.05
  // s by now: 42.5 + 1.05 = 43.55, inside the 0.1 tolerance.
  EXPECT_NEAR(Director().PlayTime, 43.5f, 0.1f);
}

TEST_F(StartSequence, ACheckpointPassedRunningRightLeavesTheGirlFacingRight) {
  Mem().Set("CheckPoint", "CP_A");
  Mem().Set("CheckPoint_Direction", "1");
  Begin();
  EXPECT_FLOAT_EQ(Ctrl().moveX, 1);
  EXPECT_GT(GirlObj().transform().LocalScale().x, 0);
}

// A checkpoint name that matches nothing must not strand the run: the start logs one error and
// then goes the whole way of a fresh start, with the girl at the level's own starting place and
// her opening voice.
TEST_F(StartSequence, AnUnknownCheckpointNameStartsTheLevelFromItsBeginning) {
  Mem().Set("CheckPoint", "Nowhere");
  Begin();
  EXPECT_TRUE(eng::Log::ContainsError("Level_1_2: no checkpoint named \"Nowhere\"; the run starts from the beginning"));
  EXPECT_EQ(GirlObj().transform().Position(), (eng::Vec3{0, 1, 0}));
  h.StepSeconds(1.2f);
  EXPECT_EQ(Plays("Girl_Start"), 1);
}

// With no menu choice to go by, the scene name is split: Level_2_Boss gives stage 2 and level
// Boss, joined again as 2_Boss. The clear times are filled in as well, with 15, 10 and 5 seconds.
TEST_F(StartSequence, ABossSceneOpenedDirectlyTakesStageAndLevelFromItsName) {
  Begin("Level_2_Boss");
  EXPECT_EQ(Mem().Get("Now_Stage"), "2");
  EXPECT_EQ(Mem().Get("Now_Level"), "Boss");
  EXPECT_EQ(Director().StageLevel, "2_Boss");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), "15");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Silver"), "10");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Gold"), "5");
  EXPECT_EQ(Plays("Stage_2"), 1);
  EXPECT_FLOAT_EQ(Director().PlayTime, 0);
}

// Menu and scene disagree here on purpose. Stage 1 and level 3 from memory beat the 2 and Boss of
// the scene name, the bronze time of 40 is not overwritten, and the boss music is that of stage 1.
// The text in Play_BGM names no track, so having a value is enough.
TEST_F(StartSequence, MenuChoicesWinOverTheSceneNameAndBossMusicFollowsPlayBGM) {
  Mem().Set("Now_Stage", "1");
  Mem().Set("Now_Level", "3");
  Mem().Set("Now_ClearTime_Bronze", "40");
  Mem().Set("Play_BGM", "whatever");
  Begin("Level_2_Boss");
  EXPECT_EQ(Director().StageLevel, "1_3");
  EXPECT_EQ(Mem().Get("Now_ClearTime_Bronze"), "40");
  EXPECT_EQ(Plays("Boss_1"), 1);
  EXPECT_EQ(Plays("Stage_1"), 0);
}

TEST_F(StartSequence, TheStoredBestAndGoldLeafShowAtOnce) {
  Data().Set_currentDATA("Stage_ClearTime_1_2", "83.456");
  Data().Set_currentDATA("Stage_GoldLeaf_1_2", "1");
  Begin();
  // 83.456 s is 1 minute, 23 seconds and 45 hundredths; the remaining 0.006 is cut off, not
  // rounded up.
  EXPECT_EQ(UI().TimeBest_Text->GetText(), "01:23:45");
  h.StepFrames(1);
  EXPECT_EQ(AnimState(Find("HUD/LeafMark")), "Idle");
}

TEST_F(StartSequence, AnEmptyOrBrokenPlayTimeStartsTheTimerAtZero) {
  // Text that is no number must count as zero and not stop the level from starting.
  Mem().Set("PlayTime", "abc");
  Begin();
  EXPECT_FLOAT_EQ(Director().PlayTime, 0);
}

TEST_F(StartSequence, RememberedFramingIsAppliedWithoutATween) {
  Mem().Set("Play_ScreenX", "0.3");
  Mem().Set("Play_ScreenY", "0.7");
  Mem().Set("Play_CameraFoV", "100");
  Begin();
  // These values are read straight after Begin with no further stepping, which is what rules out a
  // tween: a camera still on its way would not match exactly.
  EXPECT_FLOAT_EQ(Cam().ScreenX, 0.3f);
  EXPECT_FLOAT_EQ(Cam().ScreenY, 0.7f);
  EXPECT_FLOAT_EQ(Cam().FieldOfView, 100);
}

// ---- timer ----

TEST_F(Level, TheTimerRunsOnlyWhilePlaying) {
  BeginPlaying();
  // The timer has already run a little by the time BeginPlaying returns, so the test measures a
  // difference and not an absolute time.
  const float t0 = Director().PlayTime;
  h.StepSeconds(1);
  EXPECT_NEAR(Director().PlayTime - t0, 1.0f, 0.02f);
  EXPECT_EQ(UI().Time_Text->GetText(), PlayUI_Manager::Float2Time(Director().PlayTime));
  // Writing STATE by hand is enough to hold the timer, since it depends on the state alone here.
  // The comparison after it is exact, so not even one frame may be added.
  Director().STATE = "Bossing";
  const float t1 = Director().PlayTime;
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(Director().PlayTime, t1);
}

// ---- hits and knock-down ----

TEST_F(Level, ThreeHitsFromThreeLivesKnockTheGirlDownAndShowGameOverHalfASecondLater) {
  BeginPlaying();
  Director().PlayTime = 42.5f;
  // The first two hits leave 2 and 1 lives and play goes on. The 0.6 s wait has to outlast the
  // immunity, or the next hit would fall on a girl who is still immune.
  for (int hit = 1; hit <= 2; ++hit) {
    Ctrl().Hit_Damage(1);
    EXPECT_EQ(Director().HP, 3 - hit);
    EXPECT_TRUE(Find("HUD/Blink").ActiveSelf());
    EXPECT_TRUE(Ctrl().isInvisible);
    h.StepFrames(1);
    EXPECT_EQ(AnimState(GirlObj()), "Damage");
    EXPECT_EQ(Director().STATE, "Playing");
    h.StepSeconds(0.6f);  // immunity over
    EXPECT_FALSE(Ctrl().isInvisible);
  }
  // Which of the three damage voices plays for a hit is left open, so the test adds up their
  // counts: two hits, two voices.
  EXPECT_EQ(Plays("Girl_Damage_0") + Plays("Girl_Damage_1") + Plays("Girl_Damage_2"), 2);
  // The loop let the timer run on past 42.5, so the value is taken again right before the last
  // hit. It is the one that must reach the PlayTime key and then stay unchanged.
  const float timeAtKnockDown = Director().PlayTime;
  Ctrl().Hit_Damage(1);
  EXPECT_EQ(Director().HP, 0);
  EXPECT_EQ(Director().STATE, "End");
  EXPECT_TRUE(Ctrl().isInvisible);
  // The key holds text, so the expected time goes through the same number formatting before the
  // two are compared.
  EXPECT_EQ(Mem().Get("PlayTime"), eng::FloatToText(timeAtKnockDown));
  EXPECT_EQ(Mem().Get("Play_Death"), "1");
  EXPECT_EQ(Data().Get_CurrentDATA("Player_Death"), "1");
  EXPECT_EQ(Plays("Game_Over"), 1);
  EXPECT_FALSE(GirlObj().GetComponent<Player>()->Enabled());
  EXPECT_FALSE(Ctrl().Enabled());
  for (auto* c : GirlObj().GetComponents<eng::Collider2D>()) EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(Find("Girl/Sprite").GetComponent<eng::Renderer>()->Enabled());
  // With the colliders switched off nothing would hold her up any more, so gravity has to go to
  // zero too or the body would drop out of view.
  EXPECT_FLOAT_EQ(GirlObj().GetComponent<eng::Rigidbody2D>()->GravityScale(), 0);
  EXPECT_EQ(GirlObj().GetComponent<eng::Afterimage>()->TrailSize, 0);
  EXPECT_TRUE(Find("Girl/Hit_Effect").GetComponent<eng::ParticleBurst>()->IsAlive());
  // A dead girl takes no more hits through her controller.
  Ctrl().Hit_Damage(1);
  EXPECT_EQ(Director().HP, 0);

  // 0.45 s and then 0.55 s after the knock-down stand on either side of the half second before the
  // window appears.
  h.StepSeconds(0.45f);
  EXPECT_FALSE(Find("HUD/GameOver").ActiveSelf());
  h.StepSeconds(0.1f);
  EXPECT_TRUE(Find("HUD/GameOver").ActiveSelf());
  h.StepFrames(1);
  EXPECT_EQ(AnimState(GirlObj()), "Down");
  // The time stands still from the knock-down on.
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(Director().PlayTime, timeAtKnockDown);
}

TEST_F(Level, TheThousandthKnockDownPostsItsAchievement) {
  BeginPlaying();
  GooglePlay_Manager::In()->Login();
  // Starting the stored count at 999 lets a single knock-down reach 1000. The hit goes straight to
  // the director with 3 damage, which takes all three lives at once.
  Data().Set_currentDATA("Player_Death", "999");
  Director().Hit_Damage(3);
  EXPECT_EQ(Data().Get_CurrentDATA("Player_Death"), "1000");
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_1000_knockdowns").has_value());
}

TEST_F(Level, AKnockDownStopsEveryBossOnceEvenWhenOneFails) {
  BeginPlaying("Level_1_Boss", LevelOptions{.bosses = 2});
  auto bosses = eng::FindObjectsOfType<EnemyBoss>();
  ASSERT_EQ(bosses.size(), 2u);
  // The probe sits beside EnemyBoss on the same object and receives Stop_Boss there. It throws on
  // the first boss found, so an exception that got out of the stop loop could cost the second boss
  // its stop and the level its game over window.
  auto* failing = bosses[0]->gameObject().AddComponent<playtest::MessageProbe>();
  failing->throwOnStop = true;
  auto* second = bosses[1]->gameObject().AddComponent<playtest::MessageProbe>();
  Director().Hit_Damage(3);
  EXPECT_EQ(failing->stops, 1);
  EXPECT_EQ(second->stops, 1);
  h.StepSeconds(0.6f);
  EXPECT_TRUE(Find("HUD/GameOver").ActiveSelf());
}

// ---- enemies ----

TEST_F(Level, EnemiesWakeWhenPlayBeginsAndStopAtTheKnockDown) {
  Begin("Level_1_2", LevelOptions{.enemies = 2});
  auto enemies = eng::FindObjectsOfType<Enemy>();
  ASSERT_EQ(enemies.size(), 2u);
  h.StepFrames(1);
  // During the Ready wait the enemies are present but their animators stay off; they come on once
  // play has begun.
  for (Enemy* e : enemies) EXPECT_FALSE(e->_Ani->Enabled());
  ASSERT_TRUE(h.StepUntil([this] { return Director().STATE == "Playing"; }, 5));
  h.StepFrames(2);
  for (Enemy* e : enemies) EXPECT_TRUE(e->_Ani->Enabled());
  Director().Hit_Damage(3);
  // Read without stepping a frame, so the enemies have to be stopped inside the hit itself and not
  // by a later update.
  for (Enemy* e : enemies) EXPECT_FALSE(e->_Ani->Enabled());
}

TEST_F(Level, EnemiesStopAtTheClear) {
  BeginPlaying("Level_1_2", LevelOptions{.enemies = 1});
  h.StepFrames(2);
  Enemy* e = eng::FindObjectOfType<Enemy>();
  ASSERT_TRUE(e->_Ani->Enabled());
  Director().Clear();
  // As with the knock-down, no frame is stepped between the call and the check, so Clear must stop
  // the enemies before it returns.
  EXPECT_FALSE(e->_Ani->Enabled());
}

// ---- shout ----

TEST_F(Level, TheShoutHitsEnemiesOrTheReceiverOfTheirSensingArea) {
  BeginPlaying();
  eng::GameObject* enemy = eng::CreateObject("Crab");
  enemy->SetTag(Tags::Enemy);
  auto* enemyProbe = enemy->AddComponent<playtest::MessageProbe>();
  eng::GameObject* sense = eng::CreateObject("Sense");
  sense->SetTag(Tags::Enemy);
  auto* senseProbe = sense->AddComponent<playtest::MessageProbe>();
  // The sensing area has the enemy tag as well but belongs to another object, so a shout that
  // touches it must be passed to _Receiver and not be counted by the area.
  sense->AddComponent<SendOnTrigger>()->_Receiver = enemy;
  eng::GameObject* rock = eng::CreateObject("Rock");
  auto* rockProbe = rock->AddComponent<playtest::MessageProbe>();

  Director().Shout_Hit(enemy);
  Director().Shout_Hit(sense);
  Director().Shout_Hit(rock);
  Director().Shout_Hit(nullptr);
  // Two hits are one direct and one handed on by the sensing area. The rock has no enemy tag and
  // the null object is ignored, so neither adds a hit.
  EXPECT_EQ(enemyProbe->hits, 2);
  EXPECT_EQ(senseProbe->hits, 0);
  EXPECT_EQ(rockProbe->hits, 0);
}

// ---- checkpoints and gold leaf ----

TEST_F(Level, ACheckpointIsRememberedWithTheRunDirectionAndFlashesAfterAFifthOfASecond) {
  BeginPlaying();
  auto* b = Director().Get_CheckPoint("CP_B");
  auto* a = Director().Get_CheckPoint("CP_A");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Director().Get_CheckPoint("CP_C"), nullptr);
  // The run direction is taken from moveX at the moment of passing and stored as text, which a
  // restart later uses to turn the girl.
  Ctrl().moveX = -1;
  Director().Check_Point(b);
  EXPECT_EQ(Mem().Get("CheckPoint"), "CP_B");
  EXPECT_EQ(Mem().Get("CheckPoint_Direction"), "-1");
  EXPECT_EQ(Plays("CashRegister"), 1);
  // The flash is checked at 0.15 s and at 0.25 s, on either side of its 0.2 s delay, while the
  // checkpoint's own animation has already changed at the first check.
  h.StepSeconds(0.15f);
  EXPECT_FALSE(Find("HUD/Blink").ActiveSelf());
  EXPECT_EQ(AnimState(b->gameObject()), "Check");
  h.StepSeconds(0.1f);
  EXPECT_TRUE(Find("HUD/Blink").ActiveSelf());
  // An earlier checkpoint passed later moves the restart back to it.
  Ctrl().moveX = 1;
  Director().Check_Point(a);
  EXPECT_EQ(Mem().Get("CheckPoint"), "CP_A");
  EXPECT_EQ(Mem().Get("CheckPoint_Direction"), "1");
}

// Coins count while she plays; the checkpoint keeps what she carried to it for a retry, and
// only a fresh start from the menu (no checkpoint) begins at none.
TEST_F(Level, CoinsCountWhilePlayingAndARetryKeepsThoseCarriedToTheCheckpoint) {
  BeginPlaying();
  for (int i = 0; i < 4; ++i) Director().Add_Coin();
  Director().Check_Point(Director().Get_CheckPoint("CP_A"));
  // This fifth coin counts for the run but came after the checkpoint, so the stored number stays
  // at 4 and a retry would lose it.
  Director().Add_Coin();
  EXPECT_EQ(Director().Run_Coin, 5);
  EXPECT_EQ(Mem().Get("CheckPoint_Coin"), "4");
  Director().STATE = "Menu";  // paused: nothing can be taken
  Director().Add_Coin();
  EXPECT_EQ(Director().Run_Coin, 5);
}

TEST_F(StartSequence, ARestartAtACheckpointStartsWithTheCoinsCarriedToIt) {
  Mem().Set("CheckPoint", "CP_A");
  Mem().Set("CheckPoint_Coin", "4");
  Begin();
  EXPECT_EQ(Director().Run_Coin, 4);
}

TEST_F(StartSequence, AFreshStartIgnoresCoinsLeftFromAnEarlierRun) {
  Mem().Set("CheckPoint_Coin", "9");  // the menu empties the checkpoint, not this key
  Begin();
  EXPECT_EQ(Director().Run_Coin, 0);
}

TEST_F(Level, TheGoldLeafIsCountedRecordedAndSavedAtOnce) {
  BeginPlaying();
  GooglePlay_Manager::In()->Login();
  Data().Set_currentDATA("Player_GoldLeaf", "2");
  // The leaf object may be null: the count, the stage mark, the sounds and the achievement do not
  // need it. The stored count goes from 2 to 3.
  Director().Get_GoldLeaf(nullptr);
  EXPECT_EQ(Data().Get_CurrentDATA("Player_GoldLeaf"), "3");
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_GoldLeaf_1_2"), "1");
  EXPECT_EQ(Plays("Girl_Yata"), 1);
  EXPECT_EQ(Plays("Coin"), 1);
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_first_gold_leaf").has_value());
  // No frame has been stepped since the leaf was taken, so the slot file must be written within
  // the call. Quitting right afterwards would not lose the leaf.
  EXPECT_TRUE(Data().IsSaveSlotFile_Exist("0"));
  h.StepFrames(1);
  EXPECT_EQ(AnimState(Find("HUD/LeafMark")), "Idle");
}

// ---- clear ----

class Clearing : public Level {
 protected:
  // PlayTime is set first because Clear judges the run by it. The two frames give what the clear
  // sets going, such as the tree's animation, time to show.
  void ClearAt(float time) {
    Director().PlayTime = time;
    Director().Clear();
    h.StepFrames(2);
  }
  // Names the level that a good enough clear unlocks; stage 1 and level 3 become the list entry
  // 1_3.
  void Next(const std::string& stage, const std::string& level) {
    Mem().Set("Next_Stage", stage);
    Mem().Set("Next_Level", level);
  }
};

TEST_F(Clearing, AClearExactlyAtTheBronzeThresholdClearsAndUnlocks) {
  BeginPlaying();
  Next("1", "3");
  // Bronze includes its threshold, so 15 against 15 still clears and unlocks. Gold is the other
  // way round and needs less than its 5 seconds, which is why the gold entry stays empty below.
  ClearAt(15);
  EXPECT_EQ(Director().STATE, "Clear");
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Clear_List", "1_2"));
  EXPECT_TRUE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "1_3"));
  EXPECT_EQ(Mem().Get("Now_ClearStage"), "1_2");
  EXPECT_EQ(Mem().Get("Now_UnlockStage"), "1_3");
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_ClearTime_1_2"), "15");
  EXPECT_TRUE(eng::Log::Contains("최고기록갱신: 15"));
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_Coin_1_2"), "");
  EXPECT_EQ(Plays("LevelCompleted"), 1);
  EXPECT_EQ(Plays("ChurchBell"), 1);
  EXPECT_EQ(AnimState(Find("Tree")), "Clear");
}

TEST_F(Clearing, AClearJustAboveBronzeUnlocksNothingButKeepsItsBestAndScore) {
  BeginPlaying();
  GooglePlay_Manager::In()->Login();
  Next("1", "3");
  ClearAt(15.01f);
  EXPECT_FALSE(Data().IsContain_CurrentDATA("Stage_Clear_List", "1_2"));
  EXPECT_FALSE(Data().IsContain_CurrentDATA("Stage_Unlock_List", "1_3"));
  EXPECT_EQ(Mem().Get("Now_ClearStage"), "");
  EXPECT_EQ(Data().Get_CurrentDATA("Stage_ClearTime_1_2"), "15.01");
  auto scores = eng::GameServices::Get().Scores("lb_level_1_2");
  ASSERT_EQ(scores.size(), 1u);
  // Scores are posted in whole milliseconds: 15.01 s becomes 15010. The run missed bronze by a
  // hundredth, yet its best time and its score are still kept.
  EXPECT_EQ(scores[0].value, 15010);
}

TEST_F(Clearing, TheFirstClearKeysAreSetOnlyByTheFirstClear) {
  BeginPlaying();
  Next("1", "3");
  // The level is put into the clear list beforehand, so this clear is a repeat. It must leave the
  // two first-clear keys empty and must not add 1_2 to the list a second time.
  Data().Add_currentDATA("Stage_Clear_List", "1_2", true);
  ClearAt(8);
  EXPECT_EQ(Mem().Get("Now_ClearStage"), "");
  EXPECT_EQ(Mem().Get("Now_UnlockStage"), "");
  auto list = Data().Get_CurrentDATAList("Stage_Clear_List");
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(std::count(list->begin(), list->end(), "1_2"), 1);
}

TEST(ClearRecords, OnlyAFasterTimeReplacesTheBestAndGoldNeedsLessThanItsThreshold) {
  struct Case {
    const char* stored;
    float time;
    const char* best;
    const char* coin;
  } cases[] = {
      {"", 5.0f, "5", ""},           // gold is strictly below 5
      {"", 4.99f, "4.99", "Gold"},
      {"7", 8.0f, "7", ""},           // slower: the old best stays
      {"not a number", 3.0f, "not a number", "Gold"},  // a broken best counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + std::string(" / ") + std::to_string(c.time));
    eng::Harness fresh;  // each case on its own engine and data
    ASSERT_TRUE(fresh.engine().Scenes().LoadFromJson("Level_1_2", playtest::LevelScene()));
    // An empty stored text leaves the key unset, which is the case of a level never cleared
    // before.
    if (*c.stored) Data_Manager::In()->Set_currentDATA("Stage_ClearTime_1_2", c.stored);
    fresh.StepFrames(1);
    Play_Manager& pm = *Play_Manager::In();
    // Set after the first frame, because the start fills PlayTime from the run keys and would
    // overwrite a value given earlier.
    pm.PlayTime = c.time;
    pm.Clear();
    fresh.StepFrames(2);
    // In the last case the broken best counts as 0, and 3 is not faster than 0, so the text stays
    // as it was. The gold mark looks at the run's own time, 3 below 5, and is still given.
    EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Stage_ClearTime_1_2"), c.best);
    EXPECT_EQ(Data_Manager::In()->Get_CurrentDATA("Stage_Coin_1_2"), c.coin);
  }
}

TEST_F(Clearing, BossClearsPostTheirAchievements) {
  BeginPlaying("Level_1_Boss");
  GooglePlay_Manager::In()->Login();
  // There was no knock-down before the clear, so both achievements are due, however slow the 60 s
  // run was.
  ClearAt(60);
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_boss1_clear").has_value());
  EXPECT_TRUE(eng::GameServices::Get().Achievement("ach_boss1_no_death").has_value());
}

TEST_F(Clearing, AfterThreeSecondsTheGirlSaysGoodbyeAndStops) {
  BeginPlaying();
  ClearAt(12);
  // ClearAt has already stepped two frames, so the checks fall a little before and a little after
  // the third second. Until then the controller stays on and she can still be moved by it.
  h.StepSeconds(2.9f);
  EXPECT_TRUE(Ctrl().Enabled());
  h.StepSeconds(0.15f);
  EXPECT_FALSE(Ctrl().Enabled());
  EXPECT_EQ(Plays("Girl_Sayonara"), 1);
  h.StepFrames(1);
  EXPECT_EQ(AnimState(GirlObj()), "Clear");
  // The clear is final: time stands still.
  EXPECT_FLOAT_EQ(Director().PlayTime, 12);
}

// ---- leaving ----

TEST(Leaving, GoMainLeadsToTheBossFinishAfterABossLevelElseToTheMenu) {
  // Level_1_Boss leads to Level_1_BossFinish, while a plain level leads to Main. Each pair gets
  // its own harness, since leaving changes the active scene and the log.
  for (auto [scene, target] : {std::pair{"Level_1_Boss", "Level_1_BossFinish"}, std::pair{"Level_1_2", "Main"}}) {
    eng::Harness fresh;
    ASSERT_TRUE(fresh.engine().Scenes().LoadFromJson(scene, playtest::LevelScene()));
    fresh.StepFrames(1);
    Play_Manager::In()->Go_Main();
    EXPECT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
    fresh.StepSeconds(3);
    // The curtain asks for the scene by name: it either loads (the menu is on disk) or is
    // reported missing (no boss finish scene yet).
    EXPECT_TRUE(LogHas(std::string("no such scene \"") + target + "\"") ||
                fresh.engine().Scenes().ActiveName() == target)
        << target;
  }
}

// ---- a scene without the optional pieces ----

TEST_F(Level, AScenewithoutGoalEnemiesOrCameraStillPlaysHitsAndClears) {
  // Camera, goal tree and checkpoints are left out together. The missing camera is reported, and
  // the hit, the field of view change and the clear that follow must each cope with what is not
  // there.
  Begin("Level_1_2", LevelOptions{.camera = false, .clearTree = false, .checkpoints = false});
  EXPECT_TRUE(eng::Log::ContainsError("Level_1_2: no follow camera (Play_Manager._VirtualCamera)"));
  h.StepSeconds(3.2f);
  EXPECT_EQ(Director().STATE, "Playing");
  Director().Hit_Damage(1);
  Director().Change_CameraFieldOfView(80);
  Director().Clear();
  // Four seconds carry the run past the goodbye at three, so the delayed part of the clear is also
  // tried without a tree or camera.
  h.StepSeconds(4);
  EXPECT_EQ(Director().STATE, "Clear");
}

TEST_F(Level, ASceneWithoutAPlayerSaysSoOnceAndGoesOn) {
  nlohmann::json doc = playtest::LevelScene();
  auto& objects = doc["objects"];
  objects.erase(std::remove_if(objects.begin(), objects.end(), [](const auto& o) { return o["name"] == "Girl"; }),
                objects.end());
  // The indices count the list after the girl has been erased. The references to her in the first
  // two objects have to go as well, or the scene would name an object that it does not contain.
  objects[0]["components"][0].erase("_Player");
  objects[1]["components"][0].erase("Follow");
  ASSERT_TRUE(h.engine().Scenes().LoadFromJson("Level_9_9", doc));
  h.StepFrames(1);
  EXPECT_EQ(eng::Log::CountPrefix("Level_9_9: no player character with Player and PlayerControl (Play_Manager._Player)"), 1);
  h.StepSeconds(3.2f);
  // The calls from here on all concern the girl in some way and must pass quietly without her.
  // Three damage still ends the run, as the game over window shows.
  Director().Hit_Damage(3);
  Director().Trigger_Stop();
  Director().Trigger_Play();
  Director().Reverse(nullptr);
  Director().Click_Jump();
  h.StepSeconds(1);
  EXPECT_TRUE(Find("HUD/GameOver").ActiveSelf());
}

// ---- boss wiring ----

TEST_F(Level, StopAndPlayHandTheGirlToTheBossAndBack) {
  BeginPlaying();
  // She has to be moving first; otherwise the zero velocity after the stop would prove nothing.
  h.StepSeconds(0.5f);
  Director().STATE = "Bossing";
  Director().Trigger_Stop();
  EXPECT_FALSE(Ctrl().IsActive);
  // Trigger_Stop takes control from the girl but leaves STATE to whoever set it. Trigger_Play is
  // the one that puts Playing back, and the timer with it.
  EXPECT_EQ(Director().STATE, "Bossing");
  EXPECT_EQ(GirlObj().GetComponent<eng::Rigidbody2D>()->Velocity(), (eng::Vec2{0, 0}));
  h.StepFrames(1);
  EXPECT_EQ(AnimState(GirlObj()), "Idle");
  Director().Trigger_Play();
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_TRUE(Ctrl().IsActive);
  // Reverse turns her run from 1 to -1 and needs no object to do it.
  Director().Reverse(nullptr);
  EXPECT_FLOAT_EQ(Ctrl().moveX, -1);
}

TEST_F(Level, TheDirectorsJumpButtonAsksForAJumpWithoutCountingIt) {
  BeginPlaying();
  Data().Set_currentDATA("Player_Jump", "5");
  // The grounded value acts as the number of jumps used: at 1 a second jump is granted, at 2 it is
  // refused. The stored jump count stays at 5 for both presses, unlike with the HUD's button.
  Ctrl().grounded = 1;
  Director().Click_Jump();
  EXPECT_TRUE(Ctrl().IsJump);
  Ctrl().IsJump = false;
  Ctrl().grounded = 2;
  Director().Click_Jump();
  EXPECT_FALSE(Ctrl().IsJump);
  EXPECT_EQ(Data().Get_CurrentDATA("Player_Jump"), "5");
}

}  // namespace
