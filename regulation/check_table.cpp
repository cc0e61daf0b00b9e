// regulation/check_table.cpp — the check's table and the texts of its result.
#include "regulation/check_table.h"

#include <cmath>
#include <cstdio>

#include "dxf/number_format.h"
#include "regulation/line_reading.h"
#include "shadow/north_text.h"

namespace umbra {
namespace {

// Pads an ASCII text with blanks to width.
std::string Pad(std::string text, size_t width) {
  // Width counts bytes, not characters shown, and a longer text is left uncut, so it pushes the
  // columns after it to the right.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Minutes and seconds of the latitude: two digits when whole, as typed otherwise.
std::string Sexagesimal(double value) {
  // 5 gives "05", while 5.5 keeps its typed form and 40 already has two digits.
  if (value == std::floor(value) && value >= 0 && value < 10) return "0" + FormatGeneral(value);
  return FormatGeneral(value);
}

std::string Position(const std::optional<TAcadPoint>& p) {
  if (!p) return "-";
  return FormatFixed(p->x, 0) + ", " + FormatFixed(p->y, 0);
}

std::string SquareMetres(double area) { return FormatFixed(area / 1e6, 2) + " m²"; }

// The zones beside the site, one line each: what holds the shadow that falls into them.
void ZoneListLines(const SiteConditions& conditions, std::vector<std::string>& lines) {
  for (const ZoneArea& zone : conditions.zones) {
    std::string line = "beside     " + zone.key;
    // The limits are those for the first and second line, in that order; a zone without a
    // regulation has neither and is listed by name only.
    if (zone.regulation) {
      const Regulation& z = *zone.regulation;
      line += " " + OptionLabel(z.option) + ", plane " + FormatGeneral(z.plane) + " m, limits " +
              LimitText(z.limits.first) + " / " + LimitText(z.limits.second);
    } else {
      line += ": no limits of its own";
    }
    lines.push_back(line + " ('" + zone.text + "')");
  }
}

}  // namespace

std::string DurationText(long seconds) {
  char text[32];
  // Hours are neither padded nor wrapped at a day. 9450 s gives 9450 / 3600 = 2, 157 % 60 = 37 and
  // 9450 % 60 = 30, so "2:37:30".
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string LineDurationText(const LineVerdict& verdict, int /*stepSeconds: exact, not counted*/) {
  // Whole seconds, cut: a duration short of a limit never reads as the limit. A duration that
  // reaches it within the solving's rounding reads as it, as the verdict takes it.
  return DurationText(static_cast<long>(std::floor((verdict.maxHours + kReachesLimit) * 3600.0L)));
}

// Rounded, not cut as a measured duration is: a limit is a set value, and a product landing just
// under a whole second must not lose that second.
std::string LimitText(double hours) { return DurationText(std::lround(hours * 3600.0)); }

std::string LineName(const LineVerdict& verdict) {
  return FormatGeneral(verdict.distance / 1000.0) + " m";
}

std::string LatitudeText(const SunSetup& sun) {
  return FormatGeneral(sun.GB_idodo) + "°" + Sexagesimal(sun.GB_idohun) + "'" +
         Sexagesimal(sun.GB_idobyou) + "\"";
}

std::string TrueNorthText(const SunSetup& sun) { return NorthInJapanese(sun.GB_kita); }

std::string ZoneText(const Regulation& regulation) {
  return regulation.zone.names.front() + " (" + regulation.zone.key + ")";
}

std::string WindowText(const StudyWindow& window, const char* joint) {
  auto clock = [](double h) {
    const long minutes = std::lround(h * 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", minutes / 60, minutes % 60);
    return std::string(text);
  };
  return clock(window.start) + joint + clock(window.end);
}

std::string MetresText(double units) { return FormatGeneral(std::round(units) / 1000.0) + " m"; }

// Solves raise = (lower - kLowerSiteAllowance) / 2 for lower. It holds only for a positive raise,
// since a site within the allowance gives none and its depth can't be recovered.
double SiteLowerOfRaise(double raise) { return kLowerSiteAllowance + 2.0 * raise; }

std::string PlaneText(double plane, double raise) {
  // Without a raise the sum is left out, which also keeps SiteLowerOfRaise within the range where
  // it holds.
  if (raise <= 0) return FormatGeneral(plane) + " m";
  return FormatGeneral(plane) + " m + " + FormatGeneral(raise) + " m for a site " +
         FormatGeneral(SiteLowerOfRaise(raise)) + " m lower = " + FormatGeneral(plane + raise) + " m";
}

// For -0.3, std::round gives -0, which equals 0, so a plain 0 is formatted; -0.6 rounds to -1 and
// is passed on as it is.
std::string PointText(const TAcadPoint& p) {
  // Whole units; a coordinate that rounds to nothing reads 0, never -0.
  const auto whole = [](long double v) { return FormatFixed(std::round(v) + 0.0L == 0 ? 0.0L : v, 0); };
  return "(" + whole(p.x) + ", " + whole(p.y) + ")";
}

std::string FacedEdgeText(const FacedEdge& edge) {
  return "edge " + PointText(edge.from) + " to " + PointText(edge.to) + " beside a strip " +
         MetresText(edge.width) + " wide" + (edge.varies ? " (narrowest of a varying width)" : "") +
         ": moved " + MetresText(edge.moved) + " outward";
}

std::vector<std::string> RelaxationLines(const CheckResult& result) {
  std::vector<std::string> lines;
  for (const FacedEdge& edge : result.faced)
    lines.push_back("deemed     " + FacedEdgeText(edge) + "; the lines are measured from it");
  for (const std::string& note : result.notes) lines.push_back("note       " + note);
  return lines;
}

std::vector<std::string> CheckTableLines(const CheckResult& result, const CheckSetup& setup,
                                         const SiteConditions& conditions) {
  const Regulation& r = setup.regulation;
  const DurationMesh& mesh = result.mesh;
  // Either neighbouring zones or a site without limits of its own switches on the zone list and
  // the two extra columns; the heading and the rows must both follow this flag to stay aligned.
  const bool zoned = !conditions.zones.empty() || !conditions.unlistedSite.empty();
  std::vector<std::string> lines;
  // The zone, buildings and plane lines come from the setup's regulation, so they are written only
  // when it is the site's own. Otherwise a single line names the site's zone.
  if (conditions.unlistedSite.empty()) {
    lines.push_back("zone       " + ZoneText(r) + ", option " + OptionLabel(r.option) +
                    (r.hokkaido ? ", in Hokkaido" : ""));
    lines.push_back("buildings  " + r.zone.buildings);
    lines.push_back("plane      " + PlaneText(r.plane, result.planeRaise) + " above the average ground");
  } else {
    lines.push_back("zone       " + conditions.unlistedSite +
                    ": no limits of its own; its shadow is held to the limits of the zones it falls into" +
                    (r.hokkaido ? ", in Hokkaido" : ""));
  }
  if (zoned) ZoneListLines(conditions, lines);
  lines.push_back("day        winter solstice, " + WindowText(r.window) + " true solar time");
  lines.push_back("sun        latitude " + LatitudeText(setup.equal.sun) + ", true north " +
                  NorthInEnglish(setup.equal.sun.GB_kita) + " (--north " +
                  FormatGeneral(setup.equal.sun.GB_kita) + ")");
  lines.push_back("mesh       " + FormatInt(mesh.N) + " x " + FormatInt(mesh.N) + " cells of " +
                  FormatFixed(mesh.c, 1) + " mm, a sample every " + FormatInt(result.stepSeconds) +
                  " s (" + FormatInt(result.instants) + " instants)");
  lines.push_back("exact      on the lines the durations are exact: each point's entry and exit "
                  "instants solved, not sampled");
  for (const std::string& line : RelaxationLines(result)) lines.push_back(line);
  lines.push_back("");
  // Columns: the line, its limit, its largest duration and where, the area beyond it in
  // shadow for the limit or longer, its verdict. "m²" takes a byte more than it shows.
  const size_t kName = 6, kLimit = 10, kLargest = 21, kWhere = 22, kArea = 24;
  // With zones, each row starts with its zone (the site's own written "site") and its plane.
  const size_t kZone = 18, kPlane = 8;
  // Gives an empty text without zones, so rows can add it unconditionally. The plane is the row's
  // own, as parts of one line may lie in zones with different planes.
  const auto zoneColumns = [&](const LineVerdict& v) {
    if (!zoned) return std::string();
    return Pad(v.zone.empty() ? "site" : v.zone, kZone) + Pad(FormatGeneral(v.plane) + " m", kPlane);
  };
  // The columns here must keep the order and widths of the rows below. This heading is plain
  // ASCII, so its area column needs no extra byte.
  lines.push_back((zoned ? Pad("zone", kZone) + Pad("plane", kPlane) : "") + Pad("line", kName) +
                  Pad("limit", kLimit) + Pad("largest, exact", kLargest) +
                  Pad("at x, y", kWhere) + Pad("area beyond >= limit", kArea) + "verdict");
  for (const LineVerdict& v : result.verdicts)
    lines.push_back(zoneColumns(v) + Pad(LineName(v), kName) + Pad(LimitText(v.limit), kLimit) +
                    Pad(LineDurationText(v, result.stepSeconds), kLargest) +
                    Pad(Position(v.worst), kWhere) + Pad(SquareMetres(v.areaOver), kArea + 1) +
                    (v.pass ? "pass" : "FAIL"));
  lines.push_back("");
  // Each failing row appends a clause ending in a semicolon, for example "FAIL: 4:00:00 or longer
  // on the 5 m line and beyond it; 2:30:00 or longer beyond the 10 m line".
  std::string verdict = result.pass() ? "pass" : "FAIL:";
  for (const LineVerdict& v : result.verdicts) {
    if (v.pass) continue;
    verdict += " " + (v.zone.empty() ? std::string() : "in " + v.zone + " ") + LimitText(v.limit) + " or longer ";
    verdict += v.reachedOnLine() ? "on the " + LineName(v) + " line" : "beyond the " + LineName(v) + " line";
    // Added only when the line itself is reached; otherwise the clause already says "beyond the"
    // line and would repeat itself.
    if (v.cellsOver > 0 && v.reachedOnLine()) verdict += " and beyond it";
    verdict += ";";
  }
  // Takes off the semicolon after the last clause; "pass" has none and must stay whole.
  if (!result.pass()) verdict.pop_back();
  lines.push_back("verdict    " + verdict);
  return lines;
}

}  // namespace umbra
