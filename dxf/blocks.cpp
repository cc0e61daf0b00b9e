// dxf/blocks.cpp — walking the blocks that references place, and checking a selection.
#include "dxf/blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "dxf/flatten.h"
#include "geom/tolerance.h"

namespace umbra {

// Uses the 3x3 part alone and leaves the shift out. place() needs this to turn and scale a block's
// base before the shift, which depends on the result, can be worked out.
TAcadPoint BlockPlacement::applyVector(const TAcadPoint& v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The placement that does inner first and this one second, so the order of the operands matters.
// With this one scaling by 2 and shifting by (10, 0, 0), an inner shift of (3, 0, 0) comes out as
// 2 * 3 + 10 = 16 along x.
BlockPlacement BlockPlacement::after(const BlockPlacement& inner) const {
  BlockPlacement out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out.m[i][j] = m[i][0] * inner.m[0][j] + m[i][1] * inner.m[1][j] + m[i][2] * inner.m[2][j];
  out.shift = apply(inner.shift);
  return out;
}

namespace {

// The records of one block definition (the first of that name).
struct BlockRecords {
  const TBlockBlk* block = nullptr;
  // These lists borrow pointers into the DxfTables, so the tables must outlive the index and must
  // not be resized while it is in use.
  std::vector<const TAcadLineBlk*> lines;
  std::vector<const TCircleBlk*> circles;
  std::vector<const TArcBlk*> arcs;
  std::vector<const TLwpBlk*> polylines;
  std::vector<const TEllipseBlk*> ellipses;
  std::vector<const TInsertBlk*> inserts;
  long segments = 0;  // about how many segments one placement of it adds (curves as chords)
};

// Groups the flat block tables by block name once, so that each placement in a walk finds its
// records without scanning the tables. The definitions are entered before the records, since a
// record is filed only under a name already known.
class BlockIndex {
 public:
  explicit BlockIndex(const DxfTables& t) {
    for (const TBlockBlk& block : t.BlockTable) byName_.try_emplace(block.name).first->second.block = &block;
    // Each curve is charged a full turn of chords whatever its sweep, so a short arc counts as
    // much as a circle.
    constexpr long kCurve = kChordsPerTurn + 1;
    const auto add = [&](const auto& table, auto member, long segments) {
      for (const auto& record : table) {
        // A record whose block name has no definition is left out, of the lists and of the segment
        // estimate alike.
        BlockRecords* found = find(record.bname);
        if (!found) continue;
        (found->*member).push_back(&record);
        found->segments += segments;
      }
    };
    add(t.BlockLines, &BlockRecords::lines, 1);
    add(t.BlockCircles, &BlockRecords::circles, kCurve);
    add(t.BlockArcs, &BlockRecords::arcs, kCurve);
    add(t.BlockPolylines, &BlockRecords::polylines, 1);  // its closing side
    add(t.BlockEllipses, &BlockRecords::ellipses, kCurve);
    add(t.BlockInserts, &BlockRecords::inserts, 0);  // counted where it places its block
    for (const TLwpEle& v : t.BlockVertices) {
      vertices_[v.ihand].push_back(&v);
      // The owner number serves as a key for the vertex lists and as a position in BlockPolylines.
      // A negative one turns into a huge size_t and fails the bounds test, so it adds nothing to
      // the estimate.
      const auto owner = static_cast<size_t>(v.ihand);
      if (owner < t.BlockPolylines.size())
        if (BlockRecords* found = find(t.BlockPolylines[owner].bname))
          found->segments += v.code42 != 0.0 ? kCurve : 1;
    }
  }

  const BlockRecords* find(const std::string& name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() || !it->second.block ? nullptr : &it->second;
  }
  BlockRecords* find(const std::string& name) {
    const auto it = byName_.find(name);
    return it == byName_.end() || !it->second.block ? nullptr : &it->second;
  }
  const std::vector<const TLwpEle*>& vertices(std::int32_t owner) const {
    // A shared empty list lets the method return a reference even for a polyline without vertices.
    static const std::vector<const TLwpEle*> none;
    const auto it = vertices_.find(owner);
    return it == vertices_.end() ? none : it->second;
  }

 private:
  std::unordered_map<std::string, BlockRecords> byName_;
  std::unordered_map<std::int32_t, std::vector<const TLwpEle*>> vertices_;
};

// Ten significant digits, for the wording of refusals only; nothing is computed from the text.
std::string Number(long double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.10Lg", v);
  return text;
}

// The command-line text begins with a prefix that depends only on shown. CheckDrawing relies on
// this when it cuts the prefix off to get the bare reason.
Failure Refusal(const std::string& shown, const std::string& window, const std::string& words) {
  return Failure{FailureKind::kBadInput, "DxfReport", window, "cannot use '" + shown + "': " + words};
}

// The tolerance scales with n.z, so the vector need not have unit length. The test n.z > 0 turns
// away (0, 0, -1) and also the zero vector, which would pass the first two comparisons; a NaN
// fails as well.
bool IsWorldZ(const TAcadPoint& n) {
  return std::fabs(n.x) <= kWorldZExtrusion * n.z && std::fabs(n.y) <= kWorldZExtrusion * n.z &&
         n.z > 0;
}

// The walk over the references of the selection and of the blocks they place.
class Walk {
 public:
  using Visit = std::function<void(const PlacedBlock&, const BlockRecords&)>;
  Walk(const DxfTables& t, const BlockIndex& index, std::string shown, bool stopAtRefusal,
       Visit visit)
      : t_(t), index_(index), shown_(std::move(shown)), stop_(stopAtRefusal), visit_(std::move(visit)) {}

  // The first refusal, if any.
  std::optional<Failure> run(int* references) {
    const BlockPlacement world;
    // Only the selection's own references are counted, not nested ones, and the one that ends the
    // walk is included.
    for (const TInsertBlk& r : t_.EntityInserts) {
      if (references) ++*references;
      if (!place(r, world, r.layer)) break;
    }
    return failure_;
  }
  bool overflowed() const { return overflow_; }

 private:
  // False when the walk ends here.
  bool place(const TInsertBlk& r, const BlockPlacement& outer, const std::string& layer) {
    const auto where = [&] { return "a block reference on layer '" + layer + "' (block '" + r.name + "')"; };
    const auto jWhere = [&] { return "画層「" + layer + "」のブロック参照「" + r.name + "」"; };
    if (!IsWorldZ(r.code210))
      return refuse(jWhere() + "は押し出し方向が(0,0,1)ではありません．平面に置かれた参照だけを読みます．",
                    where() + " has extrusion (" + Number(r.code210.x) + ", " +
                        Number(r.code210.y) + ", " + Number(r.code210.z) +
                        "); only (0, 0, 1) is read");
    const BlockRecords* records = index_.find(r.name);
    if (!records)
      return refuse(jWhere() + "のブロック定義がありません．",
                    where() + " names a block the drawing does not define");
    // Only blocks still being placed are compared, so a block may be used many times side by side.
    // If A holds B and B holds A, the second A is refused here, which keeps the recursion finite.
    if (std::any_of(stack_.begin(), stack_.end(), [&](const std::string* n) { return *n == r.name; }))
      return refuse("ブロック「" + r.name + "」がそれ自身を含んでいます．",
                    "the block '" + r.name + "' contains itself (placed by a reference on layer '" +
                        layer + "')");

    const long double a = static_cast<long double>(r.rotate) * kDegToRad;
    const long double c = std::cos(a), s = std::sin(a);
    BlockPlacement local;
    // The scale acts along the block's own axes before the rotation. With a 90 degree turn and a
    // scale of (2, 1, 1), the block's x unit vector becomes (0, 2, 0).
    local.m[0][0] = c * r.scale.x, local.m[0][1] = -s * r.scale.y, local.m[0][2] = 0;
    local.m[1][0] = s * r.scale.x, local.m[1][1] = c * r.scale.y, local.m[1][2] = 0;
    local.m[2][0] = 0, local.m[2][1] = 0, local.m[2][2] = r.scale.z;
    // Where the block's base point lands under turn and scale; subtracting it from the shift below
    // puts the base exactly on the insertion point.
    const TAcadPoint base = local.applyVector(records->block->base);
    // A count of zero or less still places the block once.
    const int columns = std::max<int>(1, r.columns), rows = std::max<int>(1, r.rows);
    // Pushed only after the checks above have passed, and popped on each way out below, so the
    // stack holds just the chain of open blocks.
    stack_.push_back(&r.name);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // The extra 1 charges empty blocks too, so nested arrays of nothing also reach the limit.
        // A block of 10 lines in a 3 by 4 array costs 12 * 11 = 132. The test comes before the
        // visit, so no placement beyond the limit is handed on.
        placed_ += 1 + records->segments;
        if (placed_ > kMostPlacedSegments) {
          // Set directly, not through refuse(): this replaces an earlier refusal and ends the walk
          // even when stop_ is false.
          failure_ = Refusal(shown_, "ブロック参照から作られる図形が多すぎます．",
                             "the block references make more than " +
                                 std::to_string(kMostPlacedSegments) + " segments");
          overflow_ = true;
          stack_.pop_back();
          return false;
        }
        // The array's spacing runs along the reference's rotated axes, unscaled.
        const long double dx = column * static_cast<long double>(r.columnSpacing);
        const long double dy = row * static_cast<long double>(r.rowSpacing);
        // With a 90 degree turn and a column spacing of 100, column 2 has dx = 200 and moves by
        // (0, 200, 0).
        local.shift = r.base + TAcadPoint{c * dx - s * dy, s * dx + c * dy, 0} - base;
        const BlockPlacement placement = outer.after(local);
        visit_(PlacedBlock{r.name, placement, layer}, *records);
        // The block itself is visited before the blocks nested in it. The nested layer is resolved
        // against the layer already resolved here, so it carries down through several levels.
        for (const TInsertBlk* nested : records->inserts) {
          if (!place(*nested, placement, EffectiveLayer(nested->layer, layer))) {
            stack_.pop_back();
            return false;
          }
        }
      }
    }
    stack_.pop_back();
    return true;
  }

  // Keeps the first refusal. When the walk is not to stop, true lets the caller pass over this
  // reference and go on with the next.
  bool refuse(const std::string& window, const std::string& words) {
    if (!failure_) failure_ = Refusal(shown_, window, words);
    return !stop_;
  }

  const DxfTables& t_;
  const BlockIndex& index_;
  const std::string shown_;
  const bool stop_;
  Visit visit_;
  std::vector<const std::string*> stack_;  // names of the blocks being placed
  // Runs on over the whole walk, so the limit holds for all references together.
  long placed_ = 0;
  bool overflow_ = false;
  std::optional<Failure> failure_;
};

// The first coordinate no site has among the records checked.
class CoordinateCheck {
 public:
  // Keeps a reference to shown, which must outlive the check.
  explicit CoordinateCheck(const std::string& shown) : shown_(shown) {}

