// geom/tolerance.h — the absolute tolerances and angle constants every computation shares.
// Distances are drawing units (millimetres at full size); angles are radians.
#pragma once

namespace umbra {

// Points closer than this in every coordinate are one point (strict comparison); lengths,
// heights and coordinates no larger than this are nothing (each use says whether a value
// equal to it still counts).
inline constexpr long double kSamePoint = 0.00001L;
// Two ends of a site's lines meet when they lie this near in plan (drawing units): the
// corners of an outline drawn with snaps coincide to the last digits of the file.
inline constexpr long double kSiteCornerGap = 1e-3L;
// A plan point lies on a segment when the detour through it is shorter than this.
inline constexpr long double kOnSegment = 1e-5L;
// A site edge lies along the outline of a strip beside the site (a road, water, rail) when
// both ends of the strip's side lie this near the edge's line (drawing units): a site and a
// road drawn with snaps agree far closer; a road drawn a millimetre off the site does not face it.
inline constexpr long double kFacesStrip = 1e-3L;
// Two widths of a strip across one edge that differ by no more than this (drawing units) are
// one width: the edge's width does not vary.
inline constexpr long double kSameStripWidth = 1e-3L;
// Two consecutive pieces of a deemed boundary run along one line when the sine of the angle
// between them is below this: they join by a step square to them, not where their moved lines
// meet (which for pieces so nearly in line would lie far off the site).
inline constexpr long double kAlongOneLine = 1e-9L;
// |dx| or |dy| below this makes a direction exactly axis-parallel.
inline constexpr long double kAxisParallel = 1e-5L;
// |denominator| at or below this: the two lines count as parallel.
inline constexpr long double kParallel = 1e-12L;
// Crossing parameters below this do not count: a hit at a segment's very start is no hit.
inline constexpr long double kSegmentStart = 1e-12L;
// A ray that passes this close to a segment's end passes through it (drawing units): where
// the ray meets two chained segments exactly at their shared end, rounding can miss both.
inline constexpr long double kRayThroughEnd = 1e-5L;
// Directions from the sky map centre that differ by less than this (radians) are one ray: the
// two ends of an edge that runs along its own ray.
inline constexpr long double kSameRay = 1e-9L;
// NearLine: largest offset of a point from the line that still counts as on it.
inline constexpr long double kCollinear = 0.01L;
// The sine of the sun's altitude at or below which the sun is on the horizon and casts
// nothing. The sun constants are 64-bit reals: at the pole at the equinox, or on the polar
// circle at noon of the winter solstice, their rounding alone leaves a sine of about 1e-17
// either side of zero, which would throw shadows 1e17 times as long as the building is high.
inline constexpr long double kSunOnHorizon = 1e-12L;
// A latitude whose cosine is below this is the pole: the sun's azimuth is found there
// without dividing by that cosine (a latitude of 90 degrees less 2e-7 degrees still has it).
inline constexpr long double kPoleCosine = 1e-9L;
// Vertical edges of extruded walls are shared when their ends agree this closely.
inline constexpr long double kSameEdgeEnd = 1e-12L;
// The sky map: a vertex closer to the horizon circle than this share of its radius lies on
// it (the circle's chords and the feet projected onto it agree with it to about this).
inline constexpr double kOnCircle = 5e-6;
// A triangle of the sky factor no higher than this (drawing units) is no triangle: its apexes
// lie on one ray from the centre.
inline constexpr long double kLowestTriangle = 0.1L;
// The sine of the angle under which a segment no longer crosses a ray from the sky map's
// centre but runs along it (a vertical edge seen on the map).
inline constexpr long double kAlongRay = 1e-6L;
// The comparison's triangle method sees a sloped edge that rises through the measurement
// plane by its part from this far above the plane (drawing units): the map takes only edges
// wholly above the plane, and an end exactly on it would drop the edge. The sliver below hides
// about (this / distance)^2 of the sky, nothing at three decimals for a point a metre away.
inline constexpr long double kMapCutAbovePlane = 0.001L;
// A ray that meets a segment this near one of its ends (a share of its length) leaves the
// way on ambiguous.
inline constexpr long double kNearSegmentEnd = 1e-6L;
// A traced outline goes once round the sky map's centre when its directions from the centre
// turn by 2 pi within this (radians): every other count of turns is a whole 2 pi away.
inline constexpr long double kOnceRound = 1e-3L;
// A piece of the split sky map this far outside a traced outline (drawing units) is a part
// of its own; nearer, it is the outline's own segment moved by merging (kCollinear) or
// rounding.
inline constexpr long double kPartApart = 1.0L;
// DXF arbitrary axis rule: a normal this close to the world Z axis takes world Y as helper.
inline constexpr long double kArbitraryAxis = 1.0L / 64.0L;
// A block reference's extrusion direction is world Z when its x and y are no larger than
// this (and z is positive): programs write the unit vector to at most 16 digits.
inline constexpr long double kWorldZExtrusion = 1e-10L;

// The inside test looks for the segments that put a point on the outline outright (on an end
// or an edge within kSamePoint) this far round the point, and for the segments its ray may
// cross this far round the ray: well above the same-point tolerance and its rounding.
inline constexpr long double kInsideSearch = 1e-3L;
// Room added to the band searched for end points that block a ray direction, for the
// rounding of the band's own terms.
inline constexpr long double kRayBandRounding = 1e-6L;

// A shadow count reaches a threshold when it lies at most this below it (a 64-bit value:
// counts are whole, thresholds are 64-bit reals).
inline constexpr double kCountTolerance = 0.00001;
// A point of a boundary line this near a border between two cells of the duration mesh (in
// cells) lies on it and meets both: the line's crossings with the borders are solved for,
// and solving leaves only rounding far below this.
inline constexpr long double kOnCellBorder = 1e-9L;
// Two contour points lie equally far toward north when the turned y differ by less than this
// times the larger |y| (at least 1): turning leaves noise of a few units in the last place.
inline constexpr long double kTurnedTie = 1e-9L;
// Contour smoothing keeps a point only where the line turns right by at least this angle: a
// right angle written to sixteen digits, a little below pi/2 in extended precision, so that
// square corners whose angle rounds just under pi/2 still count.
inline constexpr long double kSmoothingRightTurn = 1.5707963267948966L;

// A wall line's start lies a quarter turn from the buildings' side when the turn exceeds pi/2
// by less than this (radians, 64-bit): the turn is pi/2 or 3pi/2 up to rounding.
inline constexpr double kQuarterTurnSlack = 0.00001;
// The wall run takes its north offset and shadow directions as zero when they lie nearer
// zero than this (radians, 64-bit): the reduction below 2 pi leaves such remainders.
inline constexpr double kSnapZero = 0.00001;

// The exact shadow day of a point. Instants at which the point lies on the shadow of an edge
// are solved in closed form; two of them nearer than this (hours, about 4 microseconds) are
// one, and a stretch between two instants no longer than this is left out (it is shorter
// than any reading shows by five orders, and its middle lies on the edge's shadow itself).
inline constexpr long double kSameInstant = 1e-9L;
// An instant at which the point lies on the line through a moving shadow segment changes the
// point's shadow only where the point lies on the segment itself: a crossing this far
// (drawing units) beyond either end is kept too, for the rounding of the solved instant.
inline constexpr long double kShadowSegmentReach = 1.0L;

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kHalfPi = kPi / 2.0L;
inline constexpr long double kThreeHalfPi = 3.0L * kPi / 2.0L;
inline constexpr long double kTwoPi = 2.0L * kPi;
inline constexpr long double kDegToRad = kPi / 180.0L;
// Radians to degrees, as the results quote it (a 64-bit literal, not 180/pi).
inline constexpr double kRadToDeg = 57.29577951308232;

}  // namespace umbra
