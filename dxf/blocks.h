// dxf/blocks.h — block references (INSERT, MINSERT): the blocks they place and where, and
// the check that a selection can be used before anything is computed from it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dxf/tables.h"
#include "support/failure.h"
#include "geom/point.h"

namespace umbra {

// No site lies farther from the drawing's origin than this (drawing units, millimetres:
// 1000 km). A coordinate beyond it is a stray or broken entity, and the computations'
// grids and reals are not made for it.
inline constexpr long double kFarthestCoordinate = 1e9L;
// References whose blocks would make more segments than this (nested arrays multiply; a
// curve counts as its chords) are refused rather than filling the memory.
inline constexpr long kMostPlacedSegments = 1'000'000;

// world = linear · p + shift
struct BlockPlacement {
  long double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TAcadPoint shift;

  TAcadPoint apply(const TAcadPoint& p) const { return applyVector(p) + shift; }
  TAcadPoint applyVector(const TAcadPoint& v) const;
  // this after inner: p → this(inner(p))
  BlockPlacement after(const BlockPlacement& inner) const;
};

// One block placed in the world by a reference of the selection, or by a reference nested in
// a placed block. layer is what its entities on layer "0" take (the reference's own layer,
// passed down through nested references on layer "0" as CAD programs do).
struct PlacedBlock {
  const std::string& name;
  const BlockPlacement& placement;
  const std::string& layer;
};

// What the references of a selection make, and whether the selection can be used.
struct DrawingCheck {
  int references = 0;  // references of the selection (nested ones are parts of these)
  std::optional<Failure> failure;  // its command line: "cannot use '<shown>': " + reason
  std::string reason;              // the refusal in words, names from the drawing included
};

// Checks the ENTITIES-section records (what the person selected) and every block their
// references place, before anything is computed: refused, with one line naming the layer,
// are a reference whose extrusion is not world Z, one to a block the drawing does not
// define, a block that contains itself, references that make more than kMostPlacedSegments
// segments, and a coordinate beyond ±kFarthestCoordinate or not finite (thicknesses, bulges
// and angles only when not finite). shown names the drawing in the command line's words.
DrawingCheck CheckDrawing(const DxfTables& tables, const std::string& shown);

// Visits every placed block, outermost first. A reference that CheckDrawing refuses is
// skipped with all it holds; references that make more than kMostPlacedSegments segments
// place nothing at all.
void ForEachPlacedBlock(const DxfTables& tables,
                        const std::function<void(const PlacedBlock&)>& visit);

// "0" takes the layer of what places it.
inline const std::string& EffectiveLayer(const std::string& own, const std::string& placing) {
  return own == "0" ? placing : own;
}

}  // namespace umbra
