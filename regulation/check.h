// regulation/check.h — the regulation check: does the shadow of the buildings keep within the
// limits of the zone beyond the 5 m and 10 m lines outside the site, and where is it tight.
//
// A check draws the boundary lines of the site (MakeKyoukaisen), counts the shadow of the
// buildings on the duration mesh of the equal-time diagram (the coarse pass GetToujiHani
// for the two limits, then the fine pass) on the zone's plane, on the winter solstice, over
// the zone's hours, and reads the durations in two ways:
//
// - on the lines: the exact durations of points of the line, their entry and exit instants
//   solved (duration/exact_day.h), read every 100 mm at most and refined to 1 mm round the largest
//   (regulation/line_reading.h); the mesh only proposes which points are worth reading, so
//   the reading and its place do not depend on the evaluation step or the mesh;
// - beyond the lines: every cell whose centre lies outside a line and where the limit is
//   reached (a region of long shadow that the line itself does not cross, such as the
//   shadow two buildings cast together far from both, is found only this way). Near the
//   limit's contour the cell's count decides nothing: the exact duration of its centre does
//   (see CountOver).
//
// A line passes when neither finds a duration that reaches its limit: the first figure of
// the zone's option for the 5 m line, the second for the 10 m line. The Act forbids shadow
// that lasts the limit "or longer" (以上), so a duration equal to the limit fails. Last, the
// contours of the two limits are traced as the equal-time diagram traces them, for the
// study's drawing.
//
// Zones beside the site (SiteConditions::zones) split the ground by their outlines: the site's
// own zone holds outside them, and each part is checked as above with its zone's limits on
// its zone's plane — the lines read only where they run in the part (and where they cross
// its outline), the cells counted only where their centres lie in it — giving a pair of rows
// per zone with limits. The day is counted once per distinct plane.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "duration/equal_time.h"
#include "duration/shadow_counts.h"
#include "support/first_run.h"
#include "support/failure.h"
#include "geom/point.h"
#include "support/run_hooks.h"
#include "geom/tolerance.h"
#include "regulation/zone_parts.h"
#include "regulation/zone_table.h"
#include "shadow/boundary.h"
#include "shadow/sun.h"

