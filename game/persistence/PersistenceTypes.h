// Registers the save data and its managers by name for scene files and messages, and makes
// the save data the store of the player's options (OptionStore).
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

void RegisterPersistenceTypes();
