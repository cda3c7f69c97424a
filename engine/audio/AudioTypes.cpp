/*
 * Runs the reflection registration macro on AudioSource when RegisterAudioTypes is called.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/audio/AudioSource.h"

namespace eng {

void RegisterAudioTypes() {
  GL_REGISTER(AudioSource);
}

}  // namespace eng
