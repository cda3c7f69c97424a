// The game's executable: command line, engine boot and the main loop.
#pragma once

#include "engine/app/AppConfig.h"

namespace eng {

// Parses the command line and runs the game described by `app`, whose types must be
// registered already; returns the process exit status (0 done, 2 bad command line, 1 could
// not start).
int RunApplication(const AppConfig& app, int argc, char** argv);

}  // namespace eng
