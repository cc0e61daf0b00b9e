// cli/sky_commands.cpp — sky: the sky factor of measurement points and their sky maps.
#include "cli/command.h"

namespace umbra::cli {

void AddSkyCommands(CLI::App&, std::vector<Command>&) {}

}  // namespace umbra::cli
