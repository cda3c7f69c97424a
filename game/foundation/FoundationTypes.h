// Registers the foundation's managers and helpers by name for scene files and messages.
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

void RegisterFoundationTypes();
