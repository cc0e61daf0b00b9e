// cli/site_layers.h — the site and what lies beside it, read from the drawing's layers as the
// check and the sky-factor comparison both take them: the site's closed outline, the closed
// outlines of roads, water and rail, and how far the site lies below its surroundings.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "regulation/check.h"
#include "regulation/zone_table.h"

namespace umbra::cli {

// The site's segments: the entities on the site's layer, flattened without extrusion, refused
// unless they make one closed outline. 0 or an exit status (the reason printed).
int ReadSiteLayer(const InputOptions& input, const std::string& layer, std::vector<TLineEnt>& site);

// The strips beside the site: every closed outline on each layer, each layer read as the
// site's is. A layer with open or branching lines is refused with the place, as a site is:
// a road drawn as its two kerb lines bounds no strip whose width could be measured.
int ReadStripLayers(const InputOptions& input, const std::vector<std::string>& layers,
                    std::vector<std::vector<TLineEnt>>& strips);

// --site-lower: metres, 0 or more; lower is left alone when text is empty.
int ReadSiteLower(const std::string& text, double& lower);

// The neighbouring zones drawn on the zones' layer (their outlines and the texts naming them),
// into conditions; input's own layers are not read. 0 or an exit status.
int ReadZoneLayer(const InputOptions& input, const std::string& layer, bool hokkaido,
                  const ZoneTable& table, SiteConditions& conditions);

// The regulation of the site's own zone as --zone, --option, --plane and --hokkaido name it.
// With zones beside it (zonesLayer not empty), a site in a zone without limits of its own
// (commercial, industrial) is held only to theirs: the hours are those of the first of them
// with limits, and the site's zone is noted as without limits; nothing says what the run
// would have had to do ("nothing to check").
RegulationReading SiteRegulation(const ZoneTable& table, const RegulationChoice& choice,
                                 const std::string& zonesLayer, SiteConditions& conditions,
                                 const std::string& nothing);

}  // namespace umbra::cli
