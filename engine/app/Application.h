// The goldleaf executable: command line, engine boot and the main loop.
#pragma once

namespace eng {

// Parses the command line and runs the game; returns the process exit status
// (0 done, 2 bad command line, 1 could not start).
int RunApplication(int argc, char** argv);

}  // namespace eng
