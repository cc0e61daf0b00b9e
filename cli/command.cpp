// cli/command.cpp — input drawings, run options and result files of the command line.
#include "cli/command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/exported_text.h"
#include "app/marks.h"
#include "cli/option_texts.h"
#include "cli/progress.h"
#include "app/program_files.h"
#include "dxf/blocks.h"
#include "dxf/save_dxf.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "shadow/sun.h"

namespace umbra::cli {

// Turns the command line's choices into a read drawing, settings values and saved files, and
// reports trouble as one line on stderr with an exit status. Zero means go on: most steps return
// an int that callers test with "if (int status = ...)", and Fail with kExitOk prints a warning or
// a note without stopping the run. ReadBuildings passes a drawing through ReadInput, the choice of
// layers and the flattening to reach building edges. CheckRunFiles belongs before the reading,
// with the paths from RunReadFiles, so that a clash of files costs no computation. SaveResult and
// SaveRunFiles come last and refuse to write once a stop was requested.
int Fail(int status, const std::string& message) {
  std::cerr << "umbrafell: " << message << '\n';
  return status;
}

// Only kNothing has a status of its own; every other kind of failure ends as bad input.
int Fail(const Failure& failure) {
  return Fail(failure.kind == FailureKind::kNothing ? kExitNothing : kExitBadInput,
              failure.commandLine);
}

// The message promises that nothing was written, so a caller must return this before it starts to
// save.
int Interrupted() { return Fail(kExitInterrupted, "interrupted; nothing written"); }

namespace {

// Keeps the reader's message for the one line the command prints.
class KeptMessage : public MessageSink {
 public:
  // Each message replaces the one before, so text() is the last one reported. The text is copied
  // because a view need not outlive the call.
  void message(std::string_view text, std::string_view) override { text_ = std::string(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A text taken from a drawing, fit for one terminal line: control characters are shown as
// \xNN (a broken or binary file must not drive the terminal) and a long text is cut.
std::string TerminalText(std::string_view text) {
  // The limit counts bytes of output, where an escape takes four: 30 control characters already
  // fill it.
  constexpr size_t kMaxBytes = 120;
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool continuation = (c & 0xC0) == 0x80;
    // Cutting only at a byte that starts a character keeps UTF-8 whole: a three-byte character
    // begun at 119 bytes is finished at 122, and the next character gives way to the dots.
    if (out.size() >= kMaxBytes && !continuation) {
      out += "...";
      break;
    }
    // C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F in UTF-8).
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80;
    if (c < 0x20 || c == 0x7F || c1) {
      // For a C1 control the index moves on to the second byte, so the pair C2 85 prints as one
      // \x85 and is not visited twice.
      const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// "建物 (12), 敷地 (1), 道路 (4)": layers and their entity counts, cut after a screenful.
std::string LayerList(const std::vector<LayerCount>& layers, bool unit) {
  // With unit the count is spelled out, as in "建物 (12 entities)" or "塔 (1 entity)". Of nine layers
  // the first eight are shown, followed by the ellipsis.
  constexpr size_t kMostLayers = 8;
  std::string text;
  for (size_t i = 0; i < layers.size() && i < kMostLayers; ++i) {
    if (i > 0) text += ", ";
    text += TerminalText(layers[i].layer) + " (" + std::to_string(layers[i].entities);
    if (unit) text += layers[i].entities == 1 ? " entity" : " entities";
    text += ")";
  }
  if (layers.size() > kMostLayers) text += " …";
  return text;
}

std::string DrawingLayers(const DxfTables& tables) {
  const std::vector<LayerCount> layers = EntityLayers(tables);
  if (layers.empty()) return "the drawing holds no entities";
  return "the drawing's layers: " + LayerList(layers, false);
}

}  // namespace

// The options write into input when the command line is parsed, after this function has returned,
// so input must live until then and until the command runs.
void AddInputOptions(CLI::App& command, InputOptions& input, bool inputRequired) {
  auto* option = command.add_option("INPUT", input.path, "DXF drawing to read");
  if (inputRequired) option->required();
  command.add_option("--layer", input.layers,
                     "take only the entities on this layer, one layer each time it is given "
                     "(without it, buildings are taken from the layers that hold entities with a "
                     "height)")
      ->type_name("NAME");
  command.add_flag("--quiet", input.quiet, "no progress bar on stderr");
}

int ReadInput(const InputOptions& input, DxfTables& tables, std::string* version) {
  KeptMessage report;
  DxfReadResult result;
  {
    TerminalProgress progress(input.quiet);  // cleared before any message is printed
    progress.status("reading");
    DxfReadOptions options;
    options.progress = &progress;
    options.report = &report;
    result = ReadDxf(Utf8Path(input.path), tables, options);
  }
  // The order matters: a failure to read comes first, then a file without a single pair, and only
  // then a read that broke off midway, which is a warning because the part already read is still
  // used.
  if (!result.ok()) return Fail(*result.failure);
  if (result.pairs == 0)  // an empty file, or one that does not start with a pair
    return Fail(kExitBadInput, "cannot read '" + input.path + "': not a DXF file");
  if (!result.error.empty())  // what was read before the pair is the drawing
    Fail(kExitOk, "warning: '" + input.path + "': reading stopped at the pair at line " +
                      TerminalText(report.text()) + "; the drawing before it is used");
  // The layers are checked before the others are dropped, so that the refusal can still list every
  // layer of the drawing.
  if (int status = CheckLayersPresent(input, tables)) return status;
  KeepEntitiesOnLayers(tables, input.layers);
  const DrawingCheck check = CheckDrawing(tables, input.path);
  if (check.failure)
    return Fail(kExitBadInput, "cannot use '" + input.path + "': " + TerminalText(check.reason));
  if (check.references > 0)
    Fail(kExitOk, std::to_string(check.references) +
                      (check.references == 1 ? " block reference expanded" : " block references expanded"));
  // Set only on success; a caller that does not need the version passes null.
  if (version) *version = result.version;
  return kExitOk;
}

int CheckLayersPresent(const InputOptions& input, const DxfTables& tables) {
  if (input.layers.empty()) return kExitOk;
  const std::vector<LayerCount> layers = EntityLayers(tables);
  for (const std::string& wanted : input.layers) {
    // Names must match byte for byte, so a difference in case or character width counts as a
    // missing layer. The first missing one ends the run even if the other layers asked for are
    // there.
    const auto held = [&wanted](const LayerCount& layer) { return layer.layer == wanted; };
    if (std::none_of(layers.begin(), layers.end(), held))
      return Fail(kExitNothing, "no entity on layer " + TerminalText(wanted) + "; " + DrawingLayers(tables));
  }
  return kExitOk;
}

// Does nothing when --layer was given. Otherwise it picks whole layers: one raised entity is
// enough to keep the flat entities on its layer too.
int TakeBuildingLayers(const InputOptions& input, DxfTables& tables) {
  if (!input.layers.empty()) return kExitOk;
  const std::vector<LayerCount> raised = LayersWithHeight(tables);
  if (raised.empty())
    return Fail(kExitNothing, "'" + input.path +
                                  "' holds no entity with a height (a thickness, or lines above "
                                  "the ground), so no building; --layer chooses the buildings' "
                                  "layers; " + DrawingLayers(tables));
  std::vector<std::string> names;
  for (const LayerCount& layer : raised) names.push_back(layer.layer);
  KeepEntitiesOnLayers(tables, names);
  Fail(kExitOk, std::string("buildings from layer") + (raised.size() == 1 ? " " : "s ") +
                    LayerList(raised, true) + "; --layer chooses");
  return kExitOk;
}

// The layers are chosen before the flattening, so only entities on kept layers become edges. On an
// earlier failure buildings is left as it was.
int ReadBuildings(const InputOptions& input, std::vector<TLineEnt>& buildings,
                  std::string* version) {
  DxfTables tables;
  if (int status = ReadInput(input, tables, version)) return status;
  if (int status = TakeBuildingLayers(input, tables)) return status;
  FlattenEntities(tables, kChordsPerTurn, true);
  buildings = CopyBuildingLines(tables.EntityLines);
  if (buildings.empty()) return Fail(kExitNothing, "'" + input.path + "' holds no building edges");
  return kExitOk;
}

// The texts are kept as typed, and an empty one means "not given" to RunValues. A command with its
// own --plane, such as check, must pass timeAndPlane as false, since CLI11 refuses a second option
// of the same name.
void AddRunOptions(CLI::App& command, RunOptions& run, bool timeAndPlane) {
  command.add_option("--settings", run.settings, "settings file to read (default: the user's Umbrafell.ini)")
      ->type_name("FILE");
  command.add_option("--lat", run.latitude, "latitude, degrees[:minutes[:seconds]]")->type_name("D[:M[:S]]");
  command.add_option("--north", run.north, kNorthHelp)
      ->type_name("DEG");
  if (timeAndPlane) {
    command.add_option("--season", run.season, "day of the study")
        ->check(CLI::IsMember({"winter", "equinox", "summer"}));
    command.add_option("--start", run.start, "start time, decimal hours")->type_name("H");
    command.add_option("--end", run.end, "end time, decimal hours")->type_name("H");
    command.add_option("--step", run.step, "time interval, decimal hours")->type_name("H");
    command.add_option("--plane", run.plane, "measurement plane height, metres")->type_name("M");
  }
  command.add_option("--text-height", run.textHeight, "common text height, drawing units")
      ->type_name("T");
}

// Later sources win: the values passed in, then the settings file, then the options. The texts are
// copied without checking that they are numbers, so users of the values must do that.
int RunValues(const RunOptions& run, SettingsValues& values) {
  std::filesystem::path path = Utf8Path(run.settings);
  // Without --settings the user's own file is taken; if its place cannot be determined, path stays
  // empty and values keeps what the caller passed.
  if (path.empty()) {
    const PathResult user = SettingsFilePath();
    if (user.ok()) path = user.path;
  }
  if (!path.empty()) {
    const SettingsLoadResult loaded = LoadSettings(path);
    // The user's file may not exist yet (a first run); a file named on the command line must.
    if (!run.settings.empty() && !loaded.existed)
      return Fail(kExitBadInput,
                  "cannot read the settings file '" + PathText(path) + "': no such file");
    if (!loaded.ok())
      return Fail(kExitBadInput, "cannot read the settings file '" + PathText(path) + "': " + loaded.error);
    values = loaded.values;
  }
  if (!run.latitude.empty()) {
    // All three parts are replaced together, so the file's minutes and seconds never mix with
    // degrees from the command line.
    const auto parts = SplitLatitude(run.latitude);
    if (!parts) return Fail(kExitBadInput, "--lat takes at most degrees:minutes:seconds");
    values.ido1 = (*parts)[0];
    values.ido2 = (*parts)[1];
    values.ido3 = (*parts)[2];
  }
  if (!run.north.empty()) values.makita = run.north;
  // An empty season matches none of the three and leaves the file's choice in place.
  if (run.season == "winter") values.kisetsu = 0;
  if (run.season == "equinox") values.kisetsu = 1;
  if (run.season == "summer") values.kisetsu = 2;
  if (!run.start.empty()) values.kaishi = run.start;
  if (!run.end.empty()) values.owari = run.end;
  if (!run.step.empty()) values.jikokuKankaku = run.step;
  if (!run.plane.empty()) values.takasa = run.plane;
  if (!run.textHeight.empty()) values.takasa2 = run.textHeight;
  return kExitOk;
}

int SaveResult(const std::string& path, const std::vector<std::string>& items) {
  // A computation that does not look for stop requests still writes nothing after Ctrl-C.
  if (InterruptRequested()) return Interrupted();
  const FileResult saved = SaveDxf(Utf8Path(path), items);
  if (!saved.ok()) return Fail(kExitBadInput, "cannot write '" + path + "': " + saved.error);
  return kExitOk;
}

// Must name the same settings file that RunValues will read. The settings entry has to stay last,
// because reads.back() fills in the user's path; if that is unknown it stays empty and
// CheckRunFiles skips it.
std::vector<ReadFile> RunReadFiles(const std::string& drawing, const std::string& settings) {
  std::vector<ReadFile> reads = {{"the input drawing", drawing}, {"the settings file", settings}};
  if (settings.empty()) {
    const PathResult user = SettingsFilePath();
    if (user.ok()) reads.back().path = PathText(user.path);
  }
  return reads;
}

namespace {

// The folder a file is saved in.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  // A bare "out.dxf" has no parent, and an empty path would fail the test for existence, so the
  // current folder stands in.
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Why path cannot be written, or empty.
std::string UnwritableWhy(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = FolderOf(path);
  // A path ending in a separator, such as "results/", has no file name and is refused here even if
  // no such folder exists.
  if (!path.has_filename() || fs::is_directory(path, ec)) return "it is a folder";
  if (!fs::exists(folder, ec)) return "the folder '" + PathText(folder) + "' does not exist";
  if (!fs::is_directory(folder, ec)) return "'" + PathText(folder) + "' is not a folder";
#ifndef _WIN32
  // The folder is tested because the file itself may not exist yet.
  if (::access(folder.c_str(), W_OK) != 0)
    return "the folder '" + PathText(folder) + "' may not be written";
#endif
  return {};
}

// The path as the file system would resolve it, for comparing two paths of files that may
// not exist yet; the path itself when it cannot be resolved.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : resolved;
}

}  // namespace

int CheckRunFiles(const std::vector<ReadFile>& reads, const std::vector<WrittenFile>& writes) {
  for (size_t i = 0; i < writes.size(); ++i) {
    const WrittenFile& write = writes[i];
    if (write.path.empty()) continue;
    const std::filesystem::path path = Utf8Path(write.path);
    const std::string named = write.option + ": '" + write.path + "'";
    for (const ReadFile& read : reads) {
      std::error_code ec;
      // Compares the files themselves, not their spelling, so a link to the input is caught as
      // well. An output that does not exist yet cannot be the input and passes.
      if (!read.path.empty() && std::filesystem::equivalent(path, Utf8Path(read.path), ec) && !ec)
        return Fail(kExitBadInput, named + " is " + read.what + " ('" + read.path +
                                       "'); the result would replace it: name another file");
    }
    if (const std::string why = UnwritableWhy(path); !why.empty())
      return Fail(kExitBadInput, named + " cannot be written: " + why);
    // Looking only at earlier outputs compares each pair once: with -o and --pdf both "a.dxf", the
    // refusal names --pdf as the file of -o.
    for (size_t j = 0; j < i; ++j)
      if (!writes[j].path.empty() && Resolved(Utf8Path(writes[j].path)) == Resolved(path))
        return Fail(kExitBadInput, named + " is also the file of " + writes[j].option + ": name another file");
  }
  return kExitOk;
}

int SaveRunFiles(const std::vector<std::pair<std::string, std::string>>& files) {
  // Tested before the stop request, so a run that saves no files can still go on to print its
  // result.
  if (files.empty()) return kExitOk;
  // A computation that does not look for stop requests still writes nothing after Ctrl-C.
  if (InterruptRequested()) return Interrupted();
  std::vector<FileToSave> saved;
  for (const auto& [path, bytes] : files) saved.push_back({Utf8Path(path), bytes});
  // An index into saved, which has the same order as files, so it also finds the path for the
  // message.
  size_t failed = 0;
  const FileResult result = SaveFilesTogether(saved, failed);
  if (!result.ok()) {
    const std::string more = files.size() > 1 ? "; none of the run's files was written" : "";
    return Fail(kExitBadInput, "cannot write '" + files[failed].first + "': " + result.error + more);
  }
  return kExitOk;
}

int TakeMarks(const InputOptions& input, const std::string& layer, DxfTables& tables,
              TextGrid& grid) {
  const std::optional<Failure> failure = TakeMarkedPoints(layer, input.layers, Utf8Path(input.path), tables, grid);
  return failure ? Fail(*failure) : kExitOk;
}

// Samples the sun at every second, both ends included, and joins neighbouring sunless samples into
// spans: 8 to 16 hours gives 28801 samples. An end before the start gives none, and so no warning.
void WarnSunDown(const SunSetup& sun, double start, double end) {
  const long seconds = std::lround((end - start) * 3600.0);
  // Rounding to whole seconds first keeps fractions of an hour exact: 8.5 becomes 30600 seconds
  // and prints as 08:30:00.
  const auto clock = [](double t) {  // hh:mm:ss of an instant on a whole second
    const long s = std::lround(t * 3600.0);
    char text[64];  // room for any long, however far the hours run
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return std::string(text);
  };
  std::string spans;
  std::optional<double> first, last;
  // Ends the open span, if there is one. Resetting first makes repeated calls in sunlight
  // harmless; last needs no reset because it is read only while first is set.
  const auto close = [&] {
    if (first) spans += std::string(spans.empty() ? "" : ", ") + "from " + clock(*first) +
                        " to " + clock(*last);
    first.reset();
  };
  for (long k = 0; k <= seconds; ++k) {
    // Each instant is computed from k instead of adding up steps, so rounding errors do not grow,
    // and the last sample is exactly end.
    const double t = k == seconds ? end : start + static_cast<double>(k) / 3600.0;
    if (SunPosition(sun, t).sunDown) {
      if (!first) first = t;
      last = t;
    } else {
      close();
    }
  }
  // A span that lasts until end meets no sunlit sample to close it, so it is closed here.
  close();
  if (!spans.empty())
    Fail(kExitOk, "warning: the sun is at or below the horizon " + spans + ": no shadow is cast then");
}

// The date is that of the local time zone. Its ten characters and the terminating null fit the
// buffer.
std::string Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  // The two platforms' functions take their arguments in opposite order.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace umbra::cli
