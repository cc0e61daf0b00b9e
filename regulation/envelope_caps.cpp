// regulation/envelope_caps.cpp — the caps of the regulated points' rays on the site's cells.
//
// The day is a table of instants; a point's window is at most two closed stretches of it,
// [first.from, first.to] and [second.from, second.to], the rest (its shade) no longer than the
// point may be shaded. A cell's crossing is the stretch of instants during which rays from the
// point's disc can cross it; the cap is the plane plus the nearest distance times the lowest
// tangent of altitude over the crossing's part inside the window.
#include "regulation/envelope_caps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "geom/tolerance.h"
#include "regulation/zone_parts.h"

namespace umbra {
namespace {

constexpr double kTurn = 2.0 * static_cast<double>(kPi);  // a whole turn, radians
// A disc reaching this near a line is taken as reaching it, drawing units.
constexpr double kLineReach = 1.0;
// The radius of the discs near the site, drawing units (the squares of half a metre), and how
// they may grow with the distance from the site: a disc of radius r costs every cap about
// r tan(altitude), which far from the site is a small share of what the distance allows.
constexpr double kNearRadius = 360.0;
constexpr double kFarRadiusShare = 0.03;
// Discs are found by halving squares from this side, drawing units, over the ground this far
// round the site at least.
constexpr double kTopSquare = 64000.0;
constexpr double kReach = 400000.0;

double Wrap(double angle) {
  while (angle > (kTurn / 2.0)) angle -= kTurn;
  while (angle <= -(kTurn / 2.0)) angle += kTurn;
  return angle;
}

// A number that grows with the angle of (x, y) over (-pi, pi], cheaper than the angle: the
// share of |x| + |y| that y is, carried on past the y axis to -2 and 2 behind.
double Pseudoangle(double x, double y) {
  const double share = y / (std::fabs(x) + std::fabs(y));
  if (x > 0.0) return share;
  return y >= 0.0 ? 2.0 - share : -2.0 - share;
}

// The table's bearings turned so that the middle of the day lies along +x (and mirrored when the
// sun's bearing turns clockwise), as pseudoangles that grow through the day, with buckets
// that find the first instant at or past a pseudoangle in a step or two.
class Bearings {
 public:
  explicit Bearings(const SunTable& sun) {
    sense_ = sun.bearing.back() >= sun.bearing.front() ? 1.0 : -1.0;
    const double middle = (sun.bearing.front() + sun.bearing.back()) / 2.0;
    cos_ = std::cos(middle), sin_ = std::sin(middle);
    for (double bearing : sun.bearing) relative_.push_back(of(std::cos(bearing), std::sin(bearing)));
    first_ = relative_.front();
    scale_ = kBuckets / (relative_.back() - first_);
    buckets_.resize(kBuckets + 2);
    size_t k = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
      while (k < relative_.size() && relative_[k] < first_ + static_cast<double>(i) / scale_) ++k;
      buckets_[i] = static_cast<int>(k);
    }
  }
  // The pseudoangle of the direction (x, y) in the table's frame.
  double of(double x, double y) const {
    const double along = x * cos_ + y * sin_, across = (y * cos_ - x * sin_) * sense_;
    return Pseudoangle(along, across);
  }
  bool counterClockwise() const { return sense_ > 0.0; }
  const std::vector<double>& relative() const { return relative_; }
  // The first instant whose bearing is at or past u (size() when none).
  int firstAtOrPast(double u) const {
    if (u <= first_) return 0;
    const double place = (u - first_) * scale_;
    if (place >= kBuckets) return firstFrom(static_cast<int>(relative_.size()) - 1, u);
    return firstFrom(buckets_[static_cast<size_t>(place)], u);
  }
  // The first instant whose bearing is past u.
  int firstPast(double u) const {
    int k = firstAtOrPast(u);
    while (k < static_cast<int>(relative_.size()) && relative_[static_cast<size_t>(k)] <= u) ++k;
    return k;
  }

