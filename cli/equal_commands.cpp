// cli/equal_commands.cpp — equal: the equal-time shadow diagram.
#include <memory>

#include "app/equal_inputs.h"
#include "app/exported_text.h"
#include "cli/command.h"
#include "cli/option_texts.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "duration/evaluation.h"
#include "geom/text.h"
#include "support/two_threads.h"

namespace umbra::cli {
namespace {

// Draws the equal-time shadow diagram of a drawing's buildings into a DXF file, with pictures on
// request. AddEqualCommands binds the options to a shared EqualOptions that RunEqual reads once
// parsing is done. RunEqual lays the options over the settings' values, has ReadEqualTime turn
// those texts into a setup, then reads the buildings and passes both to DrawToujikan5A. Saving
// comes last, so an interrupted or empty result returns before any file is written.
struct EqualOptions {
  InputOptions input;
  RunOptions run;
  std::string output;
  std::vector<std::string> hours;
  int eval = 0;  // seconds; 0: the settings' choice
  bool tenth = false;
  int smooth = 0;  // 0: the settings' factor
  bool noSmooth = false;
  PictureOutputs pictures;
};

// "--hours 1.5,2.0": the items to check instead of the settings' check list.
int CheckedHours(const std::vector<std::string>& hours, EqualTimeTexts& texts) {
  // Cleared first so that the given hours replace the settings' list and do not add to it. With
  // "1.5,2.0" just two items end up checked; an hour given twice sets the same item again.
  texts.checked.fill(false);
  for (const std::string& text : hours) {
    const std::optional<int> item = DurationItemOf(text);
    if (!item)
      return Fail(kExitBadInput,
                  "--hours: '" + text + "' is not one of 1.5, 2.0, ... 8.0 (half hours)");
    texts.checked[static_cast<size_t>(*item)] = true;
  }
  return kExitOk;
}

// Settings come first and options second, because each option overwrites a value already taken
// from the settings. The drawing is read only once the combined values have been accepted.
int RunEqual(const EqualOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  EqualTimeTexts texts = EqualTimeTextsFrom(values);
  // Without --hours the settings' check list is kept.
  if (!options.hours.empty())
    if (int status = CheckedHours(options.hours, texts)) return status;
  if (const auto choice = EvaluationChoiceOfSeconds(options.eval)) texts.evaluation = *choice;
  texts.tenth = options.tenth;
  // A factor also switches smoothing on, even if the settings have it off. Zero can only mean that
  // the option was not given, since the parser accepts 2 to 20.
  if (options.smooth != 0) {
    texts.smoothing = true;
    texts.smoothingFactor = options.smooth;
  }
  if (options.noSmooth) texts.smoothing = false;
  const EqualTimeReading reading = ReadEqualTime(texts);
  if (reading.failure) return Fail(*reading.failure);

  std::vector<TLineEnt> buildings;
  // Filled by ReadBuildings and needed by DrawingFileLines below, so the two calls cannot change
  // places.
  std::string version;
  if (int status = ReadBuildings(options.input, buildings, &version)) return status;
  // The drawing's own text stands for the exported selection: its line types are copied.
  const auto exported = DrawingFileLines(Utf8Path(options.input.path), version);
  if (!exported) return Fail(kExitBadInput, "cannot read '" + options.input.path + "'");

  WarnSunDown(reading.setup->sun, reading.setup->start, reading.setup->end);
  TerminalProgress progress(options.input.quiet);
  progress.status("equal-time shadows");
  StderrMessages messages;
  auto counts = std::make_unique<ShadowCounts>();
  const int threads = TwoThreadCount(0);
  const EqualTimeResult result =
      DrawToujikan5A(buildings, *reading.setup, *exported, *counts, progress,
                     &messages, threads);
  // Interruption is tested first, so a run stopped early is not reported as one that found no
  // shadow.
  if (result.stopped) return Interrupted();
  if (result.emptyExtent)
    return Fail(kExitNothing,
                "no ground is in shadow for the shortest checked duration; nothing written");
  if (result.contours == 0)
    return Fail(kExitNothing, "no equal-time contour could be traced; nothing written");
  // Status 0 makes this a plain remark on stderr; the return value is not used.
  if (!options.input.quiet)
    Fail(0, std::to_string(result.contours) + " contours, " + MeshSizeLabel(result.mesh.c) +
                " mm/mesh, " + std::to_string(result.instants) + " instants");
  return SaveResultAndPictures(options.output, result.items, options.pictures, values,
                               {&buildings, ResultTitle(options.output, options.pictures)});
}

}  // namespace

void AddEqualCommands(CLI::App& app, std::vector<Command>& commands) {
  // The closure holds a share of this object, which keeps the members bound to CLI11 valid until
  // parsing and running are over.
  auto equal = std::make_shared<EqualOptions>();
  CLI::App* command =
      app.add_subcommand("equal", "draw the equal-time shadow diagram into a DXF file");
  AddInputOptions(*command, equal->input);
  AddRunOptions(*command, equal->run);
  command->add_option("-o,--output", equal->output, "result DXF file")
      ->required()
      ->type_name("FILE");
  // The comma delimiter splits "1.5,2.0" into two texts. They remain texts here and are judged by
  // CheckedHours, which names the wrong one.
  command->add_option("--hours", equal->hours,
                      "durations to draw, hours, comma-separated (default: those checked in the settings)")
      ->delimiter(',')
      ->type_name("H,...");
  // The initial 0 is not in the list, but CLI11 checks only values that are given, so 0 still
  // marks an absent option.
  command->add_option("--eval", equal->eval, "evaluation step in seconds (10: 2000 cells, 30: 1600, 60: 1200)")
      ->check(CLI::IsMember(EvaluationSeconds()))
      ->type_name("10|30|60");
  command->add_flag("--tenth", equal->tenth, "divide the evaluation step by 10");
  auto* smooth = command->add_option("--smooth", equal->smooth, "smooth the contours with factor M")
                     ->check(CLI::Range(2, 20))
                     ->type_name("M");
  auto* noSmooth = command->add_flag("--no-smooth", equal->noSmooth, "draw the contours as walked");
  // Refuses the two together, so RunEqual never has to choose between a factor and no smoothing.
  smooth->excludes(noSmooth);
  AddPictureOptions(*command, equal->pictures);
  commands.push_back({command, [equal] { return RunEqual(*equal); }});
}

}  // namespace umbra::cli
