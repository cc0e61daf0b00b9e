// app/marks.cpp — the marks' layer taken apart from the buildings'.
#include "app/marks.h"

#include <set>

#include "app/temp_points.h"
#include "support/file_saving.h"
#include "dxf/selection.h"

namespace umbra {
namespace {

// Every layer an entity of the drawing stands on, but one.
std::vector<std::string> LayersBut(const DxfTables& t, const std::string& left) {
  std::set<std::string> names;
  for (const auto& e : t.EntityLines) names.insert(e.layer);
  for (const auto& e : t.EntityCircles) names.insert(e.layer);
  for (const auto& e : t.EntityArcs) names.insert(e.layer);
  for (const auto& e : t.EntityPolylines) names.insert(e.layer);
  for (const auto& e : t.EntityTexts) names.insert(e.layer);
  for (const auto& e : t.EntityInserts) names.insert(e.layer);
  for (const auto& e : t.EntityEllipses) names.insert(e.layer);
  names.erase(left);
  return {names.begin(), names.end()};
}

Failure Nothing(const std::string& words) { return {FailureKind::kNothing, "", "", words}; }

}  // namespace

std::optional<Failure> TakeMarkedPoints(const std::string& layer,
                                        const std::vector<std::string>& buildingLayers,
                                        const std::filesystem::path& path, DxfTables& tables,
                                        TextGrid& grid) {
  // The marks are what the person would select for the batch intake; the buildings are what
  // the person would acquire: the chosen layers, or else the rest of the drawing.
  std::vector<TCircleBlk> circles;
  std::vector<TTextBlk> texts;
  for (const TCircleBlk& c : tables.EntityCircles)
    if (c.layer == layer) circles.push_back(c);
  for (const TTextBlk& t : tables.EntityTexts)
    if (t.layer == layer) texts.push_back(t);
  if (circles.empty()) return Nothing("no CIRCLE on layer '" + layer + "': no measurement points");
  std::vector<TTempPoint> marked = TempPointsFromMarks(circles, texts);
  TempPointsToSG(marked, grid);
  std::vector<std::string> others = LayersBut(tables, layer);
  if (!buildingLayers.empty()) {
    others = buildingLayers;
    std::erase(others, layer);
  }
  if (others.empty()) return Nothing("'" + PathText(path) + "' holds no building edges");
  KeepEntitiesOnLayers(tables, others);
  return std::nullopt;
}

}  // namespace umbra
