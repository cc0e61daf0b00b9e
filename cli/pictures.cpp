// cli/pictures.cpp — pictures of results: the options of the drawing commands and the render
// command. In a build without cairo and Pango every picture is refused with one line.
#include "cli/pictures.h"

#include <cmath>
#include <fstream>
#include <tuple>

#include "dxf/writer.h"
#include "support/file_saving.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "shadow/input_field.h"
#include "shadow/north_text.h"

#ifdef UMBRA_HAVE_RENDER
#include "render/page.h"
#include "render/page_scale.h"
#include "render/paper.h"
#include "render/picture.h"
#include "render/scene.h"
#endif

namespace umbra::cli {
namespace {

// Shared by the check on the picture options and by the commands' own refusals, so that both print
// the same line.
constexpr const char* kNoPictures =
    "this build draws no pictures (it was made without cairo and Pango)";

#ifdef UMBRA_HAVE_RENDER

// The true north of a run: --north or the settings' value; 0 or an exit status.
int TrueNorth(const SettingsValues& values, double& north) {
  // makita carries the true north as text, so it can still fail to be a number here. On failure
  // north is left as it was, and callers return the status at once.
  const std::optional<double> value = FiniteNumber(values.makita);
  if (!value) return Fail(kExitBadInput, "true north '" + values.makita + "' is not a number");
  north = *value;
  return kExitOk;
}

// The page of scene for path, refused when its format or size is not one to write. On a sheet
// of paper the page is the sheet, turned to the drawing, at the choice's scale or the standard
// scale that fits it.
int PageFor(const Scene& scene, const PageChoice& choice, std::optional<Paper> paper,
            const PageSetup& base, const std::string& path, PageSetup& page, PictureFormat& format) {
  // The format comes from the path's name alone, before any layout is done. page and format are
  // set only when the function returns kExitOk.
  const std::optional<PictureFormat> named = PictureFormatOf(Utf8Path(path));
  if (!named)
    return Fail(kExitBadInput, "cannot tell the picture's format from '" + path +
                                   "': name it .svg, .png or .pdf");
  if (paper) {
    PageSetup scaled = base;
    // A scale of 0 stands for none chosen and leaves OnPaper to take the standard scale that fits.
    // choice.size plays no part on a sheet; the render command does not accept --size together
    // with --paper.
    scaled.scale = choice.scale.value_or(0.0);
    page = OnPaper(scene, *paper, scaled).setup;
    format = *named;
    return kExitOk;
  }
  // Without a sheet the page follows from the scene and the choice, so its size can come out as
  // one that is refused. The paper branch above has no such refusal.
  const ChosenPage chosen = ChoosePage(scene, choice, base);
  if (!chosen.ok())
    return Fail(kExitBadInput, "'" + path + "': " + chosen.error + "; choose a smaller scale");
  page = chosen.setup;
  format = *named;
  return kExitOk;
}

// One picture of scene drawn into bytes; 0 or an exit status.
int Draw(const Scene& scene, const PageChoice& choice, std::optional<Paper> paper,
         const PageSetup& base, const std::string& path, std::string& bytes) {
  PageSetup page;
  PictureFormat format = PictureFormat::kPng;
  // The PNG set above is only a starting value; PageFor replaces it whenever it succeeds.
  if (int status = PageFor(scene, choice, paper, base, path, page, format)) return status;
  // path serves only for the format and the messages here. The picture goes into bytes, and the
  // caller saves it later, so a failed drawing leaves no file behind.
  const FileResult drawn = DrawPicture(scene, page, format, bytes);
  if (!drawn.ok()) return Fail(kExitBadInput, "cannot draw '" + path + "': " + drawn.error);
  return kExitOk;
}

#endif

}  // namespace

void AddPictureOptions(CLI::App& command, PictureOutputs& outputs) {
  // The table holds pointers into outputs, and add_option binds each option to its string by
  // reference. outputs must therefore outlive the parsing, which happens long after this function
  // has returned.
  const std::tuple<const char*, const char*, std::string*> options[] = {
      {"--svg", "SVG", &outputs.svg}, {"--png", "PNG", &outputs.png}, {"--pdf", "PDF", &outputs.pdf}};
  for (const auto& [name, format, target] : options) {
    auto* option = command.add_option(name, *target,
                                      std::string("also draw the result as this ") + format +
                                          " picture (buildings beneath where it lies on the plan)")
                       ->type_name("FILE");
#ifndef UMBRA_HAVE_RENDER
    // CLI11 takes a non-empty string from a check as the reason for refusal, so giving the option
    // at all fails the parse and the command never runs.
    option->check([](const std::string&) { return std::string(kNoPictures); });
#else
    (void)option;
#endif
  }
}

std::string ResultTitle(const std::string& output, const PictureOutputs& pictures) {
  // The order settles which name wins: the result file, then PDF, PNG and SVG. With --svg a.svg
  // and --pdf b.pdf but no -o, the title is "b.pdf". Only the file name is kept, without its
  // folders.
  for (const std::string* path : {&output, &pictures.pdf, &pictures.png, &pictures.svg})
    if (!path->empty()) return PathText(Utf8Path(*path).filename());
  return {};
}

std::vector<WrittenFile> WrittenFiles(const std::string& output, const PictureOutputs& pictures) {
  // Outputs that were not asked for stay in the list with an empty path, so code that takes the
  // list must expect them.
  return {{"-o", output}, {"--svg", pictures.svg}, {"--png", pictures.png}, {"--pdf", pictures.pdf}};
}

std::string NorthInWords(double north) {
  // The words give the direction as seen on the sheet; the bracket gives the same north as the
  // number --north takes, ready to be typed again.
  return "真北 " + NorthInJapanese(north) + " (--north " + FormatGeneral(north) + ")";
}

int SaveResultAndPictures(const std::string& output, const DxfItems& items,
                          const PictureOutputs& pictures, const SettingsValues& values,
                          const PictureContext& context) {
  // path and bytes of every file of the run, the result first.
  std::vector<std::pair<std::string, std::string>> files;
  // A north that is not a number does not stop a run that writes only the DXF: the file is then
  // saved without the record. With pictures asked for, TrueNorth below refuses the same text
  // before anything is saved.
  const std::optional<double> north = FiniteNumber(values.makita);
  if (!output.empty()) {
    DxfItems recorded;
    // The record must come first, because NorthOfResult looks for it only in the first 256 bytes
    // of the file.
    if (north) recorded.push_back(NorthComment(*north));
    recorded.insert(recorded.end(), items.begin(), items.end());
    files.emplace_back(output, DxfFileBytes(recorded));
  }
  if (pictures.any()) {
#ifdef UMBRA_HAVE_RENDER
    PageSetup base;
    if (int status = TrueNorth(values, base.north)) return status;
    // The arrow and the north's words appear only over a plan. Without buildings beneath, the
    // result has coordinates of its own, in which north has no direction.
    base.northArrow = context.beneath != nullptr;
    if (!context.title.empty()) base.title = {context.title};
    if (base.northArrow) base.title.push_back(NorthInWords(base.north));
    DxfTables tables;
    // The items are written out as DXF bytes in memory and read back, so a picture drawn here
    // passes through a DXF reading as one of a saved file does. It uses items, not recorded, so
    // the north comment is left out.
    const DxfReadResult read = ReadDxfBytes(DxfFileBytes(items), context.title, tables);
    if (!read.ok()) return Fail(*read.failure);
    static const std::vector<TLineEnt> kNone;
    const Scene scene = SceneOf(tables, context.beneath ? *context.beneath : kNone);
    for (const std::string* path : {&pictures.svg, &pictures.png, &pictures.pdf}) {
      if (path->empty()) continue;
      // The entry is added with empty bytes first, and Draw then fills them in place. Nothing may
      // be added to files while Draw holds that reference, since growth could move the entry.
      files.emplace_back(*path, std::string());
      if (int status = Draw(scene, {}, std::nullopt, base, *path, files.back().second)) return status;
    }
#else
    (void)context;
    return Fail(kExitBadInput, kNoPictures);
#endif
  }
  return SaveRunFiles(files);
}

namespace {

struct RenderOptions {
  InputOptions result;
  std::string under;
  std::vector<std::string> layers;  // of the drawing beneath
  std::string output;
  std::string settings;
  std::string north;
  // 0 means not given; the option accepts only 64 to 8192, so it cannot clash with a real size.
  int size = 0;
  std::string scale;
  std::string paper;  // a sheet's name, or empty
};

#ifdef UMBRA_HAVE_RENDER
// The true north a result file records at its start (NorthComment), or nothing.
std::optional<double> NorthOfResult(const std::string& path) {
  // A file that cannot be opened is not reported here: the read yields no bytes and the text ends
  // up empty. ReadInput opens the same path later and gives the reason.
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::string start(256, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // Cuts the buffer to what was really read; a file shorter than 256 bytes would otherwise leave
  // zero bytes at the end of the text.
  start.resize(static_cast<size_t>(in.gcount()));
  return RecordedNorth(start);
}
#endif

int RunRender(const RenderOptions& options) {
#ifdef UMBRA_HAVE_RENDER
  std::vector<ReadFile> reads = RunReadFiles(options.under, options.settings);
  // Relies on RunReadFiles putting the drawing first in its list. That entry is renamed because
  // the drawing here is the one beneath, while the result is added as a file of its own.
  reads.front().what = "the drawing beneath (--under)";
  reads.push_back({"the result to draw", options.result.path});
  if (int status = CheckRunFiles(reads, {{"-o", options.output}})) return status;
  PageChoice choice;
  if (options.size > 0) choice.size = options.size;
  if (!options.scale.empty()) {
    choice.scale = ParseScale(options.scale);
    if (!choice.scale) return Fail(kExitBadInput, "--scale: '" + options.scale + "' is not 1:N with N above 0");
  }
  // PageFor makes the same test later, but asking here refuses a bad name before the result and
  // the drawing are read.
  if (!PictureFormatOf(Utf8Path(options.output)))
    return Fail(kExitBadInput, "cannot tell the picture's format from '" + options.output +
                                   "': name it .svg, .png or .pdf");
  RunOptions run;
  run.settings = options.settings;
  // The north is settled in three steps: --north if given, else the one recorded in the result,
  // else the settings. A recorded north is passed on as if it had been typed, so RunValues puts it
  // before the settings' value.
  run.north = options.north;
  // The north the result was drawn with, unless --north turns it.
  if (run.north.empty())
    if (const std::optional<double> recorded = NorthOfResult(options.result.path))
      run.north = FormatGeneral(*recorded);
  SettingsValues values;
  if (int status = RunValues(run, values)) return status;
  PageSetup base;
  if (int status = TrueNorth(values, base.north)) return status;
  base.title = {PathText(Utf8Path(options.result.path).filename()), NorthInWords(base.north)};

  DxfTables tables;
  if (int status = ReadInput(options.result, tables)) return status;
  std::vector<TLineEnt> buildings;
  if (!options.under.empty()) {
    // Copied from the result's options so that the reading stays quiet, then pointed at the other
    // drawing. The layers go only to this copy, so --layer never thins out the result itself.
    InputOptions under = options.result;
    under.path = options.under;
    under.layers = options.layers;
    if (int status = ReadBuildings(under, buildings)) return status;
  }
  const Scene scene = SceneOf(tables, buildings);
  if (scene.empty())
    return Fail(kExitNothing, "'" + options.result.path + "' holds nothing to draw; no picture written");
  std::string bytes;
  if (int status = Draw(scene, choice, PaperNamed(options.paper), base, options.output, bytes))
    return status;
  return SaveRunFiles({{options.output, bytes}});
#else
  (void)options;
  return Fail(kExitBadInput, kNoPictures);
#endif
}

}  // namespace

void AddRenderCommands(CLI::App& app, std::vector<Command>& commands) {
  // The options bind to fields of this object by reference, and the command's lambda holds a share
  // of it. That keeps it alive after this function returns, through parsing and up to the run.
  auto render = std::make_shared<RenderOptions>();
  CLI::App* command = app.add_subcommand(
      "render", "draw a result file (and the buildings of a drawing beneath it) as an SVG, PNG or PDF picture");
  command->add_option("RESULT", render->result.path, "result DXF file to draw")->required();
  auto* under = command->add_option("--under", render->under, "drawing whose buildings are drawn beneath, in grey")
      ->type_name("INPUT.dxf");
  command->add_option("--layer", render->layers,
                      "take the buildings beneath only from this layer of --under (repeatable); the "
                      "result is drawn whole")
      ->type_name("NAME")
      ->needs(under);
  command->add_option("-o,--output", render->output, "picture file: .svg, .png or .pdf")
      ->required()
      ->type_name("OUT");
  auto* size = command->add_option("--size", render->size, "the picture's longer side, pixels (points in a PDF)")
      ->check(CLI::Range(64, 8192))
      ->type_name("PX");
  command->add_option("--scale", render->scale, "draw at this scale, drawing units being millimetres")
      ->type_name("1:N");
  auto* paper = command->add_option("--paper", render->paper,
                                    "draw on this ISO sheet, landscape or portrait as the drawing "
                                    "fits best, at the standard scale that fits (or --scale, what "
                                    "does not fit cut)")
                    ->type_name("SHEET")
                    ->excludes(size);
#ifdef UMBRA_HAVE_RENDER
  // check tests the value without rewriting it, so PaperNamed gets the sheet's name in the letter
  // case that was typed.
  paper->check(CLI::IsMember(PaperNames(), CLI::ignore_case));
#else
  (void)paper;
#endif
  command->add_option("--north", render->north, std::string(kNorthHelp) +
                                                      " (default: the north the result was drawn with)")
      ->type_name("DEG");
  command->add_option("--settings", render->settings, "settings file whose true north is taken (default: the user's Umbrafell.ini)")
      ->type_name("FILE");
  // No option of this command sets quiet, so it is fixed here, and the reading of the drawing
  // beneath inherits it.
  render->result.quiet = true;
  commands.push_back({command, [render] { return RunRender(*render); }});
}

}  // namespace umbra::cli
