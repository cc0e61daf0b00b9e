// duration/exact_day.h — the shadow of one point over a window of the day, exact: the instants
// at which the point enters or leaves the shadow are solved, not sampled.
//
// At each instant the point is in shadow when it lies inside or on an outer outline of the
// shadow figure (PointsShadowTester decides it). The figure is made of the footprints, which
// do not move, and of segments that do: per building edge its shadow edge and the two
// connectors from its footprint ends to their shadow points. So the point's state can change
// only at an instant at which it lies on one of the moving segments. The shadow of a point at
// height h above the plane lies h x Q(t) / S(t) from its footprint, where S is the sine of the
// sun's altitude and both components of Q, like S, are a cos H + b sin H + c in the hour angle
// H. The point p lies on the line through the shadows of two points of heights h0 and h1 when
//   S cross(e, w) + cross(Q, h0 e + (h1 - h0) w) = 0     (e from the first to the second, w
//                                                          from the first to p),
// again a cos H + b sin H + c = 0: at most two instants per segment, found with one arccosine
// each. Those where p lies on the segment itself (not only on its line) are kept, sorted, and
// the predicate is asked once in the middle of each stretch between them: the duration is the
// sum of the stretches in shadow, exact to the rounding of the instants (far below a
// millisecond), whatever the step of any sampling. The instants at which the sun crosses the
// horizon within the window are kept too: the shadows turn over there.
#pragma once

#include <memory>
#include <vector>

#include "duration/points.h"
#include "geom/point.h"
#include "shadow/sun.h"

namespace umbra {

// A stretch of shadow at a point, in hours of solar time.
struct ExactStretch {
  long double entry = 0;
  long double exit = 0;
};

struct ExactPointDay {
  long double hours = 0;               // in shadow within the window
  std::vector<ExactStretch> stretches;  // in order; touching ones joined
};

// One per thread: it keeps the edges' shadow terms and a PointsShadowTester between points.
class ExactShadowDay {
 public:
  // The buildings' edges, the plane (drawing units), the sun, the window (hours, start
  // before end).
  ExactShadowDay(const std::vector<TLineEnt>& buildings, double planeHeight, const SunSetup& sun,
                 double start, double end);
  ~ExactShadowDay();
  ExactShadowDay(const ExactShadowDay&) = delete;
  ExactShadowDay& operator=(const ExactShadowDay&) = delete;

  ExactPointDay at(const TAcadPoint& p);

  // Whether p lies clearly inside the shadow of one wall (an edge swept down to the plane) at
  // t, hours: then it is in shadow, whatever the outlines of the whole figure.
  bool insideWallShadow(const TAcadPoint& p, long double t) const;

  // The instants (hours, sorted, the window's ends included) at which p may change between
  // shadow and light.
  std::vector<long double> changes(const TAcadPoint& p) const;

  // Points evaluated and predicate calls made since construction (for measurements).
  long long points() const { return points_; }
  long long predicateCalls() const { return calls_; }

 private:
  struct Terms;
  std::unique_ptr<Terms> terms_;
  PointsShadowTester tester_;
  long double start_, end_;
  long long points_ = 0, calls_ = 0;
};

}  // namespace umbra
