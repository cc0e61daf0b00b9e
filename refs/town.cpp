// refs/town.cpp — the generated town: plots, building shapes, heights, and the flattening.
#include "refs/town.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "dxf/flatten.h"

namespace umbra::refs {
namespace {

constexpr long double kTwoPiL = 6.283185307179586476925286766559L;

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

TLineEnt Flat(long double x1, long double y1, long double x2, long double y2) {
  TLineEnt e;
  e.st = {std::round(x1), std::round(y1), 0};
  e.ed = {std::round(x2), std::round(y2), 0};
  return e;
}

// The zero-height drawing round the buildings, plot by plot, until the town holds
// options.totalEdges edges: street edges 300 mm either side of each plot line, then per plot
// two dimension lines with their extension lines, a tree and hatching in the yard strip.
void AddClutter(Town& town, const TownOptions& options, int perRow, int rows) {
  Draw draw(options.seed ^ 0x5a17c0deU);  // the buildings' draws stay as they were
  const long double pitch = options.pitch;
  const size_t total = static_cast<size_t>(options.totalEdges);
  auto add = [&](const TLineEnt& e) {
    if (town.edges.size() >= total) return false;
    town.edges.push_back(e);
    return true;
  };
  for (int k = 1; k < rows; ++k)
    for (int i = 0; i < perRow; ++i)
      for (long double side : {-300.0L, 300.0L}) {
        const TLineEnt e = Flat(i * pitch, k * pitch + side, (i + 1) * pitch, k * pitch + side);
        if (add(e)) town.streetEdges.push_back(e);
      }
  for (int k = 1; k < perRow; ++k)
    for (int j = 0; j < rows; ++j)
      for (long double side : {-300.0L, 300.0L}) {
        const TLineEnt e = Flat(k * pitch + side, j * pitch, k * pitch + side, (j + 1) * pitch);
        if (add(e)) town.streetEdges.push_back(e);
      }
  const int plots = perRow * rows;
  for (int round = 0; town.edges.size() < total; ++round) {
    for (int b = 0; b < plots && town.edges.size() < total; ++b) {
      const long double x0 = (b % perRow) * pitch, y0 = (b / perRow) * pitch;
      if (round == 0) {  // a dimension line along the plot's foot and one up its side
        add(Flat(x0 + 600, y0 + 500, x0 + pitch - 600, y0 + 500));
        add(Flat(x0 + 600, y0 + 350, x0 + 600, y0 + 800));
        add(Flat(x0 + pitch - 600, y0 + 350, x0 + pitch - 600, y0 + 800));
        add(Flat(x0 + 500, y0 + 600, x0 + 500, y0 + pitch - 600));
      }
      // A tree: a circle of 24 chords somewhere in the plot.
      const long double cx = x0 + draw.uniform(2000, pitch - 2000);
      const long double cy = y0 + draw.uniform(2000, pitch - 2000);
      const long double r = draw.uniform(800, 1800);
      for (int c = 0; c < 24; ++c) {
        const long double a0 = kTwoPiL * c / 24, a1 = kTwoPiL * (c + 1) / 24;
        add(Flat(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                 cy + r * std::sin(a1)));
      }
      // Hatching: short 45-degree strokes 200 mm apart in a strip of the yard.
      const long double hx = x0 + draw.uniform(1000, pitch - 6000);
      const long double hy = y0 + draw.uniform(1000, pitch - 3000);
      for (int h = 0; h < 20; ++h) add(Flat(hx + 200 * h, hy, hx + 200 * h + 2000, hy + 2000));
    }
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
  if (options.totalEdges > 0) {
    const int rows = (options.buildings + perRow - 1) / perRow;
    AddClutter(town, options, perRow, std::max(rows, 1));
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