  void point(const TAcadPoint& p, const std::string& layer) {
    for (long double v : {p.x, p.y, p.z}) {
      if (failure_) return;
      // Finiteness is tested first because a NaN compares false with the limit and would slip past
      // the distance test.
      if (!std::isfinite(v)) notFinite(layer);
      else if (std::fabs(v) > kFarthestCoordinate) tooFar(v, layer);
    }
  }
  void length(long double v, const std::string& layer) {
    if (!std::isfinite(v)) notFinite(layer);
    else if (std::fabs(v) > kFarthestCoordinate) tooFar(v, layer);
  }
  // For angles, thicknesses, bulges and ratios, which need only be finite; the distance limit does
  // not apply to them.
  void value(long double v, const std::string& layer) {
    if (!std::isfinite(v)) notFinite(layer);
  }

  // The records of the selection (identity placement) or of a placed block.
  template <typename Polylines, typename Vertices>
  void records(const BlockPlacement& p, const std::string& placing, const auto& lines,
               const auto& circles, const auto& arcs, const Polylines& polylines,
               const Vertices& verticesOf, const auto& ellipses) {
    const long double stretch = Stretch(p);
    for (const auto& item : lines) {
      const TAcadLineBlk& l = Deref(item);
      const std::string& layer = EffectiveLayer(l.layer, placing);
      point(p.apply(l.st), layer), point(p.apply(l.ed), layer), value(l.atsumi, layer);
    }
    const auto round = [&](const auto& c) {
      const std::string& layer = EffectiveLayer(c.layer, placing);
      // The centre is given in the entity's own axes, so it is brought to world axes before the
      // block's placement is applied.
      point(p.apply(OcsToWcs(c.center, c.code210)), layer);
      length(c.hankei * stretch, layer), value(c.atsumi, layer);
    };
    for (const auto& item : circles) round(Deref(item));
    for (const auto& item : arcs) {
      const TArcBlk& a = Deref(item);
      round(a), value(a.st, EffectiveLayer(a.layer, placing)), value(a.ed, EffectiveLayer(a.layer, placing));
    }
    for (const auto& item : polylines) {
      const TLwpBlk& pl = Deref(item);
      const std::string& layer = EffectiveLayer(pl.layer, placing);
      const OcsBasis basis = OcsBasis::Of(pl.code210);
      // The elevation is checked by itself, so a bad one is found even when the polyline has no
      // vertices.
      value(pl.atsumi, layer), point({0, 0, pl.Koudo}, layer);
      for (const TLwpEle* v : verticesOf(pl)) {
        TAcadPoint local = v->code10;
        // A flat polyline takes its height from the polyline record; only a 3D one keeps the z of
        // each vertex.
        if (!(pl.code70 & kPolyline3D)) local.z = pl.Koudo;
        point(p.apply(basis.toWorld(local)), layer), value(v->code42, layer);
      }
    }
    for (const auto& item : ellipses) {
      const TEllipseBlk& e = Deref(item);
      const std::string& layer = EffectiveLayer(e.layer, placing);
      // The endpoint is a vector from the centre, so it is lengthened by the bound and not placed
      // as a point.
      point(p.apply(e.center), layer), point(e.endpoint * stretch, layer);
      value(e.henpei, layer), value(e.kaisi, layer), value(e.owari, layer);
    }
  }

