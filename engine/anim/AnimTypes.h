// Registers the animator and particle bursts by name for scene files and messages.
// Call once before the first scene loads: from main, or from a test program's setup.
#pragma once

namespace eng {

void RegisterAnimTypes();

}  // namespace eng
