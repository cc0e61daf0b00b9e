// cli/boundary_commands.cpp — boundary: not yet on the command line.
#include "cli/command.h"

namespace umbra::cli {

void AddBoundaryCommands(CLI::App&, std::vector<Command>&) {}

}  // namespace umbra::cli
