// refs/sky_reference.h — the sky factor of a measurement point found another way than by
// the sky map: for each of many azimuths the highest elevation at which buildings hide the
// sky, decided analytically per wall, and the open part of the map circle integrated over
// the azimuths. Used by the tests as the true value and by the benchmark as the plain way.
#pragma once

#include <vector>

#include "geom/point.h"

namespace umbra::refs {

// A flat-roofed building: a closed footprint (vertices in order, not repeated) from height 0
// up to height, drawing units.
struct SkyPrism {
  std::vector<TAcadPoint> footprint;
  long double height = 0.0L;
};

// The building edges a selection of such buildings gives: per building its base edges, its
// top edges, then its vertical corner edges.
std::vector<TLineEnt> PrismEdges(const std::vector<SkyPrism>& prisms);

// The share of the map circle, in percent, left open by the buildings seen from point on the
// plane at planeHeight. In the orthographic map the directions of azimuth a that lie above
// elevation h fill the radii below R cos h, so an azimuth whose highest hidden elevation is h
// leaves cos^2 h of its sliver open; the slivers are the centres of azimuths equal steps.
// A ray into a footprint that holds the point or has it on its boundary is hidden up to the
// zenith (the roof).
double ReferenceSkyFactor(const std::vector<SkyPrism>& prisms, const TAcadPoint& point,
                          double planeHeight, int azimuths = 36000);

// The same with every edge whose ends both lie above the plane taken as a wall hanging from
// it down to the plane (a building's top edges give its walls; roofs are not modelled, so the
// point must not lie inside a footprint).
double ReferenceSkyFactorWalls(const std::vector<TLineEnt>& edges, const TAcadPoint& point,
                               double planeHeight, int azimuths = 36000);

}  // namespace umbra::refs
