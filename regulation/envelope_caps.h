// regulation/envelope_caps.h — the caps that the rays of the regulated points put on the cells
// of the site's grid (see regulation/envelope.h for the construction and why it holds).
#pragma once

#include <string>
#include <vector>

#include "regulation/check.h"
#include "regulation/envelope.h"
#include "shadow/sun.h"
#include "support/run_hooks.h"

namespace umbra {

// The day as a table of instants a fixed step apart, from the start of the regulation's hours
// to their end: the bearing toward the sun in the plan (radians counter-clockwise from +X,
// unwrapped so that it only grows through the day) and the tangent of its altitude.
struct SunTable {
  double start = 0.0;        // hours
  double stepSeconds = 0.0;  // between two instants
  std::vector<double> bearing;
  std::vector<double> tanAltitude;
};

// The table of the check's day, one instant every stepSeconds; empty when the sun is down or
// its bearing undefined at some instant of the hours (no site in Japan).
SunTable MakeSunTable(const SunSetup& sun, const StudyWindow& window, double stepSeconds);

// A point of the regulated ground that stands for the disc of radius round it, held on its
// plane to a shade of at most `shade` instants of the table (its limit less the margin).
struct EnvelopeSample {
  double x = 0.0, y = 0.0;
  double radius = 0.0;
  double plane = 0.0;  // drawing units
  int shade = 0;       // instants of the table
};

// The sample points of the regulated ground that can bind a cell of the site: the discs cover
// every point outside the 5 m line (first limit) and outside the 10 m line (second limit) of
// every part with limits; a disc that reaches into several parts or past a line stands for the
// strictest. Points from which the site's grid spans less of the day than they may be shaded
// are left out: a shaded stretch round that span keeps them within their limit whatever the
// heights.
std::vector<EnvelopeSample> EnvelopeSamples(const CheckResult& placed,
                                            const std::vector<CheckPart>& parts,
                                            const SiteConditions& conditions,
                                            const EnvelopeGrid& grid, const SunTable& sun,
                                            double marginSeconds);

// Fills the on-site cells of grid with the lowest cap of the samples' rays (rounded down to
// kEnvelopeHeightStep, at most kEnvelopeCeiling), for the best of several choices of shaded
// stretches; names the choice kept. False when a stop request ended it.
bool FillEnvelopeHeights(EnvelopeGrid& grid, const std::vector<EnvelopeSample>& samples,
                         const SunTable& sun, int threads, RunHooks& hooks, std::string& choice);

}  // namespace umbra
