// tests/preview3d_test.cpp — the wire-frame preview: view arrows, projection, painting, the
// kept scale, and the figure file for the CAD.
#include "shadow/preview3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/exported_text.h"
#include "box_edges.h"
#include "dxf/codec.h"
#include "dxf/reader.h"
#include "fixture_buildings.h"
#include "golden.h"

namespace umbra {
namespace {

using test::Edge;

constexpr long double kRad = 3.14159265358979323846264338327950288L / 180.0L;

// The view worked out as a rotation of the plan by -(360 - turn) followed by a tilt about
// the turned x axis: the other way round from the code's polar angles.
struct Flat {
  long double x, y;
};
Flat Rotated(long double x, long double y, long double z, int turn, int tilt) {
  const long double h = (360 - turn) * kRad, v = tilt * kRad;
  return {x * std::cos(h) + y * std::sin(h),
          (y * std::cos(h) - x * std::sin(h)) * std::cos(v) + z * std::sin(v)};
}

// A 10 m cube in the first quadrant as an acquisition of a thick square gives it: the base
// sides, then per side its top edge and the vertical at its start.
std::vector<TLineEnt> Cube() {
  const double s = 10000;
  const std::array<std::array<double, 2>, 4> c = {{{0, 0}, {s, 0}, {s, s}, {0, s}}};
  std::vector<TLineEnt> edges;
  for (int i = 0; i < 4; ++i)
    edges.push_back(Edge(c[i][0], c[i][1], 0, c[(i + 1) % 4][0], c[(i + 1) % 4][1], 0));
  for (int i = 0; i < 4; ++i) {
    edges.push_back(Edge(c[i][0], c[i][1], s, c[(i + 1) % 4][0], c[(i + 1) % 4][1], s));
    edges.push_back(Edge(c[i][0], c[i][1], 0, c[i][0], c[i][1], s));
  }
  return edges;
}

// Scale and centre of a figure whose projected corners are given, as the window fits it.
struct Fit {
  long double cvsc, xcen, ycen;
};
Fit FitOf(const std::vector<Flat>& corners) {
  long double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Flat& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {std::max(x1 - x0, y1 - y0) * 1.2L / 148, (x0 + x1) / 2, (y0 + y1) / 2};
}

std::vector<Flat> CubeCorners(int turn, int tilt) {
  std::vector<Flat> corners;
  for (double x : {0, 10000})
    for (double y : {0, 10000})
      for (double z : {0, 10000}) corners.push_back(Rotated(x, y, z, turn, tilt));
  return corners;
}

struct Pixel {
  int column, row;
};
Pixel PixelOf(const Flat& p, const Fit& fit) {
  return {static_cast<int>(std::nearbyint((p.x - fit.xcen) / fit.cvsc + 74)),
          148 - static_cast<int>(std::nearbyint((p.y - fit.ycen) / fit.cvsc + 74))};
}

// Lines are drawn between rounded ends, so a point of a line may land one pixel off the
// rounded projection of that point.
bool ColourNear(const PreviewRaster& image, Pixel p, Rgb colour) {
  for (int dc = -1; dc <= 1; ++dc)
    for (int dr = -1; dr <= 1; ++dr)
      if (image.at(p.column + dc, p.row + dr) == colour) return true;
  return false;
}

std::map<std::array<int, 3>, int> ColourCounts(const PreviewRaster& image) {
  std::map<std::array<int, 3>, int> counts;
  for (std::size_t i = 0; i < image.bytes.size(); i += 3)
    ++counts[{image.bytes[i], image.bytes[i + 1], image.bytes[i + 2]}];
  return counts;
}

TEST(DrawRasterLine, OnePixelPerStepInsideTheImage) {
  const long double nan = std::nan("");
  struct Case {
    const char* name;
    long double c0, r0, c1, r1;
    int painted;
    std::vector<Pixel> on;
  };
  const Case kCases[] = {
      {"both ends included", 10, 20, 14, 20, 5, {{10, 20}, {14, 20}}},
      {"a point", 7, 9, 7, 9, 1, {{7, 9}}},
      {"steep: one pixel per row", 10, 0, 13, 147, 148, {{10, 0}, {13, 147}, {11, 49}}},
      {"diagonal, drawn backwards", 20, 20, 0, 0, 21, {{0, 0}, {10, 10}, {20, 20}}},
      {"across from far outside", -1e12, 5, 1e12, 5, 148, {{0, 5}, {147, 5}}},
      {"cut at the image's edge", 140, 30, 160, 30, 8, {{147, 30}}},
      {"outside altogether", 200, 5, 300, 90, 0, {}},
      {"above the image", 0, -3, 147, -3, 0, {}},
      {"an end that is no number", 0, 0, nan, 40, 0, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PreviewRaster image;
    DrawRasterLine(image, c.c0, c.r0, c.c1, c.r1, kPreviewRed);
    int painted = 0;
    for (int row = 0; row < image.height; ++row)
      for (int column = 0; column < image.width; ++column)
        painted += image.at(column, row) == kPreviewRed;
    EXPECT_EQ(painted, c.painted);
    for (Pixel p : c.on)
      EXPECT_EQ(image.at(p.column, p.row), kPreviewRed) << p.column << "," << p.row;
  }
}

TEST(TurnPreviewAngle, WrapsAtBothEnds) {
  struct Case {
    int from;
    PreviewArrow arrow;
    int want;
  };
  const Case kCases[] = {
      {315, PreviewArrow::kNext, 320},     {355, PreviewArrow::kNext, 360},
      {360, PreviewArrow::kNext, 0},       {0, PreviewArrow::kNext, 5},
      {60, PreviewArrow::kPrevious, 55},   {5, PreviewArrow::kPrevious, 0},
      {0, PreviewArrow::kPrevious, 360},   {360, PreviewArrow::kPrevious, 355},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.arrow == PreviewArrow::kNext ? " next" : " previous"));
    EXPECT_EQ(TurnPreviewAngle(c.from, c.arrow), c.want);
  }
  // 0 and 360 are both stops on the way round: seventy-three presses either way bring an
  // angle back to where it started.
  for (PreviewArrow arrow : {PreviewArrow::kNext, PreviewArrow::kPrevious})
    for (int start : {kPreviewStartTurn, kPreviewStartTilt}) {
      int a = start;
      for (int i = 0; i < 73; ++i) a = TurnPreviewAngle(a, arrow);
      EXPECT_EQ(a, start);
    }
}

TEST(ProjectPreviewPoint, TurnsThenTilts) {
  struct Case {
    const char* name;
    TAcadPoint p;
    int turn, tilt;
  };
  const Case kCases[] = {
      {"cube corner at the start view", MakePoint(10000, 0, 10000), 315, 60},
      {"far corner at the start view", MakePoint(10000, 10000, 0), 315, 60},
      {"on the y axis above the origin", MakePoint(0, 8000, 3000), 315, 60},
      {"on the y axis below the origin", MakePoint(0, -8000, 3000), 30, 45},
      {"negative x", MakePoint(-5000, 2000, 6000), 315, 60},
      {"third quadrant", MakePoint(-5000, -2000, 0), 100, 20},
      {"the origin raised", MakePoint(0, 0, 7000), 315, 60},
      {"tilt 0 is the turned plan", MakePoint(-4000, 9000, 12000), 240, 0},
      {"tilt 90 shows heights only", MakePoint(-4000, 9000, 12000), 240, 90},
      {"tilt past 90 looks from below", MakePoint(3000, 9000, 12000), 0, 150},
      {"turn 360 and 0 are the plan", MakePoint(3000, -7000, 0), 360, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Flat want = Rotated(c.p.x, c.p.y, c.p.z, c.turn, c.tilt);
    const TAcadPoint got = ProjectPreviewPoint(c.p, {c.turn, c.tilt});
    EXPECT_NEAR(static_cast<double>(got.x), static_cast<double>(want.x), 1e-8);
    EXPECT_NEAR(static_cast<double>(got.y), static_cast<double>(want.y), 1e-8);
    EXPECT_EQ(got.z, 0.0L);
  }
  // Tilt 90: a vertical edge stands at its full height, and plan depth is gone.
  const TAcadPoint top = ProjectPreviewPoint(MakePoint(2000, 3000, 9000), {0, 90});
  const TAcadPoint foot = ProjectPreviewPoint(MakePoint(2000, 3000, 0), {0, 90});
  const TAcadPoint behind = ProjectPreviewPoint(MakePoint(2000, 50000, 0), {0, 90});
  EXPECT_NEAR(static_cast<double>(top.y - foot.y), 9000, 1e-9);
  EXPECT_NEAR(static_cast<double>(behind.y - foot.y), 0, 1e-9);
  EXPECT_NEAR(static_cast<double>(behind.x - foot.x), 0, 1e-9);
}

// A building across the y axis keeps its shape at every view: seen from above, each of its
// edges keeps its plan length, whichever quadrant its ends lie in.
TEST(ProjectPreviewPoint, BuildingAcrossTheYAxisKeepsItsShape) {
  const std::vector<TLineEnt> box = test::Box(-5000, -3000, 10000, 8000, 6000);
  for (int turn = 0; turn <= 360; turn += 15) {
    SCOPED_TRACE(turn);
    for (const TLineEnt& e : box) {
      const TAcadPoint a = ProjectPreviewPoint(e.st, {turn, 0});
      const TAcadPoint b = ProjectPreviewPoint(e.ed, {turn, 0});
      EXPECT_NEAR(static_cast<double>(std::hypot(b.x - a.x, b.y - a.y)),
                  static_cast<double>(std::hypot(e.ed.x - e.st.x, e.ed.y - e.st.y)), 1e-8);
      // The point of the edge on the y axis projects between its ends.
      if (e.st.x < 0 && e.ed.x > 0) {
        const TAcadPoint onAxis = ProjectPreviewPoint(MakePoint(0, e.st.y, 6000), {turn, 0});
        EXPECT_NEAR(static_cast<double>(onAxis.x), static_cast<double>((a.x + b.x) / 2), 1e-8);
        EXPECT_NEAR(static_cast<double>(onAxis.y), static_cast<double>((a.y + b.y) / 2), 1e-8);
      }
    }
  }
}

TEST(PreviewItems, KindsInOrder) {
  const std::vector<TLineEnt> cube = Cube();
  const std::vector<TLineEnt> plain = PreviewItems(cube, false);
  ASSERT_EQ(plain.size(), cube.size());
  for (std::size_t i = 0; i < cube.size(); ++i) {
    EXPECT_EQ(plain[i].id, 0);
    EXPECT_EQ(plain[i].st, cube[i].st);
    EXPECT_EQ(plain[i].ed, cube[i].ed);
  }
  // Edges, then footprints, then the verticals: eight top edges' ends and the four
  // verticals' top ends stand above the ground.
  const std::vector<TLineEnt> under = PreviewItems(cube, true);
  ASSERT_EQ(under.size(), 12u + 12u + 12u);
  for (std::size_t i = 0; i < under.size(); ++i) EXPECT_EQ(under[i].id, static_cast<int>(i / 12));
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(under[12 + i].st, MakePoint(cube[i].st.x, cube[i].st.y, 0));
    EXPECT_EQ(under[12 + i].ed, MakePoint(cube[i].ed.x, cube[i].ed.y, 0));
  }
  // The first top edge gives two verticals, start before end, then its vertical one.
  EXPECT_EQ(under[24].st, cube[4].st);
  EXPECT_EQ(under[25].st, cube[4].ed);
  EXPECT_EQ(under[26].st, cube[5].ed);
  for (std::size_t i = 24; i < under.size(); ++i)
    EXPECT_EQ(under[i].ed, MakePoint(under[i].st.x, under[i].st.y, 0));
  // All on the ground: no verticals, and the footprints lie on the edges.
  const std::vector<TLineEnt> flat = test::Box(0, 0, 5000, 4000, 0);
  const std::vector<TLineEnt> flatItems = PreviewItems(flat, true);
  ASSERT_EQ(flatItems.size(), 2 * flat.size());
  for (std::size_t i = 0; i < flat.size(); ++i) {
    EXPECT_EQ(flatItems[flat.size() + i].st, flat[i].st);
    EXPECT_EQ(flatItems[flat.size() + i].ed, flat[i].ed);
  }
}

TEST(DrawWaku3D, CubeAtTheStartView) {
  const Fit fit = FitOf(CubeCorners(315, 60));
  const auto at = [&](double x, double y, double z) {
    return PixelOf(Rotated(x, y, z, 315, 60), fit);
  };
  struct Case {
    const char* name;
    Pixel p;
    Rgb under, plain;  // with "直下" ticked, and cleared
  };
  const Case kCases[] = {
      {"top edge, front", at(5000, 0, 10000), kPreviewRed, kPreviewRed},
      {"top edge, right", at(10000, 5000, 10000), kPreviewRed, kPreviewRed},
      {"base edge under the footprint", at(5000, 0, 0), kPreviewSilver, kPreviewRed},
      {"base edge at the back", at(5000, 10000, 0), kPreviewSilver, kPreviewRed},
      {"vertical under the grey one", at(0, 0, 5000), kPreviewGrey, kPreviewRed},
      {"vertical at the right", at(10000, 10000, 5000), kPreviewGrey, kPreviewRed},
  };
  for (bool under : {true, false}) {
    PreviewScale scale;
    PreviewRaster image;
    DrawWaku3D(Cube(), under, {}, scale, image);
    EXPECT_NEAR(scale.cvsc, static_cast<double>(fit.cvsc), 1e-9);
    EXPECT_NEAR(scale.xcen, static_cast<double>(fit.xcen), 1e-9);
    EXPECT_NEAR(scale.ycen, static_cast<double>(fit.ycen), 1e-9);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (under ? ", 直下" : ""));
      EXPECT_TRUE(ColourNear(image, c.p, under ? c.under : c.plain))
          << "column " << c.p.column << " row " << c.p.row;
    }
    // The margin stays black, and so does the middle of the front face.
    for (Pixel p : {Pixel{0, 0}, Pixel{147, 147}, Pixel{0, 147}, Pixel{147, 0},
                    at(5000, 0, 5000)})
      EXPECT_EQ(image.at(p.column, p.row), kPreviewBlack);
    const auto counts = ColourCounts(image);
    EXPECT_EQ(counts.count({192, 192, 192}), under ? 1u : 0u);
    EXPECT_EQ(counts.count({128, 128, 128}), under ? 1u : 0u);
    EXPECT_EQ(counts.count({255, 0, 0}), 1u);
    EXPECT_EQ(counts.size(), under ? 4u : 2u);  // no colour but black and the pens
  }
}