  std::optional<Failure> failure_;

 private:
  // The two overloads let records() run the same loops over the selection's tables of records and
  // a block's lists of pointers.
  template <typename T> static const T& Deref(const T& r) { return r; }
  template <typename T> static const T& Deref(const T* r) { return *r; }
  // An upper bound of how much the placement lengthens a vector.
  static long double Stretch(const BlockPlacement& p) {
    // The root of the sum of squares is never less than the true lengthening, and may be more: the
    // identity gives about 1.73, so a radius of 1000 is tested as about 1732.
    long double sum = 0;
    for (const auto& row : p.m)
      for (long double v : row) sum += v * v;
    return std::sqrt(sum);
  }
  void notFinite(const std::string& layer) {
    if (!failure_)
      failure_ = Refusal(shown_, "画層「" + layer + "」の図形の座標が数ではありません．",
                         "an entity on layer '" + layer + "' has a coordinate that is not a finite number");
  }
  void tooFar(long double v, const std::string& layer) {
    if (!failure_)
      failure_ = Refusal(shown_,
                         "画層「" + layer + "」の図形の座標(" + Number(v) +
                             ")が±1e9 mmを超えています．このような敷地はありません．",
                         "an entity on layer '" + layer + "' has the coordinate " + Number(v) +
                             ", beyond ±1e9 mm: no site lies so far");
  }
  const std::string& shown_;
};

}  // namespace

