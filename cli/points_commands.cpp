// cli/points_commands.cpp — points: shadow time with entry and exit times at chosen points.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/exported_text.h"
#include "app/points_grid.h"
#include "app/points_inputs.h"
#include "cli/command.h"
#include "cli/option_texts.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "duration/evaluation.h"
#include "dxf/flatten.h"
#include "geom/text.h"

namespace umbra::cli {
namespace {

// Filled by the parser and only read by RunPoints. Empty text in height, evaluation or marks means
// that the option was not given.
struct PointsOptions {
  InputOptions input;
  RunOptions run;
  std::vector<std::string> points;
  std::string marks;
  std::string height;
  std::string evaluation;
  bool tenth = false;
  std::string output;
  PictureOutputs pictures;
};

// The points' height: --plane, the measurement plane of every command, or --height, its older
// name here; both may be given only when they agree. 0 or an exit status.
int PointsHeight(const PointsOptions& options, SettingsValues& values) {
  const std::string& plane = options.run.plane;
  const std::string& height = options.height;
  if (!plane.empty() && !height.empty()) {
    // Heights that are both numbers are compared by value, so "1.5" and "1.50" agree. If either is
    // not a number, the trimmed texts must match, and judging that text is left to the later
    // reading.
    const std::optional<double> a = FiniteOption(plane), b = FiniteOption(height);
    const bool same = a && b ? *a == *b : Trim(plane) == Trim(height);
    if (!same)
      return Fail(kExitBadInput, "--plane " + plane + " and --height " + height +
                                     " give the points two heights; give one of them");
  }
  // When both are given they agree by now, so either would do. With neither, the height from the
  // settings stays.
  if (!plane.empty()) values.tokuteiTakasa = plane;
  else if (!height.empty()) values.tokuteiTakasa = height;
  return kExitOk;
}

int RunPoints(const PointsOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  SettingsValues values;
  // Must come before the two steps below: it fills values from the options and settings, and the
  // height and evaluation step then overwrite single fields of it.
  if (int status = RunValues(options.run, values)) return status;
  if (int status = PointsHeight(options, values)) return status;
  // The parser lets through only the listed steps, so atoi meets plain digits or, without --eval,
  // empty text, which gives 0. The step already in values stays unless the number has a choice of
  // its own.
  if (const auto choice = EvaluationChoiceOfSeconds(std::atoi(options.evaluation.c_str())))
    values.toujiKankaku = *choice;
  const PointsReading reading = ReadPoints(PointsTextsFrom(values, options.tenth));
  if (reading.failure) return Fail(*reading.failure);

  std::vector<TAcadPoint> picked;
  std::vector<std::string> names;
  for (const std::string& text : options.points) {
    const std::optional<PointOption> option = ParsePointOption(text);
    if (!option) return Fail(kExitBadInput, "--point: '" + text + "' is not X,Y or X,Y,NAME");
    // picked and names run in parallel, so a point without a name still adds an empty one;
    // skipping it would shift the later names onto the wrong points.
    picked.push_back(option->point);
    names.push_back(option->name);
  }

  DxfTables tables;
  std::string version;
  // Marks are taken from their own layer whatever layers the buildings are on.
  InputOptions drawing = options.input;
  // Only the copy loses its layers. options.input keeps them for the presence check and for
  // TakeBuildingLayers, which narrows the buildings once the marks have been taken.
  if (!options.marks.empty()) drawing.layers.clear();
  if (int status = ReadInput(drawing, tables, &version)) return status;
  if (int status = CheckLayersPresent(options.input, tables)) return status;
  TextGrid grid = NewPointsGrid();
  if (!options.marks.empty()) {
    if (int status = TakeMarks(options.input, options.marks, tables, grid)) return status;
  } else {
    AppendGivenPoints(grid, picked, names);
  }
  // Has to follow TakeMarks: narrowing to the building layers first could drop the layer that the
  // marks are on.
  if (int status = TakeBuildingLayers(options.input, tables)) return status;
  // Must run before the copy below, which takes the buildings from EntityLines alone; curves count
  // only once they have been turned into chords there.
  FlattenEntities(tables, kChordsPerTurn, true);
  const std::vector<TLineEnt> buildings = CopyBuildingLines(tables.EntityLines);
  if (buildings.empty()) return Fail(kExitNothing, "'" + options.input.path + "' holds no building edges");
  if (const auto refused = CheckPointsRun(buildings, grid)) return Fail(*refused);

  WarnSunDown(reading.setup->sun, reading.setup->start, reading.setup->end);
  TerminalProgress progress(options.input.quiet);
  progress.status("specific points");
  // The times are written into grid itself, while result only tells how the run went. An
  // interrupted run returns before printing, so a partly filled grid is never shown.
  const PointsRunResult result = GetTokuteiJikan(buildings, *reading.setup, grid, progress);
  if (result.stopped) return Interrupted();
  if (result.failedTraces > 0)
    Fail(0, "warning: " + std::to_string(result.failedTraces) +
                " shadow outlines could not be traced; points there count as lit");
  // The grid is printed before any file is made, so if a later step fails, the times are already
  // on stdout although the command ends with an error status.
  std::fputs(GridCopyText(grid, "\n").c_str(), stdout);
  if (options.output.empty() && !options.pictures.any()) return kExitOk;
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");

  const NiniTextResult texts =
      DrawNiniText(grid, NiniTextInputFrom(values, *exported));
  if (texts.failure) return Fail(*texts.failure);
  // The table of texts stands at the origin, apart from the points: no plan beneath it.
  return SaveResultAndPictures(options.output, texts.items, options.pictures, values,
                               {nullptr, ResultTitle(options.output, options.pictures)});
}

}  // namespace

void AddPointsCommands(CLI::App& app, std::vector<Command>& commands) {
  auto points = std::make_shared<PointsOptions>();
  CLI::App* pointsApp = app.add_subcommand(
      "points",
      "shadow time at chosen points with their first three entry and exit times; prints the grid "
      "(tab-separated), -o also writes the table of texts");
  AddInputOptions(*pointsApp, points->input);
  AddRunOptions(*pointsApp, points->run);
  auto* point = pointsApp->add_option("--point", points->points,
                                      "a point, in the order given (repeatable)")
                    ->type_name("X,Y[,NAME]");
  auto* marks = pointsApp->add_option(
      "--marks", points->marks,
      "one point per CIRCLE on this layer, named by the first TEXT of the layer within 1000 of its "
      "centre in x and y; the buildings are the entities on the other layers")
                    ->type_name("LAYER");
  point->excludes(marks);
  marks->excludes(point);
  pointsApp->add_option("--height", points->height,
                         "measurement plane height of the points, metres (the same as --plane)")
      ->type_name("M");
  std::vector<std::string> steps;
  // The accepted values come from EvaluationSeconds as text, since the option is checked and
  // stored as text and turned into a number only in RunPoints.
  for (int seconds : EvaluationSeconds()) steps.push_back(std::to_string(seconds));
  pointsApp->add_option("--eval", points->evaluation, "evaluation step, seconds")
      ->check(CLI::IsMember(steps));
  pointsApp->add_flag("--tenth", points->tenth, "divide the evaluation step by 10");
  pointsApp->add_option("-o,--output", points->output, "DXF file for the table of texts")
      ->type_name("TEXTS.dxf");
  AddPictureOptions(*pointsApp, points->pictures);
  // Runs during parsing, so the error thrown here reaches Main as a parse error and ends as bad
  // input. Together with the exclusions above, it leaves exactly one source of points for
  // RunPoints.
  pointsApp->callback([points, point, marks] {
    if (point->count() == 0 && marks->count() == 0)
      throw CLI::RequiredError("--point or --marks");
  });
  commands.push_back({pointsApp, [points] { return RunPoints(*points); }});
}

}  // namespace umbra::cli