 private:
  static constexpr int kBuckets = 8192;
  int firstFrom(int k, double u) const {
    while (k > 0 && relative_[static_cast<size_t>(k) - 1] >= u) --k;
    while (k < static_cast<int>(relative_.size()) && relative_[static_cast<size_t>(k)] < u) ++k;
    return k;
  }
  double sense_ = 1.0, cos_ = 1.0, sin_ = 0.0, first_ = 0.0, scale_ = 1.0;
  std::vector<double> relative_;
  std::vector<int> buckets_;
};

// A closed stretch of instants; empty when from > to.
struct Stretch {
  int from = 0, to = -1;
  bool empty() const { return from > to; }
};

struct Window {
  Stretch first, second;
};

// The instants during which a ray from the disc (centre px, py, radius r) toward the sun can
// cross the box: the bearings of its silhouette corners (the box grown by r), widened by one
// instant each side, as the sun's bearing between two instants lies between theirs.
Stretch Crossing(const Bearings& bearings, double px, double py, double x1, double y1, double x2,
                 double y2) {
  // The corners that bound the box's bearings from p, counter-clockwise first.
  double ax, ay, bx, by;
  const int column = px <= x1 ? 0 : (px >= x2 ? 2 : 1);
  const int row = py <= y1 ? 0 : (py >= y2 ? 2 : 1);
  const int last = static_cast<int>(bearings.relative().size()) - 1;
  switch (row * 3 + column) {
    case 0: ax = x2, ay = y1, bx = x1, by = y2; break;
    case 1: ax = x2, ay = y1, bx = x1, by = y1; break;
    case 2: ax = x2, ay = y2, bx = x1, by = y1; break;
    case 3: ax = x1, ay = y1, bx = x1, by = y2; break;
    case 5: ax = x2, ay = y2, bx = x2, by = y1; break;
    case 6: ax = x1, ay = y1, bx = x2, by = y2; break;
    case 7: ax = x1, ay = y2, bx = x2, by = y2; break;
    case 8: ax = x1, ay = y2, bx = x2, by = y1; break;
    default: return {0, last};  // inside the box
  }
  double lo = bearings.of(ax - px, ay - py);
  double hi = bearings.of(bx - px, by - py);
  if (!bearings.counterClockwise()) std::swap(lo, hi);
  const std::vector<double>& u = bearings.relative();
  if (lo > hi) {  // through the back: only the part on the day's side can meet it
    if (lo <= u.back()) hi = 2.0;
    else lo = -2.0;
  }
  if (hi < u.front() || lo > u.back()) return {};
  const int k1 = bearings.firstAtOrPast(lo);
  const int k2 = bearings.firstPast(hi) - 1;
  return {std::max(0, std::min(k1, k2 + 1) - 1), std::min(last, std::max(k2, k1 - 1) + 1)};
}

// The lowest tangent of altitude over the crossing's part inside the window; infinity when
// they do not meet. The altitude rises to noon and falls after, so each part's lowest is at
// one of its ends.
double LowestTangent(const std::vector<double>& tangent, const Stretch& crossing,
                     const Window& window) {
  double lowest = std::numeric_limits<double>::infinity();
  for (const Stretch& open : {window.first, window.second}) {
    const int from = std::max(open.from, crossing.from), to = std::min(open.to, crossing.to);
    if (from <= to)
      lowest = std::min({lowest, tangent[static_cast<size_t>(from)], tangent[static_cast<size_t>(to)]});
  }
  return lowest;
}

double BoxDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = std::max({x1 - px, 0.0, px - x2});
  const double dy = std::max({y1 - py, 0.0, py - y2});
  return std::sqrt(dx * dx + dy * dy);
}

