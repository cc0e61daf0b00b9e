// geom/label_layout.cpp — label boxes, their overlaps, and places along a line.
#include "geom/label_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "geom/tolerance.h"

namespace umbra {
namespace {

// The code point starting at s[i], and the index after it; a broken sequence is one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + static_cast<size_t>(length) > s.size()) {
    ++i;
    return b;
  }
  char32_t c = length == 1 ? b : b & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = (c << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  i += static_cast<size_t>(length);
  return c;
}

// ASCII and the half-width katakana take half an em in IPA Gothic; everything else a whole one.
bool HalfWidth(char32_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xFF61 && c <= 0xFF9F); }

// Projections of the box's corners on axis (ax, ay).
std::pair<long double, long double> Extent(const LabelBox& b, long double ax, long double ay) {
  long double lo = 0, hi = 0;
  bool first = true;
  for (const TAcadPoint& p : b.Corners()) {
    const long double d = p.x * ax + p.y * ay;
    if (first || d < lo) lo = d;
    if (first || d > hi) hi = d;
    first = false;
  }
  return {lo, hi};
}

// A point on the line at arc length s from its start (wrapped on a closed line, clamped on
// an open one).
class LineWalk {
 public:
  LineWalk(const std::vector<TAcadPoint>& line, bool closed) : line_(line), closed_(closed) {
    const size_t n = line.size();
    const size_t edges = closed ? n : n - 1;
    starts_.push_back(0.0L);
    for (size_t i = 0; i < edges; ++i)
      starts_.push_back(starts_.back() + PointDistance(line[i], line[(i + 1) % n]));
  }
  long double length() const { return starts_.back(); }

  // Arc length of the point of the line nearest to p.
  long double Nearest(const TAcadPoint& p) const {
    long double best = 0.0L, bestDistance = 0.0L;
    for (size_t i = 0; i + 1 < starts_.size(); ++i) {
      const TAcadPoint& a = line_[i];
      const TAcadPoint& b = line_[(i + 1) % line_.size()];
      const long double d = PlanDistanceToSegment(p, a, b);
      if (i == 0 || d < bestDistance) {
        bestDistance = d;
        const long double len = starts_[i + 1] - starts_[i];
        long double t = 0.0L;
        if (len > kSamePoint)
          t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (len * len),
                         0.0L, 1.0L);
        best = starts_[i] + t * len;
      }
    }
    return best;
  }

  TAcadPoint At(long double s) const {
    const long double total = length();
    if (closed_ && total > 0) {
      s = std::fmod(s, total);
      if (s < 0) s += total;
    } else {
      s = std::clamp(s, 0.0L, total);
    }
    const auto upper = std::upper_bound(starts_.begin(), starts_.end(), s);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(upper - starts_.begin() - 1, 0));
    if (i + 1 >= starts_.size()) i = starts_.size() - 2;
    const TAcadPoint& a = line_[i];
    const TAcadPoint& b = line_[(i + 1) % line_.size()];
    const long double len = starts_[i + 1] - starts_[i];
    const long double t = len > 0 ? (s - starts_[i]) / len : 0.0L;
    return MakePoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z);
  }

 private:
  const std::vector<TAcadPoint>& line_;
  bool closed_;
  std::vector<long double> starts_;  // arc length at each vertex, the whole length last
};

bool MeetsAny(const LabelBox& box, const std::vector<LabelBox>& placed) {
  return std::any_of(placed.begin(), placed.end(),
                     [&](const LabelBox& other) { return LabelBoxesOverlap(box, other); });
}

// The nearest place along the request's line, from where it stands, whose box meets none of
// placed; none when the whole line is taken.
std::optional<TAcadPoint> NearestFreePlace(const LabelRequest& r,
                                           const std::vector<LabelBox>& placed) {
  if (r.line.size() < 2 || !(r.label.height > 0)) return std::nullopt;
  const LineWalk walk(r.line, r.closed);
  const long double step = kLabelSlideStep * r.label.height;
  const long double s0 = walk.Nearest(r.at);
  // A closed line is searched half way round in each direction, an open one to its ends.
  const long double forwardRoom = r.closed ? walk.length() / 2 : walk.length() - s0;
  const long double backwardRoom = r.closed ? walk.length() / 2 : s0;
  const long double reach = std::max(forwardRoom, backwardRoom);
  const bool leaning = r.lean.x != 0 || r.lean.y != 0;
  for (long k = 1; static_cast<long double>(k - 1) * step < reach; ++k) {
    const long double d = static_cast<long double>(k) * step;
    std::optional<TAcadPoint> forward, backward;
    // The last step of an open line stops at its end.
    if (d - step < forwardRoom) forward = walk.At(s0 + std::min(d, forwardRoom));
    if (d - step < backwardRoom) backward = walk.At(s0 - std::min(d, backwardRoom));
    if (forward && backward && leaning) {
      const auto further = [&](const TAcadPoint& p) { return p.x * r.lean.x + p.y * r.lean.y; };
      if (further(*backward) > further(*forward)) std::swap(forward, backward);
    }
    for (const std::optional<TAcadPoint>& p : {forward, backward})
      if (p && !MeetsAny(LabelBoxAt(r.label, *p), placed)) return *p;
  }
  return std::nullopt;
}

