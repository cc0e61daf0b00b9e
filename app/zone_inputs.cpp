// app/zone_inputs.cpp — the neighbouring zones of a layer: its closed outlines and the zone texts inside them.
#include "app/zone_inputs.h"

#include <algorithm>
#include <cmath>

#include "app/boundary_inputs.h"
#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/deemed_boundary.h"
#include "regulation/zone_label.h"
#include "regulation/zone_parts.h"

namespace umbra {
namespace {

// Which outlines hold p (by InsideOutline).
std::vector<size_t> Holding(const std::vector<std::vector<TLineEnt>>& outlines, const TAcadPoint& p) {
  // Indices rather than a single hit, because outlines may nest: a point within two of them
  // returns both, in ascending order, and a point outside all of them returns an empty vector.
  std::vector<size_t> holding;
  for (size_t i = 0; i < outlines.size(); ++i)
    if (InsideOutline(outlines[i], p)) holding.push_back(i);
  return holding;
}

}  // namespace

std::string OutlinePlace(const std::vector<TLineEnt>& outline) {
  // Inverted infinite bounds let the first point set all four, wherever the drawing lies; an
  // outline without sides would leave them infinite.
  long double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const TLineEnt& side : outline)
    for (const TAcadPoint& p : {side.st, side.ed}) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  return "from " + PlaceText(MakePoint(x0, y0)) + " to " + PlaceText(MakePoint(x1, y1));
}

std::string PlainText(const TTextBlk& text) {
  if (!text.mtflag) return text.str;
  std::string plain;
  const std::string& s = text.str;
  for (size_t i = 0; i < s.size(); ++i) {
    // Bare braces only group formatting. An escaped one never reaches this test, since the
    // backslash branch below consumes it together with its backslash.
    if (s[i] == '{' || s[i] == '}') continue;
    // A backslash ending the string has no code after it and is kept as text; this also keeps the
    // read of s[++i] in range.
    if (s[i] != '\\' || i + 1 == s.size()) {
      plain += s[i];
      continue;
    }
    const char code = s[++i];
    if (code == 'P' || code == '~') {
      plain += ' ';
    } else if (code == '\\' || code == '{' || code == '}') {
      plain += code;
    } else if (std::string_view("fFcCHhQqTtWwAaSp").find(code) != std::string_view::npos) {
      // These codes carry a value: "\H2.5;ABC" gives "ABC". Without a semicolon the rest of the
      // string is dropped and the loop ends.
      const size_t semicolon = s.find(';', i);
      i = semicolon == std::string::npos ? s.size() : semicolon;  // its value up to ';'
    }  // other codes (\L, \O, \K and their ends) change only the look
  }
  return plain;
}

ZoneInputs ReadZoneInputs(DxfTables& tables, const ZoneTable& table, bool hokkaido) {
  ZoneInputs inputs;
  const OutlineGroups grouping = GroupClosedOutlines(SiteSegments(tables));
  if (!grouping.fault.empty()) {
    inputs.fault = "it holds open lines: " + grouping.fault;
    inputs.linesFault = true;
    return inputs;
  }
  // Parallel to grouping.outlines: texts[i] belongs to outline i.
  std::vector<std::vector<std::string>> texts(grouping.outlines.size());
  for (const TTextBlk& text : tables.EntityTexts) {
    const std::vector<size_t> holding = Holding(grouping.outlines, text.pt10);
    if (holding.empty())
      inputs.warnings.push_back("the text '" + PlainText(text) + "' at " + PlaceText(text.pt10) +
                                " lies inside no zone outline: ignored");
    // A text counts for each outline around it, so an outer outline with its own text and a
    // labelled one nested inside holds two and is refused below.
    for (size_t i : holding) texts[i].push_back(PlainText(text));
  }
  for (size_t i = 0; i < grouping.outlines.size(); ++i) {
    const std::string place = "the zone outline " + OutlinePlace(grouping.outlines[i]);
    // Past this test the count is 0 or at least 2, so texts[i][1] exists when quoted; with three
    // texts the message says 3 but quotes two.
    if (texts[i].size() != 1) {
      inputs.fault = place + (texts[i].empty() ? " holds no text naming its zone"
                                               : " holds " + std::to_string(texts[i].size()) + " texts ('" +
                                                     texts[i][0] + "', '" + texts[i][1] + "'), not one");
      return inputs;
    }
    const ZoneLabelReading label = ReadZoneLabel(table, texts[i][0], hokkaido);
    if (!label.label) {
      inputs.fault = place + ": " + label.error;
      // Zones of earlier outlines stay in the result, so a caller has to test fault, not whether
      // zones is empty.
      return inputs;
    }
    inputs.zones.push_back({texts[i][0], label.label->key, grouping.outlines[i], label.label->regulation});
  }
  // Each outline has either added a zone or returned, so this means there were no outlines.
  if (inputs.zones.empty()) {
    inputs.fault = "it holds no closed outline";
    inputs.linesFault = true;
  }
  return inputs;
}

}  // namespace umbra
