// regulation/study.h — what a check hands to the person: the study's drawing (the boundary
// lines, the contours of the two limits and the worst point of each line, marked and
// labelled) and the content of its two-page report (the plan and the time shadow diagram,
// each with its title block), all as plain data. Drawing them as pictures is left to the
// caller.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/first_run.h"
#include "dxf/writer.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "regulation/check.h"

namespace umbra {

// The layer of the worst points and of the study's caption.
inline constexpr const char* kCheckLayer = "KAGE_KISEI";
// The layer of the deemed boundary (the site with its edges beside roads, water or rail moved),
// drawn dashed beside the site where an edge was moved.
inline constexpr const char* kDeemedLayer = "みなし境界線";
// Colours of a line's worst point: a line that passes, a line that fails (the CAD's colour indexes).
inline constexpr int kPassColour = 3;  // green
inline constexpr int kFailColour = 1;  // red

// Appends the study's entities: both boundary lines (on the boundary command's layer), the
// contours of the first and the second limit (on the equal-time layer, as the equal-time
// diagram writes them), each line's worst point as a circle of the text height with its
// label beside it, and, with caption, a caption under the drawing naming the zone, its
// limits and the verdict.
void AddStudyEntities(DxfItems& items, const CheckResult& result, const CheckSetup& setup,
                      bool caption = true);

// The study as a result file, its line types copied from exported (the drawing's lines).
DxfItems DrawCheckStudy(const CheckResult& result, const CheckSetup& setup,
                        const std::vector<std::string>& exported);

// The label of a line's worst point: "5mライン 最大 2:37:30 (規制 3:00:00) 適合".
std::string WorstPointLabel(const LineVerdict& verdict, int stepSeconds);

// One row of a title block: what it names and its value.
struct TitleBlockRow {
  std::string label;
  std::string value;
};

// A page of the report: its heading, its drawing as a whole result file (entities in the
// order they are to be drawn, the buildings first), and its title block.
struct ReportPage {
  std::string heading;
  DxfItems drawing;
  std::vector<TitleBlockRow> titleBlock;
  // Its texts are drawn at their own heights, however small: tables laid out for print, whose
  // texts raised to a legible size would overprint their rules and one another.
  bool ownTextSizes = false;
};

// What the report shows besides the check's result.
struct ReportInputs {
  std::vector<TLineEnt> buildings;  // the edges the check counted
  std::vector<TLineEnt> site;       // the site's segments as read
  std::string buildingLayer = "建物";
  std::string siteLayer = "敷地";
  std::string timeLayer = first_run::kJikokuLayer;  // the time shadow diagram's layer
  std::string date;  // the date of the study, as it is to be printed
};

struct StudyReport {
  // The plan: buildings, site, boundary lines, the limits' contours and the worst points.
  // The time shadow diagram: buildings, site, boundary lines and the shadow outline at every
  // whole hour of the zone's window, on its plane.
  std::array<ReportPage, 2> pages;
  // Hours at which the time shadow diagram could not close an outline (named as the time
  // command names them); the diagram lacks those outlines.
  std::vector<std::string> failures;
};

// The report's content. The buildings are drawn grey (colour 8) on their layer, the site
// white (7) on its layer; the time shadow diagram is drawn as the time command draws it.
StudyReport MakeStudyReport(const CheckResult& result, const CheckSetup& setup,
                            const ReportInputs& inputs, RunHooks& hooks);

// The building edges and site segments as lines in plan: edges of no plan length (the
// vertical edges of walls) are left out.
void AddPlanLines(DxfItems& items, const std::vector<TLineEnt>& edges, const std::string& layer,
                  int colour);

// The entities of a whole result file (what lies between the opening of its ENTITIES
// section and its end).
DxfItems EntitiesOf(const DxfItems& file);

}  // namespace umbra
