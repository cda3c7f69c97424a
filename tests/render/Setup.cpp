/*
 * Registers the render and UI types, then fixture tags, for this test program.
 */
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineSetup.h"
#include "tests/support/TestMain.h"

void SetUpTestProgram() {
  eng::RegisterRenderTypes();
  eng::RegisterUiTypes();
  testsetup::UseFixtureTags();
}
