// dxf/flatten.cpp — arcs, circles, ellipses and polylines to chords; thick segments to walls.
#include "dxf/flatten.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "dxf/blocks.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

TAcadLineBlk Segment(const TAcadPoint& st, const TAcadPoint& ed, const TAcadPoint& code210,
                     double thickness, std::int16_t convtype) {
  // Segments made here carry no layer, line type or colour: only geometry matters to them.
  TAcadLineBlk line;
  line.layer.clear();
  line.ltype.clear();
  line.color = 0;
  line.st = st;
  line.ed = ed;
  line.code210 = code210;
  line.atsumi = thickness;
  line.convtype = convtype;
  return line;
}

TAcadPoint ArcPoint(double radius, double angle) {
  const long double a = angle;
  return {radius * std::cos(a), radius * std::sin(a), 0.0L};
}

// The chords of ArcToLines. When given, first and last are the arc's own end points (a
// bulged polyline side between its two vertices) and stand for the computed ones, so that
// the side meets its neighbours exactly.
int ArcChords(std::vector<TAcadLineBlk>& lines, const TAcadPoint& centre, const TAcadPoint& n,
              int chordsPerTurn, double thickness, double endAngle, double startAngle,
              double radius, const TAcadPoint* first = nullptr, const TAcadPoint* last = nullptr) {
  double end = endAngle;
  if (!(end > startAngle)) end = static_cast<double>(end + kTwoPi);  // equal angles: full turn
  const bool fullTurn = endAngle == startAngle ||
                        static_cast<long double>(end) - startAngle >= static_cast<double>(kTwoPi);
  const double step = static_cast<double>(kTwoPi / chordsPerTurn);
  const OcsBasis basis = OcsBasis::Of(n);
  auto pointAt = [&](double angle) { return basis.toWorld(ArcPoint(radius, angle)) + centre; };
  // Each chord starts at the very point where the one before it ended, and a full turn ends
  // where it started: the walls extruded from the chords then share their vertical edges.
  // Angle k is start + k·step each time, never a sum of steps.
  const TAcadPoint start = first ? *first : pointAt(startAngle);
  TAcadPoint from = start;
  int appended = 0;
  for (int k = 0; k < chordsPerTurn; ++k) {
    double b = static_cast<double>(startAngle + static_cast<long double>(k + 1) * step);
    if (b > end) b = end;
    const bool lastChord = b == end || k + 1 == chordsPerTurn;
    const TAcadPoint to = !lastChord ? pointAt(b) : fullTurn ? start : last ? *last : pointAt(b);
    lines.push_back(Segment(from, to, n, thickness, 0));
    ++appended;
    if (b == end) break;
    from = to;
  }
  return appended;
}

void FlattenCirclesAndArcs(DxfTables& t, int chordsPerTurn) {
  for (const TCircleBlk& c : t.EntityCircles) {
    if (!(c.hankei > 0)) continue;
    ArcToLines(t.EntityLines, OcsToWcs(c.center, c.code210), c.code210, chordsPerTurn, c.atsumi,
               static_cast<double>(kTwoPi), 0.0, c.hankei);
  }
  for (const TArcBlk& a : t.EntityArcs) {
    if (!(a.hankei > 0)) continue;
    const double start = static_cast<double>(a.st * kPi / 180.0L);
    const double end = static_cast<double>(a.ed * kPi / 180.0L);
    ArcToLines(t.EntityLines, OcsToWcs(a.center, a.code210), a.code210, chordsPerTurn, a.atsumi,
               end, start, a.hankei);
  }
}

void FlattenEllipses(DxfTables& tables, int chordsPerTurn) {
  const TAcadPoint origin;
  for (const TEllipseBlk& e : tables.EntityEllipses) {
    const long double a = std::sqrt(e.endpoint.x * e.endpoint.x + e.endpoint.y * e.endpoint.y +
                                    e.endpoint.z * e.endpoint.z);
    if (!(a > 0)) continue;  // no axis, no ellipse
    const TAcadPoint u = e.endpoint * (1.0L / a);
    const TAcadPoint& n = e.code210;
    const TAcadPoint v = Cross(u, n);
    const double ratio = e.henpei;
    const double t0 = e.kaisi;
    double t1 = e.owari;
    if (!(t1 > t0)) t1 = static_cast<double>(t1 + kTwoPi);
    auto point = [&](double t) {
      const TAcadPoint polar = PolarPoint(origin, static_cast<double>(a), t);
      const TAcadPoint local{polar.x, -ratio * polar.y, 0.0L};
      return EllipsePoint(local, e.center, u, v, n);
    };
    const double step = static_cast<double>(kTwoPi / chordsPerTurn);
    TAcadPoint prev = point(t0);
    for (double t = t0; t < t1;) {
      t = static_cast<double>(static_cast<long double>(t) + step);
      if (t > t1) t = t1;
      const TAcadPoint p = point(t);
      // A chord shorter than the tolerance is not drawn; the next chord starts where it did.
      if (!SamePoint3D(p, prev, kSamePoint)) {
        tables.EntityLines.push_back(Segment(prev, p, kWorldZ, 0.0, 0));
        prev = p;
      }
    }
  }
}

