// app/boundary_inputs.cpp — the site's segments and the exported text of a selection.
#include "app/boundary_inputs.h"

#include <cmath>
#include <numeric>

#include "dxf/flatten.h"
#include "dxf/number_format.h"
#include "geom/tolerance.h"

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

namespace {

bool Meet(const TAcadPoint& a, const TAcadPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= kSiteCornerGap;
}

std::string Place(const TAcadPoint& p) {
  return "(" + FormatGeneral(p.x) + ", " + FormatGeneral(p.y) + ")";
}

// Union-find over indexes.
struct Groups {
  std::vector<size_t> parent;
  explicit Groups(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), size_t{0}); }
  size_t Find(size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(size_t a, size_t b) { parent[Find(a)] = Find(b); }
};

}  // namespace

std::string SiteOutlineFault(const std::vector<TLineEnt>& site) {
  std::vector<TLineEnt> lines;
  for (const TLineEnt& s : site)
    if (!Meet(s.st, s.ed)) lines.push_back(s);
  if (lines.size() < 3) return "it has fewer than three sides";
  // End 2i is the start of line i, 2i + 1 its end; ends that meet make one corner.
  const size_t ends = 2 * lines.size();
  const auto end = [&lines](size_t e) -> const TAcadPoint& {
    return e % 2 == 0 ? lines[e / 2].st : lines[e / 2].ed;
  };
  Groups corners(ends);
  for (size_t a = 0; a < ends; ++a)
    for (size_t b = a + 1; b < ends; ++b)
      if (Meet(end(a), end(b))) corners.Join(a, b);
  std::vector<int> meeting(ends, 0);
  for (size_t e = 0; e < ends; ++e) ++meeting[corners.Find(e)];
  for (size_t e = 0; e < ends; ++e) {
    const int n = meeting[corners.Find(e)];
    if (n == 1) return "a line ends at " + Place(end(e)) + " without meeting another";
    if (n > 2) return std::to_string(n) + " lines meet at " + Place(end(e));
  }
  // Every corner joins two lines: the lines make rings; one ring is the outline.
  Groups rings(lines.size());
  for (size_t a = 0; a < ends; ++a) rings.Join(a / 2, corners.Find(a) / 2);
  size_t count = 0;
  for (size_t i = 0; i < lines.size(); ++i) count += rings.Find(i) == i ? 1 : 0;
  if (count > 1) return "it holds " + std::to_string(count) + " outlines apart from each other";
  return {};
}

}  // namespace umbra