TEST(DrawWaku3D, ScaleKeptAcrossTurnsUntilReset) {
  PreviewScale scale;
  PreviewRaster image;
  PreviewAngles angles;
  DrawWaku3D(Cube(), true, angles, scale, image);
  const double fitted = scale.cvsc;
  // Turning keeps the zoom and follows the figure's centre.
  angles.turn = TurnPreviewAngle(angles.turn, PreviewArrow::kNext);
  angles.tilt = TurnPreviewAngle(angles.tilt, PreviewArrow::kNext);
  DrawWaku3D(Cube(), true, angles, scale, image);
  const Fit turned = FitOf(CubeCorners(angles.turn, angles.tilt));
  EXPECT_EQ(scale.cvsc, fitted);
  EXPECT_NEAR(scale.xcen, static_cast<double>(turned.xcen), 1e-9);
  EXPECT_NEAR(scale.ycen, static_cast<double>(turned.ycen), 1e-9);
  // A vertical is drawn where the kept scale puts it.
  const Fit kept{fitted, turned.xcen, turned.ycen};
  EXPECT_TRUE(ColourNear(image, PixelOf(Rotated(0, 0, 5000, 320, 65), kept), kPreviewGrey));
  // Reset: the next redraw fits the turned figure.
  scale.cvsc = 0;
  DrawWaku3D(Cube(), true, angles, scale, image);
  EXPECT_NEAR(scale.cvsc, static_cast<double>(turned.cvsc), 1e-9);
  EXPECT_NE(scale.cvsc, fitted);
  // No buildings: the image and the view stay as they were.
  const PreviewRaster before = image;
  const PreviewScale kept2 = scale;
  EXPECT_TRUE(DrawWaku3D({}, true, {0, 0}, scale, image).empty());
  EXPECT_EQ(image.bytes, before.bytes);
  EXPECT_EQ(scale.cvsc, kept2.cvsc);
  EXPECT_EQ(scale.xcen, kept2.xcen);
}

