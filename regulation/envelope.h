// regulation/envelope.h — the allowed-height envelope of a site under its zone's shadow
// regulation: for each place of the site a height such that buildings kept under it hold the
// shadow beyond the 5 m and 10 m lines within the limits.
//
// Shadow time adds up over the whole mass, so no single highest height per place exists; the
// envelope is one sufficient answer, built so that it holds by construction and then confirmed
// by the check itself.
//
// The construction. The regulated ground (every point outside the 5 m line, held to the first
// limit, and outside the 10 m line, held to the second, in the part of each zone on its plane)
// is covered by discs: each disc's centre is a sample point, its radius r the distance to the
// farthest point of the ground it stands for. Every sample point chooses a stretch of the day
// shorter than its limit in which it may be shaded; the rest of the day, its window, must stay
// sunlit. A ray toward the sun at a time t of the window leaves the plane at the point and
// rises by tan(altitude(t)) per unit of plan distance; a cell of the site's grid that the ray
// crosses may stand no higher than where the ray enters it. For every point of the disc at
// once, the cell is taken grown by r on every side and the distance shortened by r: a ray from
// any point of the disc is a ray from the centre moved by at most r. The times at which rays
// cross the grown cell form one interval (the sun's bearing turns one way through the day);
// it is found on a table of the day's instants, widened by one instant on each side, and the
// lowest altitude of the interval's part inside the window is at one of that part's ends (the
// altitude rises to noon and falls after). Each cell's height is the lowest of these caps,
// rounded down to a tenth of a metre. Whatever stretches the points choose, the envelope
// holds; the choice decides only its volume, and the best of several choices is kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geom/point.h"
#include "regulation/check.h"
#include "support/failure.h"
#include "support/run_hooks.h"

namespace umbra {

// Grid sizes the envelope accepts, drawing units: 1 m (the default) and 0.5 m.
inline constexpr double kEnvelopeGrid = 1000.0;
inline constexpr double kEnvelopeFineGrid = 500.0;
// Heights are rounded down to this, drawing units.
inline constexpr double kEnvelopeHeightStep = 100.0;
// A place no ray of any regulated point crosses stands no higher than this, drawing units.
inline constexpr double kEnvelopeCeiling = 300000.0;

struct EnvelopeOptions {
  double grid = kEnvelopeGrid;  // the side of a cell, drawing units
  // Seconds kept between the shade a point may have and its limit, so that no reading of the
  // check (counts of instants, exact entries and exits) comes near the limit.
  double marginSeconds = 60.0;
  int threads = 2;
};

// The allowed heights on a grid of square cells aligned with the drawing's axes. Cell (column
// c, row r) covers x0 + c * cell to x0 + (c + 1) * cell and y0 + r * cell to y0 + (r + 1) *
// cell; a cell is on the site when it overlaps the site's outline by more than a point.
struct EnvelopeGrid {
  double x0 = 0.0, y0 = 0.0;  // drawing units
  double cell = kEnvelopeGrid;
  int columns = 0, rows = 0;
  // Per cell, row by row from the lowest: the allowed height above the site's average ground,
  // drawing units, a multiple of kEnvelopeHeightStep; negative off the site.
  std::vector<double> heights;
  double height(int column, int row) const {
    return heights[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                   static_cast<size_t>(column)];
  }
  bool onSite(int column, int row) const { return height(column, row) >= 0.0; }
};

// A strip of cells of one row and one height, cut to the site: one building of the envelope.
struct EnvelopeBand {
  std::vector<TAcadPoint> outline;  // closed ring, counter-clockwise, plan (z = 0)
  double height = 0.0;              // drawing units
};

struct EnvelopeResult {
  std::optional<Failure> failure;  // the envelope could not be made
  bool stopped = false;            // a stop request ended it
  // The site, the deemed boundary and the lines the regulated ground is measured from, as a
  // check places them (its verdicts empty).
  CheckResult placed;
  EnvelopeGrid grid;
  std::vector<EnvelopeBand> bands;  // the envelope as buildings, cut to the site
  double volume = 0.0;              // cubic metres, of the bands
  double maxHeight = 0.0;           // metres
  TAcadPoint highest;               // the centre of a highest cell, plan
  std::string choice;               // the choice of shaded stretches that gave the largest volume
  long samplePoints = 0;            // points of the regulated ground that bound some cell
  // The check of the bands, as the command line's check of the written buildings would make
  // it; empty when a stop came first.
  std::optional<CheckResult> check;
  bool made() const { return !failure && !stopped; }
};

// The envelope of the site drawn by its segments under the setup's regulation and the
// conditions beside it, checked at the end. Progress and the stop request go through hooks.
EnvelopeResult MakeEnvelope(const std::vector<TLineEnt>& site, const CheckSetup& setup,
                            const SiteConditions& conditions, const EnvelopeOptions& options,
                            RunHooks& hooks);

// The bands' top edges, as an acquisition makes them from closed outlines with thickness:
// what the check reads.
std::vector<TLineEnt> EnvelopeBuildingEdges(const std::vector<EnvelopeBand>& bands);

// The volume of the bands, cubic metres.
double EnvelopeVolume(const std::vector<EnvelopeBand>& bands);

}  // namespace umbra
