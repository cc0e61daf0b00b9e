// app/boundary_inputs.cpp — the site's segments and the exported text of a selection.
#include "app/boundary_inputs.h"

#include "dxf/flatten.h"

namespace umbra {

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
