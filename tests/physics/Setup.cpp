/*
 * Registers the physics types, then switches on the fixture tags.
 */
#include "engine/physics/PhysicsTypes.h"
#include "tests/support/EngineSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterPhysicsTypes();
  testsetup::UseFixtureTags();
}
