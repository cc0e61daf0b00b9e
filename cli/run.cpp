// cli/run.cpp — the umbrafell command line: options in, the core's results out.
#include "cli/run.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/pictures.h"
#include "cli/progress.h"

namespace umbra::cli {
namespace {

// Every option that may be given several times takes one word each time it is given, so that
// options and the input may come in any order ("--layer 建物 town.dxf" leaves town.dxf the
// input). A vector option would otherwise take every word up to the next option.
void OneValueEachTime(CLI::App& app) {
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    for (CLI::Option* option : command->get_options())
      if (!option->get_positional() && option->get_expected_max() > 1)
        option->allow_extra_args(false);
    OneValueEachTime(*command);
  }
}

int Main(int argc, char** argv, std::string& command) {
  CLI::App app{"Penumbrix: sun-and-shadow studies of building permits, on DXF drawings",
               "umbrafell"};
  app.set_version_flag("--version", UMBRA_VERSION, "print the version and exit");
  app.require_subcommand(1);
  std::vector<Command> commands;
  AddDxfCommands(app, commands);
  AddTimeCommands(app, commands);
  AddEqualCommands(app, commands);
  AddWallCommands(app, commands);
  AddPointsCommands(app, commands);
  AddBoundaryCommands(app, commands);
  AddSkyCommands(app, commands);
  AddCheckCommands(app, commands);
  AddSkyCheckCommands(app, commands);
  AddEnvelopeCommands(app, commands);
  AddRenderCommands(app, commands);
  OneValueEachTime(app);

  // The first word that is not an option names the command; a misspelt one is named back
  // rather than reported as a missing command.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.empty() || word[0] == '-') continue;
    const auto named = [&word](CLI::App* command) { return command->check_name(word); };
    if (app.get_subcommands(named).empty())
      return Fail(kExitBadInput, "unknown command '" + word + "' (see umbrafell --help)");
    command = word;
    break;
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion&) {
    std::printf("umbrafell %s\n", UMBRA_VERSION);
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    return Fail(kExitBadInput, std::string(e.what()) + " (see umbrafell --help)");
  }
  StopOnInterrupt();
  for (const Command& command : commands) {
    if (!command.app->parsed()) continue;
    const int status = command.run();
    // A run that Ctrl-C cut short ends as interrupted, whatever part of it noticed; one that
    // got its result out before it ends as it is.
    if (status != kExitOk && status != kExitInterrupted && InterruptRequested())
      return Interrupted();
    return status;
  }
  return kExitBadInput;
}

}  // namespace

// The last catch: an exception no part of the program foresaw ends the run with one line that
// names the command, never with a library's bare message or an abort.
int Run(int argc, char** argv) {
  std::string command;
  const auto internal = [&command](const std::string& what) {
    return Fail(kExitBadInput,
                (command.empty() ? std::string() : command + ": ") + "internal error: " + what);
  };
  try {
    return Main(argc, argv, command);
  } catch (const std::bad_alloc&) {
    return internal("out of memory");
  } catch (const std::exception& e) {
    return internal(e.what());
  } catch (...) {
    return internal("an unknown failure");
  }
}

}  // namespace umbra::cli
