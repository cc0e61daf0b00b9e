// cli/sky_check_commands.cpp — sky-check: the plan's sky factor against the conforming
// building's at every measurement point of the road, adjacent-land and north limits.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/progress.h"
#include "cli/site_layers.h"
#include "cli/sky_check_report.h"
#include "dxf/writer.h"
#include "regulation/sky_check.h"
#include "regulation/sky_study.h"
#include "shadow/input_field.h"
#include "support/file_saving.h"
#include "support/two_threads.h"

namespace umbra::cli {
namespace {

// The command line's words as typed. The numeric options stay text until the run reads them, so
// that a refusal can quote exactly what was given and an empty string can mean that the option was
// absent.
struct SkyCheckCommandOptions {
  InputOptions input;
  std::string settings, north, textHeight;
  std::string site;
  std::vector<std::string> roads;
  std::string zone;
  std::string far;
  bool shadowRegulated = false;
  bool notShadowRegulated = false;
  std::string siteLower;
  std::string siteAboveRoad;
  std::string output;
  std::string pdf;
  bool json = false;
};

// The zones' keys for messages and help: "low-rise-1, low-rise-2, …".
std::string SlantZoneKeys() {
  std::string keys;
  for (const SlantZone& zone : SlantZones()) keys += (keys.empty() ? "" : ", ") + zone.key;
  return keys;
}

// The options that are numbers, into the comparison's options. 0 or exit 2.
int ReadNumbers(const SkyCheckCommandOptions& options, SkyCheckOptions& sky) {
  // Moves the typed options into the comparison's options and stops at the first one refused. sky
  // may then be partly filled, which does no harm because the caller returns at once on a status
  // other than 0.
  sky.zone = options.zone;
  if (!FindSlantZone(options.zone))
    return Fail(kExitBadInput, "--zone '" + options.zone + "': no such zone (" + SlantZoneKeys() + ")");
  const std::optional<double> far = FiniteNumber(options.far);
  // A ratio of 0 is refused along with negative ones; "200" is stored as 200, still in percent.
  if (!far || *far <= 0)
    return Fail(kExitBadInput, "--far '" + options.far + "': the floor-area ratio, percent, a number above 0");
  sky.farPercent = *far;
  if (int status = ReadSiteLower(options.siteLower, sky.siteLower)) return status;
  if (!options.siteAboveRoad.empty()) {
    const std::optional<double> above = FiniteNumber(options.siteAboveRoad);
    // Only the form is tested, not the sign: unlike --site-lower, "-2" is accepted here and passed
    // on as it is.
    if (!above)
      return Fail(kExitBadInput, "--site-above-road '" + options.siteAboveRoad +
                                     "': metres the site's ground lies above the road's centre, a number");
    sky.siteAboveRoad = *above;
  }
  // With neither flag given, sky.shadowRegulated keeps the value it started with, which leaves the
  // zone's default in force. The flags exclude each other at parsing, so at most one of these
  // lines acts.
  if (options.shadowRegulated) sky.shadowRegulated = true;
  if (options.notShadowRegulated) sky.shadowRegulated = false;
  return kExitOk;
}

// Goes from cheap refusals to dear work: paths and numbers first, then the drawing's layers, then
// the comparison, and files only at the end. Each step returns its own exit status, so nothing
// later runs on a half-read input.
int RunSkyCheck(const SkyCheckCommandOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.settings),
                                 {{"-o", options.output}, {"--pdf", options.pdf}}))
    return status;
  SkyCheckOptions sky;
  if (int status = ReadNumbers(options, sky)) return status;
  SettingsValues values;
  RunOptions run;
  run.settings = options.settings;
  run.north = options.north;
  run.textHeight = options.textHeight;
  // The settings file and the options that override it come back as text in values; true north and
  // the text height are therefore parsed and checked here, whichever of the two they came from.
  if (int status = RunValues(run, values)) return status;
  const std::optional<double> north = FiniteNumber(values.makita);
  if (!north) return Fail(kExitBadInput, "true north '" + values.makita + "' is not a number");
  sky.trueNorth = *north;
  // Tested even when no study is written, so a bad text height ends the run with or without -o.
  const std::optional<double> textHeight = FiniteNumber(values.takasa2);
  if (!textHeight || *textHeight <= 0)
    return Fail(kExitBadInput, "text height '" + values.takasa2 + "': drawing units, a number above 0");

  SlantSite site;
  std::string version;
  // version is filled while the buildings are read and is needed again below, when the drawing's
  // own lines are fetched for the study.
  if (int status = ReadBuildings(options.input, site.plan, &version)) return status;
  std::vector<TLineEnt> segments;
  if (int status = ReadSiteLayer(options.input, options.site, segments)) return status;
  // ReadSiteLayer gives loose segments; the comparison wants them as one ring, which is why the
  // outline is built in a second step with its own test for emptiness.
  site.site = SlantSiteOutline(segments);
  if (site.site.empty())  // the check's reading and the ring's grouping disagree: no site
    return Fail(kExitNothing, "the site layer '" + options.site + "' is not one closed outline");
  if (int status = ReadStripLayers(options.input, options.roads, site.strips)) return status;
  // Holds a value exactly when -o was given. The study below dereferences it under the same
  // condition, so the two tests must stay alike.
  std::optional<std::vector<std::string>> exported;
  if (!options.output.empty()) {
    // The drawing's own text stands for the exported selection: its line types are copied.
    exported = DrawingFileLines(Utf8Path(options.input.path), version);
    // Read before the comparison, so that a drawing that cannot be read again ends the run before
    // the long computation and not after it.
    if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");
  }

  SkyCheckResult result;
  {
    TerminalProgress progress(options.input.quiet);
    progress.status("sky factors");
    result = SkyCheck(site, sky, progress, TwoThreadCount(0));
  }
  // The stop is tested first, so a run that Ctrl-C cut short ends as interrupted before its
  // failure or its areas are looked at.
  if (result.stopped) return Interrupted();
  if (result.failure) return Fail(*result.failure);
  // No point compared is no verdict: a plan is never said to pass a comparison not made.
  const bool anyPoint = std::any_of(result.areas.begin(), result.areas.end(),
                                    [](const SkyCheckArea& area) { return !area.points.empty(); });
  // One point in one area is enough to go on. Areas that exist but hold no points count as nothing
  // compared, and the notes are then printed because they may be the only explanation the user
  // gets.
  if (!anyPoint) {
    for (const std::string& note : result.notes) Fail(kExitOk, "note: " + note);
    return Fail(kExitNothing, "nothing to compare: no slant-plane limit placed a measurement point "
                              "(does a --road layer hold the roads beside the site's edges?)");
  }

  // The report is drawn before anything is saved: a report that cannot be drawn leaves no
  // file written.
  std::string pdf;
  if (!options.pdf.empty()) {
    // The report is given result.site, the site as the comparison returns it, together with the
    // plan as it was read.
    const SkyReportInputs inputs{site.plan, result.site, Today(), sky.trueNorth};
    if (int status = WriteSkyCheckReport(result, inputs, pdf)) return status;
    // A status of 0 with no bytes is still refused; without this test an empty file would be saved
    // as the report.
    if (pdf.empty()) return Fail(kExitBadInput, "cannot draw the report: it drew no page");
  }
  // The study and the report are saved together or not at all.
  std::vector<std::pair<std::string, std::string>> files;
  if (!options.output.empty()) {
    // The comment recording true north goes in front of the drawn entities, so it leads the items
    // turned into the file's bytes.
    DxfItems study = {NorthComment(sky.trueNorth)};
    const DxfItems drawn = DrawSkyCheckStudy(result, *textHeight, *exported);
    study.insert(study.end(), drawn.begin(), drawn.end());
    files.emplace_back(options.output, DxfFileBytes(study));
  }
  if (!options.pdf.empty()) files.emplace_back(options.pdf, pdf);
  // Saving comes before printing: when the files cannot be written the run ends here and stdout
  // carries no verdict that a script could take for a finished run.
  if (int status = SaveRunFiles(files)) return status;
  if (options.json) {
    std::fputs(SkyCheckJson(result).c_str(), stdout);
  } else {
    for (const std::string& line : SkyCheckTableLines(result)) std::printf("%s\n", line.c_str());
  }
  // A failed comparison is still a complete run: its files are saved and its table printed, and
  // only the exit status tells it from a pass.
  return result.pass() ? kExitOk : kExitCheckFailed;
}

}  // namespace

