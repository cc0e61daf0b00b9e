// tests/render_test.cpp — the parts of a picture that need no page: the colour index rule, the
// texts TEXT values show, where an aligned text lands, what a result's tables become as
// strokes, standard scales and scale bars, formats by name, page choices, and pages on the
// ISO sheets.
#include <gtest/gtest.h>

#include <dl_codes.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>

#include "render/color.h"
#include "render/page.h"
#include "render/page_scale.h"
#include "render/paper.h"
#include "render/picture.h"
#include "render/scene.h"
#include "render/text_placement.h"

namespace umbra {
namespace {

// The hues and named colours against dxflib's table (its greys 250 to 255 are its own, and
// palettes disagree there; 7 is black on paper).
TEST(AciColor, LightColoursAreDarkenedOnPaperKeepingTheirHue) {
  struct Case {
    int index;
    bool darkened;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, true}, Case{5, false}, Case{9, true},
                        Case{255, true}, Case{7, false}}) {
    SCOPED_TRACE(c.index);
    const Rgb cad = AciColor(c.index), paper = OnPaper(cad);
    EXPECT_EQ(paper != cad, c.darkened);
    EXPECT_LE(0.2126 * paper.r + 0.7152 * paper.g + 0.0722 * paper.b, 0.6 + 1e-12);
    // The hue: the channels keep their ratios.
    EXPECT_NEAR(paper.r * cad.g, paper.g * cad.r, 1e-12);
    EXPECT_NEAR(paper.g * cad.b, paper.b * cad.g, 1e-12);
  }
}

TEST(AciColor, HuesAsTheCadsTable) {
  for (int index = 1; index < 250; ++index) {
    if (index == 7) continue;
    SCOPED_TRACE(index);
    const Rgb c = AciColor(index);
    EXPECT_NEAR(c.r, dxfColors[index][0], 0.002);
    EXPECT_NEAR(c.g, dxfColors[index][1], 0.002);
    EXPECT_NEAR(c.b, dxfColors[index][2], 0.002);
  }
  EXPECT_EQ(AciColor(7), (Rgb{0, 0, 0}));
  for (int unknown : {0, 256, -3, 1000}) EXPECT_EQ(AciColor(unknown), AciColor(7));
  for (int grey = 250; grey < 255; ++grey) {
    const Rgb a = AciColor(grey), b = AciColor(grey + 1);
    EXPECT_EQ(a.r, a.g);
    EXPECT_LT(a.r, b.r);  // dark to white
  }
}

TEST(ShownText, ControlCodes) {
  const std::pair<const char*, const char*> kCases[] = {
      {"45%%d", "45°"},         {"%%D12", "°12"},      {"%%p0.5", "±0.5"},
      {"%%c100", "⌀100"},       {"100%%%", "100%"},    {"%%uunder%%u", "under"},
      {"%%065%%066", "AB"},     {"%%", "%%"},           {"a%%zb", "a%%zb"},
      {"%%1", "%%1"},           {"日影%%d", "日影°"},  {"%%%%d", "%%d"},
  };
  for (const auto& [value, shown] : kCases) EXPECT_EQ(ShownText(value), shown) << value;
}

