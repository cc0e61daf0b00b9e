// cli/envelope_commands.cpp — envelope: the allowed-height envelope of a site under its zone's
// shadow regulation, its study, the envelope as buildings, and the check that confirms it.
#include <cstdio>
#include <memory>

#include "app/check_inputs.h"
#include "app/exported_text.h"
#include "app/zone_inputs.h"
#include "cli/command.h"
#include "cli/envelope_picture.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "cli/site_layers.h"
#include "duration/evaluation.h"
#include "dxf/writer.h"
#include "regulation/envelope_study.h"
#include "shadow/input_field.h"
#include "support/file_saving.h"
#include "support/two_threads.h"

namespace umbra::cli {
namespace {

// Turns a site outline and a zone's shadow regulation into an allowed-height envelope, its check
// and the files that show it. AddEnvelopeCommands binds the command line to a shared
// EnvelopeCommandOptions, which RunEnvelope reads after parsing. RunEnvelope settles files, grid,
// regulation and settings first, then reads the drawing by layer into the site, the SiteConditions
// used for computing and the EnvelopeSurroundings used for the buildings' file. MakeEnvelope works
// on these, and pictures, DXF files and the printed summary follow in that order. A step that
// fails ends the run with its exit status.
struct EnvelopeCommandOptions {
  std::string input;
  bool quiet = false;
  RunOptions run;
  std::string site;
  std::vector<std::string> roads;
  std::string siteLower;
  std::string zones;
  std::string zone;
  std::optional<int> option;
  std::string plane;
  bool hokkaido = false;
  std::string grid;
  // The closing check's evaluation step, seconds. Its counting proposes where beyond the lines
  // to read; the lines and the cells near a limit are read exactly whatever the step, and the
  // envelope holds by construction, so the coarsest step is the default here.
  int eval = 60;
  bool tenth = false;
  std::string output;
  std::string buildings;
  PictureOutputs pictures;
  bool json = false;
};

// --grid: metres, 1 (the default) or 0.5. 0 or exit 2.
int ReadGrid(const std::string& text, double& grid) {
  // Without the option grid is left untouched, so the default held by EnvelopeOptions stands.
  if (text.empty()) return kExitOk;
  const std::optional<double> metres = FiniteNumber(text);
  // Metres become drawing units before the comparison: 0.5 gives 500. Exact equality works because
  // 1, 0.5 and their products with 1000 have exact binary forms; a value such as 0.7 matches
  // neither constant and is refused.
  if (metres && *metres * 1000.0 == kEnvelopeGrid) {
    grid = kEnvelopeGrid;
    return kExitOk;
  }
  if (metres && *metres * 1000.0 == kEnvelopeFineGrid) {
    grid = kEnvelopeFineGrid;
    return kExitOk;
  }
  return Fail(kExitBadInput, "--grid '" + text + "': the side of the envelope's cells, metres: 1 or 0.5");
}

// The roads layer by layer, so that the buildings' file copies each on its own layer.
int ReadRoads(const EnvelopeCommandOptions& options, SiteConditions& conditions,
              EnvelopeSurroundings& surroundings) {
  // The layer list stays empty because each call below names its own layer.
  const InputOptions input{options.input, {}, true};
  for (const std::string& layer : options.roads) {
    EnvelopeSurroundings::RoadLayer road{layer, {}};
    if (int status = ReadStripLayers(input, {layer}, road.outlines)) return status;
    // The outlines are needed twice: pooled in conditions.strips for the computation, and kept by
    // layer in surroundings. This copy has to come before the move below, which empties road.
    conditions.strips.insert(conditions.strips.end(), road.outlines.begin(), road.outlines.end());
    surroundings.roads.push_back(std::move(road));
  }
  return kExitOk;
}

// Every if with an int status relies on 0 meaning success; a nonzero status has already had its
// reason printed and is returned as it is. Options and settings are judged before the drawing's
// layers are computed on, so a wrong value is reported without waiting for the envelope.
int RunEnvelope(const EnvelopeCommandOptions& options) {
  std::vector<WrittenFile> written = WrittenFiles(options.output, options.pictures);
  // Added even when empty, since CheckRunFiles takes an empty path as an output not asked for.
  written.push_back({"--buildings", options.buildings});
  if (int status = CheckRunFiles(RunReadFiles(options.input, options.run.settings), written))
    return status;
  EnvelopeOptions envelope;
  envelope.threads = TwoThreadCount(0);
  if (int status = ReadGrid(options.grid, envelope.grid)) return status;
  const ZoneTableReading& table = BuiltInZoneTable();
  if (!table.table) return Fail(kExitBadInput, "the built-in zone table is broken: " + table.error);
  SiteConditions conditions;
  // SiteRegulation receives conditions, so when FindUnlistedZone returns something for the zone,
  // the zones layer must be read before that call. In other cases the reading waits until the site
  // and the roads have been read.
  if (!options.zones.empty() && FindUnlistedZone(*table.table, options.zone))
    if (int status = ReadZoneLayer(InputOptions{options.input, {}, true}, options.zones, options.hokkaido,
                                     *table.table, conditions))
      return status;
  const RegulationReading regulation =
      SiteRegulation(*table.table, {options.zone, options.option, options.plane, options.hokkaido},
                     options.zones, conditions, "no envelope to make");
  if (regulation.failure) return Fail(*regulation.failure);

  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  CheckTexts texts = CheckTextsFrom(values);
  // The option starts at 60 and not at 0, so the step chosen in the settings is replaced even when
  // --eval is not given.
  if (const auto choice = EvaluationChoiceOfSeconds(options.eval)) texts.evaluation = *choice;
  // Assigned with or without the flag, so a tenth step switched on in the settings does not carry
  // over into this command.
  texts.tenth = options.tenth;
  const CheckReading reading = ReadCheck(texts, *regulation.regulation);
  if (reading.failure) return Fail(*reading.failure);
  const std::optional<double> north = FiniteNumber(values.makita);
  if (!north) return Fail(kExitBadInput, "true north '" + values.makita + "' is not a number");
  const std::optional<double> textHeight = FiniteNumber(values.takasa2);
  // The first test guards the dereference in the second; zero is refused along with negative
  // heights.
  if (!textHeight || *textHeight <= 0)
    return Fail(kExitBadInput, "text height '" + values.takasa2 + "': drawing units, a number above 0");

  // The drawing is read once for its version (whose line types the study copies) and what
  // its reading has to say, then layer by layer.
  std::string version;
  {
    // The block drops these tables as soon as the version is known, before the layers are read.
    // Only this reading passes on the user's quiet choice; the later ones set quiet to true, so
    // that the reading's remarks are not repeated.
    DxfTables tables;
    if (int status = ReadInput({options.input, {options.site}, options.quiet}, tables, &version))
      return status;
  }
  std::vector<TLineEnt> site;
  if (int status = ReadSiteLayer({options.input, {}, true}, options.site, site)) return status;
  EnvelopeSurroundings surroundings;
  if (int status = ReadRoads(options, conditions, surroundings)) return status;
  if (int status = ReadSiteLower(options.siteLower, conditions.siteLower)) return status;
  // The test for an empty list skips this reading when the earlier one has already filled
  // conditions.zones, which would otherwise be read twice.
  if (!options.zones.empty() && conditions.zones.empty())
    if (int status = ReadZoneLayer(InputOptions{options.input, {}, true}, options.zones, options.hokkaido,
                                     *table.table, conditions))
      return status;
  surroundings.zonesLayer = options.zones;
  // Copied only here, after both places that can read the zones, so the buildings' file gets the
  // same zones as the computation.
  surroundings.zones = conditions.zones;
  const std::optional<std::vector<std::string>> exported =
      DrawingFileLines(Utf8Path(options.input), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input + "'");

  WarnSunDown(reading.setup->equal.sun, reading.setup->equal.start, reading.setup->equal.end);
  EnvelopeResult result;
  {
    // The progress object lives only in this block, so it is gone before a failure, a warning or
    // the result is printed.
    TerminalProgress progress(options.quiet);
    progress.status("envelope");
    result = MakeEnvelope(site, *reading.setup, conditions, envelope, progress);
  }
  // The order matters: an interrupted run is reported as such before its result is judged, and the
  // check is proved present before the lines below dereference it.
  if (result.stopped) return Interrupted();
  if (result.failure) return Fail(*result.failure);
  if (!result.check) return Fail(kExitBadInput, "the envelope was made but not checked");
  // Fail serves here only to print on stderr; its return value is dropped and the run goes on.
  for (const std::string& warning : result.check->warnings)
    Fail(kExitOk, "warning: " + warning + "(the contour is missing from the check; the verdict stands)");

  // The pictures are drawn and saved first: one that cannot be drawn leaves nothing written.
  if (options.pictures.any())
    if (int status = WriteEnvelopePictures(result, options.pictures,
                                           ResultTitle(options.output, options.pictures), *north))
      return status;
  DxfItems study = {NorthComment(*north)};
  const DxfItems drawn = DrawEnvelopeStudy(result, *textHeight, *exported);
  study.insert(study.end(), drawn.begin(), drawn.end());
  // The study and the buildings go to SaveRunFiles in one list, so that a failure on the second
  // file also removes the first.
  std::vector<std::pair<std::string, std::string>> files = {{options.output, DxfFileBytes(study)}};
  if (!options.buildings.empty())
    files.emplace_back(options.buildings,
                       DxfFileBytes(DrawEnvelopeBuildings(result, site, options.site, surroundings)));
  if (int status = SaveRunFiles(files)) return status;

  // Printed after saving, so a summary on stdout means that the files were written.
  if (options.json) {
    std::fputs(EnvelopeJson(result, *reading.setup, conditions).c_str(), stdout);
  } else {
    for (const std::string& line : EnvelopeTableLines(result, *reading.setup, conditions))
      std::printf("%s\n", line.c_str());
  }
  // The envelope holds by construction; a check that fails it is said so, never passed over.
  return result.check->pass() ? kExitOk : kExitCheckFailed;
}

}  // namespace

void AddEnvelopeCommands(CLI::App& app, std::vector<Command>& commands) {
  // Shared between the parser, which holds references to the members, and the closure queued at
  // the end, which keeps them alive after this function returns.
  auto options = std::make_shared<EnvelopeCommandOptions>();
  CLI::App* command = app.add_subcommand(
      "envelope", "the allowed-height envelope (逆日影) of a site under its zone's shadow regulation: "
                  "contours of allowed height, the envelope in 3-D, the envelope as buildings the "
                  "check passes (exit 0 when its check passes, 3 when not)");
  // Bound here and not through AddInputOptions, because this command has no general layer list:
  // each layer has its own option, and RunEnvelope builds an InputOptions for each reading.
  command->add_option("INPUT", options->input, "DXF drawing to read")->required();
  command->add_flag("--quiet", options->quiet, "no progress bar on stderr");
  // Passing false leaves out the day, the hours and the general --plane. The --plane added below
  // therefore has its name free; CLI11 throws when an option name is added twice.
  AddRunOptions(*command, options->run, false);
  command->add_option("--site", options->site, "layer of the site outline")->required()->type_name("LAYER");
  command->add_option("--road", options->roads,
                      "layer of closed outlines of roads, water or rail beside the site: an edge "
                      "along one is deemed moved across it (repeatable)")
      ->type_name("LAYER");
  command->add_option("--site-lower", options->siteLower,
                      "metres the site's ground lies below the ground its shadow falls on: from "
                      "1 m the plane rises by (M - 1) / 2")
      ->type_name("M");
  command->add_option("--zones", options->zones,
                      "layer of neighbouring zones: closed outlines, each holding one text naming its "
                      "zone, option and plane (\"mid-high-1 (2) 6.5m\")")
      ->type_name("LAYER");
  // The help text is put together while the commands are registered, so a table that failed to
  // load must be tolerated here. RunEnvelope reports that failure when the command runs.
  command->add_option("--zone", options->zone,
                      "zone of the regulation: its short name or its Japanese name (" +
                          (BuiltInZoneTable().table ? ZoneKeys(*BuiltInZoneTable().table) : "") + ")")
      ->required()
      ->type_name("Z");
  // Stays without a value when not given, and is handed to SiteRegulation in that state.
  command->add_option("--option", options->option, "option of the zone's limits (default 1)")
      ->type_name("1|2|3");
  command->add_option("--plane", options->plane,
                      "measurement plane, metres, where the zone admits two (default: its first)")
      ->type_name("M");
  command->add_flag("--hokkaido", options->hokkaido, "the site lies in Hokkaido: 9:00 to 15:00, shorter limits");
  command->add_option("--grid", options->grid, "side of the envelope's cells, metres: 1 (default) or 0.5")
      ->type_name("M");
  // Values outside the list are refused while parsing, before RunEnvelope starts.
  command->add_option("--eval", options->eval,
                      "the closing check's evaluation step in seconds (default 60; 10: 2000 cells, "
                      "30: 1600, 60: 1200)")
      ->check(CLI::IsMember(EvaluationSeconds()))
      ->type_name("10|30|60");
  command->add_flag("--tenth", options->tenth, "divide the closing check's evaluation step by 10");
  command->add_option("-o,--output", options->output,
                      "study DXF: contours of allowed height every metre, the 5 m and 10 m lines, the "
                      "envelope as 3-D faces")
      ->required()
      ->type_name("FILE");
  command->add_option("--buildings", options->buildings,
                      "the envelope as buildings on layer ENVELOPE (closed outlines with thickness) "
                      "with the site on its layer, for the check command to read")
      ->type_name("FILE");
  AddPictureOptions(*command, options->pictures);
  command->add_flag("--json", options->json,
                    "print the volume, the highest height, the grid and the check's verdict as one "
                    "JSON document instead of the table");
  commands.push_back({command, [options] { return RunEnvelope(*options); }});
}

}  // namespace umbra::cli
