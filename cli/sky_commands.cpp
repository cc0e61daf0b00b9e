// cli/sky_commands.cpp — sky: the sky factor of measurement points, and their sky maps side by
// side as the window's batch run lays them out.
#include <cstdio>

#include "app/exported_text.h"
#include "app/sky_batch.h"
#include "app/sky_grid.h"
#include "app/sky_inputs.h"
#include "cli/command.h"
#include "cli/option_texts.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "dxf/flatten.h"
#include "geom/text.h"

namespace umbra::cli {
namespace {

// What the command line gave. An empty scale or mode means not given, and the settings' value then
// stands.
struct SkyOptions {
  InputOptions input;
  RunOptions run;
  std::vector<std::string> points;
  std::string marks;
  std::string type = "A";
  std::string scale;
  std::string mode;
  std::string output;
  PictureOutputs pictures;
};

// The maps of the grid's rows as "一括(A)" / "一括(B)" draws them from the origin.
// status: what the grid alone gives; a map that could not show its row's value makes a
// complete run partial.
int WriteBatch(const SkyOptions& options, const SettingsValues& values, int type,
               const std::vector<TLineEnt>& buildings, const SkyGrid& grid,
               const std::vector<std::string>& exported, RunHooks& hooks, int status) {
  const SkyBatchResult batch =
      SkyBatchFiles(buildings, grid, values, type, TAcadPoint{}, exported, hooks);
  // Prints the line only: a map that could not be drawn does not stop the others, while
  // batch.failure below ends the run before anything is saved.
  for (const std::string& failure : batch.failures) Fail(0, failure);
  if (batch.failure) return Fail(*batch.failure);
  // The maps lie side by side from the origin, not at their points: nothing of the plan beneath.
  if (int saved = SaveResultAndPictures(options.output, batch.items, options.pictures, values,
                                        {nullptr, ResultTitle(options.output, options.pictures)}))
    return saved;
  // A grid that was complete (kExitOk) becomes partial when one map failed; a grid that was
  // already partial stays so when each map was drawn.
  return batch.failures.empty() ? status : kExitPartial;
}

int RunSky(const SkyOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  // The sky pages have their own plane height; --plane stands for it here.
  if (!options.run.plane.empty()) values.tenkuTakasa = options.run.plane;
  // The overrides must follow RunValues, which fills values, and precede SkyRecalcInputFrom, which
  // reads them; moved past either, an option would be lost.
  if (!options.scale.empty()) values.syakudo = options.scale;
  // With no --mode none of the three lines acts and the settings' choice remains.
  if (options.mode == "area") values.menseki = 0;
  if (options.mode == "plan") values.menseki = 1;
  if (options.mode == "conform") values.menseki = 2;
  const int type = options.type == "B" || options.type == "b" ? kSkyTypeB : kSkyTypeA;
  const std::optional<SkyRecalcInput> recalc = SkyRecalcInputFrom(values);
  if (!recalc) return Fail(kExitBadInput, "a map radius or the drawing scale is not a number");
  // Written as a negation so that a NaN is refused too; "scale <= 0" would let it through.
  if (!(recalc->scale > 0)) return Fail(kExitBadInput, "the drawing scale must be above 0");

  // The points are parsed before the drawing is opened, so a mistyped one ends the run at once.
  // "100,200,P1,1.5" carries a name and a height; "100,200" is complete as well.
  std::vector<GivenSkyPoint> given;
  for (const std::string& text : options.points) {
    const std::optional<SkyPointOption> option = ParseSkyPoint(text);
    if (!option) return Fail(kExitBadInput, "--point: '" + text + "' is not X,Y[,NAME[,HEIGHT]]");
    given.push_back({option->point, option->name, option->height});
  }

  DxfTables tables;
  std::string version;
  // Marks are taken from their own layer whatever layers the buildings are on.
  InputOptions drawing = options.input;
  // With no layer filter the reading brings in the whole drawing, marks included, even when
  // --layer names only the buildings' layers. The filter is put back by TakeBuildingLayers below.
  if (!options.marks.empty()) drawing.layers.clear();
  if (int status = ReadInput(drawing, tables, &version)) return status;
  // Checks against the user's own layer choice, not the widened copy, since a misspelt layer would
  // go unnoticed in a reading without a filter.
  if (int status = CheckLayersPresent(options.input, tables)) return status;
  SkyGrid grid = NewSkyGrid();
  if (!options.marks.empty()) {
    // Marks are taken before the tables are cut down to the building layers and before curves are
    // flattened, while the circles are still there to be found.
    if (int status = TakeMarks(options.input, options.marks, tables, grid)) return status;
  } else {
    AppendGivenSkyPoints(grid, given, values.tenkuTakasa);
  }
  if (int status = TakeBuildingLayers(options.input, tables)) return status;
  FlattenEntities(tables, kChordsPerTurn, true);
  // Copied only after flattening, so the list also has the chords that stand for curves.
  const std::vector<TLineEnt> buildings = CopyBuildingLines(tables.EntityLines);
  if (buildings.empty()) return Fail(kExitNothing, "'" + options.input.path + "' holds no building edges");

  TerminalProgress progress(options.input.quiet);
  progress.status("sky factor");
  StderrMessages messages;
  // The grid is worked on in place: its rows come in as points and go out with their sky factors,
  // ready for the text below and for the batch.
  const SkyRecalcResult result = RecalculateSkyGrid(buildings, *recalc, grid, progress, &messages);
  if (result.stopped) return Interrupted();
  // Printed even when some rows have no value; the reasons for those follow on stderr, so stdout
  // holds the grid alone.
  std::fputs(GridCopyText(grid, "\n").c_str(), stdout);
  for (const auto& [row, why] : result.unmeasured)
    Fail(0, "point " + grid[static_cast<size_t>(row)][kSkyName] + ": no sky factor; " + why);
  // One status with and without -o: every point has its values, some have, or none.
  const bool files = !options.output.empty() || options.pictures.any();
  // Without files to write the reasons above have already said enough, so only the status is
  // returned; with files the user is also told that none was written.
  if (result.computed == 0)
    return files ? Fail(kExitNothing, "no point has a sky factor; nothing written") : kExitNothing;
  // Three points of which one could not be measured end as kExitPartial, and that status goes on
  // into WriteBatch.
  const int status = result.unmeasured.empty() ? kExitOk : kExitPartial;
  if (!files) return status;
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  // The same progress object is passed on, so Ctrl-C can still be noticed while the maps are
  // drawn.
  return WriteBatch(options, values, type, buildings, grid,
                    *exported, progress, status);
}

}  // namespace

// The options are shared between the parser, which fills them, and the stored callback, which
// reads them once Main finds this command parsed; the captured pointer keeps them alive in
// between.
void AddSkyCommands(CLI::App& app, std::vector<Command>& commands) {
  auto sky = std::make_shared<SkyOptions>();
  CLI::App* skyApp = app.add_subcommand(
      "sky",
      "sky factor of measurement points (inscribed and circumscribed, the larger map's type); "
      "prints the measurement-point grid, -o also writes the sky maps side by side as the batch "
      "run lays them out");
  AddInputOptions(*skyApp, sky->input);
  AddRunOptions(*skyApp, sky->run);
  auto* point = skyApp->add_option("--point", sky->points,
                                   "a measurement point, in the order given (repeatable); HEIGHT "
                                   "is its plane height in metres, else the sky page's (--plane)")
                    ->type_name("X,Y[,NAME[,HEIGHT]]");
  auto* marks = skyApp->add_option(
      "--marks", sky->marks,
      "one point per CIRCLE on this layer, named by the first TEXT of the layer within 1000 of its "
      "centre in x and y; the buildings are the entities on the other layers")
                    ->type_name("LAYER");
  // Points come either from the command line or from the drawing, never both, so RunSky can take
  // one branch and ignore the other list.
  point->excludes(marks);
  marks->excludes(point);
  skyApp->add_option("--type", sky->type, "map type of the maps written with -o (default A)")
      ->check(CLI::IsMember({"A", "B", "a", "b"}));
  skyApp->add_option("--scale", sky->scale, "drawing scale (図面の尺度)")->type_name("S");
  skyApp->add_option("--mode", sky->mode,
                     "area: the outline measured as a polygon; plan: chord triangles; conform: "
                     "tangent triangles (default: the settings' choice)")
      ->check(CLI::IsMember({"area", "plan", "conform"}));
  skyApp->add_option("-o,--output", sky->output, "DXF file for the sky maps")->type_name("MAPS.dxf");
  AddPictureOptions(*skyApp, sky->pictures);
  // Excluding covers only the case of both; this callback covers neither. It runs during parsing,
  // and the error it throws is a ParseError, which Main turns into a message and kExitBadInput
  // before RunSky is reached.
  skyApp->callback([point, marks] {
    if (point->count() == 0 && marks->count() == 0) throw CLI::RequiredError("--point or --marks");
  });
  commands.push_back({skyApp, [sky] { return RunSky(*sky); }});
}

}  // namespace umbra::cli
