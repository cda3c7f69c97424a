// Registers every game component by name for scene files and messages, subsystem by
// subsystem from the bottom layer up. Call once, after eng::RegisterEngineTypes (the game's
// types build on the engine's bases), before the first scene loads.
#pragma once

void RegisterGameTypes();