void FlattenPolylines(DxfTables& t, int chordsPerTurn) {
  if (t.EntityPolylines.empty() || t.EntityVertices.empty()) return;
  // Vertices grouped by their owner's number, in table order.
  std::unordered_map<std::int32_t, std::vector<const TLwpEle*>> byOwner;
  for (const TLwpEle& v : t.EntityVertices) byOwner[v.ihand].push_back(&v);

  for (const TLwpBlk& pl : t.EntityPolylines) {
    auto found = byOwner.find(pl.ihand);
    if (found == byOwner.end()) continue;
    std::vector<TLwpEle> vertices;
    vertices.reserve(found->second.size() + 1);
    for (const TLwpEle* v : found->second) vertices.push_back(*v);
    if (pl.code70 & kPolylineClosed) vertices.push_back(vertices.front());
    if (vertices.size() < 2) continue;

    const OcsBasis basis = OcsBasis::Of(pl.code210);
    const TAcadPoint first = vertices.front().code10;
    TAcadPoint base = first;
    if (!(pl.code70 & kPolyline3D)) base.z = pl.Koudo;
    const TAcadPoint origin = basis.toWorld(base);
    for (TLwpEle& v : vertices) v.code10 = v.code10 - first;

    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
      const TAcadPoint& p = vertices[i].code10;
      const TAcadPoint& q = vertices[i + 1].code10;
      if (vertices[i].code42 != 0.0) {
        const BulgeArc arc = BulgeToArc(p, q, vertices[i].code42);
        // The arc runs counter-clockwise: from p to q, or from q to p for a negative bulge.
        const bool forward = vertices[i].code42 > 0;
        const TAcadPoint from = basis.toWorld(forward ? p : q) + origin;
        const TAcadPoint to = basis.toWorld(forward ? q : p) + origin;
        ArcChords(t.EntityLines, basis.toWorld(arc.centre) + origin, pl.code210, chordsPerTurn,
                  pl.atsumi, static_cast<double>(arc.end), static_cast<double>(arc.start),
                  arc.radius, &from, &to);
      } else {
        t.EntityLines.push_back(Segment(basis.toWorld(p) + origin, basis.toWorld(q) + origin,
                                        pl.code210, pl.atsumi, 0));
      }
    }
  }
}

// The records of each block definition as a drawing of their own, by block name.
std::unordered_map<std::string, DxfTables> BlockDrawings(const DxfTables& t) {
  std::unordered_map<std::string, DxfTables> blocks;
  for (const TAcadLineBlk& r : t.BlockLines) blocks[r.bname].EntityLines.push_back(r);
  for (const TCircleBlk& r : t.BlockCircles) blocks[r.bname].EntityCircles.push_back(r);
  for (const TArcBlk& r : t.BlockArcs) blocks[r.bname].EntityArcs.push_back(r);
  for (const TEllipseBlk& r : t.BlockEllipses) blocks[r.bname].EntityEllipses.push_back(r);
  // Vertices find their polyline by its number in the block tables, which stays as read.
  for (const TLwpBlk& r : t.BlockPolylines) blocks[r.bname].EntityPolylines.push_back(r);
  for (const TLwpEle& v : t.BlockVertices) {
    const auto owner = static_cast<size_t>(v.ihand);
    if (owner < t.BlockPolylines.size())
      blocks[t.BlockPolylines[owner].bname].EntityVertices.push_back(v);
  }
  return blocks;
}

