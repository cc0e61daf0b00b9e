// app/check_page_inputs.cpp — the regulation check page's items, the Hokkaido rule, the strips'
// outlines and the lower site.
#include "app/check_page_inputs.h"

#include <cmath>
#include <numeric>

#include "app/boundary_inputs.h"
#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "shadow/input_field.h"

namespace umbra {

std::vector<std::string> ZoneItems(const ZoneTable& table) {
  std::vector<std::string> items;
  for (const RegulatedZone& zone : table.zones) items.push_back(zone.names.front());
  return items;
}

std::vector<std::string> OptionItems(const RegulatedZone& zone) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < zone.limits.size(); ++i)
    items.push_back(OptionLabelJapanese(static_cast<int>(i) + 1));
  return items;
}

std::vector<std::string> PlaneItems(const RegulatedZone& zone) {
  std::vector<std::string> items;
  for (double plane : zone.planes) items.push_back(FormatGeneral(plane));
  return items;
}

std::optional<bool> HokkaidoByLatitude(const SunInput& sun) {
  const SunPreparation prepared = PrepareSun(sun);
  if (!prepared) return std::nullopt;
  const SunSetup& s = *prepared.setup;
  const double degrees = s.GB_idodo + s.GB_idohun / kMinutesPerDegree +
                         s.GB_idobyou / (kMinutesPerDegree * kMinutesPerDegree);
  return degrees >= kHokkaidoSouthernmostDegrees;
}

RegulationChoice CheckChoiceOf(const RegulatedZone& zone, int option, int plane, bool hokkaido) {
  RegulationChoice choice;
  choice.zone = zone.key;
  const int options = static_cast<int>(zone.limits.size());
  choice.option = option >= 0 && option < options ? option + 1 : 1;
  const int planes = static_cast<int>(zone.planes.size());
  const std::vector<std::string> planeTexts = PlaneItems(zone);
  choice.plane = plane >= 0 && plane < planes ? planeTexts[static_cast<std::size_t>(plane)]
                                              : planeTexts.front();
  choice.hokkaido = hokkaido;
  return choice;
}

namespace {

bool Meet(const TAcadPoint& a, const TAcadPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= kSiteCornerGap;
}

// Union-find over indexes.
struct Groups {
  std::vector<std::size_t> parent;
  explicit Groups(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
  std::size_t Find(std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) { parent[Find(a)] = Find(b); }
};

std::string Place(const TAcadPoint& p) {
  return "(" + FormatGeneral(p.x) + ", " + FormatGeneral(p.y) + ")";
}

}  // namespace

std::string ClosedOutlineFault(const std::vector<TLineEnt>& segments) {
  std::vector<TAcadPoint> ends;
  for (const TLineEnt& s : segments) {
    if (Meet(s.st, s.ed)) continue;
    ends.push_back(s.st);
    ends.push_back(s.ed);
  }
  for (std::size_t a = 0; a < ends.size(); ++a) {
    std::size_t meeting = 0;
    for (std::size_t b = 0; b < ends.size(); ++b) meeting += b != a && Meet(ends[a], ends[b]);
    if (meeting == 0) return "a line ends at " + Place(ends[a]) + " without meeting another";
  }
  return SiteOutlineFault(segments);
}

namespace {

constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

// Runs of consecutive segments that close on themselves, each end the next one's start and the
// last one's end the first one's start: a polyline of the selection, or lines drawn one after
// the other round an outline. Each segment of a run is given the run's first index; others
// kNoRun. Outlines that share a corner stay apart this way, where ends alone cannot tell them.
std::vector<std::size_t> ClosedRuns(const std::vector<TLineEnt>& lines) {
  std::vector<std::size_t> run(lines.size(), kNoRun);
  const auto closes = [&](std::size_t first, std::size_t last) {
    return last - first >= 2 && Meet(lines[last].ed, lines[first].st);
  };
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    while (!closes(i, j) && j + 1 < lines.size() && Meet(lines[j].ed, lines[j + 1].st)) ++j;
    if (!closes(i, j)) {
      ++i;
      continue;
    }
    for (std::size_t k = i; k <= j; ++k) run[k] = i;
    i = j + 1;
  }
  return run;
}

bool Touch(const TLineEnt& a, const TLineEnt& b) {
  return Meet(a.st, b.st) || Meet(a.st, b.ed) || Meet(a.ed, b.st) || Meet(a.ed, b.ed);
}

}  // namespace

ClosedOutlines SplitClosedOutlines(const std::vector<TLineEnt>& segments) {
  std::vector<TLineEnt> lines;
  for (const TLineEnt& s : segments)
    if (!Meet(s.st, s.ed)) lines.push_back(s);
  // A closed run is one outline; the other segments make outlines by the ends they share.
  const std::vector<std::size_t> run = ClosedRuns(lines);
  Groups groups(lines.size());
  for (std::size_t a = 0; a < lines.size(); ++a)
    for (std::size_t b = a + 1; b < lines.size(); ++b)
      if (run[a] != kNoRun ? run[a] == run[b] : run[b] == kNoRun && Touch(lines[a], lines[b]))
        groups.Join(a, b);
  // Outlines in the order of their first segment.
  std::vector<std::size_t> outlineOf(lines.size(), lines.size());
  ClosedOutlines found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t& at = outlineOf[groups.Find(i)];
    if (at == lines.size()) {
      at = found.outlines.size();
      found.outlines.emplace_back();
    }
    found.outlines[at].push_back(lines[i]);
  }
  for (std::size_t k = 0; k < found.outlines.size(); ++k) {
    const std::string fault = ClosedOutlineFault(found.outlines[k]);
    if (fault.empty()) continue;
    found.fault = "outline " + std::to_string(k + 1) + " of " +
                  std::to_string(found.outlines.size()) + ": " + fault;
    found.outlines.clear();
    return found;
  }
  return found;
}

SiteLowerReading ReadSiteLower(const std::string& text) {
  static constexpr InputField kSiteLowerBox{"敷地の低さ", "site lower"};
  SiteLowerReading reading;
  if (text.empty()) return reading;
  const std::optional<double> metres = FiniteNumber(text);
  if (!metres || *metres < 0) {
    reading.failure = FieldRefusal(kSiteLowerBox, "「" + text + "」は 0 以上の数値ではありません．",
                                   "'" + text + "' is not a number of 0 or more");
    return reading;
  }
  reading.metres = *metres;
  return reading;
}

}  // namespace umbra