// Where two layout points land: the anchor the alignment names, and a second one that fixes
// the direction and scale.
TEST(TextToWorld, AlignmentsLandOnTheirPoint) {
  // Layout units: 10 wide, baseline 8 below the top, descender at 10, capitals 6 high.
  const TextMetrics m{10, 8, 8, 10, 6};
  struct Case {
    const char* name;
    TextAlign align;
    TextBase base;
    double rotationDegrees, widthFactor;
    double x2, y2;               // second point (aligned and fitted)
    double lx, ly, wx, wy;       // layout point and where it must land
  };
  // Text height 3: half a world unit per layout unit; at (100, 50).
  const Case kCases[] = {
      {"left baseline: start of the baseline", TextAlign::kLeft, TextBase::kBaseline, 0, 1, 0, 0, 0, 8, 100, 50},
      {"left baseline: capital's top above", TextAlign::kLeft, TextBase::kBaseline, 0, 1, 0, 0, 0, 2, 100, 53},
      {"centre bottom", TextAlign::kCenter, TextBase::kBottom, 0, 1, 0, 0, 5, 10, 100, 50},
      {"right top", TextAlign::kRight, TextBase::kTop, 0, 1, 0, 0, 10, 2, 100, 50},
      {"right middle", TextAlign::kRight, TextBase::kMiddle, 0, 1, 0, 0, 10, 5, 100, 50},
      {"middle ignores the vertical code", TextAlign::kMiddle, TextBase::kTop, 0, 1, 0, 0, 5, 5, 100, 50},
      {"width factor narrows", TextAlign::kLeft, TextBase::kBaseline, 0, 0.5, 0, 0, 10, 8, 102.5, 50},
      {"turned a quarter", TextAlign::kLeft, TextBase::kBaseline, 90, 1, 0, 0, 10, 8, 100, 55},
      {"turned half: capitals hang down", TextAlign::kLeft, TextBase::kBaseline, 180, 1, 0, 0, 0, 2, 100, 47},
      // Aligned from (100, 50) to (120, 50): 2 world units per layout unit along, the height
      // following with the width factor (0.5): 4 upwards.
      {"aligned fills its baseline", TextAlign::kAligned, TextBase::kTop, 0, 0.5, 120, 50, 10, 8, 120, 50},
      {"aligned grows its height", TextAlign::kAligned, TextBase::kTop, 0, 0.5, 120, 50, 0, 2, 100, 74},
      {"fitted keeps its height", TextAlign::kFit, TextBase::kBaseline, 0, 1, 120, 50, 0, 2, 100, 53},
      {"fitted along a slope", TextAlign::kFit, TextBase::kBaseline, 0, 1, 100, 70, 10, 8, 100, 70},
      {"aligned on one point: left", TextAlign::kAligned, TextBase::kBaseline, 0, 1, 100, 50, 10, 8, 105, 50},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SceneText t;
    t.x = 100;
    t.y = 50;
    t.x2 = c.x2;
    t.y2 = c.y2;
    t.height = 3;
    t.widthFactor = c.widthFactor;
    t.rotation = c.rotationDegrees * std::acos(-1.0) / 180;
    t.align = c.align;
    t.base = c.base;
    const Affine a = TextToWorld(t, m);
    double x = c.lx, y = c.ly;
    a.apply(x, y);
    EXPECT_NEAR(x, c.wx, 1e-9);
    EXPECT_NEAR(y, c.wy, 1e-9);
  }
}

// A result's tables by hand: what each record becomes seen from above.
TEST(SceneOf, RecordsAsStrokes) {
  DxfTables t;
  t.LayerTable = {{.Name = "0"}, {.Name = "OFF", .color = -3}, {.Name = "FROZEN", .code70 = 1},
                  {.Name = "DASH", .ltype = "HIDDEN2"}};
  TLwpBlk polyline;  // a 10 x 10 square whose east side bows out (bulge 1: a half circle)
  polyline.code70 = kPolylineClosed;
  polyline.color = 3;
  t.EntityPolylines.push_back(polyline);
  for (auto [x, y, bulge] : {std::tuple{0.0, 0.0, 0.0}, {10.0, 0.0, 1.0}, {10.0, 10.0, 0.0}, {0.0, 10.0, 0.0}})
    t.EntityVertices.push_back({0, {x, y, 0}, bulge});
  TCircleBlk mirrored;  // centre (100, 0) of an object system looking down: world (-100, 0)
  mirrored.center = {100, 0, 0};
  mirrored.hankei = 5;
  mirrored.code210 = {0, 0, -1};
  t.EntityCircles.push_back(mirrored);
  TArcBlk arc;  // a quarter from 0 to 90 degrees about (0, 200)
  arc.center = {0, 200, 0};
  arc.hankei = 10;
  arc.ed = 90;
  t.EntityArcs.push_back(arc);
  for (const char* layer : {"OFF", "FROZEN", "DASH"}) {
    TAcadLineBlk line;
    line.layer = layer;
    line.st = {0, -50, 0};
    line.ed = {30, -50, 0};
    t.EntityLines.push_back(line);
  }
  TAcadLineBlk paper = t.EntityLines.back();
  paper.code67 = 1;
  t.EntityLines.push_back(paper);
  const std::vector<TLineEnt> buildings = {{0, {0, 0, 0}, {0, 0, 9000}, 0, {}}, {0, {0, 0, 0}, {40, 0, 0}, 0, {}}};

  const Scene scene = SceneOf(t, buildings);
  ASSERT_EQ(scene.beneath.size(), 1u);  // the vertical edge is a point from above
  EXPECT_EQ(scene.beneath[0].color, kBuildingGrey);
  ASSERT_EQ(scene.strokes.size(), 4u);  // the line on DASH, the square, the circle, the arc
  EXPECT_TRUE(scene.strokes[0].dashed);  // its line type follows the layer's
  EXPECT_FALSE(scene.strokes[1].dashed);
  EXPECT_EQ(scene.strokes[1].color, AciColor(3));

  const auto box = [](const SceneStroke& s) { return StrokesBox({s}); };
  EXPECT_NEAR(box(scene.strokes[1]).maxX, 15, 1e-9);  // the half circle's reach
  EXPECT_TRUE(scene.strokes[1].closed);
  EXPECT_NEAR(box(scene.strokes[2]).minX, -105, 1e-9);
  EXPECT_NEAR(box(scene.strokes[2]).maxX, -95, 1e-9);
  EXPECT_FALSE(scene.strokes[3].closed);
  const PlanBox<double> quarter = box(scene.strokes[3]);
  EXPECT_NEAR(quarter.minX, 0, 1e-9);
  EXPECT_NEAR(quarter.maxX, 10, 1e-9);
  EXPECT_NEAR(quarter.minY, 200, 1e-9);
  EXPECT_NEAR(quarter.maxY, 210, 1e-9);
}

