// app/sky_check_drawings.cpp — the comparison's maps placed beside its study.
#include "app/sky_check_drawings.h"

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "geom/text.h"

namespace umbra {

namespace {

// The lines of a file, its items split at CR LF.
std::vector<std::string_view> Lines(const DxfItems& items) {
  // The views point into the items' own strings, so the items must outlive the lines. What follows
  // an item's last CR LF is pushed too, even when empty: "0\r\nLINE" gives two lines, while a CR
  // LF at the item's end would add an empty third and shift every code and value pair after it.
  std::vector<std::string_view> lines;
  for (const std::string& item : items) {
    std::string_view rest = item;
    for (std::size_t end = rest.find("\r\n"); end != std::string_view::npos;
         end = rest.find("\r\n")) {
      lines.push_back(rest.substr(0, end));
      rest.remove_prefix(end + 2);
    }
    lines.push_back(rest);
  }
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One entity's points as its pairs give them.
struct EntityPoints {
  // A view into the file's text, like the lines it comes from.
  std::string_view kind{};
  std::map<int, double> x{};   // by code 10 .. 18
  std::map<int, double> ys{};  // by code 20 .. 28
  std::optional<double> radius{};
  // Pairs each y with the x whose code is 10 less, so 21 goes with 11; a y without its x is passed
  // over. Code 40 widens the point only for circles and arcs, since in other entities it means
  // something else, such as a text's height. An arc counts as its full circle.
  void into(PlanBox<double>& box, bool& any) const {
    // A polyline's vertices follow as entities of their own and are counted there.
    if (kind == "POLYLINE" || kind == "SEQEND") return;
    const bool round = kind == "CIRCLE" || kind == "ARC";
    for (const auto& [code, y] : ys) {
      const auto x0 = x.find(code - 10);
      if (x0 == x.end()) continue;
      const double r = round && radius ? std::abs(*radius) : 0.0;
      box.add(TAcadPoint{x0->second - r, y - r, 0});
      box.add(TAcadPoint{x0->second + r, y + r, 0});
      any = true;
    }
  }
};

}  // namespace

std::optional<PlanBox<double>> EntitiesPlanBox(const DxfItems& items) {
  const std::vector<std::string_view> lines = Lines(items);
  PlanBox<double> box = PlanBox<double>::HoldingNothing();
  bool any = false, inEntities = false;
  EntityPoints entity;
  // Codes and values alternate, so the step is two; a last line without a partner is left out.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string_view codeText = Trimmed(lines[i]), value = Trimmed(lines[i + 1]);
    const auto code = ParseInteger(codeText);
    if (!code) continue;
    if (*code == 0) {
      // An entity's pairs are complete only when the next code 0 comes, so the one before is added
      // here. ENDSEC therefore adds the section's last entity, and having no points adds nothing
      // itself.
      if (inEntities) entity.into(box, any);
      entity = EntityPoints{};
      entity.kind = value;
      continue;
    }
    // Code 2 names a section only right after SECTION; in other entities it can be a block's name.
    if (*code == 2 && entity.kind == "SECTION") inEntities = value == "ENTITIES";
    if (!inEntities) continue;
    const auto number = ParseReal(value);
    if (!number) continue;
    if (*code >= 10 && *code <= 18)
      entity.x[static_cast<int>(*code)] = static_cast<double>(*number);
    if (*code >= 20 && *code <= 28)
      entity.ys[static_cast<int>(*code)] = static_cast<double>(*number);
    if (*code == 40) entity.radius = static_cast<double>(*number);
  }
  // Adds the last entity when no code 0 follows it.
  if (inEntities) entity.into(box, any);
  if (!any) return std::nullopt;
  return box;
}

PlanBox<double> SkyCheckStudyBox(const SkyCheckResult& result) {
  PlanBox<double> box = PlanBox<double>::HoldingNothing();
  auto addLines = [&](const std::vector<TLineEnt>& lines) {
    for (const TLineEnt& l : lines) {
      box.add(l.st);
      box.add(l.ed);
    }
  };
  addLines(result.site);
  for (const SkyCheckArea& area : result.areas) {
    addLines(area.regionOutline);
    addLines(area.pointLine);
    addLines(area.plan);
    for (const SkyCheckPoint& point : area.points) box.add(point.at);
  }
  return box;
}

std::vector<DxfItems> SkyCheckWorstMaps(const SkyCheckResult& result, const SkyMapStyle& style,
                                        const std::vector<std::string>& exported,
                                        PointMapsDrawer draw) {
  std::vector<DxfItems> maps;
  const PlanBox<double> study = SkyCheckStudyBox(result);
  if (study.empty()) return maps;
  const double gap = style.R();
  double left = study.maxX + gap;
  for (const SkyCheckArea& area : result.areas) {
    const int worst = area.worst();
    if (worst < 0) continue;
    // Drawn once at the origin to learn its size, then where it goes.
    const std::optional<PlanBox<double>> size =
        EntitiesPlanBox(draw(area, worst, style, exported, TAcadPoint{}));
    if (!size) continue;
    // With the study's right edge at 100, its top at 50, a gap of 10 and maps spanning x -20 to 20
    // with their top at 30, the base is (130, 20): the maps run from 110 to 150, level with the
    // study, and the next ones start at 160.
    const TAcadPoint base{left - size->minX, study.maxY - size->maxY, 0};
    maps.push_back(draw(area, worst, style, exported, base));
    left += size->maxX - size->minX + gap;
  }
  return maps;
}

}  // namespace umbra
