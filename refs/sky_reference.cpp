// refs/sky_reference.cpp — sky factor by the highest hidden elevation of each azimuth.
#include "refs/sky_reference.h"

#include <algorithm>
#include <cmath>

namespace umbra::refs {
namespace {

// Computes the percentage of the sky map left open above a point, one azimuth sliver at a time.
// Both public functions start a vector of slivers at 1 (fully open), shift the edges so that the
// point is the origin and the plane is height 0, and let HideBehind lower the slivers each wall
// covers. Percent then averages them. The prism version also sets to 0 the slivers that look
// straight into a building; the edge version has no such step.
constexpr double kTwoPi = 6.283185307179586476925286766559;

struct Wall {
  double ax, ay, az;  // start relative to the point, height above the plane
  double bx, by, bz;
};

// Lowers open[k] (cos^2 of the highest hidden elevation of azimuth sliver k) for every sliver
// whose centre ray meets the wall.
void HideBehind(const Wall& w, std::vector<double>& open) {
  const int n = static_cast<int>(open.size());
  const double step = kTwoPi / n;
  const double cross = w.ax * w.by - w.ay * w.bx;
  if (cross == 0.0) return;  // the wall's line passes through the point: seen edge-on
  double from = std::atan2(w.ay, w.ax), to = std::atan2(w.by, w.bx);
  // Only the angular range is swapped; the intersection below still uses the wall's own ends, so
  // sloping tops keep their heights.
  if (cross < 0) std::swap(from, to);  // sweep counterclockwise, less than pi
  if (from < 0) from += kTwoPi;
  // The wrap handles walls crossing azimuth 0: from 350 to 10 degrees gives -340, which becomes a
  // sweep of 20.
  double sweep = to - from;
  while (sweep < 0) sweep += kTwoPi;
  while (sweep >= kTwoPi) sweep -= kTwoPi;
  // Sliver k has its centre at (k + 0.5) * step, so these bounds keep the centres within the
  // sweep. With 1-degree steps, a wall from 10.2 to 12.4 degrees gets k = 10 and 11.
  const long first = static_cast<long>(std::ceil(from / step - 0.5));
  const long last = static_cast<long>(std::floor((from + sweep) / step - 0.5));
  const double wx = w.bx - w.ax, wy = w.by - w.ay;
  for (long k = first; k <= last; ++k) {
    const double theta = (static_cast<double>(k) + 0.5) * step;
    const double ux = std::cos(theta), uy = std::sin(theta);
    const double den = ux * wy - uy * wx;  // u x w
    if (den == 0.0) continue;
    const double d = (w.ax * wy - w.ay * wx) / den;   // along the ray
    double s = (w.ax * uy - w.ay * ux) / den;         // along the wall
    if (d <= 0.0) continue;
    // Rounding can put the first or last ray just past a wall end; clamping keeps the height
    // between those of the two ends.
    s = std::clamp(s, 0.0, 1.0);
    const double h = w.az + s * (w.bz - w.az);
    if (h <= 0.0) continue;
    // u has unit length, so d is the plan distance; d = 10 and h = 10 give 0.5, a 45-degree
    // elevation.
    const double c2 = d * d / (d * d + h * h);
    // from + sweep may exceed a full turn, so k can pass n: with n = 360, k = 365 is slot 5.
    double& slot = open[static_cast<size_t>(((k % n) + n) % n)];
    // A smaller cos^2 means a higher elevation, so the result does not depend on the order of the
    // walls.
    slot = std::min(slot, c2);
  }
}

double Percent(const std::vector<double>& open) {
  long double sum = 0.0L;
  for (double v : open) sum += v;
  return static_cast<double>(sum / open.size() * 100.0L);
}

// Even-odd test of p against the footprint.
bool Inside(const std::vector<TAcadPoint>& ring, double px, double py) {
  bool in = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = static_cast<double>(ring[i].x), yi = static_cast<double>(ring[i].y);
    const double xj = static_cast<double>(ring[j].x), yj = static_cast<double>(ring[j].y);
    // The first test is true only when yi and yj differ, which keeps the division from meeting
    // zero.
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double DistanceToRing(const std::vector<TAcadPoint>& ring, double px, double py) {
  double best = INFINITY;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double ax = static_cast<double>(ring[j].x), ay = static_cast<double>(ring[j].y);
    const double bx = static_cast<double>(ring[i].x), by = static_cast<double>(ring[i].y);
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    // A side of zero length is measured as its start point.
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
  }
  return best;
}

}  // namespace

std::vector<TLineEnt> PrismEdges(const std::vector<SkyPrism>& prisms) {
  std::vector<TLineEnt> edges;
  for (const SkyPrism& b : prisms) {
    const size_t n = b.footprint.size();
    auto at = [&](size_t i, long double z) {
      return TAcadPoint{b.footprint[i % n].x, b.footprint[i % n].y, z};
    };
    // The modulo in at() closes the ring; four corners give 12 edges in all.
    for (size_t i = 0; i < n; ++i) edges.push_back({0, at(i, 0), at(i + 1, 0), 0.0, {}});
    for (size_t i = 0; i < n; ++i) edges.push_back({0, at(i, b.height), at(i + 1, b.height), 0.0, {}});
    for (size_t i = 0; i < n; ++i) edges.push_back({0, at(i, 0), at(i, b.height), 0.0, {}});
  }
  return edges;
}

double ReferenceSkyFactor(const std::vector<SkyPrism>& prisms, const TAcadPoint& point,
                          double planeHeight, int azimuths) {
  std::vector<double> open(static_cast<size_t>(azimuths), 1.0);
  const double px = static_cast<double>(point.x), py = static_cast<double>(point.y);
  const double step = kTwoPi / azimuths;
  for (const SkyPrism& b : prisms) {
    const double top = static_cast<double>(b.height) - planeHeight;
    if (top <= 0.0) continue;
    const size_t n = b.footprint.size();
    for (size_t i = 0; i < n; ++i) {
      const TAcadPoint& s = b.footprint[i];
      const TAcadPoint& e = b.footprint[(i + 1) % n];
      HideBehind({static_cast<double>(s.x) - px, static_cast<double>(s.y) - py, top,
                  static_cast<double>(e.x) - px, static_cast<double>(e.y) - py, top},
                 open);
    }
    // A point inside the footprint or on its boundary looks into the building along the
    // rays that enter it at once.
    constexpr double kProbe = 1e-3;  // drawing units along the ray
    // A probe is kProbe long, so from an outside point farther away than that none can land
    // inside, and the loop is skipped.
    if (Inside(b.footprint, px, py) || DistanceToRing(b.footprint, px, py) < kProbe) {
      for (int k = 0; k < azimuths; ++k) {
        const double theta = (k + 0.5) * step;
        // 0 is the lowest value a sliver can take, so walls handled later cannot raise it.
        if (Inside(b.footprint, px + kProbe * std::cos(theta), py + kProbe * std::sin(theta)))
          open[static_cast<size_t>(k)] = 0.0;
      }
    }
  }
  return Percent(open);
}

double ReferenceSkyFactorWalls(const std::vector<TLineEnt>& edges, const TAcadPoint& point,
                               double planeHeight, int azimuths) {
  std::vector<double> open(static_cast<size_t>(azimuths), 1.0);
  const double px = static_cast<double>(point.x), py = static_cast<double>(point.y);
  for (const TLineEnt& e : edges) {
    const double sz = static_cast<double>(e.st.z) - planeHeight;
    const double ez = static_cast<double>(e.ed.z) - planeHeight;
    // With the plane at 0 or higher, this drops the base and vertical edges of PrismEdges, which
    // have an end at height 0.
    if (sz <= 0.0 || ez <= 0.0) continue;
    HideBehind({static_cast<double>(e.st.x) - px, static_cast<double>(e.st.y) - py, sz,
                static_cast<double>(e.ed.x) - px, static_cast<double>(e.ed.y) - py, ez},
               open);
  }
  return Percent(open);
}

}  // namespace umbra::refs
