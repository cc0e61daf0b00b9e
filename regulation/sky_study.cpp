// regulation/sky_study.cpp — the comparison's drawing, table and JSON.
#include "regulation/sky_study.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/check_json.h"
#include "regulation/check_table.h"

namespace umbra {
namespace {

// The mark of a value the triangle method could not give, and the footnote that explains it.
constexpr const char* kExactMark = "*";
constexpr const char* kExactNote =
    "the triangle method gave no value: the exact value rounded to the safe side stands for it";

// Colours of the study (the CAD's colour indexes): a point that passes green, one that fails
// red; the areas blue, the conforming buildings cyan and their height labels yellow.
constexpr int kSkyPassColour = 3;
constexpr int kSkyFailColour = 1;
constexpr int kSkyAreaColour = 5;
constexpr int kSkyConformingColour = 4;
constexpr int kSkyHeightColour = 2;
// A point's circle is this many text heights across its radius; its number stands beside it.
constexpr long double kPointRadius = 0.5L;
// A conforming building's contours stop at this many levels: no building of the slant planes
// stands within a hair of a kilometre, and a roof that is no number draws none.
constexpr int kMostContours = 1000;

// Width counts bytes, and a text already at or over the width comes back whole: nothing is cut, so
// a long value pushes the rest of its line to the right.
std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The same rule as PadRight with the spaces in front, which lines up the right ends of numbers:
// "12" at width 5 becomes three spaces and "12".
std::string PadLeft(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Drawing units as metres to the millimetre: "12.000".
std::string Metres(long double units) {
  // Rounding to a whole drawing unit comes first, so the three decimals show exactly that unit:
  // 12000.4 gives "12.000". A small negative such as -0.4 rounds to minus zero, which the next
  // line turns into plain zero so that "-0.000" is not printed.
  const long double m = std::round(units) / 1000.0L;
  return FormatFixed(m + 0.0L == 0 ? 0.0L : m, 3);
}

// Plan place only; the eye's height stands in the z column of the point's row. The unit is left to
// the caller, which writes " m" after the bracket.
std::string PlaceMetres(const TAcadPoint& p) {
  return "(" + Metres(p.x) + ", " + Metres(p.y) + ")";
}

// A difference with its sign: "+1.123", "-0.004", "0.000".
std::string SignedText(double difference) {
  // Expects a difference already taken to thousandths by SkyDifference. The sign is chosen from
  // the number and the digits from its rounded text, so a raw 0.0004 would read "+0.000".
  const std::string text = SkyPercentText(difference);
  return difference > 0 ? "+" + text : text;
}

// An exact value: four decimals, so that it never reads as the rounded value beside it.
std::string ExactText(double percent) { return FormatFixed(percent, 4); }

// The name used in the closing verdict, for example "road (the 6 m road)"; the key stands alone
// when the area has no words of its own.
std::string AreaName(const SkyCheckArea& area) {
  return std::string(SlantKindKey(area.kind)) + (area.area.empty() ? "" : " (" + area.area + ")");
}

// Wording for the text table only; the JSON has its own words in JsonVerdict, so a change here
// does not reach programs that read the JSON.
std::string Verdict(bool pass) { return pass ? "pass" : "FAIL"; }

// "1 point", "12 points".
std::string Points(size_t count) {
  return FormatInt(static_cast<long>(count)) + (count == 1 ? " point" : " points");
}

// Columns of a point's row: number, x, y, z, plan, conforming, both exact, difference, verdict.
constexpr size_t kNo = 5, kPlace = 11, kValue = 10, kConforming = 14, kExact = 12,
                 kConformingExact = 18, kDifference = 12;

// The headings must keep the order in which PointRow joins its cells; the two share the width
// constants but nothing else ties them together.
std::string HeadingRow() {
  return PadLeft("no", kNo) + PadLeft("x m", kPlace) + PadLeft("y m", kPlace) +
         PadLeft("z m", kPlace) + PadLeft("plan %", kValue) + PadLeft("conforming %", kConforming) +
         PadLeft("plan exact", kExact) + PadLeft("conforming exact", kConformingExact) +
         PadLeft("difference", kDifference) + "  verdict";
}

std::string PointRow(const SkyCheckPoint& point) {
  // An unmarked value gets a space where a marked one gets the asterisk, so the digits of all rows
  // stay in the same columns. This one character is why the two cells below are a place wider than
  // their constants.
  const auto rounded = [](double value, bool triangle) {
    return SkyPercentText(value) + (triangle ? " " : kExactMark);
  };
  return PadLeft(FormatInt(point.number), kNo) + PadLeft(Metres(point.at.x), kPlace) +
         PadLeft(Metres(point.at.y), kPlace) + PadLeft(Metres(point.at.z), kPlace) +
         PadLeft(rounded(point.plan, point.planTriangle), kValue + 1) +
         PadLeft(rounded(point.conforming, point.conformingTriangle), kConforming + 1) +
         PadLeft(ExactText(point.planExact), kExact - 1) +
         PadLeft(ExactText(point.conformingExact), kConformingExact) +
         PadLeft(SignedText(SkyDifference(point)), kDifference) + "  " + Verdict(point.pass());
}

size_t FailingPoints(const SkyCheckArea& area) {
  return static_cast<size_t>(std::count_if(area.points.begin(), area.points.end(),
                                           [](const SkyCheckPoint& p) { return !p.pass(); }));
}

// The highest roof of a solid above its base, drawing units; 0 for no solid.
long double HighestRoof(const std::vector<HeightPiece>& pieces, long double base) {
  // Starting from the base means the result is not negative even if every roof lies lower. A roof
  // is a plane, so over a convex piece its highest place is at a corner of the outline, and
  // looking at the corners is enough. A corner height that is not a number loses the comparison
  // and is passed over, while an infinite one goes through to the caller.
  long double top = base;
  for (const HeightPiece& piece : pieces)
    for (const TAcadPoint& p : piece.outline) top = std::max(top, piece.roof.at(p.x, p.y));
  return top - base;
}

void AddSegments(DxfItems& items, const std::vector<TLineEnt>& segments, const char* layer,
                 int colour, bool dashed = false) {
  for (const TLineEnt& s : segments) {
    // A segment whose ends coincide within the tolerance would be a line without length, so it is
    // left out of the drawing.
    if (PointDistance(s.st, s.ed) <= kSamePoint) continue;
    DxfLine line = LineBetween(layer, s.st, s.ed);
    line.color = colour;
    line.hidden2 = dashed;
    AddLine(items, line);
  }
}

// A label at the middle of the longest segment of a contour.
void AddHeightLabel(DxfItems& items, const std::vector<TLineEnt>& contour, long double metres,
                    double textHeight) {
  const TLineEnt* longest = nullptr;
  // The strict comparison keeps the first of equally long segments, so the label's place depends
  // on the order of the contour's segments.
  for (const TLineEnt& s : contour)
    if (!longest || PointDistance(s.st, s.ed) > PointDistance(longest->st, longest->ed))
      longest = &s;
  // A level whose contour came out empty has no segment to carry a label.
  if (!longest) return;
  const TAcadPoint at = (longest->st + longest->ed) * 0.5L;
  AddText(items, {.layer = kSkyConformingLayer,
                  .color = kSkyHeightColour,
                  .x = FormatGeneral(at.x),
                  .y = FormatGeneral(at.y),
                  .height = FormatGeneral(textHeight),
                  .text = FormatGeneral(metres) + "m"});
}

void AddConforming(DxfItems& items, const SkyCheckArea& area, double textHeight) {
  AddSegments(items, PieceOutline(area.conforming), kSkyConformingLayer, kSkyConformingColour);
  const long double top = HighestRoof(area.conforming, area.base);
  // An infinite roof height would keep the loop below running to its limit, so the drawing stops
  // here with the outline alone.
  if (!std::isfinite(static_cast<double>(top))) return;
  // Levels are counted from the building's base and compared with a height above that base; the
  // base is added back only for the cut itself. A level exactly at the highest roof is not drawn.
  for (int level = 1; level <= kMostContours && level * kSkyContourStep < top; ++level) {
    const std::vector<TLineEnt> contour =
        PieceContour(area.conforming, area.base + level * kSkyContourStep);
    AddSegments(items, contour, kSkyConformingLayer, kSkyConformingColour);
    // Only every kSkyContourLabelEvery-th level is labelled, with its height above the base in
    // metres, not its absolute height.
    if (level % kSkyContourLabelEvery == 0)
      AddHeightLabel(items, contour, level * kSkyContourStep / 1000.0L, textHeight);
  }
}

// The area's name at the middle of its outline's corners; where earlier labels stand there
// (the adjacent and north comparisons both hold the whole site), one and a half text heights
// under the last of them.
void AddAreaLabel(DxfItems& items, const SkyCheckArea& area, double textHeight,
                  std::vector<TAcadPoint>& placed) {
  // Without an outline there is no middle to take: returning here also keeps the division by the
  // number of segments below away from zero.
  if (area.regionOutline.empty()) return;
  TAcadPoint sum;
  // Summing only the start points counts each corner once when the segments follow each other
  // round a ring.
  for (const TLineEnt& s : area.regionOutline) sum = sum + s.st;
  TAcadPoint at = sum * (1.0L / static_cast<long double>(area.regionOutline.size()));
  const TAcadPoint middle = at;
  for (const TAcadPoint& p : placed)
    if (std::fabs(p.x - middle.x) < textHeight && std::fabs(p.y - middle.y) < textHeight)
      at.y -= 1.5L * textHeight;
  // The unshifted middle is stored, not the place the label was moved to, so each later label on
  // the same spot counts all the earlier ones. With a text height of 100, the second label drops
  // by 150 and the third by 300.
  placed.push_back(middle);
  AddText(items, {.layer = kSkyAreaLayer,
                  .color = kSkyAreaColour,
                  .x = FormatGeneral(at.x),
                  .y = FormatGeneral(at.y),
                  .height = FormatGeneral(textHeight),
                  .text = std::string(SlantKindJapanese(area.kind)) +
                          (area.area.empty() ? "" : " " + area.area) +
                          (area.pass() ? " 適合" : " 不適合")});
}

void AddPoints(DxfItems& items, const SkyCheckArea& area, double textHeight) {
  // The line takes the colour of the whole area's verdict, while each circle and number below
  // takes that of its own point, so a red line can carry green points.
  AddSegments(items, area.pointLine, kSkyPointLineLayer,
              area.pass() ? kSkyPassColour : kSkyFailColour);
  const long double h = textHeight;
  for (const SkyCheckPoint& point : area.points) {
    const int colour = point.pass() ? kSkyPassColour : kSkyFailColour;
    AddCircle(items, {.layer = kSkyPointLayer,
                      .color = colour,
                      .x = FormatGeneral(point.at.x),
                      .y = FormatGeneral(point.at.y),
                      .radius = FormatGeneral(kPointRadius * h)});
    // The number is placed one radius right and one radius up from the centre. That corner is
    // about 0.71 text heights away, outside the circle's 0.5.
    AddText(items, {.layer = kSkyPointLayer,
                    .color = colour,
                    .x = FormatGeneral(point.at.x + kPointRadius * h),
                    .y = FormatGeneral(point.at.y + kPointRadius * h),
                    .height = FormatGeneral(h),
                    .text = FormatInt(point.number)});
  }
}

// Coordinates are written in drawing units, unlike the table's metres. The point's number is not
// written, so a reader has only the order of the array, which follows area.points.
std::string JsonPoint(const SkyCheckPoint& point) {
  const auto number = [](long double v) { return JsonNumber(static_cast<double>(v)); };
  return "{\"x\": " + number(point.at.x) + ", \"y\": " + number(point.at.y) +
         ", \"z\": " + number(point.at.z) + ", \"plan\": " + JsonNumber(point.plan) +
         ", \"conforming\": " + JsonNumber(point.conforming) +
         ", \"plan_exact\": " + JsonNumber(point.planExact) +
         ", \"conforming_exact\": " + JsonNumber(point.conformingExact) +
         ", \"difference\": " + JsonNumber(SkyDifference(point)) +
         ", \"pass\": " + (point.pass() ? "true" : "false") + "}";
}

// The quotes are part of the result, so it goes into the JSON as it is; passing it through
// JsonString would quote it twice.
std::string JsonVerdict(bool pass) { return pass ? "\"pass\"" : "\"fail\""; }

}  // namespace

// Rounding to whole thousandths before formatting removes binary noise, so 61.2349999 reads
// "61.235". A value that rounds to zero from below, such as -0.0004, is replaced by plain zero and
// loses its minus sign.
std::string SkyPercentText(double percent) {
  const double thousandths = std::round(percent * 1000.0);
  return FormatFixed(thousandths == 0 ? 0.0 : thousandths / 1000.0, 3);
}

// For display and JSON only: pass() compares the two stored values directly and does not go
// through this rounding.
double SkyDifference(const SkyCheckPoint& point) {
  // The rounded values are whole thousandths; their difference is, less the binary noise.
  const double difference = std::round(point.difference() * 1000.0) / 1000.0;
  // Minus zero compares equal to zero, so this returns plain zero for it and no sign reaches the
  // texts.
  return difference == 0 ? 0.0 : difference;
}

// Adds entities only: the caller must already have begun the drawing, with the hidden line type
// included if any area has splits, and must end it afterwards. The list of label places is shared
// by all areas, which is how a later area's label moves clear of an earlier one's.
void AddSkyCheckEntities(DxfItems& items, const SkyCheckResult& result, double textHeight) {
  std::vector<TAcadPoint> labels;
  for (const SkyCheckArea& area : result.areas) {
    AddSegments(items, area.regionOutline, kSkyAreaLayer, kSkyAreaColour);
    AddSegments(items, area.splits, kSkyAreaLayer, kSkyAreaColour, true);
    AddAreaLabel(items, area, textHeight, labels);
    AddConforming(items, area, textHeight);
    AddPoints(items, area, textHeight);
  }
}

DxfItems DrawSkyCheckStudy(const SkyCheckResult& result, double textHeight,
                           const std::vector<std::string>& exported) {
  DxfItems items;
  // The splits are dashed: their line type joins the drawing's when there are any.
  const bool dashed = std::any_of(result.areas.begin(), result.areas.end(),
                                  [](const SkyCheckArea& area) { return !area.splits.empty(); });
  // The choice has to be made before any entity is added, because the line types are set up by the
  // call that begins the drawing.
  if (dashed)
    BeginDxfWithCopiedLineTypesAndHidden2(items, exported);
  else
    BeginDxfWithCopiedLineTypes(items, exported);
  AddSkyCheckEntities(items, result, textHeight);
  EndDxf(items);
  return items;
}

// Returns lines without line ends: a heading, a block for each area, then the footnote, the notes
// and the verdict. The labels at the left are padded to 11 characters, by PadRight or by spaces in
// the literals, so a new label should keep that width.
std::vector<std::string> SkyCheckTableLines(const SkyCheckResult& result) {
  std::vector<std::string> lines;
  lines.push_back(
      "sky factor the plan's against the conforming building's at every point, percent: "
      "the triangle method's values to three decimals (the plan rounded down, the "
      "conforming building up), the exact values beside them; equal passes");
  // Gathered over the rows of all areas, so the footnote appears once at the end however many
  // values carry the mark.
  bool marked = false;
  for (const SkyCheckArea& area : result.areas) {
    lines.push_back("");
    lines.push_back(PadRight(SlantKindKey(area.kind), 11) + (area.area.empty() ? "" : area.area) +
                    ": " + Points(area.points.size()));
    for (const std::string& fact : area.facts) lines.push_back(PadRight("", 11) + fact);
    lines.push_back(HeadingRow());
    for (const SkyCheckPoint& point : area.points) {
      lines.push_back(PointRow(point));
      marked = marked || !point.planTriangle || !point.conformingTriangle;
    }
    const int worst = area.worst();
    // The index is -1 for an area without points and must be tested before it is cast to an
    // unsigned index. Such an area still gets its heading row and this line.
    if (worst < 0) {
      lines.push_back("worst      no points");
      continue;
    }
    const SkyCheckPoint& w = area.points[static_cast<size_t>(worst)];
    lines.push_back("worst      point " + FormatInt(w.number) + " at " + PlaceMetres(w.at) +
                    " m: plan " + SkyPercentText(w.plan) + " %, conforming " +
                    SkyPercentText(w.conforming) + " %, difference " +
                    SignedText(SkyDifference(w)) + ": " + Verdict(w.pass()));
  }
  lines.push_back("");
  if (marked) lines.push_back(PadRight(kExactMark, 11) + kExactNote);
  for (const std::string& note : result.notes) lines.push_back("note       " + note);
  std::string verdict = Verdict(result.pass());
  // Names only the areas with failing points, as in "FAIL: road (the 6 m road) at 3 of 12 points;
  // north (whole site) at 1 of 8 points".
  if (!result.pass()) {
    verdict += ":";
    for (const SkyCheckArea& area : result.areas)
      if (const size_t failing = FailingPoints(area))
        verdict += " " + AreaName(area) + " at " + FormatInt(static_cast<long>(failing)) + " of " +
                   Points(area.points.size()) + ";";
    // Drops the semicolon after the last area. If no area has a failing point, the character
    // dropped is the colon, which leaves a bare "FAIL".
    verdict.pop_back();
  }
  lines.push_back("verdict    " + verdict);
  return lines;
}

// Holds the overall verdict and, for each area, its kind, words, verdict and points; the facts,
// notes and worst point appear only in the text table.
std::string SkyCheckJson(const SkyCheckResult& result) {
  std::string regulations;
  for (const SkyCheckArea& area : result.areas) {
    std::string points;
    for (const SkyCheckPoint& point : area.points)
      points += (points.empty() ? "\n        " : ",\n        ") + JsonPoint(point);
    // The text gathered so far tells whether this is the first entry: a comma is written only
    // before later ones, so none trails at the end, which JSON would not allow.
    regulations += (regulations.empty() ? "\n    " : ",\n    ");
    regulations += "{\"kind\": " + JsonString(SlantKindKey(area.kind)) +
                   ", \"area\": " + JsonString(area.area) +
                   ", \"verdict\": " + JsonVerdict(area.pass()) + ", \"points\": [" + points +
                   (points.empty() ? "]}" : "\n      ]}");
  }
  // With no areas the bracket closes at once, giving "[]" rather than an array broken over two
  // lines.
  return "{\n  \"verdict\": " + JsonVerdict(result.pass()) + ",\n  \"regulations\": [" +
         regulations + (regulations.empty() ? "]" : "\n  ]") + "\n}\n";
}

}  // namespace umbra
