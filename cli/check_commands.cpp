// cli/check_commands.cpp — check: the regulation check of a zone on the 5 m and 10 m lines.
#include <cstdio>
#include <memory>

#include "app/boundary_inputs.h"
#include "app/check_inputs.h"
#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "cli/site_layers.h"
#include "duration/evaluation.h"
#include "support/two_threads.h"
#include "regulation/check_json.h"
#include "regulation/check_table.h"
#include "app/zone_inputs.h"
#include "regulation/deemed_boundary.h"
#include "regulation/study.h"

#include "dxf/writer.h"
#include "support/file_saving.h"
#include "shadow/input_field.h"

#ifdef UMBRA_HAVE_RENDER
#include "cli/report_pages.h"
#include "render/report.h"
#endif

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
  std::string pdf;
  std::string zones;  // layer of the neighbouring zones' outlines and texts
  bool json = false;  // the verdict as one JSON document on stdout instead of the table
  // What lies beside the site: layers of road, water and rail outlines, and metres the site's
  // ground lies below the ground its shadow falls on.
  std::vector<std::string> roads;
  std::string siteLower;
};

#ifdef UMBRA_HAVE_RENDER
// The report's pages drawn into the bytes of one PDF, each on its sheet at the standard scale
// that fits it, with the study's true north and its title block. 0 or an exit status.
int DrawReport(const StudyReport& report, double north, std::string& bytes) {
  if (const std::optional<Failure> failure =
          DrawReportPdf(ReportSheets(report.pages), north, "日影規制の検討", bytes))
    return Fail(*failure);
  return kExitOk;
}
#endif

// The site's segments: the entities on the site's layer, flattened without extrusion.
int ReadSite(const CheckOptions& options, std::vector<TLineEnt>& site) {
  return ReadSiteLayer(options.input, options.site, site);
}

// The conditions of the site: its strips and how much lower it lies. 0 or an exit status.
int ReadConditions(const CheckOptions& options, SiteConditions& conditions) {
  if (int status = ReadSiteLower(options.siteLower, conditions.siteLower)) return status;
  return ReadStripLayers(options.input, options.roads, conditions.strips);
}

int RunCheck(const CheckOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 {{"-o", options.output}, {"--pdf", options.pdf}}))
    return status;
  const ZoneTableReading& table = BuiltInZoneTable();
  if (!table.table) return Fail(kExitBadInput, "the built-in zone table is broken: " + table.error);
  SiteConditions conditions;
  // A site zone without limits is a refusal unless zones with limits lie beside it: those are
  // read first.
  if (!options.zones.empty() && FindUnlistedZone(*table.table, options.zone))
    if (int status = ReadZoneLayer(options.input, options.zones, options.hokkaido, *table.table, conditions))
      return status;
  const RegulationReading regulation =
      SiteRegulation(*table.table, {options.zone, options.option, options.plane, options.hokkaido},
                     options.zones, conditions, "nothing to check");
  if (regulation.failure) return Fail(*regulation.failure);

  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  CheckTexts texts = CheckTextsFrom(values);
  if (const auto choice = EvaluationChoiceOfSeconds(options.eval)) texts.evaluation = *choice;
  texts.tenth = options.tenth;
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  if (reading.failure) return Fail(*reading.failure);

  std::vector<TLineEnt> buildings;
  std::string version;
  if (int status = ReadBuildings(options.input, buildings, &version)) return status;
  std::vector<TLineEnt> site;
  if (int status = ReadSite(options, site)) return status;
  if (!options.zones.empty() && conditions.zones.empty())
    if (int status = ReadZoneLayer(options.input, options.zones, options.hokkaido, *table.table, conditions))
      return status;
  if (int status = ReadConditions(options, conditions)) return status;
  std::optional<std::vector<std::string>> exported;
  if (!options.output.empty()) {
    // The drawing's own text stands for the exported selection: its line types are copied.
    exported = DrawingFileLines(Utf8Path(options.input.path), version);
    if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  }

  WarnSunDown(reading.setup->equal.sun, reading.setup->equal.start, reading.setup->equal.end);
  CheckResult result;
  {
    TerminalProgress progress(options.input.quiet);
    progress.status("regulation check");
    auto counts = std::make_unique<ShadowCounts>();
    result = CheckRegulation(buildings, site, *reading.setup, *counts, progress, TwoThreadCount(0), conditions);
  }
  if (result.stopped) return Interrupted();
  if (result.failure) return Fail(*result.failure);
  for (const std::string& warning : result.warnings)
    Fail(kExitOk, "warning: " + warning + "(the contour is missing from the drawing; the verdict stands)");
  // The report is drawn before anything is saved: a report that cannot be drawn leaves no
  // file written.
  std::string pdf;