// A segment of a block, flattened in the block's own coordinates, placed in the world. Its
// thickness runs along the placed extrusion direction, scaled as the placement scales it
// (by the z scale for a block drawn in the plan; a negative scale keeps the direction and
// turns the thickness, as a mirrored wall of height h has height -h).
TAcadLineBlk PlacedSegment(const TAcadLineBlk& s, const PlacedBlock& placed) {
  TAcadLineBlk out = s;
  out.bname.clear();
  if (!s.layer.empty()) out.layer = EffectiveLayer(s.layer, placed.layer);
  out.st = placed.placement.apply(s.st);
  out.ed = placed.placement.apply(s.ed);
  const TAcadPoint w = placed.placement.applyVector(s.code210);
  long double k = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
  if (k > 0) {
    TAcadPoint u = w * (1.0L / k);
    if (u.x * s.code210.x + u.y * s.code210.y + u.z * s.code210.z < 0) {
      u = u * -1.0L;
      k = -k;
    }
    out.code210 = u;
    out.atsumi = static_cast<double>(s.atsumi * k);
  }
  return out;
}

// Every block that the references of the selection place, nested ones included, as
// segments in the world; each block is flattened once, however often it is placed.
void FlattenBlockReferences(DxfTables& t, int chordsPerTurn) {
  if (t.EntityInserts.empty()) return;
  std::unordered_map<std::string, DxfTables> blocks = BlockDrawings(t);
  std::unordered_map<std::string, bool> flattened;
  ForEachPlacedBlock(t, [&](const PlacedBlock& placed) {
    const auto it = blocks.find(placed.name);
    if (it == blocks.end()) return;
    if (!flattened[placed.name]) {
      FlattenEntities(it->second, chordsPerTurn, false);
      flattened[placed.name] = true;
    }
    for (const TAcadLineBlk& s : it->second.EntityLines) t.EntityLines.push_back(PlacedSegment(s, placed));
  });
}

// Finds segments by their end points. Cells are far coarser than the match tolerance, so a
// point and everything within the tolerance of it lie in at most two cells per axis. An
// open-addressing table of cells, each the head of a chain of (record, next) entries.
class EndpointIndex {
 public:
  EndpointIndex(const std::vector<TAcadLineBlk>& lines, size_t expectedRecords) : lines_(lines) {
    size_t capacity = 1024;
    while (capacity < expectedRecords) capacity *= 2;  // a corner is shared by several records
    slots_.assign(capacity, Slot{});
    entries_.reserve(expectedRecords * 2);
    for (size_t i = 0; i < lines.size(); ++i) add(i);
  }

  void add(size_t record) {
    const TAcadPoint& st = lines_[record].st;
    const TAcadPoint& ed = lines_[record].ed;
    if (!finite(st) || !finite(ed)) return;  // such a record can match nothing
    const Key a = cell(st), b = cell(ed);
    push(a, record);
    if (!(b == a)) push(b, record);
  }

  // True when some record joins p and q in either direction.
  bool joins(const TAcadPoint& p, const TAcadPoint& q) const {
    if (!finite(p) || !finite(q)) return false;
    const std::int64_t x0 = cellOf(p.x - kSameEdgeEnd), x1 = cellOf(p.x + kSameEdgeEnd);
    const std::int64_t y0 = cellOf(p.y - kSameEdgeEnd), y1 = cellOf(p.y + kSameEdgeEnd);
    const std::int64_t z0 = cellOf(p.z - kSameEdgeEnd), z1 = cellOf(p.z + kSameEdgeEnd);
    for (std::int64_t x = x0; x <= x1; ++x)
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t z = z0; z <= z1; ++z)
          for (std::uint32_t e = head(Key{x, y, z}); e != kEnd; e = entries_[e].next) {
            const TAcadLineBlk& line = lines_[entries_[e].record];
            if ((SamePoint3D(line.st, p, kSameEdgeEnd) && SamePoint3D(line.ed, q, kSameEdgeEnd)) ||
                (SamePoint3D(line.st, q, kSameEdgeEnd) && SamePoint3D(line.ed, p, kSameEdgeEnd)))
              return true;
          }
    return false;
  }

 private:
  static constexpr long double kCellsPerUnit = 1000.0L;  // cells of 0.001 drawing units
  static constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

  struct Key {
    std::int64_t x = 0, y = 0, z = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    std::uint32_t head = kEnd;  // kEnd: the slot is free
  };
  struct Entry {
    std::uint32_t record, next;
  };

  static bool finite(const TAcadPoint& p) {
    // Beyond this the cell number would not fit; real drawings stay far below.
    constexpr long double kLimit = 1e15L;
    return std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit && std::fabs(p.z) < kLimit;
  }
  // Monotonic in v, which is all the neighbour search needs; the 64-bit rounding keeps the
  // extended unit's slow rounding-mode switches out of this hot path.
  static std::int64_t cellOf(long double v) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(v * kCellsPerUnit)));
  }
  static Key cell(const TAcadPoint& p) { return {cellOf(p.x), cellOf(p.y), cellOf(p.z)}; }
  size_t slotOf(const Key& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h >> 32);
    return static_cast<size_t>(h ^ (h >> 31)) & (slots_.size() - 1);
  }
  std::uint32_t head(const Key& key) const {
    for (size_t s = slotOf(key);; s = (s + 1) & (slots_.size() - 1)) {
      if (slots_[s].head == kEnd) return kEnd;
      if (slots_[s].key == key) return slots_[s].head;
    }
  }
  void push(const Key& key, size_t record) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    size_t s = slotOf(key);
    while (slots_[s].head != kEnd && !(slots_[s].key == key)) s = (s + 1) & (slots_.size() - 1);
    if (slots_[s].head == kEnd) {
      slots_[s].key = key;
      ++used_;
    }
    entries_.push_back({static_cast<std::uint32_t>(record), slots_[s].head});
    slots_[s].head = static_cast<std::uint32_t>(entries_.size() - 1);
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.head == kEnd) continue;
      size_t s = slotOf(slot.key);
      while (slots_[s].head != kEnd) s = (s + 1) & (slots_.size() - 1);
      slots_[s] = slot;
    }
  }

  const std::vector<TAcadLineBlk>& lines_;
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  size_t used_ = 0;
};

