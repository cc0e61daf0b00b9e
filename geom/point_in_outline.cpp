// geom/point_in_outline.cpp — ray casting in which the boundary counts as inside.
#include "geom/point_in_outline.h"

#include <algorithm>
#include <cmath>

#include "geom/outline.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

// Ray directions are tried in steps of half a degree (a 64-bit real, accumulated).
constexpr double kRayStep = static_cast<double>(kPi / 360.0L);
constexpr long double kRayClearance = kRayClearanceBound;

bool OnSegmentAt(const TAcadPoint& p, const TLineEnt& s) {
  TAcadPoint foot{std::nanl(""), std::nanl(""), 0};
  const TAcadPoint across =
      PolarPoint(p, 100.0, static_cast<double>(DirectionAngle(s.st, s.ed) + kHalfPi));
  SegmentIntersection(s.st, s.ed, p, across, false, foot);
  return SamePoint(foot, p, kSamePoint) && IsOnSegment(p, s.st, s.ed);
}

// Counts a crossing unless an equal one was counted before; true when the crossing is p.
bool CountCrossing(const TAcadPoint& p, const TAcadPoint& rayEnd, const TLineEnt& s,
                   std::vector<TAcadPoint>& counted, bool& isP) {
  TAcadPoint crossing;
  if (!SegmentIntersection(p, rayEnd, s.st, s.ed, true, crossing)) return false;
  if (SamePoint(crossing, p, kSamePoint)) {
    isP = true;
    return true;
  }
  for (const TAcadPoint& c : counted)
    if (SamePoint(c, crossing, kSamePoint)) return false;
  counted.push_back(crossing);
  return true;
}

}  // namespace

bool PointInOutline(const TAcadPoint& p, const std::vector<TLineEnt>& outline, RayLength ray) {
  double alpha = 0.0;
  for (; alpha < static_cast<double>(kTwoPi); alpha += kRayStep) {
    bool clear = true;
    for (const TLineEnt& s : outline) {
      if (std::fabs(alpha - DirectionAngle(p, s.st)) < kRayClearance ||
          std::fabs(alpha - DirectionAngle(p, s.ed)) < kRayClearance) {
        clear = false;
        break;
      }
    }
    if (clear) break;
  }
  const TAcadPoint rayEnd = PolarPoint(p, ray.units(), alpha);
  std::vector<TAcadPoint> counted;
  for (const TLineEnt& s : outline) {
    if (SamePoint(p, s.st, kSamePoint) || SamePoint(p, s.ed, kSamePoint)) return true;
    if (OnSegmentAt(p, s)) return true;
    bool isP = false;
    CountCrossing(p, rayEnd, s, counted, isP);
    if (isP) return true;
  }
  return counted.size() % 2 == 1;
}

OutlineInsideTest::OutlineInsideTest(const std::vector<TLineEnt>& outline, RayLength ray)
    : outline_(outline), ray_(ray) {
  const SegmentsBox extent = BoxOfSegments(outline);
  box = extent.box;
  const long double typical = extent.meanLength;
  segments_ = std::make_unique<SegmentGrid>(box.minX, box.minY, box.maxX, box.maxY, typical,
                                            outline.size());
  ends_ = std::make_unique<SegmentGrid>(box.minX, box.minY, box.maxX, box.maxY, typical,
                                        outline.size() * 2);
  for (std::uint32_t i = 0; i < outline.size(); ++i) {
    segments_->addSegment(i, outline[i].st, outline[i].ed, 0);
    ends_->addPoint(2 * i, outline[i].st);
    ends_->addPoint(2 * i + 1, outline[i].ed);
  }
}

long double OutlineInsideTest::farthestCorner(const TAcadPoint& p) const {
  return std::hypot(std::max(std::fabs(p.x - box.minX), std::fabs(p.x - box.maxX)),
                    std::max(std::fabs(p.y - box.minY), std::fabs(p.y - box.maxY)));
}

// Whether an end point lies within the clearance angle of direction alpha from p. Such a
// point lies within distance x sin(clearance) of the ray, and no end point lies farther
// from p than the box's far corner.
bool OutlineInsideTest::directionBlocked(const TAcadPoint& p, double alpha) {
  const long double farthest = farthestCorner(p);
  const TAcadPoint reach = PolarPoint(p, static_cast<double>(farthest + 1), alpha);
  // The axis snapping of directions can move a nearly axis-parallel point by 1e-5 more.
  const long double band = farthest * 2 * kRayClearance + 2 * kAxisParallel + kRayBandRounding;
  ends_->nearSegment(p, reach, band, found_);
  for (std::uint32_t id : found_) {
    const TLineEnt& s = outline_[id / 2];
    if (std::fabs(alpha - DirectionAngle(p, id % 2 ? s.ed : s.st)) < kRayClearance) return true;
  }
  return false;
}

bool OutlineInsideTest::contains(const TAcadPoint& p) {
  // The tests that make p inside outright look at the segments near p only.
  segments_->nearPoint(p, kInsideSearch, found_);
  for (std::uint32_t i : found_) {
    const TLineEnt& s = outline_[i];
    if (SamePoint(p, s.st, kSamePoint) || SamePoint(p, s.ed, kSamePoint) || OnSegmentAt(p, s))
      return true;
  }
  double alpha = 0.0;
  for (; alpha < static_cast<double>(kTwoPi); alpha += kRayStep)
    if (!directionBlocked(p, alpha)) break;
  const TAcadPoint rayEnd = PolarPoint(p, ray_.units(), alpha);
  // Only segments that meet the ray inside the outline's box can be crossed; they are
  // counted in outline order, as the merging of equal crossings depends on it.
  const long double farthest = farthestCorner(p);
  const TAcadPoint inside = PolarPoint(p, static_cast<double>(farthest + 1), alpha);
  segments_->nearSegment(p, inside, kInsideSearch, found_);
  std::sort(found_.begin(), found_.end());
  std::vector<TAcadPoint> counted;
  for (std::uint32_t i : found_) {
    bool isP = false;
    CountCrossing(p, rayEnd, outline_[i], counted, isP);
    if (isP) return true;
  }
  return counted.size() % 2 == 1;
}

}  // namespace umbra
