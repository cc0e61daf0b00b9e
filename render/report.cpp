// render/report.cpp — the pages of a report in one PDF.
#include "render/report.h"

#include "dxf/reader.h"
#include "render/page.h"
#include "render/picture.h"
#include "render/scene.h"

namespace umbra {

// Works in two passes: every drawing is read and laid out before the document is created, because
// its constructor needs the first page's size. An unreadable drawing thus returns before anything
// is drawn.
std::optional<Failure> DrawReportPdf(std::span<const ReportSheet> sheets, double north,
                                     const std::string& documentTitle, std::string& bytes) {
  std::vector<Scene> scenes;
  std::vector<PageSetup> setups;
  for (const ReportSheet& sheet : sheets) {
    DxfTables tables;
    const DxfReadResult read = ReadDxfBytes(DxfFileBytes(sheet.drawing), sheet.name, tables);
    if (!read.ok()) return read.failure;
    // scale stays 0, as OnFirstPaperAt requires; DrawPage then finds the fitting scale again for
    // the chosen sheet.
    PageSetup base;
    base.north = north;
    base.title = sheet.title;
    base.legibleTexts = sheet.legibleTexts;
    // scenes and setups grow together, so index i means the same sheet in both.
    scenes.push_back(SceneOf(tables));
    setups.push_back(OnFirstPaperAt(scenes.back(), kReportPapers, kCoarsestOnA4, base).setup);
  }
  const PaperSides a4 = SidesOf(Paper::kA4);
  PictureDocument document(PictureFormat::kPdf, setups.empty() ? a4.longer : setups.front().width,
                           setups.empty() ? a4.shorter : setups.front().height, documentTitle);
  for (std::size_t i = 0; i < setups.size(); ++i) {
    // The constructor has already opened the first page: three sheets need two calls.
    if (i > 0) document.newPage(setups[i].width, setups[i].height);
    DrawPage(document.page(), scenes[i], setups[i]);
  }
  const FileResult drawn = document.finish(bytes);
  if (!drawn.ok()) {
    Failure failure;
    failure.commandLine = "cannot draw the report: " + drawn.error;
    return failure;
  }
  return std::nullopt;
}

}  // namespace umbra
