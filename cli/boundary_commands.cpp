// cli/boundary_commands.cpp — boundary: the 5 m and 10 m lines outside a site outline.
#include <memory>

#include "app/boundary_inputs.h"
#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "dxf/flatten.h"
#include "shadow/boundary.h"

namespace umbra::cli {
namespace {

struct BoundaryOptions {
  InputOptions input;
  std::string output;
  PictureOutputs pictures;
  RunOptions run;  // only the settings file and true north
};

int RunBoundary(const BoundaryOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  SettingsValues values;  // read for the true north the result records and its pictures show
  if (int status = RunValues(options.run, values)) return status;
  DxfTables tables;
  std::string version;
  if (int status = ReadInput(options.input, tables, &version)) return status;
  // The drawing's own text stands for the exported selection: its line types are copied.
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  const std::vector<TLineEnt> site = SiteSegments(tables);

  TerminalProgress progress(options.input.quiet);
  progress.status("boundary lines");
  const BoundaryResult result = MakeKyoukaisen(site, *exported, progress);
  if (result.failure) return Fail(*result.failure);
  // Beneath the lines, what the drawing holds of the chosen layers: the site and its buildings.
  std::vector<TLineEnt> beneath;
  if (options.pictures.any()) {
    FlattenEntities(tables, kChordsPerTurn, true);
    beneath = CopyBuildingLines(tables.EntityLines);
  }
  return SaveResultAndPictures(options.output, result.items, options.pictures, values,
                               {&beneath, ResultTitle(options.output, options.pictures)});
}

}  // namespace

void AddBoundaryCommands(CLI::App& app, std::vector<Command>& commands) {
  auto boundary = std::make_shared<BoundaryOptions>();
  CLI::App* command = app.add_subcommand(
      "boundary", "draw the 5 m and 10 m boundary lines outside the site outline into a DXF file");
  AddInputOptions(*command, boundary->input);
  command->add_option("-o,--output", boundary->output, "result DXF file")
      ->required()
      ->type_name("FILE");
  AddPictureOptions(*command, boundary->pictures);
  command->add_option("--settings", boundary->run.settings,
                      "settings file whose true north the result records and the pictures show (default: the "
                      "user's Umbrafell.ini)")
      ->type_name("FILE");
  command->add_option("--north", boundary->run.north, kNorthHelp)
      ->type_name("DEG");
  commands.push_back({command, [boundary] { return RunBoundary(*boundary); }});
}

}  // namespace umbra::cli
