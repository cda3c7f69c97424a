#include "tests/support/EngineSetup.h"
#include "tests/support/TestMain.h"

// Only the test's own types, which register themselves.
void SetUpTestProgram() { testsetup::UseFixtureTags(); }