#ifdef UMBRA_HAVE_RENDER
  if (!options.pdf.empty()) {
    const std::optional<double> north = FiniteNumber(values.makita);
    if (!north) return Fail(kExitBadInput, "true north '" + values.makita + "' is not a number");
    ReportInputs inputs{buildings, site, options.input.layers.front(), options.site,
                        values.layer.jikoku, Today()};
    TerminalProgress progress(options.input.quiet);
    progress.status("time shadows for the report");
    const StudyReport report = MakeStudyReport(result, *reading.setup, inputs, progress);
    for (const std::string& failed : report.failures)
      Fail(kExitOk, "warning: " + failed + " (missing from the report's time shadow diagram)");
    if (int status = DrawReport(report, *north, pdf)) return status;
  }
#endif
  // The study and the report are saved together or not at all.
  std::vector<std::pair<std::string, std::string>> files;
  if (!options.output.empty()) {
    DxfItems study;
    if (const std::optional<double> north = FiniteNumber(values.makita))
      study.push_back(NorthComment(*north));
    const DxfItems drawn = DrawCheckStudy(result, *reading.setup, *exported);
    study.insert(study.end(), drawn.begin(), drawn.end());
    files.emplace_back(options.output, DxfFileBytes(study));
  }
  if (!options.pdf.empty()) files.emplace_back(options.pdf, pdf);
  if (int status = SaveRunFiles(files)) return status;
  if (options.json) {
    std::fputs(CheckJson(result, *reading.setup, conditions).c_str(), stdout);
    return result.pass() ? kExitOk : kExitCheckFailed;
  }
  for (const std::string& line : CheckTableLines(result, *reading.setup, conditions))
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
      ->check(CLI::IsMember(EvaluationSeconds()))
      ->type_name("10|30|60");
  command->add_flag("--tenth", check->tenth, "divide the evaluation step by 10");
  command->add_option("--road", check->roads,
                      "layer of closed outlines of roads, water or rail beside the site: an edge "
                      "along one is deemed moved across it (repeatable)")
      ->type_name("LAYER");
  command->add_option("--site-lower", check->siteLower,
                      "metres the site's ground lies below the ground its shadow falls on: from "
                      "1 m the plane rises by (M - 1) / 2")
      ->type_name("M");
  command->add_option("-o,--output", check->output,
                      "study DXF: boundary lines, the limits' contours, the worst points")
      ->type_name("FILE");
  command->add_option("--zones", check->zones,
                      "layer of neighbouring zones: closed outlines, each holding one text naming its "
                      "zone, option and plane (\"mid-high-1 (2) 6.5m\"); shadow falling into one is "
                      "held to its limits on its plane")
      ->type_name("LAYER");
  command->add_flag("--json", check->json, "print the verdict as one JSON document instead of the table");
  auto* pdf = command->add_option("--pdf", check->pdf,
                                  "report of two pages: the plan with the boundary lines, the "
                                  "limits' contours and the worst points, and the time shadow diagram; "
                                  "each on A4, or on A3 where A4 would take a scale coarser than 1:500")
                  ->type_name("FILE");
#ifndef UMBRA_HAVE_RENDER
  pdf->check([](const std::string&) {
    return std::string("this build draws no pictures (it was made without cairo and Pango)");
  });
#else
  (void)pdf;
#endif
  commands.push_back({command, [check] { return RunCheck(*check); }});
}

}  // namespace umbra::cli
