// regulation/slant_zones.h — the slant-plane limits each zone holds a building to: the road
// limit's slope and applicable distances, the adjacent-land limit's rise and slope, the
// north limit's rise, as the Building Standards Act tabulates them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace umbra {

// A rise and slope: height <= rise + slope x distance, metres.
struct SlantRise {
  double rise = 0.0;
  double slope = 0.0;
};

// One step of applicable distances: up to this floor-area ratio (percent, inclusive), this
// distance (metres); the last step holds for every ratio above the one before it.
struct ApplicableStep {
  double farUpTo = 0.0;
  double distance = 0.0;
};

struct SlantZone {
  std::string key;   // the key of the shadow regulation's zone table
  int roadItem = 1;  // the row of the road limit's table: 1 residential, 2 commercial,
                     // 3 industrial, 5 no zoning
  double roadSlope = 1.25;
  // The road slope rises to 1.5 beyond 1.25 W from the far side where the road is 12 m wide
  // or more (mid-high and residential zones).
  bool wideRoadRelief = false;
  std::vector<ApplicableStep> applicable;  // by floor-area ratio, ascending
  std::optional<SlantRise> adjacent;       // none in the low-rise zones
  std::optional<double> northRise;         // metres at the boundary; slope 1.25
  bool lowRise = false;                    // north points 4 m out every 1 m, else 8 m every 2 m
  // The north limit falls away where the zone has a shadow regulation (mid-high zones).
  bool northYieldsToShadow = false;
};

// The zone named by a key of the shadow regulation's zone table (regulated or listed without
// limits) or by one of its Japanese names; null when none.
const SlantZone* FindSlantZone(const std::string& wanted);

// The applicable distance of the road limit for a floor-area ratio, metres.
double ApplicableDistance(const SlantZone& zone, double farPercent);

// Every zone, in the table's order (for messages and help).
const std::vector<SlantZone>& SlantZones();

}  // namespace umbra
