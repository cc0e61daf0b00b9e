// refs/height_field_sky.h — the sky factor of a point seen against a solid given only as its
// height over the plan (a formula written out by hand for a test), found by marching along the
// rays of many azimuths: no pieces, no edges, no silhouette. Used by the tests as the true
// value of the conforming buildings the slant planes make.
#pragma once

#include <functional>
#include <optional>

namespace umbra::refs {

// The height of the solid's roof at a plan place (drawing units), or nothing where the solid
// does not stand. The solid stands from the base up to it.
using RoofHeight = std::function<std::optional<double>(double x, double y)>;

// The share of the sky, percent, that the solid leaves open from the eye (x, y, z): for each
// of azimuths equal slivers the highest elevation of the roof or of the foot of a wall at
// base seen along its centre ray, sampled every step out to reach; an azimuth whose highest
// hidden elevation is h leaves cos^2 h of its sliver open.
double ReferenceRoofSkyFactor(const RoofHeight& roof, double base, double x, double y, double z,
                              double reach, double step, int azimuths = 7200);

}  // namespace umbra::refs