namespace umbra {

// The inputs of a check besides the regulation, as typed in the window or given on the
// command line. The day is the winter solstice and the hours and the plane are the
// regulation's, whatever the settings hold for other studies.
struct CheckTexts {
  SunInput sun;  // latitude and true north; its season is not read
  std::string textHeight = first_run::kTextHeight;
  std::string contourLayer = first_run::kToujiLayer;  // the equal-time diagram's layer
  int evaluation = 1;  // "10秒", "30秒", "60秒": the step and the mesh of the counting
  bool tenth = false;  // "評価時間を 1/10 に"
  bool smoothing = true;
  int smoothingFactor = 4;
};

struct CheckSetup {
  Regulation regulation;
  EqualTimeSetup equal;  // the counting and the contours: the two limits checked
  int firstItem = 0;     // the duration items of the two limits ("3.0Hr" is 3)
  int secondItem = 0;
};

struct CheckReading {
  std::optional<CheckSetup> setup;
  std::optional<Failure> failure;
};

// Reads the texts for the regulation, refusing what the equal-time diagram refuses.
CheckReading ReadCheck(const CheckTexts& texts, const Regulation& regulation);

// The duration item of hours (1.5 is 0, 8.0 is 13).
int DurationItemOfHours(double hours);

// What a check found on one line and beyond it, in the part of the ground of one zone.
struct LineVerdict {
  std::string zone;        // the zone's key; empty for the site's own zone
  int line = 0;            // 0 the 5 m line, 1 the 10 m line (index into CheckResult::lines)
  double plane = 0.0;      // metres above the average ground, raised for a lower site
  double distance = 0.0;   // of the line from the site, drawing units
  double limit = 0.0;      // hours that must not be reached beyond the line
  double threshold = 0.0;  // the count of instants that reaches the limit on the mesh
  long samples = 0;        // cells of the mesh the line meets
  long maxCount = 0;       // the largest count of those cells (what the mesh alone reads)
  // The largest exact duration of a point of the line, hours, and where it lies (on a flat
  // top, the middle of the longest stretch that reads the same). Empty when no shadow
  // reaches the line.
  double maxHours = 0.0;
  std::optional<TAcadPoint> worst;
  long evaluated = 0;      // points evaluated exactly, on the line and beyond it
  long cellsOver = 0;      // cells whose centre lies beyond the line, at or over the limit
  double areaOver = 0.0;   // their area, drawing units squared
  bool pass = true;
  // The line's largest duration reaches the limit.
  bool reachedOnLine() const;
};

// A site edge (or the piece of one) that faces a strip beside the site: a road, a river, a
// canal, a rail corridor. The shadow regulation deems the edge moved outward by half the
// strip's width, or to 5 m short of the strip's far side where the strip is wider than 10 m,
// and measures the 5 m and 10 m lines from the edge so moved.
struct FacedEdge {
  TAcadPoint from, to;   // the piece of the site edge, counter-clockwise round the site
  int strip = 0;         // which strip it faces (index into SiteConditions::strips)
  double width = 0.0;    // the strip's narrowest width across the edge, drawing units
  bool varies = false;   // the width changes along the edge: the narrowest stands for it all
  double moved = 0.0;    // how far the edge is deemed moved outward, drawing units
};

// A zone beside the site's own: its outline and the regulation it holds shadow to. Shadow
// that falls into it is held to its limits on its plane rather than the site zone's.
struct ZoneArea {
  std::string text;                      // the text that names it, as drawn
  std::string key;                       // the zone's key in the zone table
  std::vector<TLineEnt> outline;         // a closed outline, plan
  std::optional<Regulation> regulation;  // empty: a zone the table lists without limits
};

// What the site adds to a check besides its outline. Empty: a site in open ground, all of
// whose surroundings lie in its own zone.
struct SiteConditions {
  // Closed outlines of roads, water and rail beside the site, each as its segments.
  std::vector<std::vector<TLineEnt>> strips;
  // Metres the site's average ground lies below the ground where its shadow falls; at 1 m or
  // more the site's ground is deemed raised by (lower - 1 m) / 2, and the planes with it.
  double siteLower = 0.0;
  std::vector<ZoneArea> zones;
  // The key of the site's own zone when the table lists it without limits (a commercial
  // site whose shadow falls into regulated zones beside it): the ground outside the zones'
  // outlines is then held to nothing, and the setup's regulation gives only the hours.
  std::string unlistedSite;
};

// The contours of one zone's limit on its plane, cut to the zone's part of the ground.
struct ZoneContours {
  int zone = -1;    // index into SiteConditions::zones; -1 the site's own zone
  int line = 0;     // the limit of the 5 m line (0) or of the 10 m line (1)
  int item = 0;     // the limit's duration item
  double planeHeight = 0.0;  // the plane's height, metres x 1000, as the contours stand
  std::vector<ContourPiece> pieces;
};

// Metres a site may lie below the ground its shadow falls on before its planes rise: from
// there the site's ground is deemed raised by half of what lies beyond this.
inline constexpr double kLowerSiteAllowance = 1.0;

struct CheckResult {
  std::optional<Failure> failure;  // the check could not be made
  bool stopped = false;            // a stop request ended it
  std::vector<TLineEnt> site;      // the site outline, counter-clockwise
  std::vector<BoundaryLine> lines;  // the 5 m and the 10 m line
  DurationMesh mesh;
  long instants = 0;      // sampled on the day
  int stepSeconds = 0;    // between two of them
  // A row per line and zone: the site's own zone's 5 m and 10 m lines first (absent when its
  // zone has no limits), then each neighbouring zone with limits, in the order of
  // SiteConditions::zones, its 5 m line and then its 10 m line. Every regulated zone has its
  // two rows, even where no shadow reaches its part of the ground (a largest of 0, no place).
  std::vector<LineVerdict> verdicts;
  // The equal-time contours of the first and of the second limit; empty when zones lie
  // beside the site, whose contours are cut to each zone's part in zoneContours instead
  // (the site's own zone's among them).
  std::array<std::vector<std::vector<TAcadPoint>>, 2> contours;
  std::vector<ZoneContours> zoneContours;
  std::vector<std::string> warnings;  // contours that could not be traced (the verdict stands)
  // The boundary the lines are measured from: the site's outline with the edges that face a
  // strip moved outward (the site's outline itself when none does), counter-clockwise.
  std::vector<TLineEnt> deemed;
  std::vector<FacedEdge> faced;      // the edges that face a strip, with the widths found
  double planeRaise = 0.0;           // metres the planes stand higher for a lower site
  std::vector<std::string> notes;    // strips ignored (touching no site edge), and the like
  bool checked() const { return !failure && !stopped; }
  bool pass() const {
    for (const LineVerdict& verdict : verdicts)
      if (!verdict.pass) return false;
    return true;
  }
};

// A part of the ground held to limits: the site's own zone (outside every zone's outline) or a
// neighbouring zone the table gives limits, with the plane its shadow is read on.
struct CheckPart {
  int zone = -1;          // index into SiteConditions::zones; -1 the site's own zone
  LimitPair limits;       // hours: beyond the 5 m line, beyond the 10 m line
  double plane = 0.0;     // drawing units above the site's average ground, raised
};

// The parts a check holds to limits, in the order of its verdicts (two rows per part).
std::vector<CheckPart> CheckParts(const CheckSetup& setup, const SiteConditions& conditions,
                                  double planeRaise);

// The first steps of a check: the site traced, its deemed boundary, the lines and the raise of
// a lower site (no verdicts, no counting). The failure of a site that gives no lines as a
// check would give it.
CheckResult PlaceCheckLines(const std::vector<TLineEnt>& site, const SiteConditions& conditions,
                            RunHooks& hooks);

// The check of buildings (edges as an acquisition makes them) on the site drawn by its
// segments (flattened without extrusion), with counts as the scratch table of the mesh.
// Progress and the stop request go through hooks; the counting may use two threads.
// conditions: the strips beside the site, a lower site, the neighbouring zones.
CheckResult CheckRegulation(const std::vector<TLineEnt>& buildings,
                            const std::vector<TLineEnt>& site, const CheckSetup& setup,
                            ShadowCounts& counts, RunHooks& hooks, int threads = 1,
                            const SiteConditions& conditions = {});

}  // namespace umbra
