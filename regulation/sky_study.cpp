// regulation/sky_study.cpp — the comparison's drawing, table and JSON.
#include "regulation/sky_study.h"

namespace umbra {

void AddSkyCheckEntities(DxfItems&, const SkyCheckResult&, double) {}

DxfItems DrawSkyCheckStudy(const SkyCheckResult&, double, const std::vector<std::string>&) {
  return {};
}

std::vector<std::string> SkyCheckTableLines(const SkyCheckResult&) { return {}; }

std::string SkyCheckJson(const SkyCheckResult&) { return "{}"; }

}  // namespace umbra