// Regression: a figure with no extent (a mast seen from straight above) gave a scale of 0
// and pixel positions that were no numbers.
TEST(DrawWaku3D, FigureWithNoExtentPaintsTheCentre) {
  PreviewScale scale;
  PreviewRaster image;
  DrawWaku3D({Edge(3000, 4000, 0, 3000, 4000, 20000)}, false, {315, 0}, scale, image);
  EXPECT_EQ(scale.cvsc, 0.0);
  EXPECT_EQ(image.at(74, 74), kPreviewRed);
  EXPECT_EQ(ColourCounts(image).size(), 2u);
  // Turned down to a side view the mast has height, and the scale is fitted then.
  DrawWaku3D({Edge(3000, 4000, 0, 3000, 4000, 20000)}, false, {315, 60}, scale, image);
  EXPECT_NEAR(scale.cvsc, 20000 * std::sin(60 * kRad) * 1.2 / 148, 1e-9);
}

// Regression: a scale kept from a tiny figure put the ends of later lines millions of pixels
// away, and walking such a line pixel by pixel did not end.
TEST(DrawWaku3D, LinesFarPastTheImageCostOnlyTheImage) {
  PreviewScale scale{1e-9, 0, 0};
  PreviewRaster image;
  DrawWaku3D(Cube(), true, {}, scale, image);
  EXPECT_EQ(image.bytes.size(), 3u * 148 * 148);
  // The middle of the back vertical, the figure's centre line, crosses the middle.
  EXPECT_NE(image.at(74, 74), kPreviewBlack);
}

