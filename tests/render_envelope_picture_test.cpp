// The allowed-height envelope's picture: the height map's ramp and legend, the cells on the
// page, and the pictures the command line writes of an envelope made by hand.
#include "cli/envelope_picture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "fixture_path.h"
#include "regulation/envelope_study.h"
#include "render/height_map.h"
#include "render/page_scale.h"
#include "support/run_hooks.h"

namespace umbra {
namespace {

// The luminance of a colour as a grey print or a colour-blind reader sees its order.
double Luminance(const Rgb& c) {
  const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

TEST(HeightRamp, LighterAllTheWayUpAndLegibleUnderBlackAtItsFoot) {
  double previous = -1;
  for (int i = 0; i <= 40; ++i) {
    const double l = Luminance(HeightRamp(i / 40.0));
    EXPECT_GT(l, previous) << "at " << i / 40.0;
    previous = l;
  }
  // Black ink over the lowest colour keeps a contrast of at least 4.5:1 (text on a ground).
  EXPECT_GE((Luminance(HeightRamp(0)) + 0.05) / 0.05, 4.5);
  EXPECT_EQ(HeightRamp(-3), HeightRamp(0));
  EXPECT_EQ(HeightRamp(7), HeightRamp(1));
  EXPECT_EQ(HeightRamp(std::nan("")), HeightRamp(0));
}

// A map of one row of cells of the heights given, drawing units (negative: no cell).
HeightMap OneRow(std::vector<double> heights) {
  HeightMap map;
  map.cell = 1000;
  map.columns = static_cast<int>(heights.size());
  map.rows = 1;
  map.heights = std::move(heights);
  return map;
}

TEST(HeightLegend, TheMapsOwnHeightsLabelledEveryFiveMetresOrWhatFits) {
  struct Case {
    const char* name;
    std::vector<double> heights;   // drawing units
    double bottom, top, step;      // metres
  };
  const Case cases[] = {
      {"a map of nothing but zeros still has a bar", {0, 0}, 0, 1, 1},
      {"within one step of five metres, every metre", {0, 3200}, 0, 4, 1},
      {"a whole number of steps keeps its top", {1000, 4000}, 1, 4, 1},
      {"every five metres", {0, 12300}, 0, 15, 5},
      {"from the lowest place's step, not from the ground", {5200, 11800}, 5, 15, 5},
      {"close heights high up, every metre", {10300, 12100}, 10, 13, 1},
      {"a place with no cell is no height", {-1, 22000, 24000}, 22, 24, 1},
      {"eight steps of five metres", {0, 40000}, 0, 40, 5},
      {"beyond eight steps of five, every ten", {0, 40100}, 0, 50, 10},
      {"tall towers every twenty", {0, 95000}, 0, 100, 20},
  };
  const PlanBox<double> box{0, 0, 20000, 30000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeightLegend l = LegendOf(OneRow(c.heights), box);
    EXPECT_DOUBLE_EQ(l.bottom, c.bottom * 1000);
    EXPECT_DOUBLE_EQ(l.top, c.top * 1000);
    EXPECT_DOUBLE_EQ(l.step, c.step * 1000);
    EXPECT_GT(l.x, box.maxX);  // beside the drawing, never over it
    EXPECT_LE(l.y + l.length, box.maxY);
    // The ramp's ends at the legend's ends.
    EXPECT_EQ(HeightColor(l.bottom, l), HeightRamp(0));
    EXPECT_EQ(HeightColor(l.top, l), HeightRamp(1));
  }
}

// A 20 x 30 m site on a grid of 1 m cells whose heights rise a metre a row: 0 m along the
// south side, 29 m along the north.
constexpr double kSiteWidth = 20000, kSiteDepth = 30000;

HeightMap RisingNorthward() {
  HeightMap map;
  map.cell = 1000;
  map.columns = static_cast<int>(kSiteWidth / map.cell);
  map.rows = static_cast<int>(kSiteDepth / map.cell);
  for (int r = 0; r < map.rows; ++r)
    for (int c = 0; c < map.columns; ++c) map.heights.push_back(r * 1000.0);
  map.legendHeading = "許容高さ (m)";
  return map;
}

struct Pixels {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};
  DrawnPage drawn;
  // The colour of the page at a world point.
  Rgb at(double x, double y) const {
    drawn.worldToPage.apply(x, y);
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const auto* p = reinterpret_cast<const uint32_t*>(data + static_cast<int>(y) * stride) + static_cast<int>(x);
    return {((*p >> 16) & 0xff) / 255.0, ((*p >> 8) & 0xff) / 255.0, (*p & 0xff) / 255.0};
  }
};

Pixels Draw(const HeightMap& map) {
  Scene drawing;
  SceneStroke site;
  site.vertices = {{0, 0}, {kSiteWidth, 0}, {kSiteWidth, kSiteDepth}, {0, kSiteDepth}};
  site.closed = true;
  drawing.strokes.push_back(site);
  const HeightMapPicture picture = MakeHeightMapPicture(drawing, map);
  PageSetup base;
  base.title = {"envelope"};
  const ChosenPage page = ChoosePage(picture.scene, {}, base);
  EXPECT_TRUE(page.ok()) << page.error;
  Pixels pixels;
  pixels.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(page.setup.width),
                                                  static_cast<int>(page.setup.height)));
  cairo_t* cr = cairo_create(pixels.surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  pixels.drawn = DrawHeightMapPage(cr, picture, page.setup);
  cairo_destroy(cr);
  return pixels;
}

constexpr Rgb kWhite{1, 1, 1};

TEST(HeightMapPage, CellsTakeTheRampTallerLighterAndNoneWhereNoCellOrCutAway) {
  HeightMap map = RisingNorthward();
  // No cell in the north-east corner's 4 x 4 cells; the site cut 2 m short of the grid's west.
  for (int r = 26; r < 30; ++r)
    for (int c = 16; c < 20; ++c) map.heights[static_cast<size_t>(r * map.columns + c)] = -1;
  map.cut = {{{2000, 0}, {kSiteWidth, 0}, {kSiteWidth, kSiteDepth}, {2000, kSiteDepth}}};
  const Pixels pixels = Draw(map);
  const Rgb low = pixels.at(10500, 1500), high = pixels.at(10500, 27500);
  EXPECT_NE(low, kWhite);
  EXPECT_NE(high, kWhite);
  EXPECT_GT(Luminance(high), Luminance(low) + 0.3);
  EXPECT_EQ(pixels.at(18500, 28500), kWhite) << "a place with no cell is coloured";
  EXPECT_EQ(pixels.at(1000, 15500), kWhite) << "a cell is coloured beyond the outline it is cut to";
  EXPECT_LT(Luminance(pixels.at(kSiteWidth, 15500)), 0.1) << "the site's outline lies beneath the cells";
  // Between two rows no seam of the white page shows: the edge is no lighter than its cells.
  const Rgb below = pixels.at(10500, 1500), above = pixels.at(10500, 2500);
  EXPECT_LE(Luminance(pixels.at(10500, 2000)), std::max(Luminance(below), Luminance(above)) + 0.01);
}

// The ink a stroke of this weight lays across a column of the page: the darkness of its
// pixels summed, in pixels of black.
double InkAcross(double weight) {
  Scene scene;
  SceneStroke line;
  line.vertices = {{0, 0}, {20000, 0}};
  line.weight = weight;
  scene.strokes.push_back(line);
  const PageSetup page{.width = 400, .height = 400, .title = {}};
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 400), cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const DrawnPage drawn = DrawPage(cr, scene, page);
  cairo_destroy(cr);
  double x = 10000, y = 0;
  drawn.worldToPage.apply(x, y);
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  double ink = 0;
  for (int row = 0; row < 400; ++row)
    ink += 1.0 - (reinterpret_cast<const uint32_t*>(data + row * stride)[static_cast<int>(x)] & 0xff) / 255.0;
  return ink;
}

