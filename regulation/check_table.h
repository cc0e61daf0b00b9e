// regulation/check_table.h — the words of a check's result: the table the command line
// prints, and the texts the study's drawing and its report share.
#pragma once

#include <string>
#include <vector>

#include "regulation/check.h"

namespace umbra {

// A duration of whole seconds as "h:mm:ss" ("2:37:30"), never rounded: the counts are whole
// steps, and a duration a second short of a limit must not read as the limit.
std::string DurationText(long seconds);
// A line's largest duration, "h:mm:ss": exact, whatever the step.
std::string LineDurationText(const LineVerdict& verdict, int stepSeconds);
// A limit of hours, "h:mm:ss".
std::string LimitText(double hours);

// "5 m" or "10 m".
std::string LineName(const LineVerdict& verdict);

// "35°40'00"" from the latitude as read.
std::string LatitudeText(const SunSetup& sun);
// True north in words as the title blocks print it: "図面の上から時計回りに 10°".
std::string TrueNorthText(const SunSetup& sun);

// "第一種中高層住居専用地域 (mid-high-1)".
std::string ZoneText(const Regulation& regulation);
// "8:00 to 16:00" (joint " to "), "8:00～16:00" (joint "～").
std::string WindowText(const StudyWindow& window, const char* joint = " to ");

// Whole millimetres as metres: "8 m", "10.001 m".
std::string MetresText(double units);
// The plane, raised for a lower site: "4 m", or "4 m + 1 m for a site 3 m lower = 5 m".
std::string PlaneText(double plane, double raise);
// Metres the site lies lower, from the raise of the planes it gives (raise > 0).
double SiteLowerOfRaise(double raise);
// "(x, y)" in whole drawing units.
std::string PointText(const TAcadPoint& p);
// A faced edge in words: its ends, the strip's width (and whether it was the narrowest of a
// varying width), and how far it was deemed moved.
std::string FacedEdgeText(const FacedEdge& edge);
// The relaxations a check applied, a line each: the edges deemed moved, and the strips left
// out. Nothing when none applied.
std::vector<std::string> RelaxationLines(const CheckResult& result);

// The table a check prints, one line per item:
//
//   zone, option, the buildings the limits apply to, plane, day and hours, sun, mesh, a note
//   that the durations on the lines are exact;
//   a row per line: its limit, its largest exact duration and where, the area beyond it where the
//   limit is reached, and its verdict;
//   the verdict of the whole check.
//
// With zones beside the site, each neighbouring zone is listed (its key, option, plane and
// limits, and the text that names it), and the rows name the zone and the plane of each
// line's part; a site zone without limits is named as one. Without zones the table is as it
// has always been.
std::vector<std::string> CheckTableLines(const CheckResult& result, const CheckSetup& setup,
                                         const SiteConditions& conditions = {});

}  // namespace umbra
