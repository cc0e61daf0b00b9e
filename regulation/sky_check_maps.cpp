// regulation/sky_check_maps.cpp — the sky maps of a point of the comparison and the report.
#include "regulation/sky_check_maps.h"

#include "sky/exact_sky.h"

#include <algorithm>
#include <cmath>

#include "dxf/number_format.h"
#include "geom/plan_box.h"
#include "regulation/height_pieces.h"
#include "sky/exact_sky.h"
#include "sky/projection.h"
#include "sky/sky_factor.h"
#include "sky/sky_point.h"

namespace umbra {
namespace {

// The two buildings tell apart by colour on the maps and the plan (the CAD's colour indexes)
// and by layer: the conforming building's layers are the map's own with this after them.
constexpr int kPlanColour = 5;        // blue
constexpr int kConformingColour = 6;  // magenta
constexpr const char* kConformingLayerSuffix = "_適合建築物";
// The texts below the map are six lines 0.75 of their spacing apart from 0.5: the second
// building's start under the first one's.
constexpr double kSecondTextsBelow = 4.5;
// The tables stand right of the map, this many text heights T clear of its compass letters,
// the second building's column this far right of the first (the position table, the wider,
// is 36 T wide), and each table this far under the one above (its heading takes 8 T).
constexpr double kTablesFromMap = 4.0;
constexpr double kTableColumn = 40.0;
constexpr double kTableGap = 12.0;

// The map of the report: the map the comparison measures on (its values are the table's), a
// scale line every 10 degrees, a hatch line every 2 degrees, both tables.
constexpr double kReportMapRadius = kCheckMapRadius;
constexpr double kReportMapText = 2.5;
constexpr double kReportMapScale = kCheckMapScale;
constexpr double kReportScaleInterval = 10.0;
constexpr double kReportHatchInterval = 2.0;

// The plan page's texts are this share of the larger side of what it shows, its points'
// circles this many text heights across, its contours this far apart in height.
constexpr long double kPlanTextShare = 1.0L / 80.0L;
constexpr long double kPointMarkRadius = 0.4L;
constexpr long double kContourStep = 5000.0L;
// The table page: texts this high (drawing units), rows this many text heights apart, and the
// columns' right ends in text heights.
constexpr double kTableText = 250.0;
constexpr double kTableRow = 1.8;
constexpr double kTableColumns[] = {3.0, 12.0, 21.0, 30.0, 36.0};

// The layers of the report's plan.
constexpr const char* kBuildingLayer = "建物";
constexpr const char* kSiteLayer = "敷地";
constexpr const char* kAreaLayer = "天空率_区域";
constexpr const char* kConformingLayer = "天空率_適合建築物";
constexpr const char* kPlanLayer = "天空率_計画建築物";
constexpr const char* kPointLayer = "天空率_測定点";
constexpr int kBuildingColour = 8;  // grey
constexpr int kSiteColour = 7;
constexpr int kAreaColour = 4;       // cyan
constexpr int kPassPointColour = 3;  // green
constexpr int kFailPointColour = 1;  // red

// A value in percent to three decimals; one that rounds to zero is "0.000", never "-0.000".
std::string Percent(double value) {
  std::string text = FormatFixed(value, 3);
  if (text.starts_with('-') && text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

std::string Verdict(bool pass) { return pass ? "適合" : "不適合"; }

// One building seen from the point: its projection, the open sky measured in its mode, and
// the position rows matched to the skyline's corners.
struct Seen {
  SkyProjection projection;
  OpenSkyMeasurement measured;
  PositionMatch positions;
};

Seen See(const std::vector<TLineEnt>& edges, const SkyMapStyle& style, const TAcadPoint& eye,
         SkyTriangleMode mode) {
  RunHooks hooks;
  Seen seen;
  seen.projection = ProjectSky(edges, SkyProjectionInputFor(style, eye, true), hooks);
  seen.measured = MeasureOpenSky(seen.projection, style, 1.0, mode, hooks);
  if (seen.measured.result.computed && style.positionTable)
    seen.positions =
        MatchPositionRows(seen.projection.positionRows, seen.measured.result.corners, style);
  return seen;
}

// The style of one building's drawings over the map of the point: the measurement plane at
// the eye, its colour, its name under the map.
SkyMapStyle BuildingStyle(const SkyMapStyle& style, const SkyCheckPoint& point, bool plan) {
  SkyMapStyle s = style;
  s.planeHeight = FormatGeneral(point.at.z / 1000.0L);
  s.colour = plan ? kPlanColour : kConformingColour;
  s.pointName = "No." + FormatInt(point.number) + (plan ? " 計画建築物" : " 適合建築物");
  if (!plan) {
    for (std::string* layer : {&s.layers.tenku, &s.layers.tmemori, &s.layers.thatch,
                               &s.layers.tsansya, &s.layers.ttateiti})
      *layer += kConformingLayerSuffix;
    s.textsBelowShift = kSecondTextsBelow;
  }
  return s;
}

// A text middle aligned at (x, y): left, centred or right (0, 1, 2).
DxfText TextAt(const std::string& layer, std::optional<int> colour, long double x, long double y,
               long double height, const std::string& text, int horizontal = 0) {
  DxfText t;
  t.layer = layer;
  t.color = colour;
  t.x = FormatGeneral(x);
  t.y = FormatGeneral(y);
  t.x2 = t.x;
  t.y2 = t.y;
  t.height = FormatGeneral(height);
  t.text = text;
  t.horizontal = horizontal;
  t.vertical = 2;
  return t;
}

// One building's column of tables right of the map, from its top down: its heading, its
// triangle table, its position table. A building that the triangle method cannot measure
// (nothing of it above the eye) has its heading alone, saying so.
void AddTableColumn(std::vector<DxfItems>& files, const Seen& seen, const SkyMapStyle& style,
                    const std::string& heading, const std::vector<std::string>& exported,
                    const TAcadPoint& top) {
  const double T = style.T();
  DxfItems label;
  BeginDxfWithCopiedLineTypes(label, exported);
  const SkyFactorResult& result = seen.measured.result;
  AddText(label, TextAt(style.layers.tenku, style.colour, top.x, top.y, 1.5 * T,
                        heading + (result.computed ? "" : "　三斜求積なし")));
  EndDxf(label);
  files.push_back(label);
  TAcadPoint at = MakePoint(top.x, top.y - kTableGap * T);
  if (DxfItems triangles = SkyTriangleTableFile(result, style, exported, {at, 0.0});
      !triangles.empty()) {
    files.push_back(std::move(triangles));
    // The table's rows are 2 T apart; its sums and value take seven rows under them.
    at.y -= (2.0L * static_cast<long double>(result.triangles.size()) + 14.0L + kTableGap) * T;
  }
  if (style.positionTable)
    files.push_back(DrawTateiti(seen.positions.rows, style, exported, {at, 0.0}));
}

}  // namespace

DxfItems SkyCheckPointMaps(const SkyCheckArea& area, int point, const SkyMapStyle& style,
                           const std::vector<std::string>& exported, const TAcadPoint& base) {
  if (point < 0 || point >= static_cast<int>(area.points.size())) return {};
  const SkyCheckPoint& p = area.points[static_cast<size_t>(point)];
  const SkyMapStyle planStyle = BuildingStyle(style, p, true);
  const SkyMapStyle conformingStyle = BuildingStyle(style, p, false);
  // The plan by its chord triangles (rounded down), the conforming building by its tangent
  // triangles (rounded up): each measured the way that keeps the comparison on the safe side.
  const Seen plan = See(area.plan, planStyle, p.at, SkyTriangleMode::kChord);
  const Seen conforming =
      See(PieceEdges(area.conforming, area.base), conformingStyle, p.at, SkyTriangleMode::kTangent);

  std::vector<DxfItems> files;
  // The map's frame in the map's own colours, the two projections over it, then the hatches
  // and triangles, the plan's over the conforming building's.
  SkyMapStyle frame = style;
  frame.planeHeight = planStyle.planeHeight;
  files.push_back(SkyMapFile(SkyProjection{}, frame, MapPlacement(base, frame)));
  files.push_back(SkyProjectionFile(conforming.projection, conformingStyle,
                                    MapPlacement(base, conformingStyle)));
  files.push_back(SkyProjectionFile(plan.projection, planStyle, MapPlacement(base, planStyle)));
  files.push_back(SkyResultFile(conforming.measured.outline, conforming.measured.result,
                                conforming.positions, conformingStyle, true, exported,
                                ResultPlacement(base)));
  files.push_back(SkyResultFile(plan.measured.outline, plan.measured.result, plan.positions,
                                planStyle, true, exported, ResultPlacement(base)));

  const double R = style.R(), T = style.T();
  const TAcadPoint top = MakePoint(base.x + R + kTablesFromMap * T, base.y + R);
  AddTableColumn(files, plan, planStyle, "計画建築物（三斜求積・内接）", exported, top);
  AddTableColumn(files, conforming, conformingStyle, "適合建築物（三斜求積・外接）", exported,
                 MakePoint(top.x + kTableColumn * T, top.y));
  return GatherSkyFiles(files);
}

namespace {

SkyMapStyle ReportMapStyle(double trueNorth) {
  SkyMapStyle s;
  s.radius = kReportMapRadius;
  s.textHeight = kReportMapText;
  s.scale = kReportMapScale;
  s.scaleText = FormatGeneral(kReportScaleInterval);
  s.scaleInterval = kReportScaleInterval;
  s.hatchInterval = kReportHatchInterval;
  // Turned to the drawing's true north, as the plan and the page's north arrow are.
  s.rotate = true;
  s.trueNorth = trueNorth;
  s.turn = trueNorth - 90.0;
  s.triangleTable = true;
  s.positionTable = true;
  return s;
}

void AddSegment(DxfItems& items, const std::string& layer, int colour, const TLineEnt& e,
                bool dashed = false) {
  DxfLine line = LineBetween(layer, e.st, e.ed);
  line.color = colour;
  line.hidden2 = dashed;
  AddLine(items, line);
}

// The texts of the plan page: a share of the larger side of the site, the area and the points.
long double PlanTextHeight(const SkyCheckArea& area, const std::vector<TLineEnt>& site) {
  PlanBox<long double> box = PlanBox<long double>::HoldingNothing();
  for (const std::vector<TLineEnt>* lines : {&site, &area.regionOutline, &area.pointLine})
    for (const TLineEnt& e : *lines) {
      box.add(e.st);
      box.add(e.ed);
    }
  for (const SkyCheckPoint& p : area.points) box.add(p.at);
  if (box.empty()) return kTableText;
  const long double side = std::max(box.maxX - box.minX, box.maxY - box.minY);
  return side > 0 ? side * kPlanTextShare : kTableText;
}

// The conforming building's roof contours every few metres above its base, each height
// labelled once beside its first piece of contour.
void AddConformingContours(DxfItems& items, const SkyCheckArea& area, long double h) {
  long double top = area.base;
  for (const HeightPiece& piece : area.conforming)
    for (const TAcadPoint& v : piece.outline) top = std::max(top, piece.roof.at(v.x, v.y));
  for (long double z = area.base + kContourStep; z < top; z += kContourStep) {
    const std::vector<TLineEnt> contour = PieceContour(area.conforming, z);
    for (const TLineEnt& e : contour) AddSegment(items, kConformingLayer, kConformingColour, e);
    if (contour.empty()) continue;
    const TLineEnt& first = contour.front();
    AddText(items, TextAt(kConformingLayer, kConformingColour, (first.st.x + first.ed.x) / 2,
                          (first.st.y + first.ed.y) / 2, h * 0.8L,
                          FormatGeneral((z - area.base) / 1000.0L) + "m"));
  }
}

// The plan of an area's points: the buildings and the site beneath, the area and where it
// meets the others, the plan cut to it, the conforming building's outline and contours, and
// the points numbered, green where they pass and red where they fail.
DxfItems PlanDrawing(const SkyCheckArea& area, const std::vector<TLineEnt>& site,
                     const std::vector<TLineEnt>& buildings) {
  const long double h = PlanTextHeight(area, site);
  DxfItems items;
  BeginDxfWithHidden2(items);
  AddPlanLines(items, buildings, kBuildingLayer, kBuildingColour);
  AddPlanLines(items, site, kSiteLayer, kSiteColour);
  for (const TLineEnt& e : area.regionOutline) AddSegment(items, kAreaLayer, kAreaColour, e);
  for (const TLineEnt& e : area.splits) AddSegment(items, kAreaLayer, kAreaColour, e, true);
  AddPlanLines(items, area.plan, kPlanLayer, kPlanColour);
  for (const TLineEnt& e : PieceOutline(area.conforming))
    AddSegment(items, kConformingLayer, kConformingColour, e);
  AddConformingContours(items, area, h);
  for (const TLineEnt& e : area.pointLine) AddSegment(items, kPointLayer, kSiteColour, e);
  for (const SkyCheckPoint& p : area.points) {
    const int colour = p.pass() ? kPassPointColour : kFailPointColour;
    AddCircle(items, {.layer = kPointLayer,
                      .color = colour,
                      .x = FormatGeneral(p.at.x),
                      .y = FormatGeneral(p.at.y),
                      .radius = FormatGeneral(h * kPointMarkRadius)});
    AddText(items, TextAt(kPointLayer, colour, p.at.x + h * kPointMarkRadius * 1.5L,
                          p.at.y + h * kPointMarkRadius * 1.5L, h, FormatInt(p.number)));
  }
  EndDxf(items);
  return items;
}

// The table of an area's points as texts: number, the plan's and the conforming building's
// values, their difference and the verdict; failing rows red, the worst point marked.
DxfItems TableDrawing(const SkyCheckArea& area) {
  const double h = kTableText;
  DxfItems items;
  BeginDxfWithHidden2(items);
  auto row = [&](int k, int colour, const std::vector<std::string>& cells) {
    const long double y = -k * kTableRow * h;
    for (size_t i = 0; i < cells.size() && i < std::size(kTableColumns); ++i)
      AddText(items, TextAt(kPointLayer, colour, kTableColumns[i] * h, y, h, cells[i], 2));
    if (cells.size() > std::size(kTableColumns))
      AddText(items,
              TextAt(kPointLayer, colour, (kTableColumns[std::size(kTableColumns) - 1] + 1) * h, y,
                     h, cells.back()));
  };
  // The area's facts above the table: too long for the title block of a portrait sheet.
  for (size_t i = 0; i < area.facts.size(); ++i)
    AddText(items, TextAt(kPointLayer, kSiteColour, 0.0L,
                          static_cast<long double>(area.facts.size() + 1 - i) * kTableRow * h, h,
                          area.facts[i]));
  row(0, kSiteColour, {"No.", "計画建築物(%)", "適合建築物(%)", "差(%)", "判定"});
  const long double rule = -0.5L * kTableRow * h;
  TLineEnt under;
  under.st = MakePoint(0, rule);
  under.ed = MakePoint(kTableColumns[std::size(kTableColumns) - 1] * h, rule);
  AddSegment(items, kPointLayer, kSiteColour, under);
  const int worst = area.worst();
  for (size_t i = 0; i < area.points.size(); ++i) {
    const SkyCheckPoint& p = area.points[i];
    std::vector<std::string> cells = {FormatInt(p.number), Percent(p.plan), Percent(p.conforming),
                                      Percent(p.difference()), Verdict(p.pass())};
    if (static_cast<int>(i) == worst) cells.push_back("最小");
    row(static_cast<int>(i) + 1, p.pass() ? kSiteColour : kFailPointColour, cells);
  }
  EndDxf(items);
  return items;
}

std::vector<TitleBlockRow> AreaTitleBlock(const SkyCheckArea& area, const std::string& date) {
  std::vector<TitleBlockRow> rows = {{"規制", SlantKindJapanese(area.kind)}, {"区域", area.area}};
  if (const int w = area.worst(); w >= 0) {
    const SkyCheckPoint& p = area.points[static_cast<size_t>(w)];
    rows.push_back({"最小の差", "No." + FormatInt(p.number) + " " + Percent(p.difference()) + "%"});
  }
  rows.push_back({"判定", Verdict(area.pass())});
  rows.push_back({"作成日", date});
  return rows;
}

}  // namespace

std::vector<ReportPage> SkyCheckReport(const SkyCheckResult& result,
                                       const SkyReportInputs& inputs) {
  std::vector<ReportPage> pages;
  const std::vector<TLineEnt>& site = inputs.site.empty() ? result.site : inputs.site;
  for (const SkyCheckArea& area : result.areas) {
    const std::string title =
        std::string("天空率の検討 ") + SlantKindJapanese(area.kind) + " " + area.area;
    const std::vector<TitleBlockRow> block = AreaTitleBlock(area, inputs.date);
    pages.push_back({title + " 配置図", PlanDrawing(area, site, inputs.buildings), block, false});
    pages.push_back({title + " 算定表", TableDrawing(area), block, false});
    const int worst = area.worst();
    if (worst < 0) continue;
    const SkyCheckPoint& p = area.points[static_cast<size_t>(worst)];
    // The maps' page names the point and its values instead of the area's facts: its band
    // stays low, and the map and the tables beside it large.
    const std::vector<TitleBlockRow> values = {
        block[0],
        block[1],
        {"測定点", "No." + FormatInt(p.number) + "（差が最小）"},
        {"計画建築物", Percent(p.plan) + "%（三斜求積・内接、切り捨て）"},
        {"適合建築物", Percent(p.conforming) + "%（三斜求積・外接、切り上げ）"},
        {"判定", Verdict(p.pass())},
        block.back()};
    pages.push_back({title + " 天空図 No." + FormatInt(p.number),
                     SkyCheckPointMaps(area, worst, ReportMapStyle(inputs.trueNorth), {}), values,
                     true});
  }
  return pages;
}

}  // namespace umbra
