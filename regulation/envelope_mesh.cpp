// regulation/envelope_mesh.cpp — the envelope as a closed skin of 3-D faces: each band's roof
// at its height and its floor on the ground, and the walls where its height differs from what
// stands beside it (a lower band, or nothing at the site's outline).
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "geom/tolerance.h"
#include "regulation/envelope_study.h"

namespace umbra {
namespace {

// Edges are found beside one another through a table of squares of this side, drawing units.
constexpr long double kEdgeBucket = kEnvelopeGrid;

struct BandEdge {
  size_t band = 0;
  TAcadPoint a, b;
};

long long BucketKey(long long ix, long long iy) { return ix * 4000003LL + iy; }

class EdgeTable {
 public:
  explicit EdgeTable(const std::vector<BandEdge>& edges) : edges_(edges) {
    for (size_t i = 0; i < edges.size(); ++i)
      forBuckets(edges[i], [&](long long key) { buckets_[key].push_back(i); });
  }

  // The edges whose buckets meet this edge's, each once.
  std::vector<size_t> near(const BandEdge& edge) const {
    std::vector<size_t> found;
    forBuckets(edge, [&](long long key) {
      const auto it = buckets_.find(key);
      if (it != buckets_.end()) found.insert(found.end(), it->second.begin(), it->second.end());
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  template <typename F>
  void forBuckets(const BandEdge& e, F f) const {
    const auto lo = [](long double v) {
      return static_cast<long long>(std::floor((v - kCollinear) / kEdgeBucket));
    };
    const auto hi = [](long double v) {
      return static_cast<long long>(std::floor((v + kCollinear) / kEdgeBucket));
    };
    for (long long ix = lo(std::min(e.a.x, e.b.x)); ix <= hi(std::max(e.a.x, e.b.x)); ++ix)
      for (long long iy = lo(std::min(e.a.y, e.b.y)); iy <= hi(std::max(e.a.y, e.b.y)); ++iy)
        f(BucketKey(ix, iy));
  }

  const std::vector<BandEdge>& edges_;
  std::unordered_map<long long, std::vector<size_t>> buckets_;
};

TAcadPoint At(const TAcadPoint& p, long double z) { return MakePoint(p.x, p.y, z); }

void AddFace(DxfItems& items, const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
             const TAcadPoint& d, int invisible) {
  DxfFace3D face = FaceThrough(kEnvelopeMeshLayer, a, b, c, d);
  if (invisible != 0) face.invisibleEdges = invisible;
  AddFace3D(items, face);
}

// A flat convex ring at height z as quads fanned from its first corner (the last a triangle
// when the corners are even in number), the edges inside the ring hidden. Up-facing when the
// ring turns counter-clockwise; reversed for the floor.
void AddFlat(DxfItems& items, std::vector<TAcadPoint> ring, long double z, bool reversed) {
  if (reversed) std::reverse(ring.begin(), ring.end());
  const size_t n = ring.size();
  for (size_t i = 1; i + 1 < n; i += 2) {
    const size_t j = std::min(i + 2, n - 1);
    // Edge 1 (first corner to ring[i]) is inside unless i is 1; edge 4 (ring[j] back to the
    // first corner) is inside unless j closes the ring.
    int invisible = 0;
    if (i > 1) invisible |= 1;
    if (j < n - 1) invisible |= 8;
    AddFace(items, At(ring[0], z), At(ring[i], z), At(ring[i + 1], z), At(ring[j], z), invisible);
  }
}

// The walls along one edge of a band of height h: from the height beside it (the highest band
// that shares that stretch of the edge, or the ground) up to h, where that is lower.
void AddWalls(DxfItems& items, const BandEdge& edge, long double h,
              const std::vector<BandEdge>& edges, const std::vector<EnvelopeBand>& bands,
              const EdgeTable& table) {
  const TAcadPoint along = edge.b - edge.a;
  const long double length = std::hypot(along.x, along.y);
  if (length <= kCollinear) return;
  const long double ux = along.x / length, uy = along.y / length;
  const auto offset = [&](const TAcadPoint& p) { return ux * (p.y - edge.a.y) - uy * (p.x - edge.a.x); };
  const auto param = [&](const TAcadPoint& p) { return ux * (p.x - edge.a.x) + uy * (p.y - edge.a.y); };
  struct Beside {
    long double s0, s1, height;
  };
  std::vector<Beside> beside;
  std::vector<long double> cuts = {0.0L, length};
  for (size_t k : table.near(edge)) {
    const BandEdge& other = edges[k];
    if (other.band == edge.band) continue;
    if (std::fabs(offset(other.a)) > kCollinear || std::fabs(offset(other.b)) > kCollinear) continue;
    const long double s0 = std::max(0.0L, std::min(param(other.a), param(other.b)));
    const long double s1 = std::min(length, std::max(param(other.a), param(other.b)));
    if (s1 - s0 <= kCollinear) continue;
    beside.push_back({s0, s1, bands[other.band].height});
    cuts.push_back(s0), cuts.push_back(s1);
  }
  std::sort(cuts.begin(), cuts.end());
  // Stretches of one height beside are written as one wall.
  long double runStart = 0.0L, runLow = -1.0L;
  const auto flush = [&](long double end) {
    if (runLow >= 0.0L && runLow < h && end - runStart > kCollinear) {
      const TAcadPoint p = edge.a + along * (runStart / length), q = edge.a + along * (end / length);
      AddFace(items, At(p, runLow), At(q, runLow), At(q, h), At(p, h), 0);
    }
  };
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i + 1] - cuts[i] <= kCollinear) continue;
    const long double middle = (cuts[i] + cuts[i + 1]) / 2.0L;
    long double low = 0.0L;
    for (const Beside& b : beside)
      if (b.s0 < middle && middle < b.s1) low = std::max(low, b.height);
    if (low != runLow) {
      flush(cuts[i]);
      runStart = cuts[i], runLow = low;
    }
  }
  flush(length);
}

}  // namespace

void AddEnvelopeMesh(DxfItems& items, const std::vector<EnvelopeBand>& bands) {
  std::vector<BandEdge> edges;
  for (size_t i = 0; i < bands.size(); ++i) {
    const std::vector<TAcadPoint>& ring = bands[i].outline;
    for (size_t k = 0; k < ring.size(); ++k) edges.push_back({i, ring[k], ring[(k + 1) % ring.size()]});
  }
  const EdgeTable table(edges);
  for (size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].outline.size() < 3) continue;
    AddFlat(items, bands[i].outline, bands[i].height, false);
    AddFlat(items, bands[i].outline, 0.0L, true);
  }
  for (const BandEdge& edge : edges) AddWalls(items, edge, bands[edge.band].height, edges, bands, table);
}

}  // namespace umbra
