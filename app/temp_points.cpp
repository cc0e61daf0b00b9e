// app/temp_points.cpp — picked points into a grid, and the intake from marks.
#include "app/temp_points.h"

#include <algorithm>

#include "app/points_grid.h"
#include "dxf/number_format.h"
#include "geom/text.h"
#include "geom/tolerance.h"

namespace umbra {
namespace {

size_t Columns(const TextGrid& grid) { return grid.empty() ? static_cast<size_t>(kPointsColumns) : grid.front().size(); }

void SetCell(std::vector<std::string>& row, size_t column, std::string text) {
  if (column < row.size()) row[column] = std::move(text);
}

}  // namespace

void TempPointsToSG(std::vector<TTempPoint>& TempPoints, TextGrid& grid) {
  if (grid.empty()) grid = NewPointsGrid();
  const size_t columns = Columns(grid);
  // Of coincident points only the last one stays.
  for (TTempPoint& p : TempPoints) p.id = 0;
  for (size_t j = 0; j < TempPoints.size(); ++j)
    for (size_t k = j + 1; k < TempPoints.size(); ++k)
      if (SamePoint(TempPoints[j].pt, TempPoints[k].pt, kSamePoint)) {
        TempPoints[j].id = -1;
        break;
      }
  if (!TempPoints.empty()) {
    // The box of all points, dropped ones included, decides the sorting key.
    long double minX = TempPoints.front().pt.x, maxX = minX;
    long double minY = TempPoints.front().pt.y, maxY = minY;
    for (const TTempPoint& p : TempPoints) {
      minX = std::min(minX, p.pt.x);
      maxX = std::max(maxX, p.pt.x);
      minY = std::min(minY, p.pt.y);
      maxY = std::max(maxY, p.pt.y);
    }
    const bool byX = maxX - minX > maxY - minY;
    auto key = [byX](const TTempPoint& p) { return byX ? p.pt.x : p.pt.y; };
    // An exchange sort: only a strictly smaller key moves, so the order of equal keys
    // follows from the swaps, as the window's list shows it.
    for (size_t i = 0; i < TempPoints.size(); ++i)
      for (size_t j = i + 1; j < TempPoints.size(); ++j)
        if (key(TempPoints[j]) < key(TempPoints[i])) std::swap(TempPoints[i], TempPoints[j]);
  }
  grid.resize(1);
  for (const TTempPoint& p : TempPoints) {
    if (p.id < 0) continue;
    const std::string r = FormatInt(static_cast<long>(grid.size()));
    std::vector<std::string> row(columns);
    SetCell(row, kPointNumber, r);
    SetCell(row, kPointX, FormatGeneral(p.pt.x));
    SetCell(row, kPointY, FormatGeneral(p.pt.y));
    SetCell(row, kPointTotal, FormatGeneral(p.pt.z / 1000.0L));
    SetCell(row, kPointName, p.Name.empty() ? r : p.Name);
    grid.push_back(std::move(row));
  }
  TempPoints.clear();
}

// The tolerance within which a text names the circle it stands beside.
constexpr long double kMarkTextReach = 1000.0L;

std::vector<TTempPoint> TempPointsFromMarks(const std::vector<TCircleBlk>& circles,
                                            const std::vector<TTextBlk>& texts) {
  std::vector<TTempPoint> points;
  for (const TCircleBlk& circle : circles) points.push_back({0, circle.center, ""});
  for (TTempPoint& p : points) {
    for (const TTextBlk& text : texts) {
      if (SamePoint(text.pt10, p.pt, kMarkTextReach) || SamePoint(text.pt11, p.pt, kMarkTextReach)) {
        p.Name = text.str;
        break;
      }
    }
  }
  return points;
}

}  // namespace umbra
