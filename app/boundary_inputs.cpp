// app/boundary_inputs.cpp — the site's segments and the exported text of a selection.
#include "app/boundary_inputs.h"

#include <algorithm>
#include <cmath>

#include "dxf/flatten.h"
#include "geom/tolerance.h"
#include "regulation/deemed_boundary.h"

namespace umbra {

// Reduces a selection to bare start and end points and tests whether they form one outline.
// SiteOutlineFault reads the segments alone and returns the first fault it meets: too few sides,
// then a fault of the grouping, then more than one outline.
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

std::string SiteOutlineFault(const std::vector<TLineEnt>& site) {
  // Length is taken in plan, so a segment that only rises counts as no side.
  const auto sides = std::count_if(site.begin(), site.end(), [](const TLineEnt& s) {
    return std::hypot(s.st.x - s.ed.x, s.st.y - s.ed.y) > kSiteCornerGap;
  });
  if (sides < 3) return "it has fewer than three sides";
  const OutlineGroups groups = GroupClosedOutlines(site);
  if (!groups.fault.empty()) return groups.fault;
  if (groups.outlines.size() > 1)
    return "it holds " + std::to_string(groups.outlines.size()) + " outlines apart from each other";
  return {};
}

}  // namespace umbra