TEST(SceneOf, TextsTakeTheirAlignmentPoint) {
  DxfTables t;
  TTextBlk plain;  // no alignment: the first point
  plain.str = "a";
  plain.code40 = 300;
  plain.pt10 = {1, 2, 0};
  plain.pt11 = {7, 7, 0};
  TTextBlk centred = plain;  // centred: the second point
  centred.code72 = 1;
  TTextBlk aligned = plain;  // aligned: from the first to the second
  aligned.code72 = 3;
  aligned.code73 = 2;
  TTextBlk zeroHigh = plain;
  zeroHigh.code40 = 0;
  TTextBlk attached = plain;  // MTEXT attachment 6: middle right
  attached.mtflag = true;
  attached.code71 = 6;
  attached.str = "one\\Ptwo";
  t.EntityTexts = {plain, centred, aligned, zeroHigh, attached};
  const Scene scene = SceneOf(t);
  ASSERT_EQ(scene.texts.size(), 4u);
  EXPECT_EQ(scene.texts[0].x, 1);
  EXPECT_EQ(scene.texts[1].x, 7);
  EXPECT_EQ(scene.texts[1].align, TextAlign::kCenter);
  EXPECT_EQ(scene.texts[2].x, 1);
  EXPECT_EQ(scene.texts[2].x2, 7);
  EXPECT_EQ(scene.texts[2].base, TextBase::kBaseline);
  EXPECT_EQ(scene.texts[3].text, "one\ntwo");
  EXPECT_EQ(scene.texts[3].align, TextAlign::kRight);
  EXPECT_EQ(scene.texts[3].base, TextBase::kMiddle);
}

TEST(PageScale, StandardScalesAndBars) {
  // 100 m across 283.46 points (100 mm of paper) is 1:1000 exactly; a little more is 1:1200.
  EXPECT_DOUBLE_EQ(FittingScale(100000, 100 * kPointsPerMillimetre), 1000);
  EXPECT_DOUBLE_EQ(FittingScale(100001, 100 * kPointsPerMillimetre), 1200);
  EXPECT_DOUBLE_EQ(FittingScale(41000, 100 * kPointsPerMillimetre), 500);
  EXPECT_DOUBLE_EQ(FittingScale(1, 100 * kPointsPerMillimetre), 0.01);
  const ScaleBar at500 = ScaleBarFor(500, 30 * kPointsPerMillimetre);  // 15 m fit
  EXPECT_DOUBLE_EQ(at500.length, 10000);
  EXPECT_EQ(at500.parts, 5);
  const ScaleBar at100 = ScaleBarFor(100, 30 * kPointsPerMillimetre);  // 3 m fit
  EXPECT_DOUBLE_EQ(at100.length, 2000);
  EXPECT_EQ(at100.parts, 4);
  EXPECT_EQ(ScaleBarFor(100, 0).parts, 0);

  const std::pair<const char*, std::optional<double>> kScales[] = {
      {"1:500", 500}, {"1/250", 250}, {" 1:1250 ", 1250}, {"200", 200}, {"1:0.5", 0.5},
      {"1:0", std::nullopt}, {"1:-5", std::nullopt}, {"1:x", std::nullopt}, {"", std::nullopt},
      {"2:500", std::nullopt}, {"1:inf", std::nullopt}};
  for (const auto& [text, n] : kScales) EXPECT_EQ(ParseScale(text), n) << text;
  EXPECT_EQ(ScaleText(500), "1:500");
}

