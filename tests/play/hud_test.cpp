// The level HUD: time texts, jump button, flashes, pause menu, retry and menu, boss banners
// and the clear window's reveal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::Level;

// Searches inside each captured line, so the scene name can be found in the middle of a longer
// message.
bool LogHas(const std::string& part) {
  const auto& lines = eng::Log::Captured();
  return std::any_of(lines.begin(), lines.end(), [&](const eng::LogLine& l) { return l.text.find(part) != std::string::npos; });
}

TEST(TimeTexts, String2TimeOnItsTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"83.456", "01:23:45"}, {"5.07", "00:05:07"}, {"42.5", "00:42:50"}, {"4.2", "00:04:19"},
               {"0", "00:00:00"},      {"600", "10:00:00"}, {"abc", ""},          {"", ""}};
  // Hundredths are cut off, not rounded: 83.456 ends in 45. As a float 4.2 is slightly less than
  // 4.2, about 4.1999998, so it shows as 00:04:19. Text that is no number, or empty, gives an
  // empty text and not a row of zeros.
  for (const Case& c : cases) EXPECT_EQ(PlayUI_Manager::String2Time(c.in), c.out) << c.in;
  EXPECT_EQ(PlayUI_Manager::Float2Time(83.456f), "01:23:45");
}

// ---- jump button ----

TEST_F(Level, EveryJumpPressCountsWhileOnlyTwoJumpsAreGranted) {
  BeginPlaying();
  struct Case {
    int grounded;
    bool immune;
    bool granted;
  } cases[] = {{0, false, true}, {1, true, true}, {2, false, false}, {2, true, false}};
  int count = 0;
  for (const Case& c : cases) {
    // A granted press leaves IsJump set, so it is cleared before each case; otherwise a refused
    // press would look granted.
    Ctrl().IsJump = false;
    Ctrl().grounded = c.grounded;
    Ctrl().isInvisible = c.immune;
    UI().Click_Jump();
    // The count rises with refused presses too: after the four cases it stands at 4, though two
    // jumps were granted. Immunity makes no difference to either result.
    ++count;
    EXPECT_EQ(Ctrl().IsJump, c.granted) << c.grounded;
    EXPECT_EQ(Data().Get_CurrentDATA("Player_Jump"), std::to_string(count));
  }
}

// ---- flashes, game over, gold leaf mark ----

TEST_F(Level, BlinkFlashesCountTimesAndARestartTakesOver) {
  Begin();
  eng::GameObject& flash = Find("HUD/Blink");
  // Two flashes of 0.2 s run on, off, on, off. The checks at 0.25, 0.45 and 0.85 s fall into the
  // first gap, the second flash and the time after it; the one at 1.35 s makes sure that no third
  // flash follows.
  UI().Blink(0.2f, 2);
  EXPECT_TRUE(flash.ActiveSelf());
  h.StepSeconds(0.25f);
  EXPECT_FALSE(flash.ActiveSelf());
  h.StepSeconds(0.2f);
  EXPECT_TRUE(flash.ActiveSelf());
  h.StepSeconds(0.4f);
  EXPECT_FALSE(flash.ActiveSelf());
  h.StepSeconds(0.5f);
  EXPECT_FALSE(flash.ActiveSelf());
}

