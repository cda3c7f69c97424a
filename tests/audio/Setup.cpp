/*
 * Sets up the audio test program: audio types, then fixture tags.
 */
#include "engine/audio/AudioTypes.h"
#include "tests/support/EngineSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterAudioTypes();
  testsetup::UseFixtureTags();
}
