/*
 * Polls the jump key each frame and passes a press to Click_Jump, which also adds it to the saved
 * press count.
 */
#include "game/play/JumpKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/reflect/Reflect.h"
#include "game/play/PlayUI_Manager.h"

GL_REFLECT(JumpKey) { r.Field("_UI", &JumpKey::_UI); }

void JumpKey::Awake() {
  if (!_UI) _UI = gameObject().GetComponent<PlayUI_Manager>();
}

void JumpKey::Update() {
  if (!eng::Input::KeyDown(eng::Key::Jump)) return;
  PlayUI_Manager* ui = _UI.Get();
  if (!ui) return;
  // PlayUI_Manager::Start hides this button, so earlier presses are dropped.
  eng::GameObject* button = ui->Jump_Btn.Get();
  if (button && button->ActiveInHierarchy()) ui->Click_Jump();
}
