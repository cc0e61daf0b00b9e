// cadlink/cad_values.cpp — the true-north picks, the drawing-scale read and the area of the
// last object.
#include "cadlink/cad_values.h"

#include "dxf/number_format.h"

namespace umbra {

namespace {

constexpr long double kDegreesPerRadian = 57.29577951308232L;
// From the AREA command to reading its reply in the CAD's history.
constexpr int kAreaReplyPause = 100;

}  // namespace

std::optional<TrueNorthPick> PickTrueNorth(CadChannel& channel) {
  if (!channel.ActivateCad()) return std::nullopt;
  TrueNorthPick pick;
  channel.TypeCommand("\x1b");
  channel.TypeCommand("(setq luprecORG (getvar \"LUPREC\"))(setvar \"LUPREC\" 8)\r");
  channel.ActivateCad();
  // "\\n" is the interpreter's own line-feed escape inside its strings.
  channel.TypeCommand("(setq p1 (getpoint \"\\n方位の基準点を指示: \"))\r");
  pick.result = channel.WaitForPrompt(kPollInterval, kPickSeconds);
  if (pick.result == kWaitIdle) {
    const std::string baseText = channel.GetCadVariable("LASTPOINT");
    channel.TypeCommand("(getpoint p1 \"\\n真北の方向を指示: \")\r");
    pick.result = channel.WaitForPrompt(kPollInterval, kPickSeconds);
    if (pick.result == kWaitIdle) {
      const std::string northText = channel.GetCadVariable("LASTPOINT");
      // Unreadable points, or one point picked twice, give no direction: the setting stays.
      if (!ParseAcadPoint(baseText, pick.base) || !ParseAcadPoint(northText, pick.north) ||
          (pick.base.x == pick.north.x && pick.base.y == pick.north.y)) {
        pick.result = kWaitFailed;
      } else {
        pick.degrees = FormatFixed(DirectionAngle(pick.base, pick.north) * kDegreesPerRadian, 4);
      }
    }
  }
  channel.TypeCommand("\x1b");
  channel.TypeCommand("(setvar \"LUPREC\" luprecORG)\r");
  return pick;
}

std::optional<std::string> ReadDrawingScale(CadChannel& channel) {
  if (!channel.CadKnown()) return std::nullopt;
  return channel.GetCadVariable("DIMSCALE");
}

std::string MeasureLastObjectArea(CadChannel& channel) {
  channel.TypeCommand(
      "\x1b"
      "aREa O LAST ");
  channel.Pause(kAreaReplyPause);
  return channel.ReadHistoryLine();
}

}  // namespace umbra
