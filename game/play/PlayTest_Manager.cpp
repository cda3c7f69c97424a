/*
 * Sends a tuning value to two places: a text that shows it with two decimals, and the thing being
 * tuned. Camera values go through Play_Manager, which eases the camera towards them and remembers
 * them for the next start of a level. The castle size goes straight to the scenery group's
 * transform and is not stored.
 */
#include "game/play/PlayTest_Manager.h"

#include "engine/core/NumberText.h"
#include "engine/reflect/Reflect.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(PlayTest_Manager) {
  r.Field("ScreenX_Text", &PlayTest_Manager::ScreenX_Text);
  r.Field("ScreenY_Text", &PlayTest_Manager::ScreenY_Text);
  r.Field("FoV_Text", &PlayTest_Manager::FoV_Text);
  r.Field("Castle_Text", &PlayTest_Manager::Castle_Text);
  // Spelled as the scene field is; changing the string alone would cut that link.
  r.Field("Caslte_Set", &PlayTest_Manager::Caslte_Set);
  r.Op("Change_CameraScreenX", &PlayTest_Manager::Change_CameraScreenX);
  r.Op("Change_CameraScreenY", &PlayTest_Manager::Change_CameraScreenY);
  r.Op("Change_CameraFieldOfView", &PlayTest_Manager::Change_CameraFieldOfView);
  r.Op("Change_CastleSize", &PlayTest_Manager::Change_CastleSize);
}

namespace {
void ShowValue(const eng::Handle<eng::Text>& text, float value) {
  if (eng::Text* t = text.Get()) t->SetText(eng::FixedText(value, 2));
}
}  // namespace

void PlayTest_Manager::Change_CameraScreenX(float _value) {
  ShowValue(ScreenX_Text, _value);
  if (Play_Manager* pm = Play_Manager::In()) pm->Change_CameraScreenX(_value);
}

void PlayTest_Manager::Change_CameraScreenY(float _value) {
  if (Play_Manager* pm = Play_Manager::In()) pm->Change_CameraScreenY(_value);
  ShowValue(ScreenY_Text, _value);
}

void PlayTest_Manager::Change_CameraFieldOfView(float _value) {
  if (Play_Manager* pm = Play_Manager::In()) pm->Change_CameraFieldOfView(_value);
  ShowValue(FoV_Text, _value);
}

void PlayTest_Manager::Change_CastleSize(float _value) {
  ShowValue(Castle_Text, _value);
  // Replaces the local scale instead of multiplying it: 1.5 gives {1.5, 1.5, 1.5} whatever the
  // last value was.
  if (eng::GameObject* set = Caslte_Set.Get()) set->transform().SetLocalScale({_value, _value, _value});
}
