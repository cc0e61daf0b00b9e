// cli/wall_commands.cpp — wall: the wall shadow lines of one wall line as an elevation.
#include <cmath>
#include <sstream>

#include "app/wall_inputs.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "geom/text.h"
#include "shadow/wall_shadow.h"

namespace umbra::cli {
namespace {

// The wall line of "X1,Y1[,Z1],X2,Y2[,Z2]": four numbers (both ends on the ground) or six.
// 0 or the exit status of a text that is not one (the reason printed).
int ParseWallLine(const std::string& text, TAcadPoint& p1, TAcadPoint& p2) {
  std::vector<long double> numbers;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    const auto value = ParseReal(part);
    if (!value || !std::isfinite(static_cast<double>(*value)))
      return Fail(kExitBadInput, "--wall: '" + part + "' is not a number");
    numbers.push_back(*value);
  }
  if (numbers.size() == 4) {
    p1 = MakePoint(numbers[0], numbers[1]);
    p2 = MakePoint(numbers[2], numbers[3]);
  } else if (numbers.size() == 6) {
    p1 = MakePoint(numbers[0], numbers[1], numbers[2]);
    p2 = MakePoint(numbers[3], numbers[4], numbers[5]);
  } else {
    return Fail(kExitBadInput, "--wall takes X1,Y1,X2,Y2 or X1,Y1,Z1,X2,Y2,Z2, not '" + text + "'");
  }
  return kExitOk;
}

struct WallOptions {
  InputOptions input;
  RunOptions run;
  std::string wall;
  std::string output;
  bool offWall = false;
};

// The inputs both wall commands share: the run's values, the time setup, the buildings and
// the oriented wall line. 0 or an exit status.
struct WallRun {
  SettingsValues values;
  TimeShadowSetup time;
  std::vector<TLineEnt> buildings;
  WallLine wall;
};

int ReadWallRun(const InputOptions& input, const RunOptions& run, const std::string& wallText,
                WallRun& out) {
  TAcadPoint p1, p2;
  if (int status = ParseWallLine(wallText, p1, p2)) return status;
  if (int status = RunValues(run, out.values)) return status;
  const TimeShadowReading reading = ReadTimeShadow(WallTimeTextsFrom(out.values));
  if (!reading.setup) return Fail(kExitBadInput, reading.commandLine);
  out.time = *reading.setup;
  if (int status = ReadBuildings(input, out.buildings)) return status;
  const WallOrientation oriented = OrientWall(p1, p2, out.buildings);
  if (!oriented.wall) {
    const int status =
        oriented.error == WallLineError::kNoBuildings ? kExitNothing : kExitBadInput;
    return Fail(status, "--wall: " + WallLineWords(oriented.error));
  }
  out.wall = *oriented.wall;
  return kExitOk;
}

int RunWall(const WallOptions& options) {
  WallRun run;
  if (int status = ReadWallRun(options.input, options.run, options.wall, run)) return status;
  WallShadowSetup setup = WallShadowSetupFrom(run.values, run.time);
  if (options.offWall) setup.onWall = false;

  TerminalProgress progress(options.input.quiet);
  progress.status("wall shadows");
  const WallShadowResult result = DrawKabeLine(run.buildings, run.wall, setup, progress);
  // The frame alone is what the window inserts when no shadow reaches the wall.
  if (result.chains.empty() && !options.input.quiet)
    Fail(kExitOk, "no shadow reaches the wall; the frame alone is written");
  return SaveResult(options.output, result.items);
}

void AddWall(CLI::App& app, std::vector<Command>& commands) {
  auto wall = std::make_shared<WallOptions>();
  CLI::App* wallApp = app.add_subcommand(
      "wall", "draw the wall shadow lines of a wall line, as its elevation with the frame");
  AddInputOptions(*wallApp, wall->input);
  AddRunOptions(*wallApp, wall->run);
  wallApp->add_option("--wall", wall->wall, "the wall line: its two ends, z = wall height")
      ->required()
      ->allow_extra_args(false)
      ->type_name("X1,Y1[,Z1],X2,Y2[,Z2]");
  wallApp->add_option("-o,--output", wall->output, "result DXF file")->required()->type_name("FILE");
  wallApp->add_flag("--off-wall", wall->offWall,
                    "the elevation is placed apart, not on the wall line (\"壁線上に描く\" cleared)");
  commands.push_back({wallApp, [wall] { return RunWall(*wall); }});
}

}  // namespace

void AddWallCommands(CLI::App& app, std::vector<Command>& commands) {
  AddWall(app, commands);
  // wall-equal joins here with a function of its own, reading its inputs with ReadWallRun.
}

}  // namespace umbra::cli
