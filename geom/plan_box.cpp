// geom/plan_box.cpp — the box of a table of segments.
#include "geom/plan_box.h"

namespace umbra {

SegmentsBox BoxOfSegments(const std::vector<TLineEnt>& segments) {
  SegmentsBox result;
  if (segments.empty()) return result;
  const TAcadPoint& first = segments.front().st;
  // Seeded with a real end, since the default zero box would pull in the origin: ends (5,5) and
  // (7,6) would give minX 0, not 5.
  result.box = {first.x, first.y, first.x, first.y};
  long double total = 0;
  for (const TLineEnt& s : segments) {
    result.box.add(s.st);
    result.box.add(s.ed);
    total += PointDistance(s.st, s.ed);
  }
  result.meanLength = total / segments.size();
  return result;
}

}  // namespace umbra
