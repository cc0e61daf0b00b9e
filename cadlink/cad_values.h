// cadlink/cad_values.h — values the window takes from the host CAD: true north from two
// picked points, the drawing scale, and the area of the last object drawn.
#pragma once

#include <optional>
#include <string>

#include "cadlink/cad_channel.h"
#include "geom/point.h"

namespace umbra {

struct TrueNorthPick {
  // kWaitIdle when both points were picked and give a direction; otherwise nothing is to
  // change (cancelled, timed out, unreadable points, or both picks on one point).
  int result = kWaitFailed;
  TAcadPoint base;      // IDPOINT1
  TAcadPoint north;     // IDPOINT2
  std::string degrees;  // the direction from base to north, "%.4f" degrees
};

// The two picks, with the CAD's unit precision raised to 8 decimals while they last and
// put back in every case. nullopt when there is no CAD (the caller says so); minimising
// the tool's window around the picks is the caller's.
std::optional<TrueNorthPick> PickTrueNorth(CadChannel& channel);

// The CAD's DIMSCALE as it reports it; nullopt when the CAD found earlier is gone, an
// empty text when it did not say.
std::optional<std::string> ReadDrawingScale(CadChannel& channel);

// Has the CAD measure the last object drawn with its AREA command and returns the history
// that holds its reply. The command is typed as "aREa", the word the reading of the reply
// (ParseAreaReply) looks for in the history.
std::string MeasureLastObjectArea(CadChannel& channel);

}  // namespace umbra
