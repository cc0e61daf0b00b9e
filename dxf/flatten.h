// dxf/flatten.h — turning read entities into straight 3-D world segments.
#pragma once

#include <vector>

#include "dxf/tables.h"
#include "geom/point.h"

namespace umbra {

inline constexpr int kChordsPerTurn = 64;

// Appends the chords of an arc (angles in radians in the object system of n) to lines;
// returns how many were appended.
int ArcToLines(std::vector<TAcadLineBlk>& lines, const TAcadPoint& centre, const TAcadPoint& n,
               int chordsPerTurn, double thickness, double endAngle, double startAngle,
               double radius);

// Circles and arcs, ellipses, polylines, the blocks placed by the references (INSERT and
// MINSERT, nested ones included: see dxf/blocks.h; a reference that CheckDrawing refuses
// adds nothing), then (when extrude) the walls of thick segments, all appended to
// tables.EntityLines after the LINEs read from the file.
void FlattenEntities(DxfTables& tables, int chordsPerTurn, bool extrude);

// The building edge table: one TLineEnt per EntityLines record, in order, with id 0.
std::vector<TLineEnt> CopyBuildingLines(const std::vector<TAcadLineBlk>& lines);

}  // namespace umbra