// The contours every fifth metre are drawn heavier than those between them.
TEST(SceneStroke, AHeavierStrokeIsDrawnWider) {
  const double thin = InkAcross(1.0);
  EXPECT_GT(thin, 0.5);
  EXPECT_NEAR(InkAcross(3.0) / thin, 3.0, 0.3);
}

// An envelope made by hand: the 20 x 30 m site, its lines as a check places them, heights
// rising northward, the highest place in the middle of the north row.
EnvelopeResult HandMadeEnvelope() {
  const auto edge = [](double x1, double y1, double x2, double y2) {
    TLineEnt e;
    e.st = MakePoint(x1, y1);
    e.ed = MakePoint(x2, y2);
    return e;
  };
  const std::vector<TLineEnt> site = {edge(0, 0, kSiteWidth, 0), edge(kSiteWidth, 0, kSiteWidth, kSiteDepth),
                                      edge(kSiteWidth, kSiteDepth, 0, kSiteDepth), edge(0, kSiteDepth, 0, 0)};
  RunHooks hooks;
  EnvelopeResult result;
  result.placed = PlaceCheckLines(site, {}, hooks);
  EXPECT_TRUE(result.placed.checked());
  const HeightMap map = RisingNorthward();
  result.grid.cell = map.cell;
  result.grid.columns = map.columns;
  result.grid.rows = map.rows;
  result.grid.heights = map.heights;
  result.maxHeight = 29.0;
  result.highest = MakePoint(10500, 29500);
  result.volume = 20 * 30 * 14.5;
  return result;
}

