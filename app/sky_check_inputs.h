// app/sky_check_inputs.h — what the sky-factor comparison's page takes from its controls and
// from the CAD: the zones it offers, whether the shadow regulation stands by default, the
// options of the comparison as the page's values give them, and the site as the comparison
// reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "geom/point.h"
#include "regulation/sky_check.h"
#include "support/failure.h"

namespace umbra {

// The zones the page offers, every zone with slant-plane limits, in the table's order
// (SlantZones()), each by the Act's name: the zone combo's items.
std::vector<std::string> SlantZoneItems();

// The zone an index of the zone combo names; null for none.
const SlantZone* SlantZoneAt(int index);

// Whether "日影規制あり" is ticked when the zone is chosen: where the north limit yields to a
// shadow regulation (mid-high zones), such a regulation is the rule, so the box starts ticked;
// elsewhere it changes nothing and starts clear.
bool ShadowRegulatedByDefault(const SlantZone& zone);

// The comparison's options from the page's values: the zone's key, the floor-area ratio
// (a number above 0), the shadow regulation as ticked, the site lower than its neighbours and
// higher than the road (metres, 0 or more; empty reads as 0) and the true north of the time
// page (a number); and the study's text height (the common one, above 0). Refused, naming
// the box: no zone, and any of them that does not read.
struct SkyCheckReading {
  std::optional<SkyCheckOptions> options;
  double textHeight = 0.0;  // drawing units
  std::optional<Failure> failure;
};
SkyCheckReading ReadSkyCheckOptions(const SettingsValues& values);

// The site and the roads as the comparison takes them: the site's segments (one closed
// outline, checked when picked) as a ring turned counter-clockwise, each road's outline as
// picked, and the buildings' edges as the acquisition made them.
SlantSite SlantSiteOf(const std::vector<TLineEnt>& site,
                      const std::vector<std::vector<TLineEnt>>& roads,
                      const std::vector<TLineEnt>& buildings);

// What the message box says after a run: the verdict in words first; when a comparison
// fails, the worst point of all (its comparison, number and difference); then each
// comparison's worst point, the notes, and the table. Without comparisons, that none applies.
std::string SkyCheckVerdictText(const SkyCheckResult& result);

// The page's status after a run: "適合", "不適合", or "比較なし" without comparisons.
std::string SkyCheckStatusText(const SkyCheckResult& result);

}  // namespace umbra
