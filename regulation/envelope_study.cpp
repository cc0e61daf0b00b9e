// regulation/envelope_study.cpp — the envelope's drawing, buildings, table and JSON.
#include "regulation/envelope_study.h"

namespace umbra {

std::vector<EnvelopeContour> EnvelopeContours(const EnvelopeGrid&) { return {}; }

void AddEnvelopeEntities(DxfItems&, const EnvelopeResult&, double) {}

DxfItems DrawEnvelopeStudy(const EnvelopeResult&, double, const std::vector<std::string>&) {
  return {};
}

DxfItems DrawEnvelopeBuildings(const EnvelopeResult&, const std::vector<TLineEnt>&,
                               const std::string&) {
  return {};
}

std::vector<std::string> EnvelopeTableLines(const EnvelopeResult&, const CheckSetup&,
                                            const SiteConditions&) {
  return {};
}

std::string EnvelopeJson(const EnvelopeResult&, const CheckSetup&, const SiteConditions&) {
  return "{}";
}

}  // namespace umbra
