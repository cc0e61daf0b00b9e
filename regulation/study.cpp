// regulation/study.cpp — the study's drawing and the content of its report.
#include "regulation/study.h"

#include <algorithm>
#include <cmath>

#include "dxf/held_labels.h"
#include "dxf/number_format.h"
#include "geom/plan_box.h"
#include "geom/text.h"
#include "geom/tolerance.h"
#include "regulation/check_table.h"
#include "shadow/time_shadow.h"

namespace umbra {
namespace {

// The time shadow diagram of the report: an outline at every whole hour.
constexpr double kReportTimeInterval = 1.0;
// Lines of the caption under the drawing, in text heights apart.
constexpr double kCaptionSpacing = 1.8;
// A worst point's label may move up or down beside its mark by this many text heights, to
// keep clear of the other labels (the other line's worst point is often near).
constexpr long double kWorstLabelReach = 4.0L;
// Colours of the report's plan: buildings grey, the site white.
constexpr int kBuildingColour = 8;
constexpr int kSiteColour = 7;

std::string Hours(double hours) { return FormatGeneral(hours) + "時間"; }

std::string Verdict(bool pass) { return pass ? "適合" : "不適合"; }

// "%%d" is the degree sign of a drawing's text.
std::string DrawingDegrees(std::string text) {
  std::string out;
  const std::string degree = "°";
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, degree.size(), degree) == 0) {
      out += "%%d";
      i += degree.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The plane in metres, and for a lower site how it was raised: "4m + 1m（敷地が 3m 低い）= 5m".
std::string PlaneJapanese(double plane, double raise) {
  if (raise <= 0) return FormatGeneral(plane) + "m";
  return FormatGeneral(plane) + "m + " + FormatGeneral(raise) + "m（敷地が周囲より " +
         FormatGeneral(SiteLowerOfRaise(raise)) + "m 低い）= " + FormatGeneral(plane + raise) + "m";
}

// A site edge deemed moved: "道路等の幅 8m（最小）: 辺を 4m 外側へ".
std::string FacedJapanese(const FacedEdge& edge) {
  const auto metres = [](double units) { return FormatGeneral(std::round(units) / 1000.0) + "m"; };
  return "道路等の幅 " + metres(edge.width) + (edge.varies ? "（最小）" : "") + ": 辺を " +
         metres(edge.moved) + " 外側へ";
}

std::string RegulationText(const Regulation& r, double raise) {
  return r.zone.names.front() + " " + OptionLabelJapanese(r.option) + "号 測定面 " +
         PlaneJapanese(r.plane, raise) + (r.hokkaido ? " 北海道" : "");
}

std::string DayText(const Regulation& r) {
  return "冬至日 " + WindowText(r.window, "～") + "（真太陽時）";
}

std::string LimitsText(const Regulation& r) {
  return "5mライン " + Hours(r.limits.first) + " 10mライン " + Hours(r.limits.second);
}

// The lowest left corner of what the study draws: the 10 m line's ring and its arcs.
TAcadPoint LowerLeft(const CheckResult& result) {
  PlanBox<long double> box = PlanBox<long double>::HoldingNothing();
  for (const BoundaryLine& line : result.lines)
    for (const BoundaryVertex& v : line.vertices) {
      box.add(v.p);
      if (v.arc) {
        const long double r = v.arc->hankei;
        box.add(MakePoint(v.arc->center.x - r, v.arc->center.y - r));
      }
    }
  if (box.empty()) return MakePoint(0, 0);
  return MakePoint(box.minX, box.minY);
}

// The deemed boundary, dashed, where an edge was moved: the lines keep their distance from it.
void AddDeemedBoundary(DxfItems& items, const CheckResult& result) {
  if (result.faced.empty()) return;
  for (const TLineEnt& side : result.deemed) {
    DxfLine line = LineBetween(kDeemedLayer, side.st, side.ed);
    line.hidden2 = true;
    AddLine(items, line);
  }
}

std::vector<TitleBlockRow> TitleBlock(const CheckResult& result, const CheckSetup& setup,
                                      const std::string& date) {
  const Regulation& r = setup.regulation;
  std::vector<TitleBlockRow> rows = {
      {"用途地域", ZoneText(r)},
      {"規制", OptionLabelJapanese(r.option) + "号 " + LimitsText(r) + (r.hokkaido ? "（北海道）" : "")},
      {"測定面", "平均地盤面から " + PlaneJapanese(r.plane, result.planeRaise)}};
  // Each edge deemed moved, by its ends: the boundary the lines are measured from.
  for (const FacedEdge& edge : result.faced)
    rows.push_back({"みなし境界", PointText(edge.from) + "-" + PointText(edge.to) + " " + FacedJapanese(edge)});
  rows.insert(rows.end(), {{"日", DayText(r)},
                           {"緯度", LatitudeText(setup.equal.sun)},
                           {"真北", TrueNorthText(setup.equal.sun)},
                           {"判定", Verdict(result.pass())},
                           {"作成日", date}});
  return rows;
}

}  // namespace

std::string WorstPointLabel(const LineVerdict& verdict, int stepSeconds) {
  return FormatGeneral(verdict.distance / 1000.0) + "mライン 最大 " +
         LineDurationText(verdict, stepSeconds) + "（規制 " + LimitText(verdict.limit) + "）" +
         Verdict(verdict.pass);
}

void AddStudyEntities(DxfItems& items, const CheckResult& result, const CheckSetup& setup,
                      bool caption) {
  for (const BoundaryLine& line : result.lines) AddBoundaryLine(items, line, kBoundaryLayer);
  AddDeemedBoundary(items, result);
  const ContourStyle style = ContourStyleOf(setup.equal);
  const int contourItems[2] = {setup.firstItem, setup.secondItem};
  // Every label of the study is placed apart from the others before it is written.
  HeldLabels labels;
  for (size_t j = 0; j < result.contours.size(); ++j)
    for (const std::vector<TAcadPoint>& contour : result.contours[j])
      WriteContour(contour, contourItems[j], style, items, &labels);
  // With zones beside the site, each zone's contours stand on its own plane, cut to its part.
  for (const ZoneContours& zone : result.zoneContours) {
    ContourStyle onPlane = style;
    onPlane.planeHeight = zone.planeHeight;
    for (const ContourPiece& piece : zone.pieces)
      WriteContour(piece.points, zone.item, onPlane, items, &labels, piece.closed);
  }

  const std::string& height = setup.equal.textHeight;
  const long double h = ParseReal(height).value_or(300.0L);
  for (const LineVerdict& verdict : result.verdicts) {
    if (!verdict.worst) continue;
    const TAcadPoint& p = *verdict.worst;
    const int colour = verdict.pass ? kPassColour : kFailColour;
    AddCircle(items, {.layer = kCheckLayer,
                      .color = colour,
                      .x = FormatGeneral(p.x),
                      .y = FormatGeneral(p.y),
                      .radius = FormatGeneral(h)});
    const TAcadPoint at = MakePoint(p.x + 1.5L * h, p.y + 0.5L * h);
    labels.hold(items,
                {.layer = kCheckLayer,
                 .color = colour,
                 .x = FormatGeneral(at.x),
                 .y = FormatGeneral(at.y),
                 .height = height,
                 .text = (verdict.zone.empty() ? "" : verdict.zone + " ") +
                         WorstPointLabel(verdict, result.stepSeconds)},
                at,
                {MakePoint(at.x, at.y - kWorstLabelReach * h),
                 MakePoint(at.x, at.y + kWorstLabelReach * h)});
  }

  if (!caption) {
    labels.writeInto(items);
    return;
  }
  const Regulation& r = setup.regulation;
  std::vector<std::string> lines = {
      "日影規制 " + RegulationText(r, result.planeRaise) + " " + DayText(r),
      LimitsText(r) + " 判定 " + Verdict(result.pass()),
      DrawingDegrees("緯度 " + LatitudeText(setup.equal.sun) + " 真北 " + TrueNorthText(setup.equal.sun)),
  };
  for (const FacedEdge& edge : result.faced) lines.push_back("みなし境界線 " + FacedJapanese(edge));
  const TAcadPoint corner = LowerLeft(result);
  long double y = corner.y - kCaptionSpacing * h;
  for (const std::string& text : lines) {
    labels.hold(items,
                {.layer = kCheckLayer,
                 .x = FormatGeneral(corner.x),
                 .y = FormatGeneral(y),
                 .height = height,
                 .text = text},
                MakePoint(corner.x, y));
    y -= kCaptionSpacing * h;
  }
  labels.writeInto(items);
}

DxfItems DrawCheckStudy(const CheckResult& result, const CheckSetup& setup,
                        const std::vector<std::string>& exported) {
  DxfItems items;
  // The deemed boundary is dashed: its line type is added to the drawing's when it is drawn.
  if (result.faced.empty())
    BeginDxfWithCopiedLineTypes(items, exported);
  else
    BeginDxfWithCopiedLineTypesAndHidden2(items, exported);
  AddStudyEntities(items, result, setup);
  EndDxf(items);
  return items;
}

void AddPlanLines(DxfItems& items, const std::vector<TLineEnt>& edges, const std::string& layer,
                  int colour) {
  for (const TLineEnt& e : edges) {
    if (PointDistance(e.st, e.ed) <= kSamePoint) continue;
    DxfLine line = LineBetween(layer, e.st, e.ed);
    line.color = colour;
    AddLine(items, line);
  }
}

DxfItems EntitiesOf(const DxfItems& file) {
  const auto begin = std::find(file.begin(), file.end(), std::string(kDxfEntitiesStart));
  if (begin == file.end()) return {};
  auto end = std::find(begin, file.end(), std::string(kDxfFileEnd));
  return DxfItems(begin + 1, end);
}

StudyReport MakeStudyReport(const CheckResult& result, const CheckSetup& setup,
                            const ReportInputs& inputs, RunHooks& hooks) {
  StudyReport report;
  const std::vector<TitleBlockRow> block = TitleBlock(result, setup, inputs.date);

  ReportPage& plan = report.pages[0];
  plan.heading = "日影規制の検討 配置図";
  BeginDxfWithHidden2(plan.drawing);
  AddPlanLines(plan.drawing, inputs.buildings, inputs.buildingLayer, kBuildingColour);
  AddPlanLines(plan.drawing, inputs.site, inputs.siteLayer, kSiteColour);
  // The page's title block says what the caption would.
  AddStudyEntities(plan.drawing, result, setup, false);
  EndDxf(plan.drawing);
  plan.titleBlock = block;

  ReportPage& time = report.pages[1];
  time.heading = "時刻日影図";
  const EqualTimeSetup& equal = setup.equal;
  TimeShadowSetup day;
  day.sun = equal.sun;
  day.start = equal.start;
  day.end = equal.end;
  day.interval = kReportTimeInterval;
  day.planeHeight = equal.planeHeight + result.planeRaise * 1000.0;  // a lower site's plane
  day.textHeight = equal.textHeight;
  day.layer = inputs.timeLayer;
  day.timeOnly = true;
  day.trueNorth = equal.trueNorth;
  const TimeShadowResult shadows = DrawKageLine(inputs.buildings, day, hooks);
  for (const TimeStepFailure& failure : shadows.failures) report.failures.push_back(failure.commandLine);
  BeginDxfWithHidden2(time.drawing);
  AddPlanLines(time.drawing, inputs.buildings, inputs.buildingLayer, kBuildingColour);
  AddPlanLines(time.drawing, inputs.site, inputs.siteLayer, kSiteColour);
  for (const BoundaryLine& line : result.lines) AddBoundaryLine(time.drawing, line, kBoundaryLayer);
  const DxfItems entities = EntitiesOf(shadows.items);
  time.drawing.insert(time.drawing.end(), entities.begin(), entities.end());
  EndDxf(time.drawing);
  time.titleBlock = block;
  return report;
}

}  // namespace umbra