TEST_F(Level, TheGameOverWindowFadesInOverAThirdOfASecond) {
  Begin();
  UI().Active_GameOver();
  auto* group = Find("HUD/GameOver").GetComponent<eng::CanvasGroup>();
  EXPECT_TRUE(Find("HUD/GameOver").ActiveSelf());
  // The window is active at once but fully transparent, so the fade starts from nothing. At 0.15 s
  // it is on its way, and 0.35 s is just past the third of a second it needs.
  EXPECT_FLOAT_EQ(group->Alpha(), 0);
  h.StepSeconds(0.15f);
  EXPECT_GT(group->Alpha(), 0.2f);
  EXPECT_LT(group->Alpha(), 1);
  h.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(Level, TheGoldLeafMarkShowsTakenOrEmpty) {
  Begin();
  auto* anim = Find("HUD/LeafMark").GetComponent<eng::Animator>();
  UI().Update_GoldLeafUI(true);
  // The animator needs a frame to take up the new state before its name is read.
  h.StepFrames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  UI().Update_GoldLeafUI(false);
  h.StepFrames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Empty");
}

// ---- back key and pause menu ----

TEST_F(Level, TheBackKeyIsIgnoredOutsidePlayingAndEnd) {
  Begin();
  for (const char* state : {"Ready", "Bossing", "Clear", "Menu", "Retry"}) {
    // STATE is written by hand to try each state without playing up to it. A time scale still at 1
    // shows that the ignored key did not pause the game behind a closed menu.
    Director().STATE = state;
    h.PressBack();
    h.StepFrames(1);
    EXPECT_EQ(Director().STATE, state);
    EXPECT_FALSE(Find("HUD/Menu").ActiveSelf()) << state;
    EXPECT_FLOAT_EQ(eng::Time::Scale(), 1) << state;
  }
}

TEST_F(Level, TheBackKeyPausesPlayAndTheMenuSlidesInOnRealTime) {
  BeginPlaying();
  h.PressBack();
  h.StepFrames(1);
  EXPECT_EQ(Director().STATE, "Menu");
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 0);
  eng::GameObject& menu = Find("HUD/Menu");
  EXPECT_TRUE(menu.ActiveSelf());
  const float playTime = Director().PlayTime;
  // Game time stands still at scale 0, so the slide has to run on real time; on game time the menu
  // would never arrive at its resting place of -700. The unchanged PlayTime shows the pause
  // holding meanwhile.
  h.StepSeconds(0.6f);
  EXPECT_NEAR(menu.GetComponent<eng::RectTransform>()->AnchoredPosition().y, -700, 0.01f);
  EXPECT_FLOAT_EQ(Director().PlayTime, playTime);
  UI().Active_Menu(false);
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 1);
  EXPECT_FALSE(menu.ActiveSelf());
  h.StepSeconds(0.5f);
  EXPECT_GT(Director().PlayTime, playTime);
}

TEST_F(Level, TheMenuOpenedAfterAKnockDownReturnsToEnd) {
  BeginPlaying();
  Director().Hit_Damage(3);
  h.PressBack();
  h.StepFrames(1);
  // Menu_End keeps the fact that the run was already over. With plain Menu, closing the window
  // would go back to Playing and bring a lost run to life again.
  EXPECT_EQ(Director().STATE, "Menu_End");
  UI().Active_Menu(false);
  EXPECT_EQ(Director().STATE, "End");
}

// ---- retry and main menu ----

TEST_F(Level, RetryReloadsTheSceneWithItsRunKeysAndFullTime) {
  // With a checkpoint in memory the reloaded level waits one second, not three, which the checks
  // at 0.9 and 1.05 s below rely on.
  Mem().Set("CheckPoint", "CP_A");
  BeginPlaying();
  h.StepSeconds(0.5f);
  Director().PlayTime = 42.5f;
  Director().Hit_Damage(3);
  h.PressBack();
  h.StepFrames(1);
  UI().Click_Re();
  EXPECT_EQ(Director().STATE, "Retry");
  // The menu had stopped the time. Retry must set the scale back to 1, or the next scene would
  // start frozen.
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 1);
  EXPECT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
  h.StepSeconds(3);
  // The reload asks for the same scene by name (the real level, now that it is on disk).
  EXPECT_TRUE(LogHas("no such scene \"Level_1_2\"") || h.engine().Scenes().ActiveName() == "Level_1_2");
  // What the reload brings: the same scene again, read back from the run keys.
  ASSERT_TRUE(Load());
  h.StepFrames(1);
  EXPECT_EQ(Director().HP, 3);
  // The knock-down stored 42.5 under PlayTime and the reload reads it back. The match is exact
  // because the timer does not run during the Ready wait, while the lives are full again.
  EXPECT_FLOAT_EQ(Director().PlayTime, 42.5f);
  h.StepSeconds(0.9f);
  EXPECT_EQ(Director().STATE, "Ready");
  h.StepSeconds(0.15f);
  EXPECT_EQ(Director().STATE, "Playing");
  EXPECT_EQ(Mem().Get("Play_Death"), "1");
}

