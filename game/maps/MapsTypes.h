// Lets scenes name a Tiled map whose objects join them as they load.
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

void RegisterMapsTypes();
