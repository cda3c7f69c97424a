// Registers the girl and her companion by name for scene files and messages.
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

void RegisterPlayerTypes();
