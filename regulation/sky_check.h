// regulation/sky_check.h — the sky-factor comparison that may stand in for the slant-plane
// limits: at every measurement point the law places, the plan's sky factor must be at least
// that of the conforming building, the building that just fits the slant planes.
//
// A comparison is made per regulation (road, adjacent land, north) and, where roads of
// different widths split the site, per area. Each holds its part of the site, the
// conforming building over that part as convex pieces under planes, the plan cut to the
// same part, and its measurement points. The sky factor of a point is taken two ways: exactly
// from the straight edges (sky/exact_sky.h), and by the triangle method of the sky maps with
// its safe-side rounding (the plan rounded down, the conforming building rounded up, to
// three decimals in percent); the verdict compares the rounded values, and equality passes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/point.h"
#include "regulation/height_pieces.h"
#include "regulation/slant_zones.h"
#include "support/failure.h"
#include "support/run_hooks.h"

namespace umbra {

enum class SlantKind { kRoad, kAdjacent, kNorth };

// "road", "adjacent", "north".
const char* SlantKindKey(SlantKind kind);
// "道路斜線", "隣地斜線", "北側斜線": the limit as the drawings and messages name it.
const char* SlantKindJapanese(SlantKind kind);

// What the person gives besides the drawing.
struct SkyCheckOptions {
  std::string zone;                     // a key or Japanese name of the zone table
  double farPercent = 0.0;              // the floor-area ratio, percent
  std::optional<bool> shadowRegulated;  // empty: the zone's own default (on in mid-high zones)
  double siteLower = 0.0;               // metres the site's ground lies below the adjacent land
  double siteAboveRoad = 0.0;           // metres the site's ground lies above the road's centre
  double trueNorth = 90.0;              // degrees counter-clockwise from the drawing's +X
  // The road limit beside a site wider than its frontage: by default it holds over the band
  // square to the frontage only; with this, also beyond the frontage's ends, measured square
  // to the road's line (the road runs on past the site).
  bool roadBeyondFrontage = false;
};

// One measurement point and its values, percent.
struct SkyCheckPoint {
  int number = 0;           // 1, 2, … along its line
  TAcadPoint at;            // plan place; z the height of the eye, drawing units
  double plan = 0.0;        // the plan's value by the triangle method, rounded down
  double conforming = 0.0;  // the conforming building's, rounded up
  double planExact = 0.0;
  double conformingExact = 0.0;
  bool planTriangle = true;        // false: the triangle method gave nothing; plan is the
  bool conformingTriangle = true;  // exact value rounded the same way
  double difference() const { return plan - conforming; }
  bool pass() const { return plan >= conforming; }
};

// One comparison: a regulation over one part of the site.
struct SkyCheckArea {
  SlantKind kind = SlantKind::kRoad;
  std::string area;                             // the part in words: "the 6 m road", "whole site"
  std::vector<std::vector<TAcadPoint>> region;  // the part of the site, convex pieces
  std::vector<TLineEnt> regionOutline;          // its outline in plan
  std::vector<TLineEnt> splits;                 // where it meets the other areas of its kind
  std::vector<HeightPiece> conforming;          // the conforming building, on base
  long double base = 0.0L;                      // the site's ground the buildings stand on
  std::vector<TLineEnt> plan;                   // the plan's edges cut to the part
  std::vector<TLineEnt> pointLine;              // where the points stand, plan
  std::vector<SkyCheckPoint> points;
  std::vector<std::string> facts;  // width, slope, distance, setback, raise, in words
  bool pass() const;
  // The point with the least difference (the first of equals); -1 without points.
  int worst() const;
};

struct SkyCheckResult {
  std::optional<Failure> failure;
  bool stopped = false;
  std::vector<TLineEnt> site;  // counter-clockwise
  std::vector<SkyCheckArea> areas;
  std::vector<std::string> notes;  // regulations that do not apply, ignored strips, ...
  bool checked() const { return !failure && !stopped; }
  bool pass() const;
};

// The parts of the study before any sky factor is taken: the areas with their conforming
// buildings, cut plans and points.
struct SlantStudy {
  std::optional<Failure> failure;
  std::vector<SkyCheckArea> areas;
  std::vector<std::string> notes;
};

// The site as its segments (a closed outline), the strips beside it (roads, each a closed
// outline), the plan's edges (as an acquisition makes them).
struct SlantSite {
  std::vector<TLineEnt> site;  // counter-clockwise, closed
  std::vector<std::vector<TLineEnt>> strips;
  std::vector<TLineEnt> plan;
};

// The site's outline as SlantSite takes it: its segments (one closed outline, drawn in any
// order and direction) as one ring, counter-clockwise; empty when they make no closed outline.
std::vector<TLineEnt> SlantSiteOutline(const std::vector<TLineEnt>& segments);

// The comparisons of each regulation, without values.
SlantStudy MakeSlantStudy(const SlantSite& site, const SlantZone& zone,
                          const SkyCheckOptions& options);

// The whole check: the study, then every point's four values. Progress one step per point.
SkyCheckResult SkyCheck(const SlantSite& site, const SkyCheckOptions& options, RunHooks& hooks,
                        int threads = 1);

}  // namespace umbra
