// cli/check_commands.cpp — check: the regulation check of a zone on the 5 m and 10 m lines.
#include <cstdio>
#include <memory>

#include "app/boundary_inputs.h"
#include "app/check_inputs.h"
#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "geom/two_threads.h"
#include "regulation/check_table.h"
#include "regulation/study.h"

namespace umbra::cli {
namespace {

struct CheckOptions {
  InputOptions input;
  RunOptions run;
  std::string site;
  std::string zone;
  std::optional<int> option;
  std::string plane;
  bool hokkaido = false;
  int eval = 0;  // seconds; 0: the settings' choice
  bool tenth = false;
  std::string output;
};

// The site's segments: the entities on the site's layer, flattened without extrusion.
int ReadSite(const CheckOptions& options, std::vector<TLineEnt>& site) {
  InputOptions input = options.input;
  input.layers = {options.site};
  input.quiet = true;  // the drawing's reading has been shown once
  DxfTables tables;
  if (int status = ReadInput(input, tables)) return status;
  site = SiteSegments(tables);
  if (site.empty()) return Fail(kExitNothing, "no lines on the site layer '" + options.site + "'");
  return kExitOk;
}

int RunCheck(const CheckOptions& options) {
  const ZoneTableReading& table = BuiltInZoneTable();
  if (!table.table) return Fail(kExitBadInput, "the built-in zone table is broken: " + table.error);
  const RegulationReading regulation = ChooseRegulation(
      *table.table, {options.zone, options.option, options.plane, options.hokkaido});
  if (regulation.failure) return Fail(*regulation.failure);

  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  CheckTexts texts = CheckTextsFrom(values);
  if (options.eval != 0) texts.evaluation = options.eval == 10 ? 0 : options.eval == 30 ? 1 : 2;
  texts.tenth = options.tenth;
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  if (reading.failure) return Fail(*reading.failure);

  std::vector<TLineEnt> buildings;
  std::string version;
  if (int status = ReadBuildings(options.input, buildings, &version)) return status;
  std::vector<TLineEnt> site;
  if (int status = ReadSite(options, site)) return status;
  std::optional<std::vector<std::string>> exported;
  if (!options.output.empty()) {
    // The drawing's own text stands for the exported selection: its line types are copied.
    exported = DrawingFileLines(Utf8Path(options.input.path), version);
    if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  }

  CheckResult result;
  {
    TerminalProgress progress(options.input.quiet);
    progress.status("regulation check");
    auto counts = std::make_unique<ShadowCounts>();
    result = CheckRegulation(buildings, site, *reading.setup, *counts, progress, TwoThreadCount(0));
  }
  if (result.stopped) return Interrupted();
  if (result.failure) return Fail(*result.failure);
  for (const std::string& warning : result.warnings)
    Fail(kExitOk, "warning: " + warning + "(the contour is missing from the drawing; the verdict stands)");
  if (!options.output.empty())
    if (int status = SaveResult(options.output, DrawCheckStudy(result, *reading.setup, *exported)))
      return status;
  for (const std::string& line : CheckTableLines(result, *reading.setup))
    std::printf("%s\n", line.c_str());
  return result.pass() ? kExitOk : kExitCheckFailed;
}

}  // namespace

void AddCheckCommands(CLI::App& app, std::vector<Command>& commands) {
  auto check = std::make_shared<CheckOptions>();
  CLI::App* command = app.add_subcommand(
      "check", "check a zone's shadow regulation on the 5 m and 10 m lines outside the site "
               "(exit 0 pass, 3 fail)");
  AddInputOptions(*command, check->input);
  command->get_option("--layer")->required();
  AddRunOptions(*command, check->run, false);
  command->add_option("--site", check->site, "layer of the site outline")
      ->required()
      ->type_name("LAYER");
  command->add_option("--zone", check->zone,
                      "zone of the regulation: its short name or its Japanese name (" +
                          (BuiltInZoneTable().table ? ZoneKeys(*BuiltInZoneTable().table) : "") + ")")
      ->required()
      ->type_name("Z");
  command->add_option("--option", check->option, "option of the zone's limits (default 1)")
      ->type_name("1|2|3");
  command->add_option("--plane", check->plane,
                      "measurement plane, metres, where the zone admits two (default: its first)")
      ->type_name("M");
  command->add_flag("--hokkaido", check->hokkaido, "the site lies in Hokkaido: 9:00 to 15:00, shorter limits");
  command->add_option("--eval", check->eval, "evaluation step in seconds (10: 2000 cells, 30: 1600, 60: 1200)")
      ->check(CLI::IsMember({10, 30, 60}))
      ->type_name("10|30|60");
  command->add_flag("--tenth", check->tenth, "divide the evaluation step by 10");
  command->add_option("-o,--output", check->output,
                      "study DXF: boundary lines, the limits' contours, the worst points")
      ->type_name("FILE");
  commands.push_back({command, [check] { return RunCheck(*check); }});
}

}  // namespace umbra::cli
