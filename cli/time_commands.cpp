// cli/time_commands.cpp — sun and time: the sun's course and the time shadow diagram.
#include <cmath>
#include <cstdio>

#include "app/run_inputs.h"
#include "cli/command.h"
#include "cli/option_texts.h"
#include "cli/pictures.h"
#include "cli/progress.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "shadow/time_shadow.h"

namespace umbra::cli {
namespace {

// Two subcommands that share the run's settings: one prints a table of sun positions, the other
// draws time shadows of a drawing's buildings into a DXF file. Registration ties each subcommand's
// options to an object that its stored callback later reads. Both runs turn settings into texts,
// texts into a checked setup, and the setup into results, returning the exit status of the first
// step that refuses. Warnings and partial failures go through the same Fail call as errors, with
// the status passed on or dropped as needed.
struct SunOptions {
  RunOptions run;
  // Empty means the times come from the settings' range.
  std::vector<std::string> at;
};

int RunSun(const SunOptions& options) {
  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  const SunPreparation sun = PrepareSun(SunInputFrom(values));
  if (!sun) return Fail(kExitBadInput, SunInputLine(sun.error));
  std::vector<double> times;
  if (options.at.empty()) {
    // The time range is read only when no --at is given, so a bad range in the settings cannot
    // refuse explicitly listed times.
    const TimeShadowReading reading = ReadTimeShadow(TimeShadowTextsFrom(values));
    if (reading.failure) return Fail(*reading.failure);
    times = TimeSteps(reading.setup->start, reading.setup->end, reading.setup->interval);
  }
  // Every text is converted before the header is printed, so one bad --at leaves no partial table.
  for (const std::string& text : options.at) {
    const std::optional<double> t = FiniteOption(text);
    if (!t) return Fail(kExitBadInput, "--at: '" + text + "' is not a number");
    times.push_back(*t);
  }
  std::printf("time\tvalid\tazimuth\tfactor\tdirection\n");
  std::vector<double> sunDown;
  for (double t : times) {
    const SunPositionResult position = SunPosition(*sun.setup, t);
    if (position.sunDown) sunDown.push_back(t);
    long double direction = ShadowDirection(*sun.setup, position.azimuth) * kRadToDeg;
    // fmod keeps the sign of its dividend, hence the added turn below: -450 becomes -90, then 270.
    direction = std::fmod(direction, 360.0L);
    if (direction < 0) direction += 360.0L;
    std::printf("%s\t%d\t%s\t%s\t%s\n", FormatGeneral(t).c_str(), position.valid ? 1 : 0,
                FormatFixed(position.azimuth * kRadToDeg, 6).c_str(),
                FormatFixed(position.factor, 6).c_str(), FormatFixed(direction, 6).c_str());
  }
  // Times with the sun down keep their rows; they are gathered into one warning after the table,
  // and the exit status stays kExitOk.
  if (!sunDown.empty()) Fail(kExitOk, "warning: " + SunDownWarning(sunDown));
  return kExitOk;
}

struct TimeOptions {
  InputOptions input;
  RunOptions run;
  std::string output;
  bool azimuth = false;
  PictureOutputs pictures;
};

int RunTime(const TimeOptions& options) {
  if (int status = CheckRunFiles(RunReadFiles(options.input.path, options.run.settings),
                                 WrittenFiles(options.output, options.pictures)))
    return status;
  SettingsValues values;
  if (int status = RunValues(options.run, values)) return status;
  TimeShadowTexts texts = TimeShadowTextsFrom(values);
  // The flag can only switch the azimuth on; without it the settings' own choice stands.
  if (options.azimuth) texts.timeOnly = false;
  const TimeShadowReading reading = ReadTimeShadow(texts);
  if (reading.failure) return Fail(*reading.failure);
  std::vector<TLineEnt> buildings;
  // Read after the settings have passed, so a refused value costs no reading of the drawing.
  if (int status = ReadBuildings(options.input, buildings)) return status;

  TimeShadowResult result;
  {
    TerminalProgress progress(options.input.quiet);
    progress.status("time shadows");
    result = DrawKageLine(buildings, *reading.setup, progress);
  }
  if (result.stopped) return Interrupted();
  if (!result.sunDown.empty()) Fail(kExitOk, "warning: " + SunDownWarning(result.sunDown));
  // Each failed step in the window's words and in plain words, once the bar is gone.
  for (const TimeStepFailure& failure : result.failures)
    Fail(0, failure.message + " (" + failure.commandLine + ")");
  // Comes after the failure messages, so the reasons for an empty result are already shown.
  if (result.outlines == 0) return Fail(kExitNothing, "no shadow outline could be traced; nothing written");
  if (int status = SaveResultAndPictures(options.output, result.items, options.pictures, values,
                                         {&buildings, ResultTitle(options.output, options.pictures)}))
    return status;
  if (result.failures.empty()) return kExitOk;
  // Recounted from the same setup to give the total in "2 of 17 time steps failed".
  const size_t steps =
      TimeSteps(reading.setup->start, reading.setup->end, reading.setup->interval).size();
  return Fail(kExitPartial, std::to_string(result.failures.size()) + " of " + std::to_string(steps) +
                                " time steps failed; " + options.output +
                                " was written without the outlines that could not be traced");
}

}  // namespace

void AddTimeCommands(CLI::App& app, std::vector<Command>& commands) {
  // CLI11 writes parsed values into these fields by reference, so the callback's shared copy keeps
  // them alive after this function returns.
  auto sun = std::make_shared<SunOptions>();
  CLI::App* sunApp = app.add_subcommand(
      "sun", "print the sun's course: time, valid, azimuth, shadow factor, shadow direction");
  AddRunOptions(*sunApp, sun->run);
  sunApp->add_option("--at", sun->at, "a time to print, decimal hours (repeatable)")->type_name("H");
  commands.push_back({sunApp, [sun] { return RunSun(*sun); }});

  auto time = std::make_shared<TimeOptions>();
  CLI::App* timeApp = app.add_subcommand("time", "draw the time shadow diagram into a DXF file");
  AddInputOptions(*timeApp, time->input);
  AddRunOptions(*timeApp, time->run);
  timeApp->add_option("-o,--output", time->output, "result DXF file")->required()->type_name("FILE");
  timeApp->add_flag("--azimuth", time->azimuth, "add the sun's azimuth to the time labels");
  AddPictureOptions(*timeApp, time->pictures);
  commands.push_back({timeApp, [time] { return RunTime(*time); }});
}

}  // namespace umbra::cli
