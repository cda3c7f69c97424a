// Registers the physics components by name for scene files and messages.
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

namespace eng {

void RegisterPhysicsTypes();

}  // namespace eng
