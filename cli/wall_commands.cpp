// cli/wall_commands.cpp — wall, wall-equal: not yet on the command line.
#include "cli/command.h"

namespace umbra::cli {

void AddWallCommands(CLI::App&, std::vector<Command>&) {}

}  // namespace umbra::cli
