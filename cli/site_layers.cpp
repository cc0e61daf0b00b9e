// cli/site_layers.cpp — the site, the strips beside it and the lower site, from the layers.
#include "cli/site_layers.h"

#include "app/boundary_inputs.h"
#include "app/zone_inputs.h"
#include "regulation/deemed_boundary.h"
#include "shadow/input_field.h"

namespace umbra::cli {

int ReadSiteLayer(const InputOptions& options, const std::string& layer, std::vector<TLineEnt>& site) {
  InputOptions input = options;
  // The copy keeps the caller's other input options but swaps the building layers for this one, so
  // the outline is read from the same drawing without touching the caller's choice.
  input.layers = {layer};
  input.quiet = true;  // the drawing's reading has been shown once
  DxfTables tables;
  if (int status = ReadInput(input, tables)) return status;
  site = SiteSegments(tables);
  if (site.empty()) return Fail(kExitNothing, "no lines on the site layer '" + layer + "'");
  // The lines are measured from the site's outline: open lines (roads) or several outlines
  // would give lines around no site.
  if (const std::string fault = SiteOutlineFault(site); !fault.empty())
    return Fail(kExitNothing, "the site layer '" + layer + "' is not one closed outline: " +
                                  fault + "; --site names the layer of the site's outline");
  return kExitOk;
}

int ReadStripLayers(const InputOptions& options, const std::vector<std::string>& layers,
                    std::vector<std::vector<TLineEnt>>& strips) {
  // Each layer is read and grouped by itself, so lines on two layers cannot join into one outline.
  for (const std::string& layer : layers) {
    InputOptions input = options;
    input.layers = {layer};
    input.quiet = true;
    DxfTables tables;
    if (int status = ReadInput(input, tables)) return status;
    const std::vector<TLineEnt> segments = SiteSegments(tables);
    if (segments.empty()) return Fail(kExitNothing, "no lines on the road layer '" + layer + "'");
    const OutlineGroups groups = GroupClosedOutlines(segments);
    // The grouping's own fault comes first; the loop only looks for a short outline while no fault
    // is known, so the message names the first place found.
    std::string fault = groups.fault;
    for (const std::vector<TLineEnt>& outline : groups.outlines)
      if (fault.empty() && outline.size() < 3)
        fault = "the lines at " + PlaceText(outline.front().st) + " close with fewer than three sides";
    if (!fault.empty())
      return Fail(kExitNothing, "the road layer '" + layer + "' is not closed outlines: " + fault +
                                    "; each road, river or railway is drawn as one closed outline");
    // Outlines of all layers gather in one list, appended only once their layer has passed. When a
    // later layer is refused, strips still holds those of the earlier ones, so a caller must heed
    // the status.
    strips.insert(strips.end(), groups.outlines.begin(), groups.outlines.end());
  }
  return kExitOk;
}

int ReadSiteLower(const std::string& text, double& lower) {
  if (text.empty()) return kExitOk;
  const std::optional<double> value = FiniteNumber(text);
  // Zero is accepted and "-0.5" refused; lower is written only after this test.
  if (!value || *value < 0)
    return Fail(kExitBadInput, "--site-lower '" + text +
                                   "': metres the site lies below its surroundings, a number 0 or more");
  lower = *value;
  return kExitOk;
}

int ReadZoneLayer(const InputOptions& input, const std::string& layer, bool hokkaido,
                  const ZoneTable& table, SiteConditions& conditions) {
  InputOptions zonesInput = input;
  zonesInput.layers = {layer};
  zonesInput.quiet = true;  // the drawing's reading has been shown once
  DxfTables tables;
  if (int status = ReadInput(zonesInput, tables)) return status;
  const ZoneInputs zones = ReadZoneInputs(tables, table, hokkaido);
  // Fail serves here only to print the line; its return value is dropped and the reading goes on.
  for (const std::string& warning : zones.warnings) Fail(kExitOk, "warning: --zones: " + warning);
  // A fault in the drawn lines ends as kExitNothing, another one as kExitBadInput. Either way
  // conditions keeps the zones it had.
  if (!zones.fault.empty())
    return Fail(zones.linesFault ? kExitNothing : kExitBadInput,
                "the zones layer '" + layer + "': " + zones.fault);
  conditions.zones = zones.zones;
  return kExitOk;
}

// Reads conditions.zones, so with a zones layer ReadZoneLayer must have filled them first.
RegulationReading SiteRegulation(const ZoneTable& table, const RegulationChoice& choice,
                                 const std::string& zonesLayer, SiteConditions& conditions,
                                 const std::string& nothing) {
  const UnlistedZone* unlisted = FindUnlistedZone(table, choice.zone);
  // The special case needs both a zones layer and a site zone without limits; otherwise the table
  // and the choice alone decide.
  if (zonesLayer.empty() || unlisted == nullptr) return ChooseRegulation(table, choice);
  RegulationReading reading;
  if (choice.option || !choice.plane.empty()) {
    reading.failure = Failure{FailureKind::kBadInput, "", "",
                              "--zone: " + unlisted->key + " has no limits of its own, so neither --option nor --plane"};
    return reading;
  }
  // The first zone in list order that has a regulation wins: with zones holding none, A and B, the
  // reading takes A and the rest are passed over.
  for (const ZoneArea& zone : conditions.zones)
    if (zone.regulation && !reading.regulation) reading.regulation = zone.regulation;
  if (!reading.regulation)
    reading.failure = Failure{FailureKind::kBadInput, "", "",
                              "--zone: " + unlisted->key + " has no limits of its own, and no zone on '" +
                                  zonesLayer + "' has any: " + nothing};
  // Noted only on success, so a refused choice leaves conditions unchanged.
  conditions.unlistedSite = unlisted->key;
  return reading;
}

}  // namespace umbra::cli
