// refs/town.cpp — the generated town: plots, building shapes, heights, and the flattening.
#include "refs/town.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "dxf/flatten.h"

namespace umbra::refs {
namespace {

// mt19937's output is fixed by the C++ standard; the library's distributions are not, so the
// draws are made here to give the same town with every standard library.
class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  long double uniform(long double lo, long double hi) {
    return lo + (hi - lo) * (static_cast<long double>(engine_()) / 4294967296.0L);
  }
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool chance(long double p) { return uniform(0, 1) < p; }

 private:
  std::mt19937 engine_;
};

struct Vertex {
  long double x = 0, y = 0;
  double bulge = 0;  // of the side that starts here
};
using Ring = std::vector<Vertex>;

Ring Rectangle(long double w, long double d) {
  return {{-w / 2, -d / 2}, {w / 2, -d / 2}, {w / 2, d / 2}, {-w / 2, d / 2}};
}

// A w x d rectangle without a notch of nw x nd at one of its corners (0..3).
Ring LShape(long double w, long double d, long double nw, long double nd, int corner) {
  const long double x0 = -w / 2, x1 = w / 2, y0 = -d / 2, y1 = d / 2;
  Ring r = {{x0, y0}, {x1 - nw, y0}, {x1 - nw, y0 + nd}, {x1, y0 + nd}, {x1, y1}, {x0, y1}};
  // Mirroring moves the notch to the other corners; a mirrored ring runs the other way round,
  // which the drawing does not care about.
  for (Vertex& v : r) {
    if (corner & 1) v.x = -v.x;
    if (corner & 2) v.y = -v.y;
  }
  return r;
}

// Turns about the building's centre and puts the corners on whole millimetres at the plot.
void Place(Ring& ring, long double angle, long double cx, long double cy) {
  const long double c = std::cos(angle), s = std::sin(angle);
  for (Vertex& v : ring) {
    const long double x = v.x * c - v.y * s, y = v.x * s + v.y * c;
    v.x = std::round(cx + x);
    v.y = std::round(cy + y);
  }
}

struct Extent {
  long double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

// The corners' box widened on every side by the largest bow of a curved side.
Extent Bounds(const std::vector<Ring>& rings) {
  Extent e{1e30L, -1e30L, 1e30L, -1e30L};
  long double bow = 0;
  for (const Ring& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      const Vertex& v = ring[i];
      const Vertex& n = ring[(i + 1) % ring.size()];
      e.xmin = std::min(e.xmin, v.x);
      e.xmax = std::max(e.xmax, v.x);
      e.ymin = std::min(e.ymin, v.y);
      e.ymax = std::max(e.ymax, v.y);
      const long double chord = std::hypot(n.x - v.x, n.y - v.y);
      bow = std::max(bow, std::fabs(static_cast<long double>(v.bulge)) * chord / 2);
    }
  return {e.xmin - bow, e.xmax + bow, e.ymin - bow, e.ymax + bow};
}

void AddPolyline(DxfTables& t, const Ring& ring, double height) {
  TLwpBlk pl;
  pl.layer = "建物";
  pl.ihand = static_cast<std::int32_t>(t.EntityPolylines.size());
  pl.code70 = kPolylineClosed;
  pl.atsumi = height;
  pl.Koudo = 0.0;
  t.EntityPolylines.push_back(pl);
  for (const Vertex& v : ring) {
    TLwpEle e;
    e.ihand = pl.ihand;
    e.code10 = {v.x, v.y, 0.0L};
    e.code42 = v.bulge;
    t.EntityVertices.push_back(e);
  }
}

}  // namespace

Town MakeTown(const TownOptions& options) {
  Town town;
  Draw draw(options.seed);
  const long double pitch = options.pitch;
  const long double margin = 1000.0L;  // kept free along each plot's edges
  const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(options.buildings))));

  for (int b = 0; b < options.buildings; ++b) {
    const long double plotX = (b % perRow) * pitch, plotY = (b / perRow) * pitch;
    std::vector<Ring> rings;
    bool turnable = true;
    const int kind = draw.below(100);
    if (kind < 50) {
      rings.push_back(Rectangle(std::round(draw.uniform(10000, 24000)),
                                std::round(draw.uniform(8000, 20000))));
      ++town.counts.boxes;
    } else if (kind < 72) {
      const long double w = std::round(draw.uniform(14000, 26000));
      const long double d = std::round(draw.uniform(12000, 22000));
      rings.push_back(LShape(w, d, std::round(w * draw.uniform(0.35L, 0.6L)),
                             std::round(d * draw.uniform(0.35L, 0.6L)), draw.below(4)));
      ++town.counts.lShapes;
    } else if (kind < 92) {
      Ring r = Rectangle(std::round(draw.uniform(10000, 22000)), std::round(draw.uniform(8000, 18000)));
      const double bulge = static_cast<double>(draw.uniform(0.12L, 0.35L));
      r[draw.below(4)].bulge = draw.chance(0.5L) ? bulge : -bulge;  // bowed out or in
      rings.push_back(r);
      ++town.counts.curved;
    } else {
      const long double w = std::round(draw.uniform(24000, 30000));
      const long double d = std::round(draw.uniform(22000, 28000));
      const long double inset = std::round(draw.uniform(5000, 7000));
      Ring inner = Rectangle(w - 2 * inset, d - 2 * inset);
      std::reverse(inner.begin(), inner.end());
      rings.push_back(Rectangle(w, d));
      rings.push_back(inner);
      turnable = false;  // kept square to the plot so that it fits
      ++town.counts.courtyards;
    }

    const long double angle = turnable && draw.chance(0.3L) ? draw.uniform(-0.35L, 0.35L) : 0.0L;
    const bool onStreet = angle == 0 && draw.chance(0.4L);
    const long double jx = draw.uniform(-1, 1), jy = draw.uniform(-1, 1);
    // Turn in place first to learn the footprint's extent, then move it within its plot.
    for (Ring& r : rings) Place(r, angle, 0, 0);
    const Extent e = Bounds(rings);
    const long double roomX = std::max(0.0L, (pitch - 2 * margin - (e.xmax - e.xmin)) / 2);
    const long double roomY = std::max(0.0L, (pitch - 2 * margin - (e.ymax - e.ymin)) / 2);
    const long double cx = plotX + pitch / 2 - (e.xmin + e.xmax) / 2 + jx * std::min(roomX, pitch / 10);
    long double cy = plotY + pitch / 2 - (e.ymin + e.ymax) / 2 + jy * std::min(roomY, pitch / 10);
    if (onStreet) cy = plotY + margin - e.ymin;  // the front on the row's street line
    for (Ring& r : rings) Place(r, 0, cx, cy);

    const long double u = draw.uniform(0, 1);
    const double height = 3000.0 * (2 + static_cast<int>(9 * u * u * u));  // mostly low-rise
    for (const Ring& r : rings) AddPolyline(town.drawing, r, height);
  }

  FlattenEntities(town.drawing, kChordsPerTurn, true);
  town.edges = CopyBuildingLines(town.drawing.EntityLines);

  // Each polyline flattened on its own gives its base edges; together they must be the
  // first edges of the whole drawing, record for record.
  size_t next = 0;
  for (const TLwpBlk& pl : town.drawing.EntityPolylines) {
    DxfTables one;
    one.EntityPolylines.push_back(pl);
    for (const TLwpEle& v : town.drawing.EntityVertices)
      if (v.ihand == pl.ihand) one.EntityVertices.push_back(v);
    FlattenEntities(one, kChordsPerTurn, false);
    std::vector<TLineEnt> base = CopyBuildingLines(one.EntityLines);
    for (const TLineEnt& e : base) {
      if (next >= town.edges.size() || !(town.edges[next].st == e.st) || !(town.edges[next].ed == e.ed))
        throw std::logic_error("a polyline flattened alone differs from the whole drawing");
      ++next;
    }
    town.footprints.push_back(std::move(base));
  }
  return town;
}

PlanBox TownPlanBox(const Town& town) {
  PlanBox box{town.edges.front().st.x, town.edges.front().st.y, town.edges.front().st.x,
              town.edges.front().st.y};
  for (const TLineEnt& e : town.edges)
    for (const TAcadPoint* p : {&e.st, &e.ed}) {
      box.minX = std::min(box.minX, p->x);
      box.maxX = std::max(box.maxX, p->x);
      box.minY = std::min(box.minY, p->y);
      box.maxY = std::max(box.maxY, p->y);
    }
  return box;
}

std::vector<TAcadPoint> TownLattice(const Town& town, int columns, int rows) {
  const PlanBox box = TownPlanBox(town);
  std::vector<TAcadPoint> points;
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows; ++j)
      points.push_back({box.minX + (box.maxX - box.minX) * (i + 0.37L) / columns,
                        box.minY + (box.maxY - box.minY) * (j + 0.61L) / rows, 0});
  return points;
}

}  // namespace umbra::refs
