// tests/box_edges.h — building edges written by hand for the duration tests.
#pragma once

#include <vector>

#include "geom/point.h"

namespace umbra::test {

inline TLineEnt Edge(double x1, double y1, double z1, double x2, double y2, double z2) {
  TLineEnt e;
  e.st = MakePoint(x1, y1, z1);
  e.ed = MakePoint(x2, y2, z2);
  return e;
}

// The four top edges of a box building.
inline std::vector<TLineEnt> Box(double x, double y, double w, double d, double height) {
  return {Edge(x, y, height, x + w, y, height), Edge(x + w, y, height, x + w, y + d, height),
          Edge(x + w, y + d, height, x, y + d, height), Edge(x, y + d, height, x, y, height)};
}

}  // namespace umbra::test