std::string PdfText(const std::filesystem::path& path) {
  const std::string command = "pdftotext -raw -enc UTF-8 '" + path.string() + "' -";
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[4096];
  for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

TEST(EnvelopePictures, EveryFormatWithTheLegendTheLinesAndTheHighestPlace) {
  const std::filesystem::path folder = test::ScratchDir("envelope_pictures");
  cli::PictureOutputs outputs{(folder / "e.svg").string(), (folder / "e.png").string(),
                              (folder / "e.pdf").string()};
  ASSERT_EQ(cli::WriteEnvelopePictures(HandMadeEnvelope(), outputs, "envelope.dxf", 80), 0);

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> png(
      cairo_image_surface_create_from_png(outputs.png.c_str()), cairo_surface_destroy);
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  // A taller drawing than wide: the picture's longer side is the default page size.
  EXPECT_EQ(cairo_image_surface_get_height(png.get()), kDefaultPageSize);
  EXPECT_LT(cairo_image_surface_get_width(png.get()), kDefaultPageSize);
  EXPECT_GT(std::filesystem::file_size(outputs.svg), 0u);

  const std::string text = PdfText(outputs.pdf);
  for (const char* shown : {"許容高さ (m)", "0", "5", "10", "15", "20", "25", "30", "最高 29.0 m",
                            "5mライン", "10mライン", "envelope.dxf", "体積 8700.0 m³", "真北"}) {
    SCOPED_TRACE(shown);
    EXPECT_NE(text.find(shown), std::string::npos) << text;
  }
}

// The words pdftotext finds on the page with the left edge of each, points.
std::vector<std::pair<std::string, double>> PdfWords(const std::filesystem::path& path) {
  const std::string command = "pdftotext -bbox '" + path.string() + "' -";
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  std::string xml;
  char buffer[4096];
  for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) xml.append(buffer, n);
  std::vector<std::pair<std::string, double>> words;
  const std::regex word(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (std::sregex_iterator i(xml.begin(), xml.end(), word), end; i != end; ++i)
    words.emplace_back((*i)[2].str(), std::stod((*i)[1].str()));
  return words;
}

// Heights rising a metre a row give a contour every metre across the site, every fifth
// labelled on the map, left of the legend that repeats the label.
TEST(EnvelopePictures, TheContoursEveryFifthMetreLabelledOnTheMap) {
  const std::filesystem::path folder = test::ScratchDir("envelope_pictures_contours");
  const std::filesystem::path pdf = folder / "e.pdf";
  const EnvelopeResult envelope = HandMadeEnvelope();
  ASSERT_EQ(cli::WriteEnvelopePictures(envelope, {"", "", pdf.string()}, "e", 90), 0);
  const std::vector<std::pair<std::string, double>> words = PdfWords(pdf);
  for (const char* label : {"5", "10", "15", "20", "25"}) {
    SCOPED_TRACE(label);
    double left = 1e9, right = -1e9;
    for (const auto& [text, x] : words)
      if (text == label) left = std::min(left, x), right = std::max(right, x);
    EXPECT_LT(left, right - 100) << "the label stands on the legend alone";
  }
}

TEST(EnvelopePictures, OneThatCannotBeDrawnLeavesNoneWritten) {
  const std::filesystem::path folder = test::ScratchDir("envelope_pictures_refused");
  struct Case {
    const char* name;
    cli::PictureOutputs outputs;
  };
  const Case cases[] = {
      {"a name of no picture format, after one that draws",
       {(folder / "e.svg").string(), (folder / "e.jpg").string(), ""}},
      {"a name of no picture format, before one that draws",
       {"", (folder / "e").string(), (folder / "e.pdf").string()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::WriteEnvelopePictures(HandMadeEnvelope(), c.outputs, "e", 90), 2);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

}  // namespace
}  // namespace umbra