// The nearest place straight up the label's own upward direction from where it stands whose
// box meets none of placed: the place of a label whose line has no room left (a small
// outline that every hour's label shares). Each placed box blocks a stretch of that
// direction no longer than the two boxes' diagonals together, so the climb ends.
TAcadPoint NearestFreeAbove(const LabelRequest& r, const std::vector<LabelBox>& placed) {
  const long double step = kLabelSlideStep * r.label.height;
  const LabelBox own = LabelBoxAt(r.label, r.at);
  if (!(step > 0)) return r.at;
  long double climb = 0.0L;
  for (const LabelBox& b : placed)
    climb += std::hypot(b.width, b.height) + std::hypot(own.width, own.height);
  const TAcadPoint up = MakePoint(-own.sinA, own.cosA);
  for (long double d = step; d <= climb + step; d += step) {
    const TAcadPoint p = r.at + up * d;
    if (!MeetsAny(LabelBoxAt(r.label, p), placed)) return p;
  }
  return r.at;
}

}  // namespace

long double LabelAdvance(std::string_view text) {
  long double advance = 0.0L;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "%%") == 0 && i + 2 < text.size()) {
      const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
      i += 3;
      if (code == 'o' || code == 'u') continue;  // overline and underline switches
      if (code == '%') {
        advance += kHalfWidthAdvance;
        continue;
      }
      // %%d, %%p, %%c and %%nnn show one sign, measured as the wider kind.
      while (code >= '0' && code <= '9' && i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      advance += kFullWidthAdvance;
      continue;
    }
    advance += HalfWidth(NextCodePoint(text, i)) ? kHalfWidthAdvance : kFullWidthAdvance;
  }
  return advance;
}

std::array<TAcadPoint, 4> LabelBox::Corners() const {
  const TAcadPoint along = MakePoint(cosA * width, sinA * width);
  const TAcadPoint up = MakePoint(-sinA * height, cosA * height);
  return {corner, corner + along, corner + along + up, corner + up};
}

LabelBox LabelBoxAt(const LabelText& label, const TAcadPoint& at) {
  const long double h = label.height;
  LabelBox box;
  box.cosA = std::cos(label.rotation);
  box.sinA = std::sin(label.rotation);
  box.width = LabelAdvance(label.text) * h * label.widthFactor;
  box.height = (kAboveBaseline + kBelowBaseline) * h;
  // The lower left corner relative to the alignment point, in the text's own axes.
  long double u = 0.0L;
  switch (label.horizontal) {
    case 1:
    case 4: u = -box.width / 2; break;
    case 2: u = -box.width; break;
    default: break;
  }
  long double v = -kBelowBaseline * h;  // baseline
  switch (label.horizontal == 4 ? 2 : label.vertical) {
    case 1: v = 0.0L; break;                           // the descender line
    case 2: v = -h / 2 - kBelowBaseline * h; break;    // half way up the capitals
    case 3: v = -h - kBelowBaseline * h; break;        // the top of the capitals
    default: break;
  }
  box.corner = MakePoint(at.x + u * box.cosA - v * box.sinA, at.y + u * box.sinA + v * box.cosA);
  return box;
}

bool LabelBoxesOverlap(const LabelBox& a, const LabelBox& b) {
  // Boxes whose centres lie further apart than their half diagonals together are apart.
  const auto centre = [](const LabelBox& x) {
    const auto c = x.Corners();
    return MakePoint((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  };
  if (PointDistance(centre(a), centre(b)) >
      (std::hypot(a.width, a.height) + std::hypot(b.width, b.height)) / 2 + kSamePoint)
    return false;
  // Separating axes: the two axes of each box. Overlaps of no more than kSamePoint are
  // borders that touch.
  for (const LabelBox* axes : {&a, &b}) {
    for (const auto& [ax, ay] : {std::pair{axes->cosA, axes->sinA}, {-axes->sinA, axes->cosA}}) {
      const auto [aLo, aHi] = Extent(a, ax, ay);
      const auto [bLo, bHi] = Extent(b, ax, ay);
      if (std::min(aHi, bHi) - std::max(aLo, bLo) <= kSamePoint) return false;
    }
  }
  return true;
}

std::vector<std::pair<size_t, size_t>> OverlappingLabels(const std::vector<LabelBox>& boxes) {
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (LabelBoxesOverlap(boxes[i], boxes[j])) pairs.emplace_back(i, j);
  return pairs;
}

size_t LabelsInOverlap(const std::vector<LabelBox>& boxes) {
  std::vector<bool> in(boxes.size(), false);
  for (const auto& [i, j] : OverlappingLabels(boxes)) in[i] = in[j] = true;
  return static_cast<size_t>(std::count(in.begin(), in.end(), true));
}

std::vector<TAcadPoint> PlaceLabels(const std::vector<LabelRequest>& requests) {
  std::vector<TAcadPoint> places;
  std::vector<LabelBox> today;
  for (const LabelRequest& r : requests) {
    places.push_back(r.at);
    today.push_back(LabelBoxAt(r.label, r.at));
  }
  std::vector<bool> crowded(requests.size(), false);
  for (const auto& [i, j] : OverlappingLabels(today)) crowded[i] = crowded[j] = true;

  // Labels that cannot move hold their places before any that can.
  const auto fixed = [&](size_t i) { return !crowded[i] || requests[i].line.size() < 2; };
  std::vector<LabelBox> placed;
  for (size_t i = 0; i < requests.size(); ++i)
    if (fixed(i)) placed.push_back(today[i]);
  for (size_t i = 0; i < requests.size(); ++i) {
    if (fixed(i)) continue;
    if (MeetsAny(today[i], placed)) {
      const auto free = NearestFreePlace(requests[i], placed);
      places[i] = free ? *free : NearestFreeAbove(requests[i], placed);
    }
    placed.push_back(LabelBoxAt(requests[i].label, places[i]));
  }
  return places;
}

}  // namespace umbra