TEST(PictureFormatOf, ByExtension) {
  const std::pair<const char*, std::optional<PictureFormat>> kCases[] = {
      {"a.svg", PictureFormat::kSvg}, {"b.PNG", PictureFormat::kPng}, {"dir.x/c.Pdf", PictureFormat::kPdf},
      {"d.jpg", std::nullopt},        {"png", std::nullopt},          {"e.png.txt", std::nullopt},
      {"図.pdf", PictureFormat::kPdf}};
  for (const auto& [name, format] : kCases) EXPECT_EQ(PictureFormatOf(Utf8Path(name)), format) << name;
}

Scene Square(double side) {
  Scene scene;
  scene.strokes.push_back({{{0, 0}, {side, 0}, {side, side / 2}, {0, side / 2}}, true, {}, false});
  return scene;
}

TEST(ChoosePage, SizeScaleAndRefusal) {
  const Scene wide = Square(40000);  // 40 m by 20 m
  const ChosenPage sized = ChoosePage(wide, {.size = 600}, {});
  ASSERT_TRUE(sized.ok());
  EXPECT_EQ(sized.setup.width, 600);
  EXPECT_LT(sized.setup.height, 600);
  EXPECT_EQ(sized.setup.scale, 0);  // the standard scale that fits, chosen when drawn

  // At 1:200 the drawing is 200 mm by 100 mm of paper, with the margins and band around it.
  const ChosenPage scaled = ChoosePage(wide, {.scale = 200}, {});
  ASSERT_TRUE(scaled.ok());
  const PageFrame frame = FrameOf(scaled.setup.width, scaled.setup.height, 0);
  EXPECT_GE(frame.areaWidth, 200 * kPointsPerMillimetre);
  EXPECT_LT(frame.areaWidth, 200 * kPointsPerMillimetre + 3);
  EXPECT_GE(frame.areaHeight, 100 * kPointsPerMillimetre);

  const ChosenPage huge = ChoosePage(wide, {.scale = 1}, {});
  EXPECT_FALSE(huge.ok());
  EXPECT_NE(huge.error.find("at 1:1 the picture would be"), std::string::npos) << huge.error;
}