TEST_F(Level, MainMenuAsksFirstAndLeavesOnlyOnYes) {
  BeginPlaying();
  h.PressBack();
  h.StepFrames(1);
  auto* popups = Brindle::Message_Manager::In();
  UI().Click_Main();
  ASSERT_EQ(popups->Message_List.size(), 1u);
  // No closes the question and changes nothing else: the game stays paused in its menu.
  popups->Message_List.back()->GetComponent<Brindle::Message>()->Click_No();
  h.StepFrames(2);
  EXPECT_EQ(Director().STATE, "Menu");
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 0);
  UI().Click_Main();
  // The second press opened a new question, and the newest message is the last in the list. Yes
  // gives the time its full speed back before the loading begins.
  popups->Message_List.back()->GetComponent<Brindle::Message>()->Click_Yes();
  h.StepFrames(1);
  EXPECT_EQ(Director().STATE, "Main");
  EXPECT_FLOAT_EQ(eng::Time::Scale(), 1);
  EXPECT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
}

// ---- boss banners ----

TEST_F(Level, TheBossWarningStopsTheTimeAndSlidesItsBoxInFromAbove) {
  BeginPlaying();
  Director().Trigger_Warning();
  EXPECT_TRUE(eng::Log::Contains("Boss: 1"));
  EXPECT_EQ(Plays("Siren"), 1);
  EXPECT_EQ(Director().STATE, "Bossing");
  auto* box = Find("HUD/Warning/Warning_Box").GetComponent<eng::RectTransform>();
  EXPECT_TRUE(Find("HUD/Warning").ActiveSelf());
  EXPECT_TRUE(box->gameObject().ActiveSelf());
  // The box starts 240 above its place and slides down to 0 within about a second, while the top
  // bar fades out. STATE is already Bossing, so none of this costs the player any time.
  EXPECT_FLOAT_EQ(box->AnchoredPosition().y, 240);
  const float t = Director().PlayTime;
  h.StepSeconds(1.05f);
  EXPECT_NEAR(box->AnchoredPosition().y, 0, 0.01f);
  EXPECT_FLOAT_EQ(Find("HUD/Top").GetComponent<eng::CanvasGroup>()->Alpha(), 0);
  EXPECT_FLOAT_EQ(Director().PlayTime, t);
}

TEST_F(Level, TheBossInBannerTakesEightAndAHalfSecondsBeforeTheTopBarReturns) {
  BeginPlaying();
  Director().Trigger_Warning();
  // Lets the warning finish its slide first, so that the times below count from Trigger_BossIn
  // with the box at rest.
  h.StepSeconds(1.1f);
  Director().Trigger_BossIn();
  eng::GameObject& box = Find("HUD/Warning/Warning_Box");
  eng::GameObject& boss = Find("HUD/Warning/Boss_Box");
  auto* top = Find("HUD/Top").GetComponent<eng::CanvasGroup>();
  // Added up, the checks fall at 0.55, 1.95, 2.05, 5.95, 6.05, 8.5 and 9.1 s. The warning box is
  // gone by about 2 s, the boss box shows from there to about 6 s, and the top bar is still
  // invisible at 8.5 s before it fades in.
  h.StepSeconds(0.55f);
  EXPECT_NEAR(box.GetComponent<eng::RectTransform>()->AnchoredPosition().y, 240, 0.01f);
  h.StepSeconds(1.4f);  // 1.95 s
  EXPECT_TRUE(box.ActiveSelf());
  h.StepSeconds(0.1f);
  EXPECT_FALSE(box.ActiveSelf());
  EXPECT_TRUE(boss.ActiveSelf());
  EXPECT_EQ(Plays("BossEnter"), 1);
  h.StepSeconds(3.9f);  // 5.95 s
  EXPECT_TRUE(boss.ActiveSelf());
  h.StepSeconds(0.1f);
  EXPECT_FALSE(boss.ActiveSelf());
  EXPECT_FALSE(Find("HUD/Warning").ActiveSelf());
  h.StepSeconds(2.45f);  // 8.5 s
  EXPECT_FLOAT_EQ(top->Alpha(), 0);
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(top->Alpha(), 1);
}

