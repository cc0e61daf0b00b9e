// shadow/boundary.h — the boundary lines: the 5 m and 10 m lines outside a site outline,
// where the shadow regulation measures, as closed polylines with rounded convex corners.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/writer.h"
#include "support/failure.h"
#include "geom/point.h"
#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

// The two offset distances, drawing units: j x 5000 for j = 1, 2 (5 m and 10 m).
inline constexpr int kBoundaryLines = 2;
inline constexpr double kBoundaryStep = 5000.0;
// The boundary lines are drawn on the CAD's own layer; no layer setting names them.
inline constexpr const char* kBoundaryLayer = "0";

// A rounded convex corner of a boundary line: centred on the site vertex, radius the
// offset distance, from the direction of the end of one offset side to the direction of the
// start of the next, degrees in [0, 360).
struct TArcEnt {
  TAcadPoint center;
  double hankei = 0.0;
  double stdeg = 0.0;
  double eddeg = 0.0;
};

// A vertex of a drawn boundary line, with the arc that leaves it when a rounded corner
// follows: the arc ends at the next vertex.
struct BoundaryVertex {
  TAcadPoint p;
  std::optional<TArcEnt> arc;
  long double sweep = 0;  // the arc's counter-clockwise sweep, radians
};

// One boundary line as it is written: a closed ring of vertices, each joined to the next by
// a straight side or by its arc; the last vertex is joined back to the first.
struct BoundaryLine {
  double distance = 0.0;  // from the site, drawing units
  std::vector<BoundaryVertex> vertices;
};

// Writes the line as a closed polyline on layer, a bulge on each vertex an arc leaves.
void AddBoundaryLine(DxfItems& items, const BoundaryLine& line, std::string_view layer);

enum class BoundaryOutcome {
  kDrawn,         // items hold the whole file
  kTooFewLines,   // two segments or fewer: nothing to trace
  kNotClosed,     // the lines do not close into an outline of three sides or more
  kTooNear,       // a line would pass nearer to the site than its distance
};

struct BoundaryResult {
  BoundaryOutcome outcome = BoundaryOutcome::kTooFewLines;
  DxfItems items;                // the result file; empty unless drawn
  std::vector<TLineEnt> outline; // the traced site outline, counter-clockwise
  std::vector<TArcEnt> arcs;     // the corner arcs of both lines, numbered across them
  std::vector<BoundaryLine> lines;  // the 5 m and the 10 m line; empty unless drawn
  double nearDistance = 0.0;     // kTooNear: the offset distance of the line refused
  // Why nothing was drawn. Every such site ends the command line with the status of a run
  // with nothing to draw; only a line that would come too near shows a message box.
  std::optional<Failure> failure;
  bool drawn() const { return outcome == BoundaryOutcome::kDrawn; }
};

// MakeKyoukaisen: traces the site outline from its segments (start and end points of the
// selection flattened without extrusion), offsets every side to its outer side by 5 m and
// then 10 m, trims the sides that meet at concave corners, rounds the convex corners with
// arcs (bulges) of the offset radius, and writes both lines as closed polylines on layer "0"
// after the line types copied from the exported selection (exported: its text, one line per
// item). A site that does not trace shows no message box: its Failure has no caption.
//
// A concave corner whose offset sides do not meet (a side shorter than the offset needs) or
// a recess narrower than twice the distance would give a line that loops back over the site
// or runs nearer to it than its distance; such a site is refused with a message rather than
// drawn wrong. A corner that only rounding turns (a side split where another line met it)
// gets no arc.
//
// dropShortSides: a line that would come too near is drawn again with every side too short
// to reach its concave corner left out, the neighbouring side running on to the arc beyond
// it (the line is then the ground at the distance from the outline, as it should be); the
// steps of a deemed boundary, where a piece of an edge moved across a road meets a piece
// that is not, are such sides. The line still stands only if it keeps its distance.
BoundaryResult MakeKyoukaisen(const std::vector<TLineEnt>& site,
                              const std::vector<std::string>& exported, RunHooks& hooks,
                              MessageSink* messages = nullptr, bool dropShortSides = false);

}  // namespace umbra
