/*
 * Keeps the option toggles, the current save data and the running services in step. Active_Window
 * shows the tab and Update_Option copies stored values into the toggles; in the other direction,
 * Click_Toggle has Apply_Option push the sound and sign-in toggles out and then saves slot "0".
 * Replaying the opening and resetting the data each ask first, and their yes answers stop the
 * music, clear the transient memory and load another scene.
 */
#include "game/frontend/OptionTab_Manager.h"

#include "engine/reflect/Reflect.h"
#include "game/foundation/Loading_Manager.h"
#include "game/foundation/Message_Manager.h"
#include "game/foundation/Remember.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/persistence/Data_Manager.h"
#include "game/services/GooglePlay_Manager.h"

GL_REFLECT(OptionTab_Manager) {
  r.Field("Sound_TG", &OptionTab_Manager::Sound_TG);
  r.Field("Quality_TG", &OptionTab_Manager::Quality_TG);
  r.Field("Google_TG", &OptionTab_Manager::Google_TG);
  r.Field("SoundOff_Mark", &OptionTab_Manager::SoundOff_Mark);
  r.Op("Active_Window", &OptionTab_Manager::Active_Window);
  r.Op("Update_Option", &OptionTab_Manager::Update_Option);
  r.Op("Change_SoundToggle", &OptionTab_Manager::Change_SoundToggle);
  r.Op("Click_Toggle", &OptionTab_Manager::Click_Toggle);
  r.Op("Apply_Option", &OptionTab_Manager::Apply_Option);
  r.Op("Click_Opening", &OptionTab_Manager::Click_Opening);
  r.Op("Click_Reset", &OptionTab_Manager::Click_Reset);
  r.Op("Click_Achieve", &OptionTab_Manager::Click_Achieve);
  r.Op("Click_Leaderboard", &OptionTab_Manager::Click_Leaderboard);
}

void OptionTab_Manager::Active_Window(bool _on) {
  // A call with false changes nothing, so this method can show the tab but not hide it.
  if (!_on) return;
  gameObject().SetActive(true);
  Update_Option();
}

// Toggles are set without their change events, so that showing the tab saves and signs in nothing.
void OptionTab_Manager::Update_Option() {
  Data_Manager* data = Data_Manager::In();
  if (data) {
    // Has tells a missing option from one that is off. A missing one gets "1" in the current data,
    // with no slot save asked for here.
    if (!data->Current_Savedata.Has(SaveKeys::SoundVolume)) {
      data->Set_currentDATA(SaveKeys::SoundVolume, "1");
    } else {
      const bool on = data->Get_CurrentDATA(SaveKeys::SoundVolume) == "1";
      if (Sound_TG) Sound_TG->SetIsOnWithoutNotify(on);
      if (SoundOff_Mark) SoundOff_Mark->SetActive(!on);
    }
    if (!data->Current_Savedata.Has(SaveKeys::Quality)) {
      data->Set_currentDATA(SaveKeys::Quality, "5");
    } else if (Quality_TG) {
      // The toggle stands for the value "5"; another stored value shows it as off.
      Quality_TG->SetIsOnWithoutNotify(data->Get_CurrentDATA(SaveKeys::Quality) == "5");
    }
  }
  const GooglePlay_Manager* services = GooglePlay_Manager::In();
  // Sign-in is read from the service and not from the save, so the toggle shows the present state.
  // With no service it shows off.
  if (Google_TG) Google_TG->SetIsOnWithoutNotify(services && services->IsLogin());
}

// Changes just the mark; the level and the stored option follow in Apply_Option.
void OptionTab_Manager::Change_SoundToggle(bool _isOn) {
  if (SoundOff_Mark) SoundOff_Mark->SetActive(!_isOn);
}

// The toggle passed in is ignored, because Apply_Option reads the toggles itself. A click on the
// sound toggle therefore also repeats the login or logout call.
void OptionTab_Manager::Click_Toggle(eng::GameObject* /*_tg*/) {
  Apply_Option();
  if (Data_Manager* data = Data_Manager::In()) data->Save_CurrentData2Slot("0");
}

void OptionTab_Manager::Apply_Option() {
  // A toggle that is not wired counts as off: the option is stored as "0" and all three sources go
  // to level 0.
  const bool sound = Sound_TG && Sound_TG->IsOn();
  // Stored as "1" or "0" because Update_Option and Sound_Manager compare the text with "1".
  if (Data_Manager* data = Data_Manager::In()) data->Set_currentDATA(SaveKeys::SoundVolume, sound ? "1" : "0");
  if (Sound_Manager* manager = Sound_Manager::In()) manager->Set_Volume("All", sound ? 1.0f : 0.0f);
  if (GooglePlay_Manager* services = GooglePlay_Manager::In()) {
    if (Google_TG && Google_TG->IsOn())
      services->Login();
    else
      services->Logout();
  }
}

void OptionTab_Manager::Click_Opening() {
  // The answer may come after this tab is destroyed. The handle then tests false and nothing runs,
  // where a captured raw pointer would dangle.
  eng::Handle<OptionTab_Manager> self(this);
  if (auto* popups = Brindle::Message_Manager::In())
    popups->Create_Message("View Opening", [self] {
      if (self) self->Replay_Opening();
    });
}

void OptionTab_Manager::Click_Reset() {
  eng::Handle<OptionTab_Manager> self(this);
  if (auto* popups = Brindle::Message_Manager::In())
    popups->Create_Message(kResetQuestion, [self] {
      if (self) self->Reset_Data();
    });
}

// Leaves the save data alone; just the transient memory is cleared, so no remembered stage is
// carried through the replay.
void OptionTab_Manager::Replay_Opening() {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->BGM_Stop();
  if (Remember* memory = Remember::In()) memory->Clear();
  if (auto* loading = Brindle::Loading_Manager::In()) loading->Load_Scene("Opening");
}

void OptionTab_Manager::Reset_Data() {
  if (Sound_Manager* sound = Sound_Manager::In()) sound->BGM_Stop();
  if (Data_Manager* data = Data_Manager::In()) {
    // Both the slots and the current data are emptied before Initialize_Savedata, so it starts
    // from nothing and no old value survives in either.
    data->Total_Savedata.clear();
    data->Current_Savedata.Clear();
    data->Initialize_Savedata();
  }
  if (Remember* memory = Remember::In()) memory->Clear();
  // Starts over from the title scene, since the menu's objects may still show values from the
  // erased data.
  if (auto* loading = Brindle::Loading_Manager::In()) loading->Load_Scene("Intro");
}

void OptionTab_Manager::Click_Achieve() {
  if (auto* services = GooglePlay_Manager::In()) services->Show_Achievement();
}

void OptionTab_Manager::Click_Leaderboard(const std::string& _name) {
  if (auto* services = GooglePlay_Manager::In()) services->Show_Leaderboard(_name);
}