// The windows of the choices every point makes alike, and the one that shades the point while
// the sun stands behind the site.
enum class Choice { kEarliest, kLatest, kCentred, kBehindSite, kCount };
constexpr const char* kChoiceNames[] = {"earliest", "latest", "centred", "behind the site",
                                        "optimised"};

// The window that leaves shade stretch (a, a + shade) or, at the day's ends, [0, shade) and
// (last - shade, last].
Window ShadeAt(int a, int shade, int last) {
  if (a <= 0) return {{shade, last}, {}};
  if (a + shade >= last) return {{0, last - shade}, {}};
  return {{0, a}, {a + shade, last}};
}

Window WindowOf(Choice choice, int shade, int last, const Stretch& site) {
  switch (choice) {
    case Choice::kEarliest: return {{0, last - shade}, {}};
    case Choice::kLatest: return {{shade, last}, {}};
    case Choice::kCentred: return {{shade / 2, last - (shade - shade / 2)}, {}};
    default: return ShadeAt((site.from + site.to - shade) / 2, shade, last);
  }
}


// The ground the samples are taken from and the limits that hold on it.
struct Ground {
  const CheckResult& placed;
  const std::vector<CheckPart>& parts;
  ZoneParts zones;
  std::vector<std::vector<TLineEnt>> zoneOutlines;
  double site[4];  // the grid's box: x1, y1, x2, y2
  const SunTable& sun;
  Bearings bearings;
  double marginSeconds;
};

double DistanceToOutline(const std::vector<TLineEnt>& outline, const TAcadPoint& p) {
  long double nearest = INFINITY;
  for (const TLineEnt& edge : outline) nearest = std::min(nearest, PlanDistanceToSegment(p, edge.st, edge.ed));
  return static_cast<double>(nearest);
}

// Instants of the table a point held to limit (hours) may be shaded, the margin kept.
int ShadeInstants(const SunTable& sun, double limit, double marginSeconds) {
  return std::max(0, static_cast<int>(std::floor((limit * 3600.0 - marginSeconds) / sun.stepSeconds)));
}

// Whether a shade of `shade` instants can hold the whole crossing, so that no window need meet
// it.
bool ShadeHolds(const Stretch& crossing, int shade, int last) {
  if (crossing.empty()) return true;
  if (crossing.from == 0 && crossing.to == last) return shade >= last;
  if (crossing.from == 0) return shade >= crossing.to + 1;
  if (crossing.to == last) return shade >= last - crossing.from + 1;
  return shade >= crossing.to - crossing.from + 2;
}

// The constraints on a disc: per part it reaches, the plane and the shade of the strictest
// line it reaches beyond.
void DiscConstraints(const Ground& ground, double x, double y, double radius,
                     std::vector<EnvelopeSample>& out) {
  const TAcadPoint p = MakePoint(x, y);
  const double deemed = InsideOutline(ground.placed.deemed, p) ? 0.0
                                                               : DistanceToOutline(ground.placed.deemed, p);
  const double d1 = ground.placed.lines[0].distance, d2 = ground.placed.lines[1].distance;
  if (deemed + radius < d1 - kLineReach) return;
  const bool second = deemed + radius >= d2 - kLineReach;
  std::vector<int> reached{ground.zones.empty() ? ZoneParts::kOwnZone : ground.zones.PartOf(p)};
  for (size_t i = 0; i < ground.zoneOutlines.size(); ++i)
    if (DistanceToOutline(ground.zoneOutlines[i], p) <= radius + kLineReach) {
      reached.push_back(static_cast<int>(i));
      reached.push_back(ZoneParts::kOwnZone);
    }
  const int last = static_cast<int>(ground.sun.bearing.size()) - 1;
  for (const CheckPart& part : ground.parts) {
    if (std::find(reached.begin(), reached.end(), part.zone) == reached.end()) continue;
    const double limit = second ? part.limits.second : part.limits.first;
    const int shade = ShadeInstants(ground.sun, limit, ground.marginSeconds);
    const auto same = std::find_if(out.end() - std::min<long>(static_cast<long>(out.size()), 4), out.end(),
                                   [&](const EnvelopeSample& s) {
                                     return s.x == x && s.y == y && s.plane == part.plane;
                                   });
    if (same != out.end()) {
      same->shade = std::min(same->shade, shade);
      continue;
    }
    if (shade >= last) continue;
    out.push_back({x, y, radius, part.plane, shade});
  }
}