// A PDF holds as many pages as were begun; the one-page formats refuse a second.
TEST(PictureDocument, PagesOfAPdf) {
  PictureDocument pdf(PictureFormat::kPdf, 595, 842, "report");
  const PageSetup portrait{.width = 595, .height = 842, .title = {"plan"}};
  const DrawnPage plan = DrawPage(pdf.page(), Square(40000), portrait);
  // At the standard scale that fits 40 m across the area, centred in it: a caller's own marks
  // go through the same map.
  const PageFrame frame = FrameOf(595, 842, 1);
  EXPECT_EQ(plan.scale, FittingScale(40000, frame.areaWidth));
  double x = 20000, y = 10000;
  plan.worldToPage.apply(x, y);
  EXPECT_NEAR(x, frame.areaX + frame.areaWidth / 2, 1e-9);
  EXPECT_NEAR(y, frame.areaY + frame.areaHeight / 2, 1e-9);
  pdf.newPage(842, 595);
  DrawPage(pdf.page(), Square(10000), {.width = 842, .height = 595, .title = {"diagram"}});
  std::string bytes;
  ASSERT_TRUE(pdf.finish(bytes).ok());
  const std::regex page("/Type /Page\\b[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), 2);
  EXPECT_TRUE(bytes.starts_with("%PDF"));

  PictureDocument png(PictureFormat::kPng, 100, 100);
  png.newPage(100, 100);
  EXPECT_FALSE(png.finish(bytes).ok());
  PictureDocument large(PictureFormat::kPng, kLargestPng + 1, 100);
  EXPECT_NE(large.finish(bytes).error.find("too large"), std::string::npos);
}

// A drawing of one closed rectangle, width by height drawing units.
Scene Rectangle(double width, double height) {
  Scene scene;
  scene.strokes.push_back({{{0, 0}, {width, 0}, {width, height}, {0, height}}, true, {}, false});
  return scene;
}

TEST(Paper, SheetsInPointsAndByName) {
  struct Case {
    Paper paper;
    const char* name;
    double shorter, longer;  // points, to the hundredth
  };
  const Case kCases[] = {{Paper::kA4, "A4", 595.28, 841.89},
                         {Paper::kA3, "A3", 841.89, 1190.55},
                         {Paper::kA2, "A2", 1190.55, 1683.78},
                         {Paper::kA1, "A1", 1683.78, 2383.94}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(SidesOf(c.paper).shorter, c.shorter, 0.005);
    EXPECT_NEAR(SidesOf(c.paper).longer, c.longer, 0.005);
    EXPECT_EQ(PaperName(c.paper), c.name);
    EXPECT_EQ(PaperNamed(c.name), c.paper);
  }
  const std::pair<const char*, std::optional<Paper>> kNames[] = {
      {"a3", Paper::kA3}, {"A5", std::nullopt}, {"A33", std::nullopt}, {"", std::nullopt},
      {"B4", std::nullopt}, {" A4", std::nullopt}};
  for (const auto& [name, paper] : kNames) EXPECT_EQ(PaperNamed(name), paper) << name;
}

// The sheet is turned to whichever way draws the drawing larger, the band beneath taken from
// the height: on A4 the drawing area is 288.5 by 171.9 mm landscape and 201.5 by 258.9 mm
// portrait (a one-line title), on A3 411.5 by 258.9 mm and 288.5 by 381.9 mm.
TEST(Paper, TurnedToTheDrawingAtTheScaleThatFits) {
  struct Case {
    const char* name;
    Paper paper;
    double width, height;  // of the drawing, drawing units
    double given;          // n of a given scale, or 0
    bool landscape;
    double scale;
  };
  const Case kCases[] = {
      {"fits A4 at 1:200", Paper::kA4, 50000, 30000, 0, true, 200},
      {"wide: landscape A3", Paper::kA3, 200000, 60000, 0, true, 500},
      {"tall: portrait", Paper::kA4, 30000, 60000, 0, false, 250},
      {"square: portrait, the band takes from the height", Paper::kA4, 40000, 40000, 0, false, 200},
      {"both ways 1:250: landscape", Paper::kA4, 44000, 40000, 0, true, 250},
      {"a given scale on the sheet", Paper::kA4, 50000, 30000, 100, true, 100},
      {"a given scale, turned to a tall drawing", Paper::kA3, 30000, 60000, 1000, false, 1000},
      {"large sheet", Paper::kA1, 200000, 60000, 0, true, 250},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Scene scene = Rectangle(c.width, c.height);
    const PageSetup base{.scale = c.given, .north = 75, .title = {"plan"}};
    const PaperPage page = OnPaper(scene, c.paper, base);
    const PaperSides sides = SidesOf(c.paper);
    EXPECT_EQ(page.paper, c.paper);
    EXPECT_EQ(page.landscape, c.landscape);
    EXPECT_EQ(page.setup.width, c.landscape ? sides.longer : sides.shorter);
    EXPECT_EQ(page.setup.height, c.landscape ? sides.shorter : sides.longer);
    EXPECT_EQ(page.scale, c.scale);
    EXPECT_EQ(page.setup.scale, c.given);  // else chosen again, the same, when drawn
    EXPECT_EQ(page.setup.north, 75);
    EXPECT_EQ(page.setup.title, base.title);
    // The page is drawn at the scale it was chosen for.
    PictureDocument pdf(PictureFormat::kPdf, page.setup.width, page.setup.height);
    EXPECT_EQ(DrawPage(pdf.page(), scene, page.setup).scale, c.scale);
  }
}

// The report's rule: A4 while the drawing fits it at 1:500 or larger, else A3.
TEST(Paper, FirstSheetThatTakesTheScale) {
  struct Case {
    const char* name;
    double width, height;
    Paper paper;
    bool landscape;
    double scale;
  };
  const Case kCases[] = {
      {"A4 at 1:200", 50000, 30000, Paper::kA4, true, 200},
      {"A4 at 1:500 exactly", 140000, 80000, Paper::kA4, true, 500},
      {"A4 would take 1:600: A3 at 1:400", 160000, 90000, Paper::kA3, true, 400},
      {"tall, A4 would take 1:600: A3 portrait", 90000, 200000, Paper::kA3, false, 600},
      {"too large for A3 at 1:500: A3 at its scale", 600000, 300000, Paper::kA3, true, 1500},
  };
  const Paper papers[] = {Paper::kA4, Paper::kA3};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const PaperPage page = OnFirstPaperAt(Rectangle(c.width, c.height), papers, 500, {.title = {"plan"}});
    EXPECT_EQ(page.paper, c.paper);
    EXPECT_EQ(page.landscape, c.landscape);
    EXPECT_EQ(page.scale, c.scale);
  }
}