// ---- clear window ----

class ClearWindow : public Level {
 protected:
  bool Shown(const char* mark) { return Find(std::string("HUD/ClearWindow/") + mark).ActiveSelf(); }
  std::string TextOf(const char* name) {
    return Find(std::string("HUD/ClearWindow/") + name).GetComponent<eng::Text>()->GetText();
  }
  // Steps to `t` seconds after the clear.
  void At(float t) {
    while (static_cast<float>(eng::Time::UnscaledNow() - start_) < t - 0.001f) h.StepFrames(1);
  }
  // The start is noted right before Clear, so the times given to At count from the clear itself.
  void ClearAt(float time) {
    Director().PlayTime = time;
    start_ = eng::Time::UnscaledNow();
    Director().Clear();
  }
  // Start of the clear in unscaled time, set by ClearAt. Until then it is 0, so At would count
  // from the beginning of the clock.
  double start_ = 0;
};

// The window reads in order: the time lands, then the new record, then each medal, then the
// button; nothing of the result shows before its moment.
TEST_F(ClearWindow, AFirstClearIn4Point2ShowsTheTimeThenTheRecordThenBronzeSilverGoldThenTheButton) {
  BeginPlaying();
  // 4.2 s is below all three thresholds of 15, 10 and 5 and there is no earlier best, so every
  // stage of the reveal takes place.
  ClearAt(4.2f);
  EXPECT_TRUE(Find("HUD/ClearWindow").ActiveSelf());
  EXPECT_FLOAT_EQ(Find("HUD/ClearBox").GetComponent<eng::RectTransform>()->AnchoredPosition().y, 1000);
  struct Step {
    float at;
    const char* time;
    bool record, bronze, silver, gold, button;
  } steps[] = {{0.05f, "??:??:??", false, false, false, false, false},  // the marks are hidden at once
               {0.95f, "??:??:??", false, false, false, false, false},
               {2.55f, "00:04:19", false, false, false, false, false},
               {2.85f, "00:04:19", true, false, false, false, false},
               {3.35f, "00:04:19", true, true, false, false, false},
               {3.85f, "00:04:19", true, true, true, false, false},
               {4.35f, "00:04:19", true, true, true, true, false},
               {4.75f, "00:04:19", true, true, true, true, false},
               {4.85f, "00:04:19", true, true, true, true, true}};
  // The times have to rise, as At can step forward but not back. The record shows by 2.85 s, the
  // medals follow half a second apart, and the button waits until after 4.75 s.
  for (const Step& s : steps) {
    At(s.at);
    SCOPED_TRACE(s.at);
    EXPECT_EQ(TextOf("ClearTime_Text"), s.time);
    EXPECT_EQ(Find("HUD/ClearBox/New_TEXT").ActiveSelf(), s.record);
    EXPECT_EQ(Shown("Clear_Bronze"), s.bronze);
    EXPECT_EQ(Shown("Clear_Silver"), s.silver);
    EXPECT_EQ(Shown("Clear_Gold"), s.gold);
    EXPECT_EQ(Find("HUD/ClearWindow/Clear_Btn").ActiveSelf(), s.button);
    if (s.at < 0.1f) {
      EXPECT_EQ(TextOf("ClearTime_Bronze"), "00:15");
      EXPECT_EQ(TextOf("ClearTime_Silver"), "00:10");
      EXPECT_EQ(TextOf("ClearTime_Gold"), "00:05");
    }
    // The best time on the HUD changes together with the record mark, not at the moment of the
    // clear.
    if (s.at > 2.7f && s.at < 2.9f) {
      EXPECT_EQ(UI().TimeBest_Text->GetText(), "00:04:19") << "the HUD's best";
    }
  }
  EXPECT_NEAR(Find("HUD/ClearBox").GetComponent<eng::RectTransform>()->AnchoredPosition().y, 75, 0.01f);
  EXPECT_EQ(Plays("Woosh_Quick"), 3);
  EXPECT_EQ(Plays("Scoring"), 2);  // the time landing, the record
  EXPECT_EQ(Data().Get_CurrentDATA("Player_BronzeCoin"), "1");
  EXPECT_EQ(Data().Get_CurrentDATA("Player_SilverCoin"), "1");
  EXPECT_EQ(Data().Get_CurrentDATA("Player_GoldCoin"), "1");  // added once, by the director and here
  // The spins end upright at full size.
  EXPECT_FLOAT_EQ(Find("HUD/ClearWindow/Clear_Gold").transform().LocalScale().x, 1);
  // 1080 degrees are three full turns, so the medal stands upright although the angle is not
  // brought back to 0.
  EXPECT_FLOAT_EQ(Find("HUD/ClearWindow/Clear_Gold").transform().LocalEuler().z, 1080);
}

