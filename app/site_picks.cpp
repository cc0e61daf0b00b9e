// app/site_picks.cpp — the site and the strips beside it picked in the CAD.
#include "app/site_picks.h"

#include <string>
#include <utility>
#include <vector>

#include "app/boundary_inputs.h"
#include "app/check_page_inputs.h"
#include "app/command_scope.h"
#include "regulation/deemed_boundary.h"

namespace umbra {

namespace {

// The person selects in the CAD; the selection's segments, flattened without extrusion. False
// when nothing was selected (Escape, or an empty selection): the picks stay as they were.
bool SelectSegments(StudyContext& c, std::vector<TLineEnt>& segments) {
  CommandScope scope(c);
  DxfTables tables;
  if (SelectWhileMinimised(c, tables) < 1) return false;
  segments = SiteSegments(tables);
  return true;
}

void ShowStrips(StudyContext& c, const CheckPicks& picks, const SitePickPage& page) {
  c.controls.setCaption(page.stripCount, std::to_string(picks.strips.size()) + " 件");
}

}  // namespace

void PickSiteOutline(StudyContext& c, CheckPicks& picks, const SitePickPage& page) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  std::vector<TLineEnt> site;
  if (!SelectSegments(c, site)) return;
  picks.strips.clear();
  ShowStrips(c, picks, page);
  if (const std::string fault = ClosedOutlineFault(site); !fault.empty()) {
    picks.site.clear();
    c.controls.setCaption(page.siteState, kNoSitePicked);
    c.ui.message("敷地は閉じた１つの外形ではありません．\n" + fault, page.caption);
    return;
  }
  picks.site = std::move(site);
  c.controls.setCaption(page.siteState, "指示済み（" + std::to_string(picks.site.size()) + " 辺）");
}

void PickStripOutlines(StudyContext& c, CheckPicks& picks, const SitePickPage& page) {
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  std::vector<TLineEnt> segments;
  if (!SelectSegments(c, segments)) return;
  OutlineGroups outlines = GroupClosedOutlines(segments);
  if (!outlines.fault.empty()) {
    c.ui.message(std::string(page.stripsRefusal) + "\n" + outlines.fault, page.caption);
    return;
  }
  picks.strips = std::move(outlines.outlines);
  ShowStrips(c, picks, page);
}

}  // namespace umbra
