// sky/exact_sky.h — the sky factor of a point seen against straight edges, exactly: each edge
// and the eye span a plane, so along the edge tan(elevation) is a sinusoid of the azimuth,
// and the open share of the orthographic map is integrated in closed form between the
// azimuths where the upper envelope of the edges changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/point.h"

namespace umbra {

// The share of the sky left open, percent: 100 (1 - (1 / 2 pi) integral of sin^2 of the
// silhouette's elevation over the azimuth). eye: the point, z its height (drawing units).
// Parts of edges below the eye's height hide nothing. The edges must lie on or in the
// buildings: the silhouette of a solid is the upper envelope of its edges.
double ExactSkyFactor(const std::vector<TLineEnt>& edges, const TAcadPoint& eye);

// Which side the safe rounding of the triangle method takes: the plan's value rounded down,
// the conforming building's rounded up.
enum class SkyRole { kPlan, kConforming };

// A value in percent rounded to three decimals toward the safe side of the role.
double SafeSideRound(double percent, SkyRole role);

// The map the comparison's triangle method measures on, and its report draws: 50 paper
// millimetres in radius at 1:100 (R = 5000 drawing units). The map's texts then quote the
// same value the comparison's table does.
inline constexpr double kCheckMapRadius = 50.0;
inline constexpr double kCheckMapScale = 100.0;

// The triangle method's value of one point as the sky maps take it (the chord triangles for
// the plan, the tangent triangles for the conforming building), unrounded, percent; empty with
// why set when the method gives nothing. trueNorth in degrees counter-clockwise from +X.
std::optional<double> TriangleSkyFactor(const std::vector<TLineEnt>& edges, const TAcadPoint& eye,
                                        SkyRole role, double trueNorth, std::string* why = nullptr);

}  // namespace umbra
