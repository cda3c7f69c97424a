// What a test program does before its first test. Each folder's Setup.cpp defines it:
// registering the types its tests load by name, and naming tags and the game's identity.
#pragma once

void SetUpTestProgram();