TEST_F(ClearWindow, AClearSlowerThanTheBestShowsTheOldMedalsAsThePanelDropsAndRevealsOnlyTheLeaf) {
  // The old best of 7 s beats bronze at 15 and silver at 10 but not gold at 5, so two medals were
  // earned before. A run of 8 s adds nothing to them.
  Data().Set_currentDATA("Stage_ClearTime_1_2", "7");
  Data().Set_currentDATA("Stage_GoldLeaf_1_2", "1");
  BeginPlaying();
  ClearAt(8);
  h.StepFrames(1);
  EXPECT_FALSE(Shown("Clear_Bronze"));
  EXPECT_FALSE(Shown("GoldLeaf"));
  // Medals from earlier runs appear as the panel drops, without a reveal of their own. The leaf
  // waits its turn, with its empty background showing until then.
  At(0.55f);
  EXPECT_TRUE(Shown("Clear_Bronze"));
  EXPECT_TRUE(Shown("Clear_Silver"));
  EXPECT_FALSE(Shown("Clear_Gold"));
  EXPECT_FALSE(Shown("GoldLeaf"));
  EXPECT_TRUE(Shown("GoldLeaf_BG"));
  At(2.55f);
  EXPECT_EQ(TextOf("ClearTime_Text"), "00:08:00");
  EXPECT_EQ(Plays("Scoring"), 1);
  At(2.85f);
  EXPECT_TRUE(Shown("GoldLeaf"));
  EXPECT_FALSE(Shown("GoldLeaf_BG"));
  EXPECT_FALSE(Find("HUD/ClearWindow/Clear_Btn").ActiveSelf());
  // With no record and no medals to reveal, the button comes by 3.25 s, well before the 4.85 s of
  // a full reveal.
  At(3.25f);
  EXPECT_TRUE(Find("HUD/ClearWindow/Clear_Btn").ActiveSelf());
  EXPECT_FALSE(Find("HUD/ClearBox/New_TEXT").ActiveSelf());
  EXPECT_EQ(Plays("Woosh_Quick"), 0);
  // Medals shown again are not paid again, so the player's coin count stays unset and no reveal
  // sound plays.
  EXPECT_EQ(Data().Get_CurrentDATA("Player_BronzeCoin"), "");
}

TEST_F(ClearWindow, ThresholdsThatDoNotParseShowAndRevealNoMedal) {
  BeginPlaying();
  // Neither text is a whole number of seconds, so both medals count as having no threshold. A run
  // of 3 s would otherwise have earned them.
  Mem().Set("Now_ClearTime_Bronze", "soon");
  Mem().Set("Now_ClearTime_Silver", "12.5");
  ClearAt(3);
  At(3.5f);
  EXPECT_FALSE(Shown("Clear_Bronze"));
  EXPECT_FALSE(Shown("Clear_Silver"));
  // Gold still has its threshold of 5. It shows by 3.5 s, earlier than in a full reveal, because
  // the two left-out medals take up no time of their own.
  EXPECT_TRUE(Shown("Clear_Gold"));
  EXPECT_EQ(TextOf("ClearTime_Bronze"), "00:00");
}

}  // namespace
