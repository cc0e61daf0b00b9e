// cli/wall_commands.cpp — wall: the wall shadow lines of one wall line as an elevation;
// wall-equal: the wall equal-time diagram of one wall line.
#include <cmath>
#include <memory>

#include "app/exported_text.h"
#include "app/wall_inputs.h"
#include "cli/command.h"
#include "cli/option_texts.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "duration/evaluation.h"
#include "geom/text.h"
#include "support/two_threads.h"
#include "duration/wall_equal_time.h"
#include "shadow/wall_shadow.h"

namespace umbra::cli {
namespace {

struct WallOptions {
  InputOptions input;
  RunOptions run;
  std::string wall;
  std::string output;
  bool offWall = false;
  PictureOutputs pictures;
};

// The inputs both wall commands share: the run's values, the time setup, the buildings and
// the oriented wall line. 0 or an exit status.
struct WallRun {
  SettingsValues values;
  TimeShadowSetup time;
  std::vector<TLineEnt> buildings;
  std::string version;  // the drawing's $ACADVER, which decides how its text decodes
  WallLine wall;
};

// With keepZeroLength a wall line whose ends coincide is taken as it stands (its zero
// heights raised as OrientWall raises them), for the computation to refuse it.
int ReadWallRun(const InputOptions& input, const RunOptions& run, const std::string& wallText,
                WallRun& out, bool keepZeroLength = false) {
  const WallLineOption line = ParseWallLine(wallText);
  if (!line.ok()) return Fail(kExitBadInput, line.error);
  const TAcadPoint p1 = line.p1, p2 = line.p2;
  if (int status = RunValues(run, out.values)) return status;
  const TimeShadowReading reading = ReadTimeShadow(WallTimeTextsFrom(out.values));
  if (reading.failure) return Fail(*reading.failure);
  out.time = *reading.setup;
  if (int status = ReadBuildings(input, out.buildings, &out.version)) return status;
  WarnSunDown(out.time.sun, out.time.start, out.time.end);
  const WallOrientation oriented = OrientWall(p1, p2, out.buildings);
  if (!oriented.wall && oriented.error == WallLineError::kZeroLength && keepZeroLength) {
    out.wall = WallLineAsPicked(p1, p2);
    return kExitOk;
  }
  if (!oriented.wall) {
    const int status =
        oriented.error == WallLineError::kNoBuildings ? kExitNothing : kExitBadInput;
    return Fail(status, "--wall: " + WallLineWords(oriented.error));
  }
  out.wall = *oriented.wall;
  return kExitOk;
}

int RunWall(const WallOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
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
  // The elevation has the wall's own coordinates: no buildings of the plan beneath it.
  return SaveResultAndPictures(options.output, result.items, options.pictures, run.values,
                               {nullptr, ResultTitle(options.output, options.pictures)});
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
  AddPictureOptions(*wallApp, wall->pictures);
  commands.push_back({wallApp, [wall] { return RunWall(*wall); }});
}

struct WallEqualOptions {
  InputOptions input;
  RunOptions run;
  std::string wall;
  std::string output;
  int eval = 0;  // seconds; 0: the settings' choice
  bool tenth = false;
  PictureOutputs pictures;
};

int RunWallEqual(const WallEqualOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  WallRun run;
  if (int status = ReadWallRun(options.input, options.run, options.wall, run, true)) return status;
  WallEqualTimeSetup setup = WallEqualTimeSetupFrom(run.values, run.time);
  if (const auto choice = EvaluationChoiceOfSeconds(options.eval)) setup.evaluation = *choice;
  setup.tenth = options.tenth;
  // The drawing's own text stands for the exported selection: its line types are copied.
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), run.version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");

  TerminalProgress progress(options.input.quiet);
  progress.status("wall equal-time lines");
  auto counts = std::make_unique<ShadowCounts>();
  const int threads = TwoThreadCount(0);
  // The only message a run shows is its refusal, printed below as the reason.
  const WallEqualTimeResult result = DrawKabeTouji(run.buildings, run.wall, setup,
                                                   *exported, *counts,
                                                   progress, nullptr, threads);
  if (result.stopped) return Interrupted();
  if (result.failure) return Fail(*result.failure);
  if (!result.written)
    return Fail(kExitNothing, "no equal-time line lies on the wall; nothing written");
  if (!options.input.quiet)
    Fail(0, std::to_string(result.lines.size()) + " lines, " + MeshSizeLabel(result.mesh.c) +
                " mm/mesh, " + std::to_string(result.instants) + " instants");
  return SaveResultAndPictures(options.output, result.items, options.pictures, run.values,
                               {nullptr, ResultTitle(options.output, options.pictures)});
}

void AddWallEqual(CLI::App& app, std::vector<Command>& commands) {
  auto equal = std::make_shared<WallEqualOptions>();
  CLI::App* command = app.add_subcommand(
      "wall-equal", "draw the wall equal-time diagram of a wall line, in wall coordinates");
  AddInputOptions(*command, equal->input);
  AddRunOptions(*command, equal->run);
  command->add_option("--wall", equal->wall, "the wall line: its two ends, z = wall height")
      ->required()
      ->allow_extra_args(false)
      ->type_name("X1,Y1[,Z1],X2,Y2[,Z2]");
  command->add_option("-o,--output", equal->output, "result DXF file")->required()->type_name("FILE");
  command->add_option("--wall-eval", equal->eval,
                      "evaluation step on the wall in seconds (10: 2000 cells, 30: 1600, 60: 1200)")
      ->check(CLI::IsMember(EvaluationSeconds()))
      ->type_name("10|30|60");
  command->add_flag("--tenth", equal->tenth, "divide the evaluation step by 10");
  AddPictureOptions(*command, equal->pictures);
  commands.push_back({command, [equal] { return RunWallEqual(*equal); }});
}

}  // namespace

void AddWallCommands(CLI::App& app, std::vector<Command>& commands) {
  AddWall(app, commands);
  AddWallEqual(app, commands);
}

}  // namespace umbra::cli
