// cli/equal_commands.cpp — equal: not yet on the command line.
#include "cli/command.h"

namespace umbra::cli {

void AddEqualCommands(CLI::App&, std::vector<Command>&) {}

}  // namespace umbra::cli
