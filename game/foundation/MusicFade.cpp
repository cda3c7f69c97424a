#include "game/foundation/MusicFade.h"

// Wired to the sound manager's fade once that service is in the build.
void FadeMusicOut() {}
