// Registers the boss fights' and the boss finish scenes' components by name for scene files,
// templates and messages. Call once before the first scene loads: from main, or from a test
// program's setup.
#pragma once

void RegisterBossesTypes();
