// The options tab: stored options on the toggles, the sound toggle, sign-in kept across
// toggles, the opening replay and the data reset.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Sound_Manager.h"
#include "game/services/GooglePlay_Manager.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using fronttest::kTabs;
using fronttest::Menu;

// Each helper looks its object up by path at every call, so a test never holds a toggle from
// before a scene change.
class Options : public Menu {
 protected:
  OptionTab_Manager& Tab() { return *Find(std::string(kTabs) + "/OptionTab").GetComponent<OptionTab_Manager>(); }
  eng::Toggle& Toggle(const char* name) {
    return *Find(std::string(kTabs) + "/OptionTab/" + name).GetComponent<eng::Toggle>();
  }
  // The file check comes first, so the saved store is read only once slot 0 has a file. The key is
  // checked too, since a file without the sound option does not count as the options being saved.
  bool FileWritten() {
    return File_Manager::In()->isFile(Data().Get_SaveSlotFilename("0")) && SavedStore().Has("Option_SoundVolume");
  }
};

TEST_F(Options, FirstOpeningOnAnEmptyStoreWritesDefaultsButNoFile) {
  Begin();
  Main_Manager::In()->Click_Tab("Option");
  EXPECT_EQ(Data().Get_CurrentDATA("Option_SoundVolume"), "1");
  // Again on an emptied store, with the toggle in another scene state that must be kept.
  Data().Current_Savedata.Clear();
  // Changing the toggle without its event leaves the SoundOff mark hidden. If the first opening
  // drove the toggle from the default "1", it would come back on and the check below would fail.
  Toggle("Sound").SetIsOnWithoutNotify(false);
  Tab().Active_Window(true);
  EXPECT_EQ(Data().Get_CurrentDATA("Option_SoundVolume"), "1");
  EXPECT_EQ(Data().Get_CurrentDATA("Option_Quality"), "5");
  EXPECT_FALSE(Toggle("Sound").IsOn());
  EXPECT_FALSE(ShownSelf(std::string(kTabs) + "/OptionTab/SoundOff"));
  // The defaults so far exist only in the current data; opening the tab must not create or change
  // the save by itself.
  EXPECT_FALSE(FileWritten());

  // The second opening shows the stored values.
  Data().Set_currentDATA("Option_SoundVolume", "0");
  Data().Set_currentDATA("Option_Quality", "3");
  Tab().Active_Window(true);
  EXPECT_FALSE(Toggle("Sound").IsOn());
  // The toggle was already off from the step above, so the mark going from hidden to shown is what
  // proves the stored "0" was applied.
  EXPECT_TRUE(ShownSelf(std::string(kTabs) + "/OptionTab/SoundOff"));
  EXPECT_FALSE(Toggle("Quality").IsOn());
  EXPECT_FALSE(FileWritten());
}

TEST_F(Options, SoundToggleOffSilencesAllAndSaves) {
  Begin();
  Main_Manager::In()->Click_Tab("Option");
  Toggle("Sound").SetIsOn(false);  // as a click: the value-change event shows the mark
  EXPECT_TRUE(ShownSelf(std::string(kTabs) + "/OptionTab/SoundOff"));
  // The event has only shown the mark. This call is the second half of a click: it stores the
  // value, sets the volumes and saves.
  Tab().Click_Toggle(&Find(std::string(kTabs) + "/OptionTab/Sound"));
  EXPECT_EQ(Data().Get_CurrentDATA("Option_SoundVolume"), "0");
  Sound_Manager& sound = *Sound_Manager::In();
  EXPECT_FLOAT_EQ(sound.BGM_Audio->Volume(), 0);
  EXPECT_FLOAT_EQ(sound.Sound_Audio->Volume(), 0);
  EXPECT_FLOAT_EQ(sound.Voice_Audio->Volume(), 0);
  // Read from the saved store, not the current data, so the write to the slot is covered as well.
  EXPECT_EQ(Data_Manager::Get_DATA(SavedStore(), "Option_SoundVolume"), "0");

  Toggle("Sound").SetIsOn(true);
  // With no object passed the result is the same, so the handler goes by the toggles' states and
  // not by which one was clicked.
  Tab().Click_Toggle(nullptr);
  EXPECT_FLOAT_EQ(sound.BGM_Audio->Volume(), 1);
  EXPECT_FALSE(ShownSelf(std::string(kTabs) + "/OptionTab/SoundOff"));
  EXPECT_EQ(Data_Manager::Get_DATA(SavedStore(), "Option_SoundVolume"), "1");
}

