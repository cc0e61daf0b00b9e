// render/paper.cpp — the ISO A sheets and the pages drawn on them.
#include "render/paper.h"

#include <cctype>

#include "render/page_scale.h"

namespace umbra {
namespace {

struct Sheet {
  Paper paper;
  const char* name;
  double shorter, longer;  // millimetres: the sheets' own sizes, the one source of their points
};
constexpr Sheet kSheets[] = {
    {Paper::kA4, "A4", 210, 297},
    {Paper::kA3, "A3", 297, 420},
    {Paper::kA2, "A2", 420, 594},
    {Paper::kA1, "A1", 594, 841},
};

const Sheet& SheetOf(Paper paper) {
  for (const Sheet& s : kSheets)
    if (s.paper == paper) return s;
  return kSheets[0];
}

// A fitting scale found the same on two pages, but for the rounding of their sides.
constexpr double kSameScale = 1e-9;  // relative

}  // namespace

PaperSides SidesOf(Paper paper) {
  const Sheet& s = SheetOf(paper);
  return {s.shorter * kPointsPerMillimetre, s.longer * kPointsPerMillimetre};
}

std::string PaperName(Paper paper) { return SheetOf(paper).name; }

std::optional<Paper> PaperNamed(std::string_view name) {
  for (const Sheet& s : kSheets) {
    const std::string_view own = s.name;
    if (name.size() != own.size()) continue;
    bool same = true;
    for (size_t i = 0; i < own.size(); ++i)
      same = same && std::toupper(static_cast<unsigned char>(name[i])) == own[i];
    if (same) return s.paper;
  }
  return std::nullopt;
}

std::vector<std::string> PaperNames() {
  std::vector<std::string> names;
  for (const Sheet& s : kSheets) names.emplace_back(s.name);
  return names;
}

PaperPage OnPaper(const Scene& scene, Paper paper, const PageSetup& base) {
  const PaperSides sides = SidesOf(paper);
  PaperPage page;
  page.paper = paper;
  double best = 0.0;
  for (const bool landscape : {true, false}) {
    PageSetup setup = base;
    setup.width = landscape ? sides.longer : sides.shorter;
    setup.height = landscape ? sides.shorter : sides.longer;
    PageSetup fitted = setup;
    fitted.scale = 0;
    const double n = DrawnScale(scene, fitted);
    // Portrait only when it draws at a strictly larger scale (a smaller n): a tie stays
    // landscape.
    if (landscape || n < best * (1 - kSameScale)) {
      page.setup = setup;
      page.landscape = landscape;
      best = n;
    }
  }
  page.scale = base.scale > 0 ? base.scale : best;
  return page;
}

PaperPage OnFirstPaperAt(const Scene& scene, std::span<const Paper> papers, double coarsest,
                         const PageSetup& base) {
  PaperPage page;
  for (const Paper paper : papers) {
    page = OnPaper(scene, paper, base);
    if (page.scale <= coarsest * (1 + kSameScale)) break;
  }
  return page;
}

}  // namespace umbra
