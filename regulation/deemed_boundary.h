// regulation/deemed_boundary.h — the boundary the 5 m and 10 m lines are measured from when
// roads, water or rail lie beside the site: closed outlines from loose segments, the site
// edges that face a strip, the strip's width across each, and the edges moved outward.
//
// A site edge faces a strip where it lies along the strip's outline (within kFacesStrip) with
// the strip on its outer side. An edge the strip covers only in part is split there, so that
// each piece faces one strip or none. The width of a strip across a piece is measured along
// the perpendicular to the piece, from the piece outward to where the perpendicular leaves
// the strip; where it changes along the piece the narrowest stands for the whole piece. The
// width along a piece is linear between the places where the perpendicular passes a vertex
// of the strip's outline (it may jump there, where the outline turns back), so the narrowest
// is found exactly from the linear stretch between each two such places, at both its ends.
// A piece is deemed moved outward by half the width, or by the width less 5 m where the
// width exceeds 10 m.
#pragma once

#include <string>
#include <vector>

#include "geom/point.h"
#include "regulation/check.h"

namespace umbra {

// A strip wider than this moves its edge to 5 m short of its far side; up to and with it, by
// half its width (drawing units: a 10 m strip moves its edge 5 m either way).
inline constexpr double kWideStrip = 10000.0;
inline constexpr double kShortOfFarSide = 5000.0;

// How far a site edge beside a strip of width is deemed moved outward, drawing units.
double DeemedMove(double width);

// Loose segments grouped into closed outlines, each a ring of segments in order (each segment
// turned to end where the next one starts), in the order they were drawn. The ends of segments
// meet within kSiteCornerGap. Consecutive segments that close on themselves (a polyline, or
// lines drawn one after another round an outline) are one outline even where another outline
// shares a corner with it, as roads meeting at a corner do. fault is empty, or says why the segments are not closed outlines, with a place in drawing
// units: a line that ends without meeting another, or three lines or more meeting at one
// place. Segments of no length are passed over.
struct OutlineGroups {
  std::vector<std::vector<TLineEnt>> outlines;
  std::string fault;
};
OutlineGroups GroupClosedOutlines(const std::vector<TLineEnt>& segments);

// "(x, y)" in drawing units, as the messages of outlines name places.
std::string PlaceText(const TAcadPoint& p);

// The deemed boundary of a site and what it was made from.
struct DeemedBoundary {
  std::vector<TLineEnt> outline;    // counter-clockwise; the site's own when nothing faces a strip
  std::vector<FacedEdge> faced;     // the pieces of site edges that face a strip, in outline order
  std::vector<std::string> notes;   // strips that touch no edge of the site
};

// site: the site's outline, counter-clockwise, as MakeKyoukaisen traces it; strips: closed
// outlines, each as its segments (in any order and direction). A strip that touches no edge
// is left out and named in a note. Consecutive pieces moved by different amounts join where
// their moved lines meet; pieces along one line join by a step square to it.
DeemedBoundary MakeDeemedBoundary(const std::vector<TLineEnt>& site,
                                  const std::vector<std::vector<TLineEnt>>& strips);

}  // namespace umbra