TEST_F(Options, SignedInPlayerStaysSignedInWhenTheSoundToggles) {
  Begin();
  GooglePlay_Manager::In()->Login();
  h.StepFrames(2);
  ASSERT_TRUE(GooglePlay_Manager::In()->IsLogin());
  Main_Manager::In()->Click_Tab("Option");
  // Opening the tab has to bring the sign-in onto this toggle, because Click_Toggle acts on what
  // the toggles show.
  EXPECT_TRUE(Toggle("Google").IsOn());
  Toggle("Sound").SetIsOn(false);
  Tab().Click_Toggle(nullptr);
  // Gives a sign-out set off by the sound change time to take effect before the check.
  h.StepFrames(2);
  EXPECT_TRUE(GooglePlay_Manager::In()->IsLogin());

  Toggle("Google").SetIsOn(false);
  Tab().Click_Toggle(nullptr);
  EXPECT_FALSE(GooglePlay_Manager::In()->IsLogin());
}

TEST_F(Options, DataResetNoKeepsEverythingYesEmptiesTheStoreAndTheFile) {
  Data().Set_currentDATA("Is_ViewOpening", "1");
  Data().Set_currentDATA("Player_Jump", "12");
  // Saved before Begin, so the reset has a file to empty as well as the data in memory.
  Data().Save_CurrentData2Slot("0");
  Begin();
  Mem().Set("Now_Stage", "1");
  Tab().Click_Reset();
  EXPECT_TRUE(eng::Log::Contains(std::string("메세지: ") + OptionTab_Manager::kResetQuestion));
  AnswerNewest(false);
  // One frame passes so that a reset or scene load started late by the No answer would show.
  h.StepFrames(1);
  EXPECT_EQ(Data().Get_CurrentDATA("Player_Jump"), "12");
  EXPECT_EQ(Mem().Get("Now_Stage"), "1");
  EXPECT_FALSE(Brindle::Loading_Manager::In()->IsLoading());

  Tab().Click_Reset();
  AnswerNewest(true);
  // Either outcome counts: the store may hold other keys again by now, but not the player's old
  // progress.
  EXPECT_TRUE(Data().Current_Savedata.empty() || !Data().Current_Savedata.Has("Player_Jump"));
  EXPECT_TRUE(Data().Total_Savedata.empty());
  EXPECT_TRUE(SavedStore().empty());
  EXPECT_FALSE(Mem().Has("Now_Stage"));
  EXPECT_TRUE(Brindle::Loading_Manager::In()->IsLoading());
  ASSERT_TRUE(h.StepUntil([&] { return h.engine().Scenes().ActiveName() == "Intro"; }, 5));
}

TEST_F(Options, OpeningReplayClearsMemoryButKeepsTheFlag) {
  Data().Set_currentDATA("Is_ViewOpening", "1");
  Begin();
  Mem().Set("Now_Stage", "2");
  Tab().Click_Opening();
  EXPECT_TRUE(eng::Log::Contains("메세지: View Opening"));
  AnswerNewest(true);
  // Checked straight after the answer, before any frame is stepped, so the memory is cleared ahead
  // of the Opening scene.
  EXPECT_FALSE(Mem().Has("Now_Stage"));
  EXPECT_EQ(Data().Get_CurrentDATA("Is_ViewOpening"), "1");
  ASSERT_TRUE(h.StepUntil([&] { return h.engine().Scenes().ActiveName() == "Opening"; }, 5));
}

}  // namespace
