// Volume fades of audio sources on the tweening facility.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace eng::Tweens {

// Tweens the source's volume from its value when the tween begins to `end` over
// `duration` seconds (default ease). The source is the target: KillAll(source) ends it,
// and it ends quietly if the source is destroyed. Stopping the source does not end it.
Tween Volume(AudioSource& source, float end, float duration);

}  // namespace eng::Tweens
