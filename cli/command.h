// cli/command.h — what every command of the command line shares: exit statuses, the one
// line a failure prints, the input drawing, and the options of the computing commands.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/text_grid.h"
#include "dxf/tables.h"
#include "support/failure.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"
#include "geom/point.h"

namespace umbra {
struct SunSetup;
}

namespace umbra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNothing = 1;   // ran, but found or drew nothing
inline constexpr int kExitBadInput = 2;  // bad options or an input that cannot be read
inline constexpr int kExitCheckFailed = 3;  // the regulation check ran and the building fails
inline constexpr int kExitPartial = 4;   // the file was written but some steps or points failed
inline constexpr int kExitInterrupted = 130;  // Ctrl-C (128 + SIGINT): stopped, nothing written

// Prints "umbrafell: message" on stderr and returns status.
int Fail(int status, const std::string& message);

// Prints the failure's line and returns the exit status of its kind.
int Fail(const Failure& failure);

// The end of a run that Ctrl-C stopped before its result was saved: says so, returns 130.
int Interrupted();

// Prints the messages of a run (the window's message boxes) as they happen.
class StderrMessages : public MessageSink {
 public:
  void message(std::string_view text, std::string_view) override { Fail(0, std::string(text)); }
};

// A subcommand and what runs it once the command line has been parsed.
struct Command {
  CLI::App* app;
  std::function<int()> run;
};

struct InputOptions {
  std::string path;
  std::vector<std::string> layers;
  bool quiet = false;
};

void AddInputOptions(CLI::App& command, InputOptions& input, bool inputRequired = true);

// Reads the drawing as the selection of its ENTITIES section (or of the chosen layers).
// 0, or the exit status of a drawing that cannot be read (the reason printed).
int ReadInput(const InputOptions& input, DxfTables& tables, std::string* version = nullptr);

// Refuses a --layer that names no layer holding entities of the drawing, naming the layers
// that do: a misspelt layer is never read as a drawing without buildings. 0 or exit 1.
int CheckLayersPresent(const InputOptions& input, const DxfTables& tables);

// Without --layer, the buildings are the entities of the layers that hold an entity with a
// height (a thickness, or lines above the ground): a site outline, roads and marks drawn
// flat are left out. Says on stderr which layers were taken; with --layer, or with marks
// taken apart, nothing changes. 0, or exit 1 when no layer holds an entity with a height.
int TakeBuildingLayers(const InputOptions& input, DxfTables& tables);

// The building edges of the drawing, flattened and extruded as an acquisition makes them;
// version, when given, receives the drawing's $ACADVER.
int ReadBuildings(const InputOptions& input, std::vector<TLineEnt>& buildings,
                  std::string* version = nullptr);

// How --north is given, in the words of a drawing.
inline constexpr const char* kNorthHelp =
    "true north, degrees counter-clockwise from the drawing's +X (its right): 90 when true north "
    "is the drawing's up; true north turned 10° clockwise from the drawing's up: --north 80, "
    "10° counter-clockwise: --north 100";

// The options every computing command takes; each overrides its setting for this run only.
struct RunOptions {
  std::string settings;  // empty: the user's settings file
  std::string latitude, north, season, start, end, step, plane, textHeight;
};

// With timeAndPlane false the day, the hours and the plane are left out (--season, --start,
// --end, --step, --plane): a command that fixes them itself takes only the others.
void AddRunOptions(CLI::App& command, RunOptions& run, bool timeAndPlane = true);

// Names once on stderr the stretches of start to end (hours) in which the sun is at or below
// the horizon, found second by second: a run that samples the day leaves its instants there
// out (they cast nothing), and the person learns why those hours hold no shadow.
void WarnSunDown(const SunSetup& sun, double start, double end);

// The window's values: the settings file's, with the options applied. 0 or an exit status.
int RunValues(const RunOptions& run, SettingsValues& values);

// The batch intake from marks, as the window's: one point per CIRCLE on the layer, named by
// the first TEXT of the layer within 1000 of it, moved into grid (the specific-points or the
// measurement-point grid). The marks are the person's second selection, apart from the
// buildings': tables hold the whole drawing (read with no layer chosen), and afterwards
// only the buildings, the entities on the input's layers (every layer when none is chosen)
// but the marks' own. 0, or the exit status of a drawing without such circles or without
// other entities.
int TakeMarks(const InputOptions& input, const std::string& layer, DxfTables& tables,
              TextGrid& grid);

// The date of a study as its title block prints it: today, in the local calendar ("2026-12-18").
std::string Today();

// Saves a result file; 0 or an exit status (the reason printed).
int SaveResult(const std::string& path, const std::vector<std::string>& items);

// A file a run reads ("the input drawing") and a file it writes with the option naming it.
struct ReadFile {
  std::string what;
  std::string path;
};
struct WrittenFile {
  std::string option;
  std::string path;
};

// The input drawing and the settings files a run reads: the one named, else the user's.
std::vector<ReadFile> RunReadFiles(const std::string& drawing, const std::string& settings);

// Checked before anything is computed, so that a refused run writes nothing: every output's
// folder exists, is a folder and may be written, no output is a folder, names a file the run
// reads (the same file by any path: a link, a relative path) or the same file as another
// output. Empty paths are outputs not asked for. 0 or exit 2, the reason printed.
int CheckRunFiles(const std::vector<ReadFile>& reads, const std::vector<WrittenFile>& writes);

// Saves the files of a run all or none (a later file that cannot be saved removes those
// saved before it); nothing after Ctrl-C. 0 or an exit status, the reason printed.
int SaveRunFiles(const std::vector<std::pair<std::string, std::string>>& files);

void AddDxfCommands(CLI::App& app, std::vector<Command>& commands);      // edges, dxf-info
void AddTimeCommands(CLI::App& app, std::vector<Command>& commands);     // sun, time
void AddEqualCommands(CLI::App& app, std::vector<Command>& commands);    // equal
void AddWallCommands(CLI::App& app, std::vector<Command>& commands);     // wall, wall-equal
void AddPointsCommands(CLI::App& app, std::vector<Command>& commands);   // points
void AddBoundaryCommands(CLI::App& app, std::vector<Command>& commands); // boundary
void AddSkyCommands(CLI::App& app, std::vector<Command>& commands);      // sky
void AddCheckCommands(CLI::App& app, std::vector<Command>& commands);    // check
void AddSkyCheckCommands(CLI::App& app, std::vector<Command>& commands); // sky-check
void AddEnvelopeCommands(CLI::App& app, std::vector<Command>& commands);  // envelope
// render: cli/pictures.h

}  // namespace umbra::cli