DrawingCheck CheckDrawing(const DxfTables& t, const std::string& shown) {
  DrawingCheck check;
  CoordinateCheck coordinates(shown);
  std::unordered_map<std::int32_t, std::vector<const TLwpEle*>> vertices;
  for (const TLwpEle& v : t.EntityVertices) vertices[v.ihand].push_back(&v);
  const auto verticesOf = [&](const TLwpBlk& pl) -> const std::vector<const TLwpEle*>& {
    static const std::vector<const TLwpEle*> none;
    const auto it = vertices.find(pl.ihand);
    return it == vertices.end() ? none : it->second;
  };
  const BlockPlacement world;
  const std::string zero = "0";  // a record of the selection on layer "0" is on "0"
  coordinates.records(world, zero, t.EntityLines, t.EntityCircles, t.EntityArcs,
                      t.EntityPolylines, verticesOf, t.EntityEllipses);
  for (const TTextBlk& text : t.EntityTexts) {
    coordinates.point(text.pt10, text.layer), coordinates.point(text.pt11, text.layer);
    coordinates.value(text.code40, text.layer), coordinates.value(text.code50, text.layer);
  }
  for (const TInsertBlk& r : t.EntityInserts) coordinates.point(r.base, r.layer);
  // The selection's own coordinates are settled before any block is walked, so a failure here
  // leaves references uncounted.
  if (coordinates.failure_) {
    check.failure = coordinates.failure_;
    // Building a refusal with no words gives exactly the prefix, whose length is cut off to leave
    // the reason.
    check.reason = check.failure->commandLine.substr(Refusal(shown, "", "").commandLine.size());
    return check;
  }

  const BlockIndex index(t);
  Walk walk(t, index, shown, true, [&](const PlacedBlock& placed, const BlockRecords& records) {
    // After a bad coordinate the visits do nothing, yet the walk goes on, so the references are
    // still counted and a later structural refusal can be found.
    if (coordinates.failure_) return;
    coordinates.records(placed.placement, placed.layer, records.lines, records.circles,
                        records.arcs, records.polylines,
                        [&](const TLwpBlk& pl) -> const std::vector<const TLwpEle*>& {
                          return index.vertices(pl.ihand);
                        },
                        records.ellipses);
  });
  check.failure = walk.run(&check.references);
  // A refusal from the walk takes precedence over a bad coordinate inside a block, even if the
  // coordinate was met first.
  if (!check.failure) check.failure = coordinates.failure_;
  if (check.failure) check.reason = check.failure->commandLine.substr(Refusal(shown, "", "").commandLine.size());
  return check;
}

void ForEachPlacedBlock(const DxfTables& tables,
                        const std::function<void(const PlacedBlock&)>& visit) {
  const BlockIndex index(tables);
  // Counted first, so that references too many to place add nothing rather than a part.
  Walk count(tables, index, "", false, [](const PlacedBlock&, const BlockRecords&) {});
  count.run(nullptr);
  if (count.overflowed()) return;
  // Refusals do not stop this walk: a reference that cannot be placed is skipped and the others
  // are still visited. Each PlacedBlock is a temporary, so the visitor must copy what it wants to
  // keep.
  Walk walk(tables, index, "", false,
            [&](const PlacedBlock& placed, const BlockRecords&) { visit(placed); });
  walk.run(nullptr);
}

}  // namespace umbra
