// cadlink/picking.cpp — picking a point, counting a selection, exporting it through the CAD.
#include "cadlink/picking.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cadlink/exchange_path.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "geom/plan_box.h"
#include "geom/text.h"

namespace umbra {

namespace {

constexpr std::string_view kPlantSentinel = "\x1b\x1bLASTPOINT 123,456,789 ";

bool IsSentinel(CadChannel& channel) {
  TAcadPoint last;
  return ParseAcadPoint(channel.GetCadVariable("LASTPOINT"), last) && last == kPickSentinel;
}

// The tail the three selections share: the CAD writes the previous selection (or the one
// object) into the exchange file, which is then read.
long ExportSelection(CadChannel& channel, const SelectionExport& target,
                     const std::string& typedPath, bool single, int pauseMs) {
  std::error_code ignored;
  std::filesystem::remove(target.exchange, ignored);
  channel.TypeCommand("FILEDIA 0 ");
  channel.TypeCommand("DXFOUT " + typedPath + "\r" +
                      (single ? "O SINGLE P V 2000 16\r" : "O P \rV 2000 16\r"));
  channel.TypeCommand("FILEDIA 1 ");
  channel.Pause(pauseMs);
  const DxfReadResult read = ReadDxf(target.exchange, target.tables, {.owner = &target.messages});
  // An export cut short is no selection; the person is told, not left wondering why nothing
  // was taken.
  if (read.error == "cut") target.messages.message(kDxfCutShortText, kDxfReportCaption);
  return ExportedEntityCount(target.tables);
}

// Whether some entity of the export can reach into the crossing window: the CAD selects
// what crosses it, so an export none of whose entities comes near is the previous
// selection, which "SELECT P" takes again when the crossing found nothing. The reach of each
// entity is a box at least as large as what it draws: a text is taken as reaching as far as
// all its characters set in a row at its height in every direction, and a block reference
// or an entity on a tilted plane as reaching anywhere, so a real crossing is never refused.
bool ExportReaches(const DxfTables& t, const TAcadPoint& corner1, const TAcadPoint& corner2) {
  PlanBox<long double> window = PlanBox<long double>::HoldingNothing();
  window.add(corner1);
  window.add(corner2);
  if (!t.EntityInserts.empty()) return true;
  const auto around = [&](const TAcadPoint& centre, long double reach) {
    PlanBox<long double> box{centre.x - reach, centre.y - reach, centre.x + reach,
                             centre.y + reach};
    return box.meets(window, 0);
  };
  for (const TAcadLineBlk& line : t.EntityLines) {
    PlanBox<long double> box = PlanBox<long double>::HoldingNothing();
    box.add(line.st);
    box.add(line.ed);
    if (!(line.code210 == kWorldZ) || box.meets(window, 0)) return true;
  }
  for (const TCircleBlk& c : t.EntityCircles)
    if (!(c.code210 == kWorldZ) || around(c.center, c.hankei)) return true;
  for (const TArcBlk& a : t.EntityArcs)
    if (!(a.code210 == kWorldZ) || around(a.center, a.hankei)) return true;
  for (const TEllipseBlk& e : t.EntityEllipses)
    if (!(e.code210 == kWorldZ) || around(e.center, std::hypot(e.endpoint.x, e.endpoint.y)))
      return true;
  for (const TTextBlk& text : t.EntityTexts) {
    const long double reach =
        static_cast<long double>(text.code40) * std::max(1.0, text.code41) *
        static_cast<long double>(std::max<std::size_t>(text.str.size(), 1));
    if (around(text.pt10, reach) || around(text.pt11, reach)) return true;
  }
  for (const TLwpBlk& polyline : t.EntityPolylines) {
    if (!(polyline.code210 == kWorldZ)) return true;
    PlanBox<long double> box = PlanBox<long double>::HoldingNothing();
    for (const TLwpEle& vertex : t.EntityVertices)
      if (vertex.ihand == polyline.ihand) box.add(vertex.code10);
    // A bulge bows a segment out by at most half its length: grow by the widest side.
    const long double bow = box.empty() ? 0 : std::max(box.maxX - box.minX, box.maxY - box.minY);
    if (box.empty() || box.meets(window, bow)) return true;
  }
  return false;
}

}  // namespace

long ExportedEntityCount(const DxfTables& t) {
  return static_cast<long>(t.EntityLines.size() + t.EntityTexts.size() + t.EntityCircles.size() +
                           t.EntityArcs.size() + t.EntityPolylines.size() +
                           t.EntityEllipses.size() + t.EntityInserts.size());
}

int PickPoint(CadChannel& channel, std::string_view answer, TAcadPoint& point) {
  if (!channel.ActivateCad()) return kWaitFailed;
  channel.TypeCommand(kPlantSentinel);
  std::string command = "_iD\r";
  if (!answer.empty()) command += std::string(answer) + "\r";
  channel.TypeCommand(command);
  const int waited = channel.WaitForPrompt(kPollInterval, kPickSeconds);
  if (waited != kWaitIdle) return waited;
  // An answer that holds no point is a failed reading, not a pick at the origin.
  if (!ParseAcadPoint(channel.GetCadVariable("LASTPOINT"), point)) return kWaitFailed;
  return point == kPickSentinel ? kWaitCancelled : kWaitIdle;
}

// The person selects in the CAD and ends with Enter: true when the CAD came back idle with
// something selected.
bool PersonSelects(CadChannel& channel, std::string_view selectCommand) {
  channel.TypeCommand(kPlantSentinel);
  channel.TypeCommand(selectCommand);
  return channel.WaitForPrompt(kPollInterval, kPickSeconds) == kWaitIdle &&
         channel.SelectionCount() > 0;
}

long SelectAndExport(CadChannel& channel, const SelectionExport& target, int pauseMs) {
  const std::optional<std::string> path = TypedExchangePath(target.exchange, target.messages);
  if (!path || !channel.ActivateCad()) return 0;
  if (!PersonSelects(channel, "SELECT ") || IsSentinel(channel)) return 0;
  return ExportSelection(channel, target, *path, false, pauseMs);
}

long SelectCrossing(CadChannel& channel, const SelectionExport& target, const TAcadPoint& corner1,
                    const TAcadPoint& corner2, int pauseMs) {
  const std::optional<std::string> path = TypedExchangePath(target.exchange, target.messages);
  for (long double v : {corner1.x, corner1.y, corner2.x, corner2.y}) {
    if (!std::isfinite(v)) return 0;  // "nan" or "inf" is no coordinate to the CAD
  }
  if (!path || !channel.ActivateCad()) return 0;
  // The snap setting is typed back afterwards: only a plain integer is, and without one
  // the person's setting is left alone altogether.
  const std::string osmode = channel.GetCadVariable("OSMODE");
  if (!ParseInteger(osmode) || osmode != Trim(osmode)) return 0;
  channel.TypeCommand("\x1bOSMODE 0 ");
  channel.TypeCommand("\x1bSELECT CROSS " + FormatFixed(corner1.x, 16) + "," +
                      FormatFixed(corner1.y, 16) + " " + FormatFixed(corner2.x, 16) + "," +
                      FormatFixed(corner2.y, 16) + "\r\r");
  const int count = channel.SelectionCount();
  channel.TypeCommand("\x1bOSMODE " + osmode + "\r");
  if (count <= 0) return 0;
  const long exported = ExportSelection(channel, target, *path, false, pauseMs);
  if (exported > 0 && !ExportReaches(target.tables, corner1, corner2)) {
    target.tables.clear();
    return 0;
  }
  return exported;
}

long SelectSingle(CadChannel& channel, const SelectionExport& target, TAcadPoint& point,
                  int pauseMs) {
  const std::optional<std::string> path = TypedExchangePath(target.exchange, target.messages);
  if (!path || !channel.ActivateCad() || !PersonSelects(channel, "SELECT SINGLE ")) return 0;
  if (!ParseAcadPoint(channel.GetCadVariable("LASTPOINT"), point) || point == kPickSentinel) {
    return 0;
  }
  return ExportSelection(channel, target, *path, true, pauseMs);
}

}  // namespace umbra
