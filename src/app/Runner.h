// Runner.h: the one main loop, for the desktop window and the headless runner.
#pragma once

#include "Options.h"

namespace ovelka::app {

// Runs the game as the options say; returns the process exit code.
int Run(const Options& options);

}  // namespace ovelka::app