// The options live in a shared_ptr because parsing writes into them long after this function has
// returned. The callback stored in commands holds a copy of the pointer, which keeps them alive
// until Main has parsed the arguments and calls run.
void AddSkyCheckCommands(CLI::App& app, std::vector<Command>& commands) {
  auto options = std::make_shared<SkyCheckCommandOptions>();
  CLI::App* command = app.add_subcommand(
      "sky-check", "compare the plan's sky factor with the conforming building's at every "
                   "measurement point of the road, adjacent-land and north limits (exit 0 pass, 3 fail)");
  AddInputOptions(*command, options->input);
  // --layer is looked up by name, so AddInputOptions must have added it by then; CLI11 throws when
  // the name is unknown.
  command->get_option("--layer")->required();
  command->add_flag("-q", options->input.quiet, "no progress bar on stderr (as --quiet)");
  command->add_option("--settings", options->settings, "settings file to read (default: the user's Umbrafell.ini)")
      ->type_name("FILE");
  command->add_option("--north", options->north, kNorthHelp)->type_name("DEG");
  command->add_option("--text-height", options->textHeight, "height of the study's texts, drawing units")
      ->type_name("T");
  command->add_option("--site", options->site, "layer of the site outline")->required()->type_name("LAYER");
  // Main limits repeatable options to one word each time, so two layers are given as "--road A
  // --road B", and a word following "--road A" is free to be the input.
  command->add_option("--road", options->roads,
                      "layer of closed outlines of the roads beside the site, each road one outline "
                      "(repeatable)")
      ->required()
      ->type_name("LAYER");
  command->add_option("--zone", options->zone, "zone of the slant-plane limits: its short name or its Japanese "
                                               "name (" + SlantZoneKeys() + ")")
      ->required()
      ->type_name("Z");
  command->add_option("--far", options->far, "floor-area ratio of the zone, percent: it sets the road "
                                             "limit's applicable distance")
      ->required()
      ->type_name("PERCENT");
  auto* regulated = command->add_flag("--shadow-regulated", options->shadowRegulated,
                                      "the site has a shadow regulation: the north limit falls away in "
                                      "mid-high zones (their default)");
  auto* unregulated = command->add_flag("--no-shadow-regulated", options->notShadowRegulated,
                                        "the site has no shadow regulation: the north limit holds");
  // Giving both flags is a parse error, so the run never has to choose between them.
  regulated->excludes(unregulated);
  unregulated->excludes(regulated);
  command->add_option("--site-lower", options->siteLower,
                      "metres the site's ground lies below the adjacent land: from 1 m the points "
                      "stand higher by (M - 1) / 2")
      ->type_name("M");
  command->add_option("--site-above-road", options->siteAboveRoad,
                      "metres the site's ground lies above the road's centre: from 1 m the road is "
                      "deemed raised by (M - 1) / 2")
      ->type_name("M");
  command->add_option("-o,--output", options->output,
                      "study DXF: the points numbered, the areas, the conforming buildings' outlines and "
                      "contours")
      ->type_name("FILE");
  auto* pdf = command->add_option("--pdf", options->pdf, "report: per comparison its points, its table and "
                                                        "its worst point's sky maps")
                  ->type_name("FILE");
#ifndef UMBRA_HAVE_RENDER
  // CLI11 takes a non-empty string from a check as a refusal. In a build without the renderer
  // --pdf thus still shows in the help but is turned down while parsing, before the drawing is
  // read.
  pdf->check([](const std::string&) {
    return std::string("this build draws no pictures (it was made without cairo and Pango)");
  });
#else
  (void)pdf;
#endif
  command->add_flag("--json", options->json, "print the verdict as one JSON document instead of the table");
  commands.push_back({command, [options] { return RunSkyCheck(*options); }});
}

}  // namespace umbra::cli