// Halves the square round (x, y) of the given side until its disc is small enough for its
// distance from the site, leaving out squares wholly inside the 5 m line and squares whose
// points the site cannot shade for as long as their strictest limit.
void VisitSquare(const Ground& ground, double x, double y, double side, double nearRadius,
                 std::vector<EnvelopeSample>& out) {
  const double radius = side / std::sqrt(2.0);
  const double* b = ground.site;
  std::vector<EnvelopeSample> constraints;
  DiscConstraints(ground, x, y, radius, constraints);
  if (constraints.empty()) return;
  int strictest = std::numeric_limits<int>::max();
  for (const EnvelopeSample& c : constraints) strictest = std::min(strictest, c.shade);
  const int last = static_cast<int>(ground.sun.bearing.size()) - 1;
  const Stretch site = Crossing(ground.bearings, x, y, b[0] - radius, b[1] - radius,
                                b[2] + radius, b[3] + radius);
  if (ShadeHolds(site, strictest, last)) return;
  const double wanted = std::max(nearRadius, kFarRadiusShare * BoxDistance(x, y, b[0], b[1], b[2], b[3]));
  if (radius <= wanted) {
    out.insert(out.end(), constraints.begin(), constraints.end());
    return;
  }
  const double quarter = side / 4.0;
  for (int i = 0; i < 4; ++i)
    VisitSquare(ground, x + (i % 2 ? quarter : -quarter), y + (i / 2 ? quarter : -quarter),
                side / 2.0, nearRadius, out);
}

}  // namespace

SunTable MakeSunTable(const SunSetup& sun, const StudyWindow& window, double stepSeconds) {
  SunTable table;
  table.start = window.start;
  table.stepSeconds = stepSeconds;
  const int count =
      static_cast<int>(std::lround((window.end - window.start) * 3600.0 / stepSeconds));
  double previous = 0.0;
  for (int k = 0; k <= count; ++k) {
    const double t = window.start + k * stepSeconds / 3600.0;
    const SunPositionResult position = SunPosition(sun, t);
    if (!position.valid || !(position.factor > 0.0)) return {};
    double bearing = static_cast<double>(ShadowDirection(sun, position.azimuth)) + (kTurn / 2.0);
    if (k > 0) bearing = previous + Wrap(bearing - previous);  // unwrapped
    previous = bearing;
    table.bearing.push_back(bearing);
    table.tanAltitude.push_back(1.0 / position.factor);
  }
  return table;
}

}  // namespace umbra

namespace umbra {

std::vector<EnvelopeSample> EnvelopeSamples(const CheckResult& placed,
                                            const std::vector<CheckPart>& parts,
                                            const SiteConditions& conditions,
                                            const EnvelopeGrid& grid, const SunTable& sun,
                                            double marginSeconds) {
  std::vector<std::vector<TLineEnt>> outlines;
  for (const ZoneArea& zone : conditions.zones) outlines.push_back(zone.outline);
  Ground ground{placed, parts, ZoneParts(outlines), outlines,
                {grid.x0, grid.y0, grid.x0 + grid.columns * grid.cell, grid.y0 + grid.rows * grid.cell},
                sun, Bearings(sun), marginSeconds};
  if (placed.lines.size() < 2 || parts.empty()) return {};
  const double* b = ground.site;
  const double reach = std::max(kReach, 10.0 * std::hypot(b[2] - b[0], b[3] - b[1]));
  const int squares = static_cast<int>(std::ceil((std::max(b[2] - b[0], b[3] - b[1]) + 2 * reach) / kTopSquare));
  const double cx = (b[0] + b[2]) / 2.0, cy = (b[1] + b[3]) / 2.0;
  const double origin = -squares * kTopSquare / 2.0;
  std::vector<EnvelopeSample> samples;
  for (int i = 0; i < squares; ++i)
    for (int j = 0; j < squares; ++j)
      VisitSquare(ground, cx + origin + (i + 0.5) * kTopSquare, cy + origin + (j + 0.5) * kTopSquare,
                  kTopSquare, kNearRadius, samples);
  return samples;
}

}  // namespace umbra

