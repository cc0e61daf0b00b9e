// regulation/slant_zones.cpp — the slant-plane limits by zone.
#include "regulation/slant_zones.h"

#include "regulation/zone_table.h"

namespace umbra {
namespace {

// Applicable distances of the road limit (the Act's Appended Table 3, column は): residential
// and industrial zones, commercial zones, and land without zoning.
const std::vector<ApplicableStep> kResidential{{200, 20}, {300, 25}, {400, 30}, {1e300, 35}};
const std::vector<ApplicableStep> kCommercial{{400, 20},  {600, 25},  {800, 30},  {1000, 35},
                                              {1100, 40}, {1200, 45}, {1e300, 50}};
const std::vector<ApplicableStep> kUnzoned{{200, 20}, {300, 25}, {1e300, 30}};

constexpr SlantRise kLowAdjacent{20.0, 1.25};  // mid-high and residential zones
constexpr SlantRise kHighAdjacent{31.0, 2.5};  // commercial and industrial zones

std::vector<SlantZone> MakeZones() {
  std::vector<SlantZone> zones;
  auto lowRise = [&](const char* key) {
    zones.push_back({key, 1, 1.25, false, kResidential, std::nullopt, 5.0, true, false});
  };
  auto midHigh = [&](const char* key) {
    zones.push_back({key, 1, 1.25, true, kResidential, kLowAdjacent, 10.0, false, true});
  };
  auto residential = [&](const char* key) {
    zones.push_back({key, 1, 1.25, true, kResidential, kLowAdjacent, std::nullopt, false, false});
  };
  lowRise("low-rise-1");
  lowRise("low-rise-2");
  lowRise("rural-res");
  midHigh("mid-high-1");
  midHigh("mid-high-2");
  residential("res-1");
  residential("res-2");
  residential("quasi-res");
  zones.push_back(
      {"nbhd-commercial", 2, 1.5, false, kCommercial, kHighAdjacent, std::nullopt, false, false});
  zones.push_back(
      {"commercial", 2, 1.5, false, kCommercial, kHighAdjacent, std::nullopt, false, false});
  for (const char* key : {"quasi-ind", "industrial", "industrial-only"})
    zones.push_back({key, 3, 1.5, false, kResidential, kHighAdjacent, std::nullopt, false, false});
  // Land without zoning: the authority chooses the slope and the adjacent limit; the table
  // holds the stricter of each, which the README names.
  for (const char* key : {"unzoned-a", "unzoned-b"})
    zones.push_back({key, 5, 1.25, false, kUnzoned, kLowAdjacent, std::nullopt, false, false});
  return zones;
}

}  // namespace

const std::vector<SlantZone>& SlantZones() {
  static const std::vector<SlantZone> zones = MakeZones();
  return zones;
}

const SlantZone* FindSlantZone(const std::string& wanted) {
  std::string key = wanted;
  if (const ZoneTableReading& reading = BuiltInZoneTable(); reading.table) {
    if (const RegulatedZone* zone = FindRegulatedZone(*reading.table, wanted))
      key = zone->key;
    else if (const UnlistedZone* unlisted = FindUnlistedZone(*reading.table, wanted))
      key = unlisted->key;
  }
  for (const SlantZone& zone : SlantZones())
    if (zone.key == key) return &zone;
  return nullptr;
}

double ApplicableDistance(const SlantZone& zone, double farPercent) {
  for (const ApplicableStep& step : zone.applicable)
    if (farPercent <= step.farUpTo) return step.distance;
  return zone.applicable.back().distance;
}

}  // namespace umbra
