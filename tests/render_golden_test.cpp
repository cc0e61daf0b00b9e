// tests/render_golden_test.cpp — pictures of golden result files against their reference
// PNGs, and the text of their PDFs as pdftotext reads it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "dxf/reader.h"
#include "fixture_buildings.h"
#include "fixture_path.h"
#include "picture_compare.h"
#include "render/page.h"
#include "render/picture.h"
#include "render/scene.h"

namespace umbra {
namespace {

struct Picture {
  const char* name;      // of the reference PNG
  const char* result;    // path below tests/
  const char* beneath;   // fixture whose buildings lie beneath, or none
  double north;
};

// The diagrams drawn from time_shadow_town.dxf over its buildings, a wall elevation with
// turned labels, sky maps with their Japanese results, the specific points' table of
// Japanese texts, and the sheet of every alignment and entity.
const Picture kPictures[] = {
    {"time_shadow_town.png", "golden/time_shadow_town.dxf", "time_shadow_town.dxf", 90},
    {"equal_time_town.png", "golden/equal_time_town.dxf", "time_shadow_town.dxf", 75},
    {"wall_equal_yard.png", "golden/wall_equal_yard.dxf", nullptr, 90},
    {"sky_batch.png", "golden/sky_batch.dxf", nullptr, 90},
    {"points_texts.png", "golden/points_texts.dxf", nullptr, 90},
    {"render_entities.png", "fixtures/render_entities.dxf", nullptr, 120},
};
constexpr double kReferenceSize = 500;  // points: the pixels of the reference PNGs

Scene SceneOfFile(const std::string& result, const char* beneath) {
  DxfTables tables;
  EXPECT_TRUE(ReadDxf(std::string(UMBRA_SOURCE_DIR) + "/tests/" + result, tables).ok());
  return SceneOf(tables, beneath ? test::FixtureBuildings(beneath) : std::vector<TLineEnt>{});
}

std::filesystem::path WriteAt(const Picture& p, const std::filesystem::path& folder,
                              const Scene& scene, const std::string& extension) {
  PageSetup base;
  base.north = p.north;
  base.title = {p.result};
  const ChosenPage page = ChoosePage(scene, {.size = kReferenceSize}, base);
  EXPECT_TRUE(page.ok()) << page.error;
  const std::filesystem::path path = folder / (std::string(p.name) + extension);
  const FileResult written = WritePicture(scene, page.setup, path);
  EXPECT_TRUE(written.ok()) << written.error;
  return path;
}

TEST(golden, PicturesOfResults) {
  const std::filesystem::path folder = test::ScratchDir("pictures");
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    const Scene scene = SceneOfFile(p.result, p.beneath);
    test::ExpectPictureLike(WriteAt(p, folder, scene, ""), p.name);
  }
}

// The comparison is not so loose that it passes a picture that lacks a part: the sheet
// without its texts is not its reference.
TEST(PictureComparison, MissesNoLostPart) {
  const std::filesystem::path folder = test::ScratchDir("pictures_lost");
  const Picture& sheet = kPictures[5];
  Scene scene = SceneOfFile(sheet.result, sheet.beneath);
  scene.texts.clear();
  const std::filesystem::path got = WriteAt(sheet, folder, scene, "");
  const test::PngCompare compared = test::ComparePngs(got, test::PictureReference(sheet.name));
  ASSERT_TRUE(compared.error.empty()) << compared.error;
  EXPECT_GT(compared.differing, test::kDifferingShare);
}

// What pdftotext reads from path, UTF-8, in the order the page draws its texts (a turned text
// still comes apart into words).
std::string PdfText(const std::filesystem::path& path) {
  const std::string command = "pdftotext -raw -enc UTF-8 '" + path.string() + "' -";
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

// The PDF holds its texts as text: the labels of a diagram, Japanese included, and the marks.
TEST(PicturePdf, TextsReadBack) {
  const std::filesystem::path folder = test::ScratchDir("pictures_pdf");
  struct Case {
    const Picture& picture;
    std::vector<std::string> texts;
  };
  const Case kCases[] = {
      {kPictures[0], {"08:30", "12:00", "15:30", "S=1:", "N", "golden/time_shadow_town.dxf"}},
      {kPictures[1], {"2.0Hr", "5.0Hr"}},
      {kPictures[3], {"天空率", "測定点"}},
      {kPictures[4], {"測定面高さ"}},
      {kPictures[5], {"45°", "日影 測定点", "turned"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture.name);
    const Scene scene = SceneOfFile(c.picture.result, c.picture.beneath);
    const std::string text = PdfText(WriteAt(c.picture, folder, scene, ".pdf"));
    for (const std::string& want : c.texts) EXPECT_NE(text.find(want), std::string::npos) << want << " in:\n" << text;
  }
}

// Two labels on no stroke written at one point, as a worst point's label might stand over
// another's: a square to give the picture its extent.
Scene TwoLabelsAtOnePoint() {
  Scene scene;
  scene.strokes.push_back({.vertices = {{0, 0}, {20000, 0}, {20000, 20000}, {0, 20000}}, .closed = true});
  for (const char* text : {"10:00", "11:00"})
    scene.texts.push_back({.text = text, .x = 5000, .y = 5000, .height = 10, .widthFactor = 0.8});
  return scene;
}

// The diagrams' labels, raised to the legible size, do not overprint one another: each word
// box pdftotext finds for a time or duration label meets no other's (boxes that only touch
// are apart).
TEST(PicturePdf, LabelsDoNotOverprint) {
  const std::filesystem::path folder = test::ScratchDir("pictures_labels");
  const std::regex label(R"(\d\d:\d\d|\d+\.\dHr)");
  const std::regex word(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  const Picture marks{"two_labels", "", nullptr, 90};
  struct Case { const Picture& picture; Scene scene; size_t labels; };
  const Case kCases[] = {
      {kPictures[0], SceneOfFile(kPictures[0].result, kPictures[0].beneath), 40},
      {kPictures[1], SceneOfFile(kPictures[1].result, kPictures[1].beneath), 30},
      {marks, TwoLabelsAtOnePoint(), 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture.name);
    const std::filesystem::path pdf = WriteAt(c.picture, folder, c.scene, ".pdf");
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' -";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    struct Box { double x0, y0, x1, y1; std::string text; };
    std::vector<Box> boxes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
      if (std::regex_match((*it)[5].str(), label))
        boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    EXPECT_GE(boxes.size(), c.labels);
    constexpr double kTouch = 0.01;  // points
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        const bool overlap = std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kTouch &&
                             std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kTouch;
        EXPECT_FALSE(overlap) << a.text << " over " << b.text;
      }
  }
}

}  // namespace
}  // namespace umbra
