// app/site_picks.h — a page's picks of a site in the CAD: the site as one closed outline, and
// the strips beside it (roads, water, rail) as closed outlines, with the page's labels that
// show them. The regulation check's page and the sky-factor comparison's page share them.
#pragma once

#include "app/control_id.h"
#include "app/study_context.h"

namespace umbra {

// Where a page shows its picks and what it says of them.
struct SitePickPage {
  ControlId siteState;        // "未指示" or "指示済み（N 辺）"
  ControlId stripCount;       // "N 件"
  const char* caption;        // of the page's message boxes
  const char* stripsRefusal;  // why strips that are not closed outlines are refused
};

// The site's label before any pick.
inline constexpr const char* kNoSitePicked = "未指示";

// The site picked: one closed outline. Anything else is refused naming what is wrong, and
// leaves no site. A new site takes no strips: those of the last one need not face it. Escape
// or an empty selection keeps the picks as they were.
void PickSiteOutline(StudyContext& c, CheckPicks& picks, const SitePickPage& page);

// The strips picked: any number of closed outlines, each a strip beside the site.
void PickStripOutlines(StudyContext& c, CheckPicks& picks, const SitePickPage& page);

}  // namespace umbra
