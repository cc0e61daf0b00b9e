// app/window_layout.cpp — the window's layout table: the boxes below the pages, then each
// page's boxes and decorations in tab order.
#include "app/window_layout.h"

#include <vector>

#include "app/page_list.h"

namespace umbra {

namespace {

// The controls below the pages.
constexpr Placement kBelowPages[] = {
    {ControlId::Pages, {2, 2, 332, 247}},
    {ControlId::Progress, {0, 251, 336, 10}},
};

template <class Row>
std::vector<Row> Rows(std::span<const Row> below, std::span<const Row> (*ofPage)(const Page&)) {
  std::vector<Row> rows(below.begin(), below.end());
  for (const Page* page : kPages) {
    const std::span<const Row> own = ofPage(*page);
    rows.insert(rows.end(), own.begin(), own.end());
  }
  return rows;
}

}  // namespace

std::span<const Placement> Placements() {
  static const std::vector<Placement> rows =
      Rows<Placement>(kBelowPages, [](const Page& p) { return p.placements; });
  return rows;
}

std::span<const Decoration> Decorations() {
  static const std::vector<Decoration> rows =
      Rows<Decoration>({}, [](const Page& p) { return p.decorations; });
  return rows;
}

const Placement* PlacementOf(ControlId id) {
  for (const Placement& p : Placements()) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

}  // namespace umbra
