/*
 * Starts an endless routine that shifts the object once per frame.
 */
#include "game/level/enemies/Move.h"

#include "engine/reflect/Reflect.h"
#include "game/level/enemies/Motion.h"
#include "game/play/DirectorState.h"
#include "game/play/Play_Manager.h"

GL_REFLECT(Move) {
  r.Field("IsActive", &Move::IsActive);
  r.Field("X_Speed", &Move::X_Speed);
}

void Move::Start() { StartRoutine(Move_CRT(), "Move_CRT"); }

eng::Routine Move::Move_CRT() {
  while (true) {
    // Looked up anew each frame: without a director, or outside play, the step is skipped but the
    // loop lives on.
    Play_Manager* director = Play_Manager::In();
    if (IsActive && director && director->STATE == DirectorState::Playing) motion::TranslateSelf(transform(), {X_Speed, 0, 0});
    co_await eng::EndOfFrame();
  }
}
