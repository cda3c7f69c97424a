// Fades the music out over one second before a scene change or quit.
#pragma once

void FadeMusicOut();
