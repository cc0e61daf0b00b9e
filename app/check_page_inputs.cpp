// app/check_page_inputs.cpp — the regulation check page's items, the Hokkaido rule, the strips'
// outlines and the lower site.
#include "app/check_page_inputs.h"

#include <cmath>

#include "app/boundary_inputs.h"
#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "shadow/input_field.h"

namespace umbra {

// Fills the page's combos from the zone table and turns the chosen indexes back into a
// RegulationChoice, and reads the latitude, the picked outlines and the lower site's text. The
// plane texts of PlaneItems are both what the combo lists and what CheckChoiceOf passes on as the
// choice, so the two cannot differ in format. Outlines are searched here for an open end before
// SiteOutlineFault judges the rest.
std::vector<std::string> ZoneItems(const ZoneTable& table) {
  std::vector<std::string> items;
  for (const RegulatedZone& zone : table.zones) items.push_back(zone.names.front());
  return items;
}

std::vector<std::string> OptionItems(const RegulatedZone& zone) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < zone.limits.size(); ++i)
    items.push_back(OptionLabelJapanese(static_cast<int>(i) + 1));
  return items;
}

std::vector<std::string> PlaneItems(const RegulatedZone& zone) {
  std::vector<std::string> items;
  for (double plane : zone.planes) items.push_back(FormatGeneral(plane));
  return items;
}

std::optional<bool> HokkaidoByLatitude(const SunInput& sun) {
  const SunPreparation prepared = PrepareSun(sun);
  if (!prepared) return std::nullopt;
  const SunSetup& s = *prepared.setup;
  // The three fields are summed as decimal degrees: 41°30′36″ gives 41 + 0.5 + 0.01 = 41.51. The
  // comparison includes the limit itself.
  const double degrees = s.GB_idodo + s.GB_idohun / kMinutesPerDegree +
                         s.GB_idobyou / (kMinutesPerDegree * kMinutesPerDegree);
  return degrees >= kHokkaidoSouthernmostDegrees;
}

RegulationChoice CheckChoiceOf(const RegulatedZone& zone, int option, int plane, bool hokkaido) {
  RegulationChoice choice;
  choice.zone = zone.key;
  const int options = static_cast<int>(zone.limits.size());
  // Combo indexes count from 0 and options from 1: with three options, index 2 gives 3, while -1
  // or 3 gives 1.
  choice.option = option >= 0 && option < options ? option + 1 : 1;
  const int planes = static_cast<int>(zone.planes.size());
  const std::vector<std::string> planeTexts = PlaneItems(zone);
  // The fallback takes the first text, so the zone must list at least one plane.
  choice.plane = plane >= 0 && plane < planes ? planeTexts[static_cast<std::size_t>(plane)]
                                              : planeTexts.front();
  choice.hokkaido = hokkaido;
  return choice;
}

namespace {

bool Meet(const TAcadPoint& a, const TAcadPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= kSiteCornerGap;
}

std::string Place(const TAcadPoint& p) {
  return "(" + FormatGeneral(p.x) + ", " + FormatGeneral(p.y) + ")";
}

}  // namespace

std::string ClosedOutlineFault(const std::vector<TLineEnt>& segments) {
  std::vector<TAcadPoint> ends;
  for (const TLineEnt& s : segments) {
    // The two ends of a segment of no length meet each other, and would hide an open end lying at
    // the same place.
    if (Meet(s.st, s.ed)) continue;
    ends.push_back(s.st);
    ends.push_back(s.ed);
  }
  for (std::size_t a = 0; a < ends.size(); ++a) {
    std::size_t meeting = 0;
    // An end is not compared with itself, or none would ever count as open.
    for (std::size_t b = 0; b < ends.size(); ++b) meeting += b != a && Meet(ends[a], ends[b]);
    if (meeting == 0) return "a line ends at " + Place(ends[a]) + " without meeting another";
  }
  return SiteOutlineFault(segments);
}

SiteLowerReading ReadSiteLower(const std::string& text) {
  static constexpr InputField kSiteLowerBox{"敷地の低さ", "site lower"};
  SiteLowerReading reading;
  if (text.empty()) return reading;
  const std::optional<double> metres = FiniteNumber(text);
  // Zero is accepted; a negative number is refused like a text that is no number.
  if (!metres || *metres < 0) {
    reading.failure = FieldRefusal(kSiteLowerBox, "「" + text + "」は 0 以上の数値ではありません．",
                                   "'" + text + "' is not a number of 0 or more");
    return reading;
  }
  reading.metres = *metres;
  return reading;
}

}  // namespace umbra
