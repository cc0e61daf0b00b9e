// tests/symmetry.h — the same figure presented otherwise: its list started at another item,
// walked the other way round, mirrored. What does not depend on the presentation (how many
// outlines, what they enclose, where a line lies) must come out the same for each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "geom/point.h"

namespace umbra::test {

// The list started at its item start (taken modulo its length), in the same cyclic order.
template <class T>
std::vector<T> StartingAt(std::vector<T> items, std::size_t start) {
  if (items.empty()) return items;
  std::rotate(items.begin(), items.begin() + static_cast<long>(start % items.size()), items.end());
  return items;
}

// The list in the opposite order.
template <class T>
std::vector<T> ReversedOrder(std::vector<T> items) {
  std::reverse(items.begin(), items.end());
  return items;
}

// Segments in the opposite order, each from its end to its start: a ring walked the other
// way round.
inline std::vector<TLineEnt> WalkedBackwards(std::vector<TLineEnt> segments) {
  std::reverse(segments.begin(), segments.end());
  for (TLineEnt& s : segments) std::swap(s.st, s.ed);
  return segments;
}

// Segments mirrored in the y axis (x becomes -x).
inline std::vector<TLineEnt> MirroredInY(std::vector<TLineEnt> segments) {
  for (TLineEnt& s : segments) {
    s.st.x = -s.st.x;
    s.ed.x = -s.ed.x;
  }
  return segments;
}

}  // namespace umbra::test
