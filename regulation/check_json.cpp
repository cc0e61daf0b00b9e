// regulation/check_json.cpp — the JSON document of a check.
#include "regulation/check_json.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace umbra {
namespace {

std::string Point(const TAcadPoint& p) {
  return "[" + JsonNumber(static_cast<double>(p.x)) + ", " + JsonNumber(static_cast<double>(p.y)) + "]";
}

// Edges moved for a strip, the raise of the plane and the zones share one array, told apart by
// "kind". With none of them the text closes at once as "[]", with no line break inside.
std::string Relaxations(const CheckResult& result, const SiteConditions& conditions) {
  std::string items;
  // The separator goes in front of an item, chosen by whether anything is there yet, so no comma
  // can trail the last one, which JSON forbids.
  const auto add = [&items](const std::string& item) { items += (items.empty() ? "\n    " : ",\n    ") + item; };
  for (const FacedEdge& edge : result.faced)
    add("{\"kind\": \"road\", \"from\": " + Point(edge.from) + ", \"to\": " + Point(edge.to) +
        ", \"width_m\": " + JsonNumber(edge.width / 1000.0) + ", \"moved_m\": " + JsonNumber(edge.moved / 1000.0) +
        // narrowest: the strip's width varies along the edge, and its narrowest stands for it.
        ", \"narrowest\": " + (edge.varies ? "true" : "false") + "}");
  // planeRaise is already in metres, unlike the edge lengths above, which are divided by 1000.
  if (result.planeRaise > 0)
    add("{\"kind\": \"site-lower\", \"raised_m\": " + JsonNumber(result.planeRaise) + "}");
  for (const ZoneArea& zone : conditions.zones) {
    // A zone without a regulation still gets its entry, with option and plane null; the optional
    // is read only behind this flag.
    const bool limits = zone.regulation.has_value();
    add("{\"kind\": \"zone\", \"zone\": " + JsonString(zone.key) +
        ", \"option\": " + (limits ? std::to_string(zone.regulation->option) : "null") +
        ", \"plane_m\": " + (limits ? JsonNumber(zone.regulation->plane + result.planeRaise) : "null") +
        ", \"text\": " + JsonString(zone.text) + "}");
  }
  return "[" + items + (items.empty() ? "]" : "\n  ]");
}

// An empty v.zone means the site's own part: it is named by unlistedSite when that is set, else by
// the key of the setup's regulation.
std::string Row(const LineVerdict& v, const CheckSetup& setup, const SiteConditions& conditions) {
  const std::string zone = v.zone.empty() ? (conditions.unlistedSite.empty() ? setup.regulation.zone.key
                                                                             : conditions.unlistedSite)
                                          : v.zone;
  // Lengths go from millimetres to metres, areas from square millimetres to square metres, and
  // hours to seconds: a limit of 2.5 h is written as 9000.
  return "{\"distance_m\": " + JsonNumber(v.distance / 1000.0) + ", \"zone\": " + JsonString(zone) +
         ", \"plane_m\": " + JsonNumber(v.plane) + ", \"limit_s\": " + JsonNumber(v.limit * 3600.0) +
         ", \"largest_s\": " + JsonNumber(v.maxHours * 3600.0) +
         ", \"at\": " + (v.worst ? Point(*v.worst) : "null") +
         ", \"area_beyond_m2\": " + JsonNumber(v.areaOver / 1e6) +
         ", \"verdict\": " + (v.pass ? "\"pass\"" : "\"fail\"") + "}";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the c < 0x20 test
    // below, so comparisons use the unsigned value.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";  // never "-0"
  char text[32];
  // to_chars writes no terminating NUL, so the string is built from the range up to written.ptr.
  // The shortest form of a double needs at most 24 characters, so 32 are enough.
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string CheckJson(const CheckResult& result, const CheckSetup& setup, const SiteConditions& conditions) {
  // When unlistedSite is set, the regulation's zone, option and plane do not describe the site, so
  // its name is written and the other two are null.
  const bool own = conditions.unlistedSite.empty();
  const Regulation& r = setup.regulation;
  std::string notes;
  for (const std::string& note : result.notes) notes += (notes.empty() ? "" : ", ") + JsonString(note);
  std::string rows;
  for (const LineVerdict& v : result.verdicts)
    rows += (rows.empty() ? "\n    " : ",\n    ") + Row(v, setup, conditions);
  return std::string("{\n") + "  \"verdict\": " + (result.pass() ? "\"pass\"" : "\"fail\"") + ",\n" +
         "  \"zone\": " + JsonString(own ? r.zone.key : conditions.unlistedSite) + ",\n" +
         "  \"option\": " + (own ? std::to_string(r.option) : "null") + ",\n" +
         "  \"plane_m\": " + (own ? JsonNumber(r.plane + result.planeRaise) : "null") + ",\n" +
         "  \"hokkaido\": " + (r.hokkaido ? "true" : "false") + ",\n" +
         "  \"relaxations\": " + Relaxations(result, conditions) + ",\n" +
         "  \"notes\": [" + notes + "],\n" +
         "  \"lines\": [" + rows + (rows.empty() ? "]" : "\n  ]") + "\n}\n";
}

}  // namespace umbra
