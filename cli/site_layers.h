// cli/site_layers.h — the site and what lies beside it, read from the drawing's layers as the
// check and the sky-factor comparison both take them: the site's closed outline, the closed
// outlines of roads, water and rail, and how far the site lies below its surroundings.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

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

}  // namespace umbra::cli