// On a portrait sheet a report's title block takes most of the band's width: the north arrow
// and the scale bar stay clear of it (the arrow beneath the bar, where the band is tall).
TEST(DrawPage, BandMarksClearOfALongTitleBlock) {
  const PaperSides a4 = SidesOf(Paper::kA4);
  PageSetup setup;
  setup.width = a4.shorter;
  setup.height = a4.longer;
  setup.scale = 250;
  setup.north = 90;
  setup.title = {"日影規制の検討 配置図", "用途地域  第一種中高層住居専用地域 (mid-high-1)",
                 "規制  (二)号 5mライン 4時間 10mライン 2.5時間 (北海道以外)"};
  for (const char* row : {"測定面  平均地盤面から 4m", "日  冬至日 8:00〜16:00", "緯度  36° 00'00\"",
                          "真北  図面の上", "判定  不適合", "作成日  2026-12-18"})
    setup.title.push_back(row);
  const int w = static_cast<int>(std::ceil(setup.width)), h = static_cast<int>(std::ceil(setup.height));
  // The page's ink, one flag a pixel.
  const auto ink = [&](bool arrow) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PageSetup page = setup;
    page.northArrow = arrow;
    DrawPage(cr, Rectangle(40000, 40000), page);
    cairo_surface_flush(surface);
    std::vector<bool> marked(static_cast<size_t>(w * h));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, data + y * stride + 4 * x, 4);
        marked[static_cast<size_t>(y * w + x)] = (pixel & 0xffffff) != 0xffffff;
      }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return marked;
  };
  const std::vector<bool> without = ink(false), with = ink(true);
  const PageFrame frame = FrameOf(setup.width, setup.height, setup.title.size());
  // The block's left edge: the leftmost ink of the band's last rows, which only the block
  // reaches.
  const int bottom = static_cast<int>(frame.bandY + frame.bandHeight) - 1;
  int blockLeft = w;
  for (int x = 0; x < w; ++x)
    if (without[static_cast<size_t>(bottom * w + x)]) {
      blockLeft = x;
      break;
    }
  ASSERT_LT(blockLeft, w / 3);  // the block is wide: the marks have little room beside it
  // Pixels of the arrow at or right of the block's edge, and of any mark within a few points
  // left of it; the first of each.
  int arrowPixels = 0, arrowOver = 0, nearBlock = 0;
  std::string firstOver, firstNear;
  for (int y = static_cast<int>(frame.bandY); y <= bottom; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      if (with[i] != without[i]) {
        ++arrowPixels;
        if (x >= blockLeft && arrowOver++ == 0) firstOver = at;
      }
      if (with[i] && x >= blockLeft - 4 && x < blockLeft && nearBlock++ == 0) firstNear = at;
    }
  EXPECT_GT(arrowPixels, 0);
  EXPECT_EQ(arrowOver, 0) << "the north arrow over the block from " << firstOver;
  EXPECT_EQ(nearBlock, 0) << "a mark against the block from " << firstNear;
}

}  // namespace
}  // namespace umbra
