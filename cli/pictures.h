// cli/pictures.h — the pictures of a result: the --svg, --png and --pdf options every drawing
// command takes, written after its result in the same run, and the render command.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "cli/command.h"
#include "dxf/writer.h"
#include "geom/point.h"

namespace umbra::cli {

struct PictureOutputs {
  std::string svg, png, pdf;
  bool any() const { return !svg.empty() || !png.empty() || !pdf.empty(); }
};

// Adds --svg, --png and --pdf. A build without pictures refuses them while parsing.
void AddPictureOptions(CLI::App& command, PictureOutputs& outputs);

// The files a run with -o (when output is not empty) and these pictures writes, for
// CheckRunFiles.
std::vector<WrittenFile> WrittenFiles(const std::string& output, const PictureOutputs& pictures);

// The true north as a title block prints it, in the words of a drawing:
// "真北 図面の上から時計回りに 10° (--north 80)".
std::string NorthInWords(double north);

// What a picture of a run shows besides the result.
struct PictureContext {
  // The building edges beneath the result, or none where the result has coordinates of its
  // own (a wall's elevation, sky maps, a table of texts).
  const std::vector<TLineEnt>* beneath = nullptr;
  std::string title;  // the title block's line: the result's name
};

// Saves the result file (when output names one) and each picture asked for of its items, with
// the run's true north, which the result file also records (NorthComment). The pictures are
// drawn first, so that one that cannot be drawn (an unknown true north, a page too large)
// leaves nothing written, and the files are saved all or none. 0 or an exit status, the
// reason printed.
int SaveResultAndPictures(const std::string& output, const DxfItems& items,
                          const PictureOutputs& pictures, const SettingsValues& values,
                          const PictureContext& context);

// The name a picture's title block gives a result: the result file's name, else that of the
// first picture.
std::string ResultTitle(const std::string& output, const PictureOutputs& pictures);

void AddRenderCommands(CLI::App& app, std::vector<Command>& commands);  // render

}  // namespace umbra::cli
