// regulation/envelope_study.cpp — the envelope's drawing, buildings, table and JSON.
#include "regulation/envelope_study.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/check_json.h"
#include "regulation/check_table.h"

namespace umbra {
namespace {

// Colours of the study (the CAD's colour indexes; R12 holds no line weight): the contours
// green, every fifth white, which a black or a white screen both show as the stronger line;
// the lines and the site red; the mesh grey.
constexpr int kContourColour = 3;
constexpr int kFifthContourColour = 7;
constexpr int kLinesColour = 1;
// The text of a zone copied into the buildings' file, drawing units: only read, never shown.
constexpr long double kZoneTextHeight = 1000.0L;

// The height is turned into a contour number before the modulo: 15000 gives 15 and is a fifth,
// 12000 gives 12 and leaves 2. Rounding to the nearest whole absorbs a height slightly off its
// multiple, which plain truncation could push down to the contour below.
bool FifthContour(double height) {
  const long level = std::lround(height / kEnvelopeContourStep);
  return level % kEnvelopeContourLabelEvery == 0;
}

// "12m", "12.5m".
std::string MetresLabel(double units) { return FormatGeneral(std::round(units) / 1000.0L) + "m"; }

// The contour's label at the middle of its longest segment.
void AddContourLabel(DxfItems& items, const EnvelopeContour& contour, int colour,
                     double textHeight) {
  // Needs at least two points, which AddContours ensures: with none, n - 1 would wrap round to a
  // huge unsigned count. A closed contour has one segment more than an open one, from its last
  // point back to its first.
  const size_t n = contour.points.size();
  const size_t segments = contour.closed ? n : n - 1;
  size_t longest = 0;
  // Starting below zero lets the first segment win even when its length is 0; the strict
  // comparison then keeps the earliest of equally long ones.
  long double length = -1.0L;
  for (size_t i = 0; i < segments; ++i) {
    const long double d = PointDistance(contour.points[i], contour.points[(i + 1) % n]);
    if (d > length) length = d, longest = i;
  }
  const TAcadPoint at = (contour.points[longest] + contour.points[(longest + 1) % n]) * 0.5L;
  AddText(items, {.layer = kEnvelopeContourLayer,
                  .color = colour,
                  .x = FormatGeneral(at.x),
                  .y = FormatGeneral(at.y),
                  .height = FormatGeneral(textHeight),
                  .text = MetresLabel(contour.height)});
}

void AddContours(DxfItems& items, const EnvelopeGrid& grid, double textHeight) {
  for (const EnvelopeContour& contour : EnvelopeContours(grid)) {
    // A single point has no segment to draw or to carry a label.
    if (contour.points.size() < 2) continue;
    const int colour = FifthContour(contour.height) ? kFifthContourColour : kContourColour;
    AddPolyline(items, {.layer = kEnvelopeContourLayer, .color = colour, .closed = contour.closed});
    // The vertices must directly follow their polyline and end with the seqend, as an R12 polyline
    // is a run of separate entities; the label can therefore only come after it.
    for (const TAcadPoint& p : contour.points) AddVertex(items, VertexAt(kEnvelopeContourLayer, p));
    AddSeqend(items);
    AddContourLabel(items, contour, colour, textHeight);
  }
}

void AddSegments(DxfItems& items, const std::vector<TLineEnt>& segments, const std::string& layer,
                 std::optional<int> colour, bool dashed = false) {
  for (const TLineEnt& s : segments) {
    // Segments whose ends coincide within the tolerance would be lines of no length, so they are
    // dropped.
    if (PointDistance(s.st, s.ed) <= kSamePoint) continue;
    DxfLine line = LineBetween(layer, s.st, s.ed);
    line.color = colour;
    line.hidden2 = dashed;
    AddLine(items, line);
  }
}

// A point inside a closed outline: on the horizontal through the middle of its box, the middle
// of the widest stretch between two crossings of its sides (taken just off any corner there).
TAcadPoint InsidePoint(const std::vector<TLineEnt>& outline) {
  // The outline must hold at least one segment, since front() is read below; DrawEnvelopeBuildings
  // skips empty zones before calling.
  long double low = INFINITY, high = -INFINITY;
  for (const TLineEnt& s : outline) {
    low = std::min({low, s.st.y, s.ed.y});
    high = std::max({high, s.st.y, s.ed.y});
  }
  long double y = (low + high) / 2.0L;
  // A corner exactly at this height moves the line up by a millionth of the box's height: for a
  // box from 0 to 10000 with a corner at 5000, y becomes 5000.01.
  for (const TLineEnt& s : outline)
    if (s.st.y == y || s.ed.y == y) y += (high - low) * 1e-6L;
  std::vector<long double> xs;
  // A side counts when its ends lie on different sides of y, an end exactly on y counting as
  // above. A horizontal side thus never counts, and the division by its zero rise cannot happen.
  for (const TLineEnt& s : outline)
    if ((s.st.y < y) != (s.ed.y < y))
      xs.push_back(s.st.x + (y - s.st.y) * (s.ed.x - s.st.x) / (s.ed.y - s.st.y));
  std::sort(xs.begin(), xs.end());
  // The fallback, kept when fewer than two crossings are found.
  TAcadPoint inside = MakePoint(outline.front().st.x, y);
  long double widest = -1.0L;
  // Along the sorted crossings of a closed outline, inside and outside alternate, so only every
  // other gap is inside. Crossings at 0, 2000, 5000 and 9000 give the stretches 0 to 2000 and 5000
  // to 9000; the second is wider, and x becomes 7000.
  for (size_t i = 0; i + 1 < xs.size(); i += 2)
    if (xs[i + 1] - xs[i] > widest) {
      widest = xs[i + 1] - xs[i];
      inside = MakePoint((xs[i] + xs[i + 1]) / 2.0L, y);
    }
  return inside;
}

std::string Metres3(long double units) {
  const long double m = std::round(units) / 1000.0L;
  // A small negative such as -0.3 rounds to minus zero, which could print as "-0.000"; it is
  // replaced by plain zero.
  return FormatFixed(m + 0.0L == 0 ? 0.0L : m, 3);
}

// A negative height marks a cell outside the site. A height of 0 still counts as on the site.
size_t CellsOnSite(const EnvelopeGrid& grid) {
  return static_cast<size_t>(
      std::count_if(grid.heights.begin(), grid.heights.end(), [](double h) { return h >= 0.0; }));
}

}  // namespace

void AddEnvelopeEntities(DxfItems& items, const EnvelopeResult& result, double textHeight) {
  AddContours(items, result.grid, textHeight);
  for (const BoundaryLine& line : result.placed.lines)
    AddBoundaryLine(items, line, kEnvelopeLinesLayer);
  AddSegments(items, result.placed.site, kEnvelopeLinesLayer, kLinesColour);
  // The boundary the lines are measured from, dashed, where an edge beside a road was moved.
  if (!result.placed.faced.empty())
    AddSegments(items, result.placed.deemed, kEnvelopeLinesLayer, kLinesColour, true);
  AddEnvelopeMesh(items, result.bands);
}

DxfItems DrawEnvelopeStudy(const EnvelopeResult& result, double textHeight,
                           const std::vector<std::string>& exported) {
  DxfItems items;
  // The same condition decides in AddEnvelopeEntities whether dashed lines are drawn. The two must
  // stay alike, so that the file declares the hidden line type whenever a line uses it.
  if (result.placed.faced.empty())
    BeginDxfWithCopiedLineTypes(items, exported);
  else
    BeginDxfWithCopiedLineTypesAndHidden2(items, exported);
  AddEnvelopeEntities(items, result, textHeight);
  EndDxf(items);
  return items;
}

DxfItems DrawEnvelopeBuildings(const EnvelopeResult& result, const std::vector<TLineEnt>& site,
                               const std::string& siteLayer,
                               const EnvelopeSurroundings& surroundings) {
  DxfItems items;
  BeginDxfWithCopiedLineTypes(items, {});
  for (const EnvelopeBand& band : result.bands) {
    AddPolyline(items, {.layer = kEnvelopeBuildingLayer,
                        .closed = true,
                        .thickness = FormatGeneral(band.height)});
    for (const TAcadPoint& p : band.outline) AddVertex(items, VertexAt(kEnvelopeBuildingLayer, p));
    AddSeqend(items);
  }
  // Site, roads and zones are given no colour of their own here, unlike the study's lines.
  AddSegments(items, site, siteLayer, std::nullopt);
  for (const EnvelopeSurroundings::RoadLayer& road : surroundings.roads)
    for (const std::vector<TLineEnt>& outline : road.outlines)
      AddSegments(items, outline, road.layer, std::nullopt);
  for (const ZoneArea& zone : surroundings.zones) {
    if (zone.outline.empty()) continue;
    AddSegments(items, zone.outline, surroundings.zonesLayer, std::nullopt);
    const TAcadPoint at = InsidePoint(zone.outline);
    AddText(items, {.layer = surroundings.zonesLayer,
                    .x = FormatGeneral(at.x),
                    .y = FormatGeneral(at.y),
                    .height = FormatGeneral(kZoneTextHeight),
                    .text = zone.text});
  }
  EndDxf(items);
  return items;
}

std::vector<std::string> EnvelopeTableLines(const EnvelopeResult& result,
                                            const CheckSetup& setup,
                                            const SiteConditions& conditions) {
  const EnvelopeGrid& grid = result.grid;
  // Cell size, height step and the highest place are in drawing units and divided by 1000 for
  // metres; volume and maxHeight are printed as they stand, already in metres.
  std::vector<std::string> lines = {
      "envelope   the allowed height of every cell of " + FormatGeneral(grid.cell / 1000.0) +
          " m of the site (" + FormatInt(static_cast<long>(CellsOnSite(grid))) +
          " cells), rounded down to " + FormatGeneral(kEnvelopeHeightStep / 1000.0) + " m",
      "volume     " + FormatFixed(result.volume, 1) + " m³",
      "highest    " + FormatFixed(result.maxHeight, 1) + " m at (" + Metres3(result.highest.x) +
          ", " + Metres3(result.highest.y) + ") m",
      "choice     " + (result.choice.empty() ? std::string("-") : result.choice),
      "samples    " + FormatInt(result.samplePoints) + " points of the regulated ground bound a cell",
      "",
      "check      the envelope written as buildings, checked as the check command checks them:"};
  // Without a check the table still ends with a verdict line, and the optional is not read.
  if (!result.check) {
    lines.push_back("verdict    not checked");
    return lines;
  }
  for (const std::string& line : CheckTableLines(*result.check, setup, conditions))
    lines.push_back(line);
  return lines;
}

std::string EnvelopeJson(const EnvelopeResult& result, const CheckSetup& setup,
                         const SiteConditions& conditions) {
  std::string check = "null";
  if (result.check) {
    // Trailing line ends go before the indenting, which would otherwise turn them into a blank
    // indented line ahead of the closing brace.
    check = CheckJson(*result.check, setup, conditions);
    while (!check.empty() && check.back() == '\n') check.pop_back();
    // The check's document indented one level: strings hold no raw line ends.
    std::string indented;
    // Spaces are added only after a line end, so the first line stays unindented: it follows the
    // "check" key on the same line.
    for (char c : check) {
      indented += c;
      if (c == '\n') indented += "  ";
    }
    check = indented;
  }
  // Without a check the value is the bare word null, so the key is present either way.
  return "{\n  \"volume_m3\": " + JsonNumber(result.volume) +
         ",\n  \"max_height_m\": " + JsonNumber(result.maxHeight) +
         ",\n  \"grid_m\": " + JsonNumber(result.grid.cell / 1000.0) + ",\n  \"check\": " + check +
         "\n}\n";
}

}  // namespace umbra
