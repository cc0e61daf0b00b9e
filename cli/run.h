// cli/run.h — the command line's run, called by the entry point of each system with the
// arguments as UTF-8.
#pragma once

namespace umbra::cli {

// Parses the arguments, runs the command they name and returns the process's exit status;
// every failure, foreseen or not, is told on stderr and ends in a status, never an exception.
int Run(int argc, char** argv);

}  // namespace umbra::cli
