// cli/envelope_picture.cpp — the allowed-height envelope as a picture.
#include "cli/envelope_picture.h"

#include <cmath>

#include "cli/command.h"
#include "dxf/number_format.h"
#include "geom/tolerance.h"
#include "regulation/envelope_study.h"
#include "support/file_saving.h"

#ifdef UMBRA_HAVE_RENDER
#include "render/height_map.h"
#include "render/page.h"
#include "render/picture.h"
#endif

namespace umbra::cli {
namespace {

#ifdef UMBRA_HAVE_RENDER

constexpr double kMetre = 1000.0;  // drawing units
// Texts are written this share of a cell high: smaller than legible at any scale a site is
// drawn at, so that the page draws every one at its legible size.
constexpr double kTextOfCell = 0.25;
// The mark of the highest place: a ring this share of a cell across.
constexpr double kMarkOfCell = 0.35;
// Line weights, in result lines: the site outline, the contours every metre and every fifth.
constexpr double kSiteWeight = 2.0, kContourWeight = 0.6, kLabelledContourWeight = 1.6;
constexpr Rgb kContourGrey{0.3, 0.3, 0.3};
constexpr Rgb kLinesBlue{0.1, 0.25, 0.65};  // the 5 m and 10 m lines

SceneStroke Stroke(std::vector<PathVertex> vertices, bool closed, const Rgb& color,
                   double weight, bool dashed = false) {
  SceneStroke s;
  s.vertices = std::move(vertices);
  s.closed = closed;
  s.color = color;
  s.weight = weight;
  s.dashed = dashed;
  return s;
}

SceneText Text(std::string text, const TAcadPoint& at, double height, TextAlign align,
               TextBase base) {
  SceneText t;
  t.text = std::move(text);
  t.color = kInk;
  t.x = t.x2 = static_cast<double>(at.x);
  t.y = t.y2 = static_cast<double>(at.y);
  t.height = height;
  t.align = align;
  t.base = base;
  return t;
}

// The segments of an outline as closed rings: a segment that does not start where the one
// before it ended starts a ring of its own.
std::vector<std::vector<PathVertex>> Rings(const std::vector<TLineEnt>& segments) {
  std::vector<std::vector<PathVertex>> rings;
  for (size_t i = 0; i < segments.size(); ++i) {
    const TLineEnt& s = segments[i];
    const bool joined = i > 0 && SamePoint(segments[i - 1].ed, s.st, kSamePoint);
    if (!joined) rings.emplace_back();
    rings.back().push_back({static_cast<double>(s.st.x), static_cast<double>(s.st.y), 0.0});
  }
  return rings;
}

// A boundary line's ring, its arcs as bulges.
std::vector<PathVertex> LineRing(const BoundaryLine& line) {
  std::vector<PathVertex> ring;
  for (const BoundaryVertex& v : line.vertices)
    ring.push_back({static_cast<double>(v.p.x), static_cast<double>(v.p.y),
                    v.arc ? static_cast<double>(std::tan(v.sweep / 4)) : 0.0});
  return ring;
}

// The drawing over the map: the site, the deemed boundary where it differs, the 5 m and 10 m
// lines with their names, the contours (every fifth heavier and labelled) and the mark of the
// highest place with its height.
Scene EnvelopeDrawing(const EnvelopeResult& result) {
  const CheckResult& placed = result.placed;
  const double text = kTextOfCell * result.grid.cell;
  Scene scene;
  for (std::vector<PathVertex>& ring : Rings(placed.site))
    scene.strokes.push_back(Stroke(std::move(ring), true, kInk, kSiteWeight));
  if (!placed.faced.empty())
    for (std::vector<PathVertex>& ring : Rings(placed.deemed))
      scene.strokes.push_back(Stroke(std::move(ring), true, kInk, 1.0, true));
  for (const BoundaryLine& line : placed.lines) {
    if (line.vertices.empty()) continue;
    scene.strokes.push_back(Stroke(LineRing(line), true, kLinesBlue, 1.0, true));
    // The name at the line's northernmost corner on the drawing, where nothing else is drawn.
    const BoundaryVertex* top = &line.vertices.front();
    for (const BoundaryVertex& v : line.vertices)
      if (v.p.y > top->p.y) top = &v;
    SceneText name = Text(FormatGeneral(line.distance / kMetre) + "mライン", top->p, text,
                          TextAlign::kLeft, TextBase::kBottom);
    name.color = kLinesBlue;
    scene.texts.push_back(std::move(name));
  }
  for (const EnvelopeContour& contour : EnvelopeContours(result.grid)) {
    if (contour.points.size() < 2) continue;
    const long metres = std::lround(contour.height / kMetre);
    const bool labelled = metres % kEnvelopeContourLabelEvery == 0;
    std::vector<PathVertex> vertices;
    for (const TAcadPoint& p : contour.points)
      vertices.push_back({static_cast<double>(p.x), static_cast<double>(p.y), 0.0});
    scene.strokes.push_back(Stroke(std::move(vertices), contour.closed,
                                   labelled ? kInk : kContourGrey,
                                   labelled ? kLabelledContourWeight : kContourWeight));
    if (labelled)
      scene.texts.push_back(Text(std::to_string(metres), contour.points[contour.points.size() / 2],
                                 text, TextAlign::kCenter, TextBase::kMiddle));
  }
  if (result.maxHeight > 0) {
    const double r = kMarkOfCell * result.grid.cell / 2;
    const double x = static_cast<double>(result.highest.x), y = static_cast<double>(result.highest.y);
    scene.strokes.push_back(Stroke({{x - r, y, 1.0}, {x + r, y, 1.0}}, true, kInk, kSiteWeight));
    scene.texts.push_back(Text("最高 " + FormatFixed(result.maxHeight, 1) + " m",
                               MakePoint(x + 2 * r, y), text, TextAlign::kLeft, TextBase::kMiddle));
  }
  return scene;
}

HeightMap EnvelopeMap(const EnvelopeResult& result) {
  const EnvelopeGrid& grid = result.grid;
  HeightMap map;
  map.x0 = grid.x0;
  map.y0 = grid.y0;
  map.cell = grid.cell;
  map.columns = grid.columns;
  map.rows = grid.rows;
  map.heights = grid.heights;
  map.cut = Rings(result.placed.site);
  map.legendHeading = "許容高さ (m)";
  return map;
}

#endif

}  // namespace

int WriteEnvelopePictures(const EnvelopeResult& result, const PictureOutputs& pictures,
                          const std::string& title, double trueNorth) {
  if (!pictures.any()) return kExitOk;
#ifdef UMBRA_HAVE_RENDER
  const HeightMapPicture picture = MakeHeightMapPicture(EnvelopeDrawing(result), EnvelopeMap(result));
  PageSetup base;
  base.north = trueNorth;
  if (!title.empty()) base.title.push_back(title);
  base.title.push_back("逆日影 許容高さ 最高 " + FormatFixed(result.maxHeight, 1) + " m  体積 " +
                       FormatFixed(result.volume, 1) + " m³");
  base.title.push_back(NorthInWords(trueNorth));
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string* path : {&pictures.svg, &pictures.png, &pictures.pdf}) {
    if (path->empty()) continue;
    const std::optional<PictureFormat> format = PictureFormatOf(Utf8Path(*path));
    if (!format)
      return Fail(kExitBadInput, "cannot tell the picture's format from '" + *path +
                                     "': name it .svg, .png or .pdf");
    const ChosenPage page = ChoosePage(picture.scene, {}, base);
    if (!page.ok()) return Fail(kExitBadInput, "'" + *path + "': " + page.error);
    files.emplace_back(*path, std::string());
    const FileResult drawn = DrawHeightMapPicture(picture, page.setup, *format, files.back().second);
    if (!drawn.ok()) return Fail(kExitBadInput, "cannot draw '" + *path + "': " + drawn.error);
  }
  return SaveRunFiles(files);
#else
  (void)result;
  (void)title;
  (void)trueNorth;
  return Fail(kExitBadInput, "this build draws no pictures (it was made without cairo and Pango)");
#endif
}

}  // namespace umbra::cli
