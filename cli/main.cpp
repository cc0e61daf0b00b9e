// cli/main.cpp — the umbrafell command line: options in, the core's results out.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/pictures.h"
#include "cli/progress.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "cadlink/win32/wide_text.h"
#endif

namespace umbra::cli {
namespace {

int Main(int argc, char** argv) {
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
  AddRenderCommands(app, commands);

  // The first word that is not an option names the command; a misspelt one is named back
  // rather than reported as a missing command.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word.empty() || word[0] == '-') continue;
    const auto named = [&word](CLI::App* command) { return command->check_name(word); };
    if (app.get_subcommands(named).empty())
      return Fail(kExitBadInput, "unknown command '" + word + "' (see umbrafell --help)");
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
}  // namespace umbra::cli

namespace {

int Run(int argc, char** argv) {
  try {
    return umbra::cli::Main(argc, argv);
  } catch (const std::exception& e) {
    return umbra::cli::Fail(umbra::cli::kExitBadInput, e.what());
  }
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over as UTF-16; inside, as everywhere, text is UTF-8, and the
// console is told to show it so. Output goes out as written: the same bytes as on Linux, with
// no carriage return added before each line feed.
int wmain(int argc, wchar_t** wargv) {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(umbra::win32::Narrow(wargv[i]));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return Run(argc, argv.data());
}
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