struct FigureLine {
  std::string layer, lineType;
  int colour = 0;
  std::map<int, std::string> values;  // groups 10 to 31
};

// The LINE entities of a result file, read from its bytes pair by pair.
std::vector<FigureLine> LinesOf(const DxfItems& items) {
  std::istringstream in(DxfFileBytes(items));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
  std::vector<FigureLine> out;
  bool inLine = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = std::stoi(lines[i]);
    const std::string& value = lines[i + 1];
    if (code == 0) {
      inLine = value == "LINE";
      if (inLine) out.emplace_back();
      continue;
    }
    if (!inLine) continue;
    if (code == 8) out.back().layer = value;
    if (code == 6) out.back().lineType = value;
    if (code == 62) out.back().colour = std::stoi(value);
    if (code >= 10 && code <= 31) out.back().values[code] = value;
  }
  return out;
}

TEST(PreviewFigure, LinesOfTheShownViewFromTheLowerLeft) {
  const PreviewAngles view{30, 45};
  const PreviewProjection shown = ProjectPreview(Cube(), true, view);
  const std::vector<FigureLine> lines = LinesOf(PreviewFigure(shown, {}));
  ASSERT_EQ(lines.size(), 36u);
  long double minX = 1e300, minY = 1e300;
  for (const Flat& c : CubeCorners(view.turn, view.tilt))
    minX = std::min(minX, c.x), minY = std::min(minY, c.y);
  const std::vector<TLineEnt> items = PreviewItems(Cube(), true);
  const int kColours[] = {1, 9, 8};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    const FigureLine& l = lines[i];
    EXPECT_EQ(l.layer, "0");
    EXPECT_EQ(l.colour, kColours[items[i].id]);
    EXPECT_EQ(l.lineType, items[i].id == 0 ? "" : "HIDDEN2");
    EXPECT_EQ(l.values.at(30), "0.0");
    EXPECT_EQ(l.values.at(31), "0.0");
    const Flat a = Rotated(items[i].st.x, items[i].st.y, items[i].st.z, view.turn, view.tilt);
    const Flat b = Rotated(items[i].ed.x, items[i].ed.y, items[i].ed.z, view.turn, view.tilt);
    EXPECT_NEAR(std::stod(l.values.at(10)), static_cast<double>(a.x - minX), 1e-8);
    EXPECT_NEAR(std::stod(l.values.at(20)), static_cast<double>(a.y - minY), 1e-8);
    EXPECT_NEAR(std::stod(l.values.at(11)), static_cast<double>(b.x - minX), 1e-8);
    EXPECT_NEAR(std::stod(l.values.at(21)), static_cast<double>(b.y - minY), 1e-8);
  }
  // The lower-left corner is the insertion point: the least x and y written are 0.
  double leastX = 1e300, leastY = 1e300;
  for (const FigureLine& l : lines)
    leastX = std::min({leastX, std::stod(l.values.at(10)), std::stod(l.values.at(11))}),
    leastY = std::min({leastY, std::stod(l.values.at(20)), std::stod(l.values.at(21))});
  EXPECT_EQ(leastX, 0.0);
  EXPECT_EQ(leastY, 0.0);
  // Nothing acquired: no file to insert.
  EXPECT_TRUE(PreviewFigure(ProjectPreview({}, true, view), {}).empty());
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A drawing with line types of its own, none of them HIDDEN2: the figure copies them and
// defines HIDDEN2 for its dashed lines; without "直下" it names no dashed line and copies
// the table alone.
TEST(PreviewFigure, FileOfADrawingWithItsOwnLineTypes) {
  const std::string name = "japanese_linetypes_ac1024.dxf";
  DxfTables tables;
  const DxfReadResult read = ReadDxf(test::Fixture(name), tables);
  const std::vector<std::string> exported =
      ExportedLines(FileBytes(test::Fixture(name)), read.version);
  const std::vector<TLineEnt> buildings = test::FixtureBuildings(name, {"建物"});
  ASSERT_EQ(buildings.size(), 12u);
  const DxfItems figure = PreviewFigure(ProjectPreview(buildings, true, {}), exported);
  test::ExpectGolden("preview_figure.dxf", DxfFileBytes(figure));
  const std::string bytes = DxfFileBytes(figure);
  for (std::string_view own : {"破線", "一点鎖線"})
    EXPECT_NE(bytes.find(Utf8ToCp932(own)), std::string::npos) << own;

  const DxfItems plain = PreviewFigure(ProjectPreview(buildings, false, {}), exported);
  DxfItems want;
  BeginDxfWithCopiedLineTypes(want, exported);
  ASSERT_GT(plain.size(), want.size());
  EXPECT_TRUE(std::equal(want.begin(), want.end(), plain.begin()));
  EXPECT_EQ(DxfFileBytes(plain).find("HIDDEN2"), std::string::npos);
}

}  // namespace
}  // namespace umbra
