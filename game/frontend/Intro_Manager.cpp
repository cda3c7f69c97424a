/*
 * Runs the title scene as a chain of timed routines, with STATE deciding whether a tap counts.
 * Title_CRT shows the credit, then the loading object, then the title about 3 seconds after the
 * start (2 + 0.5 + 0.5). Click_Main accepts one tap, fades out the music and title, and picks
 * ToMain_CRT or ToOpening_CRT by the saved ViewedOpening value. Both wait out the fade before they
 * load a scene.
 */
#include "game/frontend/Intro_Manager.h"

#include "engine/reflect/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Game_Manager.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/Sound_Manager.h"
#include "game/persistence/Data_Manager.h"

GL_REFLECT(Intro_Manager) {
  r.Field("STATE", &Intro_Manager::STATE);
  r.Field("Credit", &Intro_Manager::Credit);
  r.Field("Loading", &Intro_Manager::Loading);
  r.Field("Main_Title", &Intro_Manager::Main_Title);
  r.Op("Click_Main", &Intro_Manager::Click_Main);
}

namespace {
// Accepts an empty handle, so a scene may leave out one of the objects and the sequence still
// runs.
void Show(const eng::Handle<eng::GameObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void Intro_Manager::Start() { StartRoutine(Title_CRT(), "Title_CRT"); }

eng::Routine Intro_Manager::Title_CRT() {
  STATE = "Credit";
  Show(Credit, true);
  Show(Loading, false);
  Show(Main_Title, false);
  if (eng::Image* image = Credit ? Credit->GetComponent<eng::Image>() : nullptr) {
    // Transparent from the first drawn frame, whichever of the two tweens the engine runs first.
    image->SetFrameAlpha(0);
    eng::Tweens::Fade(*image, 0, 0.01f);
    eng::Tweens::Fade(*image, 1, 0.5f);
  }
  co_await eng::Wait(2);
  // The image is looked up again because the object may have gone during the wait; a pointer kept
  // across it could dangle.
  if (eng::Image* image = Credit ? Credit->GetComponent<eng::Image>() : nullptr) eng::Tweens::Fade(*image, 0, 0.5f);
  // As long as the fade-out above, so the credit is hidden once it is transparent.
  co_await eng::Wait(0.5f);
  Show(Credit, false);
  Show(Loading, true);
  co_await eng::Wait(0.5f);
  Show(Loading, false);
  STATE = "Title";
  if (Sound_Manager* sound = Sound_Manager::In()) sound->BGM("MainTitle", 0);
  Show(Main_Title, true);
}

void Intro_Manager::Click_Main() {
  // Drops taps made before the title is ready and repeats after the first one, which would start a
  // second scene change.
  if (STATE != "Title") return;
  STATE = "Title_Click";
  if (Sound_Manager* sound = Sound_Manager::In()) {
    sound->Play("Check");
    sound->Fade_BGM(0, 1);
  }
  if (eng::CanvasGroup* group = Main_Title ? Main_Title->GetComponent<eng::CanvasGroup>() : nullptr)
    eng::Tweens::Fade(*group, 0, 1);
  Data_Manager* data = Data_Manager::In();
  // Whatever non-empty value is stored counts as viewed. With no Data_Manager the opening is shown
  // and nothing is saved.
  if (data && !data->Get_CurrentDATA(SaveKeys::ViewedOpening).empty()) {
    StartRoutine(ToMain_CRT(), "ToMain_CRT");
    return;
  }
  // Saved before the opening starts, so quitting during it does not show it again.
  if (data) {
    data->Set_currentDATA(SaveKeys::ViewedOpening, "1");
    data->Save_CurrentData2Slot("0");
  }
  StartRoutine(ToOpening_CRT(), "ToOpening_CRT");
}

eng::Routine Intro_Manager::ToMain_CRT() {
  // Matches the 1-second fades begun in Click_Main.
  co_await eng::Wait(1);
  if (Game_Manager* gm = Game_Manager::In()) gm->Load_Scene("Main");
}

eng::Routine Intro_Manager::ToOpening_CRT() {
  co_await eng::Wait(1);
  Show(Main_Title, false);
  Show(Loading, true);
  co_await eng::Wait(0.5f);
  Show(Loading, false);
  if (Game_Manager* gm = Game_Manager::In()) gm->Load_Scene("Opening");
}
