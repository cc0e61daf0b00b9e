// regulation/convex_regions.cpp — convex pieces cut by convex sets and their unions.
#include "regulation/convex_regions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace umbra {
namespace {

// Shoelace sum, positive for counter-clockwise corners. The modulo supplies the closing side, as a
// piece does not repeat its first corner.
long double SignedArea(const ConvexPiece& piece) {
  long double area = 0.0L;
  for (size_t i = 0; i < piece.size(); ++i) {
    const TAcadPoint& p = piece[i];
    const TAcadPoint& q = piece[(i + 1) % piece.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area / 2.0L;
}

// Thinner than kRegionSliver across its longest side, or no polygon at all.
bool Sliver(const ConvexPiece& piece) {
  if (piece.size() < 3) return true;
  long double longest = 0.0L;
  for (size_t i = 0; i < piece.size(); ++i) {
    const TAcadPoint& p = piece[i];
    const TAcadPoint& q = piece[(i + 1) % piece.size()];
    longest = std::max(longest, std::hypot(q.x - p.x, q.y - p.y));
  }
  // Area over longest side serves as the thickness: 1000 by 0.005 gives 5 / 1000 = 0.005, a
  // sliver. Testing longest first avoids dividing by zero when all corners coincide.
  return !(longest > 0) || std::fabs(SignedArea(piece)) / longest <= kRegionSliver;
}

// Both halves keep the same border line, so the two cuts of a piece meet without gap or overlap.
HalfPlane Complement(const HalfPlane& half) { return {-half.nx, -half.ny, -half.c}; }

}  // namespace

std::vector<ConvexPiece> InsideSet(const std::vector<ConvexPiece>& pieces, const ConvexSet& set) {
  std::vector<ConvexPiece> out;
  for (ConvexPiece piece : pieces) {
    for (const HalfPlane& half : set) {
      piece = ClipConvex(piece, half);
      if (Sliver(piece)) break;
    }
    // Tested again because the loop may have stopped on a sliver, or not run at all for an empty
    // set, which keeps every piece of real size.
    if (!Sliver(piece)) out.push_back(std::move(piece));
  }
  return out;
}

std::vector<ConvexPiece> OutsideSet(const std::vector<ConvexPiece>& pieces, const ConvexSet& set) {
  // Outside the intersection h1 ∩ h2 ∩ … is outside h1, or inside h1 and outside h2, …:
  // disjoint convex parts.
  std::vector<ConvexPiece> out;
  for (ConvexPiece rest : pieces) {
    for (const HalfPlane& half : set) {
      // The outside part must be cut before rest is narrowed to the inside of the same half-plane.
      // What remains of rest at the end lies in the set and is dropped.
      ConvexPiece outside = ClipConvex(rest, Complement(half));
      if (!Sliver(outside)) out.push_back(std::move(outside));
      rest = ClipConvex(rest, half);
      if (Sliver(rest)) break;
    }
  }
  return out;
}

std::vector<ConvexPiece> InsideUnion(const std::vector<ConvexPiece>& pieces,
                                     const std::vector<ConvexSet>& sets) {
  std::vector<ConvexPiece> out, rest = pieces;
  for (const ConvexSet& set : sets) {
    for (ConvexPiece& piece : InsideSet(rest, set)) out.push_back(std::move(piece));
    // Removing each set before the next is tried gives ground shared by two sets to the earlier
    // one only.
    rest = OutsideSet(rest, set);
  }
  return out;
}

std::vector<ConvexPiece> OutsideUnion(const std::vector<ConvexPiece>& pieces,
                                      const std::vector<ConvexSet>& sets) {
  std::vector<ConvexPiece> rest = pieces;
  for (const ConvexSet& set : sets) rest = OutsideSet(rest, set);
  return rest;
}

long double PiecesArea(const std::vector<ConvexPiece>& pieces) {
  long double area = 0.0L;
  // Areas are simply added, so overlapping pieces would count twice.
  for (const ConvexPiece& piece : pieces) area += std::fabs(SignedArea(piece));
  return area;
}

}  // namespace umbra
