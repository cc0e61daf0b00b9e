// app/check_page_inputs.h — what the regulation check's page takes from its controls and from
// the CAD: the items its choices list, the Hokkaido rule of the latitude, the strips beside the
// site as closed outlines, and the lower site's metres.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/point.h"
#include "regulation/zone_table.h"
#include "shadow/sun.h"
#include "support/failure.h"

namespace umbra {

// The zones the page offers, by the Act's name, in the table's order: the zone combo's items.
std::vector<std::string> ZoneItems(const ZoneTable& table);
// A zone's options, "（一）" …, and its planes in metres as the zone table writes them ("4",
// "6.5"): the option and plane combos' items.
std::vector<std::string> OptionItems(const RegulatedZone& zone);
std::vector<std::string> PlaneItems(const RegulatedZone& zone);

// The southernmost point of Hokkaido (Cape Shirakami, 41°24′ N). A latitude at or north of it
// checks the page's "北海道" box when the latitude changes, so that no place in Hokkaido is
// left on the other hours and limits by default. The northern tip of Aomori's Shimokita
// peninsula (Cape Ōma, 41°33′ N) lies north of it: there the person clears the box.
inline constexpr double kHokkaidoSouthernmostDegrees = 41.0 + 24.0 / 60.0;

// Whether the latitude lies at or north of Hokkaido's southernmost point; nothing when the
// latitude's fields do not read.
std::optional<bool> HokkaidoByLatitude(const SunInput& sun);

// The page's choices as the regulation reads them: the zone by its key, the option's number,
// the plane as its text. Indexes outside the zone's items give the zone's first.
RegulationChoice CheckChoiceOf(const RegulatedZone& zone, int option, int plane, bool hokkaido);

// Why the segments are not one closed outline, or empty when they are: as SiteOutlineFault,
// except that an open end is named first, wherever it lies (an open line of one or two
// segments is told by its end, not by its count of sides).
std::string ClosedOutlineFault(const std::vector<TLineEnt>& segments);

// The lower site's metres as typed: empty reads as 0; a text that is no number is refused
// with the box's name.
struct SiteLowerReading {
  double metres = 0.0;
  std::optional<Failure> failure;
};
SiteLowerReading ReadSiteLower(const std::string& text);

}  // namespace umbra
