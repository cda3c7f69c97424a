/*
 * Registers the engine's types, then switches on the fixture tags.
 */
#include "engine/app/EngineTypes.h"
#include "tests/support/EngineSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterEngineTypes();
  testsetup::UseFixtureTags();
}
