#include "tests/support/TestMain.h"

// The layer check reads files only; nothing to register.
void SetUpTestProgram() {}
