/*
 * Tweens the music volume to 0, or does nothing without a Sound_Manager.
 */
#include "game/foundation/MusicFade.h"

#include "game/foundation/Sound_Manager.h"

void FadeMusicOut() {
  if (Sound_Manager* s = Sound_Manager::In()) s->Fade_BGM(0, 1);
}