// Every thick segment becomes a wall: its top edge and the vertical edges at its ends, a
// vertical edge shared with any segment that already joins the same two points.
void ExtrudeThicknesses(DxfTables& t) {
  std::vector<TAcadLineBlk>& lines = t.EntityLines;
  const size_t count = lines.size();
  size_t thick = 0;
  for (const TAcadLineBlk& line : lines) thick += line.atsumi != 0.0;
  lines.reserve(count + 3 * thick);  // a top edge and at most two vertical edges each
  EndpointIndex index(lines, count + 3 * thick);
  const TAcadPoint none{0.0L, 0.0L, 0.0L};
  auto append = [&](const TAcadPoint& st, const TAcadPoint& ed, std::int16_t convtype) {
    lines.push_back(Segment(st, ed, none, 0.0, convtype));
    index.add(lines.size() - 1);
  };
  for (size_t i = 0; i < count; ++i) {
    if (lines[i].atsumi == 0.0) continue;
    const TAcadPoint st = lines[i].st, ed = lines[i].ed;
    const TAcadPoint d = lines[i].code210 * static_cast<long double>(lines[i].atsumi);
    const TAcadPoint stTop = st + d, edTop = ed + d;
    append(stTop, edTop, 1);
    if (!index.joins(st, stTop)) append(st, stTop, 2);
    if (!index.joins(ed, edTop)) append(ed, edTop, 2);
  }
}

}  // namespace

int ArcToLines(std::vector<TAcadLineBlk>& lines, const TAcadPoint& centre, const TAcadPoint& n,
               int chordsPerTurn, double thickness, double endAngle, double startAngle,
               double radius) {
  return ArcChords(lines, centre, n, chordsPerTurn, thickness, endAngle, startAngle, radius);
}

namespace {

// An upper bound of the segments that curves and polylines add, so the table grows once.
size_t FlattenedSegmentBound(const DxfTables& t, int chordsPerTurn) {
  const size_t perCurve = static_cast<size_t>(chordsPerTurn) + 1;
  size_t bound = (t.EntityCircles.size() + t.EntityArcs.size() + t.EntityEllipses.size()) * perCurve;
  for (const TLwpEle& v : t.EntityVertices) bound += v.code42 != 0.0 ? perCurve : 1;
  return bound + t.EntityPolylines.size() * perCurve;  // closing segments
}

}  // namespace

void FlattenEntities(DxfTables& tables, int chordsPerTurn, bool extrude) {
  tables.EntityLines.reserve(tables.EntityLines.size() + FlattenedSegmentBound(tables, chordsPerTurn));
  FlattenCirclesAndArcs(tables, chordsPerTurn);
  FlattenEllipses(tables, chordsPerTurn);
  FlattenPolylines(tables, chordsPerTurn);
  FlattenBlockReferences(tables, chordsPerTurn);
  if (extrude) ExtrudeThicknesses(tables);
}

std::vector<TLineEnt> CopyBuildingLines(const std::vector<TAcadLineBlk>& lines) {
  std::vector<TLineEnt> building;
  building.reserve(lines.size());
  for (const TAcadLineBlk& line : lines) {
    TLineEnt edge;
    edge.st = line.st;
    edge.ed = line.ed;
    edge.atumi = line.atsumi;
    edge.code210 = line.code210;
    building.push_back(edge);
  }
  return building;
}

}  // namespace umbra
