// app/boundary_inputs.cpp — the site's segments and the exported text of a selection.
#include "app/boundary_inputs.h"

#include "dxf/codec.h"
#include "dxf/flatten.h"

namespace umbra {

std::vector<std::string> ExportedLines(std::string_view bytes) {
  const std::string text = Cp932ToUtf8(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<TLineEnt> SiteSegments(DxfTables& tables) {
  FlattenEntities(tables, kChordsPerTurn, false);
  std::vector<TLineEnt> segments;
  segments.reserve(tables.EntityLines.size());
  for (const TAcadLineBlk& line : tables.EntityLines) {
    TLineEnt segment;
    segment.st = line.st;
    segment.ed = line.ed;
    segments.push_back(segment);
  }
  return segments;
}

}  // namespace umbra
