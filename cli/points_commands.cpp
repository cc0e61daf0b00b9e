// cli/points_commands.cpp — points: not yet on the command line.
#include "cli/command.h"

namespace umbra::cli {

void AddPointsCommands(CLI::App&, std::vector<Command>&) {}

}  // namespace umbra::cli
