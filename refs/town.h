// refs/town.h — a generated town of flat-roofed buildings, drawn as the host CAD holds them
// (closed thick LWPOLYLINEs) and flattened into building edges as a selection is.
#pragma once

#include <cstdint>
#include <vector>

#include "dxf/tables.h"
#include "geom/point.h"

namespace umbra::refs {

struct TownOptions {
  int buildings = 100;
  std::uint32_t seed = 1;
  // Distance between neighbouring plots, millimetres. At 45 m the winter-morning shadows of
  // the taller buildings reach their neighbours and those of the lower ones do not.
  long double pitch = 45000.0L;
  // Zero-height edges laid over the town after its buildings, as a drawing read without a
  // layer filter brings them: the two edges of every street, dimension lines beside the
  // buildings, hatching in the yards and trees (circles of chords), added until the town
  // holds this many edges in all. 0 draws none.
  int totalEdges = 0;
};

// How many buildings of each kind the town holds.
struct TownCounts {
  int boxes = 0;
  int lShapes = 0;
  int curved = 0;      // a box with one wall bowed out or in (a bulge)
  int courtyards = 0;  // an outer and an inner closed polyline of the same height
};

struct Town {
  DxfTables drawing;             // the LWPOLYLINEs, then their flattened and extruded edges
  std::vector<TLineEnt> edges;   // CopyBuildingLines of the flattened drawing
  // The base edges of each closed polyline as flattening made them: chained, but the chords
  // of a side bowed clockwise run from its end back to its start.
  std::vector<std::vector<TLineEnt>> footprints;
  TownCounts counts;
  // The street edges among the zero-height edges, the first of them laid along y = pitch.
  std::vector<TLineEnt> streetEdges;
};

// Buildings on a jittered grid of plots, one per plot, row by row. Corners lie on whole
// millimetres and heights are whole storeys of 3 m (6 m to 30 m), so that fronts built to the
// street line and equal heights give collinear walls and shadow edges, as real blocks do.
// Some buildings are turned on their plot. The same options always give the same town.
Town MakeTown(const TownOptions& options);

// The box of the town's edges in plan.
struct PlanBox {
  long double minX, minY, maxX, maxY;
};
PlanBox TownPlanBox(const Town& town);

// A lattice of columns x rows points over the town's plan box, column by column, off the
// plot grid so that points fall in streets, in yards and beside walls alike.
std::vector<TAcadPoint> TownLattice(const Town& town, int columns, int rows);

}  // namespace umbra::refs