namespace umbra {
namespace {

// An on-site cell: its box and its index in the grid.
struct SiteCell {
  size_t index;
  double x1, y1, x2, y2;
};

// Per cell the lowest cap, which sample gave it, and the lowest of the others: what the
// envelope would be without any one sample.
struct CapTrack {
  std::vector<double> lowest, second;
  std::vector<int> by;
  explicit CapTrack(size_t cells = 0)
      : lowest(cells, kEnvelopeCeiling), second(cells, kEnvelopeCeiling), by(cells, -1) {}
  void add(size_t cell, double cap, int sample) {
    if (cap < lowest[cell]) {
      second[cell] = by[cell] == sample ? second[cell] : lowest[cell];
      lowest[cell] = cap, by[cell] = sample;
    } else if (by[cell] != sample && cap < second[cell]) {
      second[cell] = cap;
    }
  }
  void merge(const CapTrack& other) {
    for (size_t c = 0; c < lowest.size(); ++c) {
      if (other.lowest[c] < lowest[c]) {
        second[c] = std::min(lowest[c], other.second[c]);
        lowest[c] = other.lowest[c], by[c] = other.by[c];
      } else {
        second[c] = std::min(second[c], other.lowest[c]);
      }
    }
  }
  double without(size_t cell, int sample) const {
    return by[cell] == sample ? second[cell] : lowest[cell];
  }
  double volume() const {
    double sum = 0.0;
    for (double h : lowest) sum += h;
    return sum;
  }
};

struct Pass {
  const std::vector<EnvelopeSample>& samples;
  const std::vector<SiteCell>& cells;
  const Bearings& bearings;
  const SunTable& sun;
  int last;
};

// The windows a point may take when it looks for its best: its shade stretch every stride
// instants along the day, and its window every stride instants when shaded at both ends.
std::vector<Window> Candidates(int shade, int last) {
  std::vector<Window> windows;
  const int stride = std::max(1, last / 48);
  for (int a = 0; a + shade <= last; a += stride) windows.push_back(ShadeAt(a, shade, last));
  windows.push_back(ShadeAt(last - shade, shade, last));
  for (int w = stride; w < shade; w += stride) windows.push_back({{w, last - shade + w}, {}});
  return windows;
}

// Adds the caps of samples [from, to) to tracks, each with its own set of windows.
void CapSamples(const Pass& pass, const std::vector<const std::vector<Window>*>& sets,
                size_t from, size_t to, std::vector<CapTrack>& tracks, std::atomic<long>& done,
                const std::atomic<bool>& stop) {
  for (size_t s = from; s < to && !stop; ++s) {
    const EnvelopeSample& sample = pass.samples[s];
    const double r = sample.radius;
    for (size_t c = 0; c < pass.cells.size(); ++c) {
      const SiteCell& cell = pass.cells[c];
      const Stretch crossing = Crossing(pass.bearings, sample.x, sample.y, cell.x1 - r,
                                        cell.y1 - r, cell.x2 + r, cell.y2 + r);
      if (crossing.empty()) continue;
      const double distance =
          std::max(0.0, BoxDistance(sample.x, sample.y, cell.x1, cell.y1, cell.x2, cell.y2) - r);
      for (size_t k = 0; k < sets.size(); ++k) {
        const double tangent = LowestTangent(pass.sun.tanAltitude, crossing, (*sets[k])[s]);
        if (std::isfinite(tangent))
          tracks[k].add(c, sample.plane + distance * tangent, static_cast<int>(s));
      }
    }
    ++done;
  }
}

// Each of samples [from, to) takes the candidate window that lowers the envelope of the others
// least (its present window when no other does better).
void ChooseWindows(const Pass& pass, const CapTrack& track, std::vector<Window>& windows,
                   size_t from, size_t to, std::atomic<long>& done,
                   const std::atomic<bool>& stop) {
  const Window whole{{0, pass.last}, {}};
  for (size_t s = from; s < to && !stop; ++s) {
    const EnvelopeSample& sample = pass.samples[s];
    const double r = sample.radius;
    std::vector<Window> candidates = Candidates(sample.shade, pass.last);
    candidates.push_back(windows[s]);
    std::vector<double> loss(candidates.size(), 0.0);
    for (size_t c = 0; c < pass.cells.size(); ++c) {
      const SiteCell& cell = pass.cells[c];
      const Stretch crossing = Crossing(pass.bearings, sample.x, sample.y, cell.x1 - r,
                                        cell.y1 - r, cell.x2 + r, cell.y2 + r);
      if (crossing.empty()) continue;
      const double others = track.without(c, static_cast<int>(s));
      const double distance =
          std::max(0.0, BoxDistance(sample.x, sample.y, cell.x1, cell.y1, cell.x2, cell.y2) - r);
      // No window can cap the cell below the lowest altitude of the whole crossing.
      if (sample.plane + distance * LowestTangent(pass.sun.tanAltitude, crossing, whole) >= others)
        continue;
      for (size_t k = 0; k < candidates.size(); ++k) {
        const double tangent = LowestTangent(pass.sun.tanAltitude, crossing, candidates[k]);
        if (std::isfinite(tangent))
          loss[k] += std::max(0.0, others - (sample.plane + distance * tangent));
      }
    }
    size_t best = candidates.size() - 1;
    for (size_t k = 0; k < candidates.size(); ++k)
      if (loss[k] < loss[best]) best = k;
    windows[s] = candidates[best];
    ++done;
  }
}

}  // namespace

namespace {

// Runs work over the samples split between the threads, reporting progress and passing a stop
// request on from the calling thread. False when stopped.
template <typename Work>
bool OverSamples(size_t count, int threads, RunHooks& hooks, long& reported, Work work) {
  std::atomic<long> done{0};
  std::atomic<bool> stop{false};
  const size_t half = threads > 1 ? count / 2 : count;
  std::thread other;
  if (half < count) other = std::thread([&] { work(half, count, done, stop); });
  const size_t chunk = 64;
  for (size_t from = 0; from < half && !stop; from += chunk) {
    work(from, std::min(half, from + chunk), done, stop);
    hooks.setPosition(static_cast<int>(reported + done));
    hooks.pump();
    if (hooks.stopRequested()) stop = true;
  }
  if (other.joinable()) other.join();
  reported += done;
  hooks.setPosition(static_cast<int>(reported));
  return !stop;
}

// The caps of every sample under each set of windows, the samples split between the threads.
bool TrackWindows(const Pass& pass, const std::vector<const std::vector<Window>*>& sets,
                  int threads, RunHooks& hooks, long& reported, std::vector<CapTrack>& tracks) {
  std::vector<CapTrack> mine(sets.size(), CapTrack(pass.cells.size())), theirs = mine;
  const size_t count = pass.samples.size();
  const size_t half = threads > 1 ? count / 2 : count;
  const bool ran = OverSamples(count, threads, hooks, reported,
                               [&](size_t from, size_t to, std::atomic<long>& done,
                                   const std::atomic<bool>& stop) {
                                 CapSamples(pass, sets, from, to, from < half ? mine : theirs,
                                            done, stop);
                               });
  for (size_t k = 0; k < sets.size(); ++k) mine[k].merge(theirs[k]);
  tracks = std::move(mine);
  return ran;
}

std::vector<SiteCell> SiteCells(const EnvelopeGrid& grid) {
  std::vector<SiteCell> cells;
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      if (grid.onSite(column, row))
        cells.push_back({static_cast<size_t>(row) * static_cast<size_t>(grid.columns) +
                             static_cast<size_t>(column),
                         grid.x0 + column * grid.cell, grid.y0 + row * grid.cell,
                         grid.x0 + (column + 1) * grid.cell, grid.y0 + (row + 1) * grid.cell});
  return cells;
}

}  // namespace

bool FillEnvelopeHeights(EnvelopeGrid& grid, const std::vector<EnvelopeSample>& samples,
                         const SunTable& sun, int threads, RunHooks& hooks, std::string& choice) {
  const std::vector<SiteCell> cells = SiteCells(grid);
  const Bearings bearings(sun);
  const int last = static_cast<int>(sun.bearing.size()) - 1;
  const Pass pass{samples, cells, bearings, sun, last};
  constexpr int kRounds = 2;
  hooks.setMaximum(static_cast<int>(samples.size()) * (1 + 2 * kRounds));
  long reported = 0;
  // The choices every point makes alike, in one pass; the envelope that holds most is kept.
  std::vector<std::vector<Window>> fixed(static_cast<size_t>(Choice::kCount));
  for (const EnvelopeSample& s : samples) {
    const double r = s.radius;
    const Stretch site = Crossing(bearings, s.x, s.y, grid.x0 - r, grid.y0 - r,
                                  grid.x0 + grid.columns * grid.cell + r,
                                  grid.y0 + grid.rows * grid.cell + r);
    for (size_t c = 0; c < fixed.size(); ++c)
      fixed[c].push_back(WindowOf(static_cast<Choice>(c), s.shade, last, site));
  }
  std::vector<const std::vector<Window>*> sets;
  for (const auto& set : fixed) sets.push_back(&set);
  std::vector<CapTrack> tracks;
  if (!TrackWindows(pass, sets, threads, hooks, reported, tracks)) return false;
  size_t kept = 0;
  for (size_t c = 1; c < tracks.size(); ++c)
    if (tracks[c].volume() > tracks[kept].volume()) kept = c;
  CapTrack best = tracks[kept];
  double bestVolume = best.volume();
  choice = kChoiceNames[kept];
  // Each point then looks, all at once, for the window that costs the envelope of the others
  // least; the envelope of the new windows is kept when it holds more.
  std::vector<Window> windows = fixed[kept];
  CapTrack current = std::move(tracks[kept]);
  for (int round = 0; round < kRounds; ++round) {
    if (!OverSamples(samples.size(), threads, hooks, reported,
                     [&](size_t from, size_t to, std::atomic<long>& done,
                         const std::atomic<bool>& stop) {
                       ChooseWindows(pass, current, windows, from, to, done, stop);
                     }))
      return false;
    if (!TrackWindows(pass, {&windows}, threads, hooks, reported, tracks)) return false;
    if (tracks[0].volume() > bestVolume) {
      bestVolume = tracks[0].volume(), best = tracks[0];
      choice = kChoiceNames[static_cast<int>(Choice::kCount)];
    }
    current = std::move(tracks[0]);
  }
  for (size_t c = 0; c < cells.size(); ++c) {
    // Strictly below the cap, so that no ray only grazes a roof.
    const double cap = std::min(best.lowest[c], kEnvelopeCeiling);
    grid.heights[cells[c].index] =
        std::max(0.0, std::ceil(cap / kEnvelopeHeightStep - 1.0) * kEnvelopeHeightStep);
  }
  return true;
}

}  // namespace umbra
