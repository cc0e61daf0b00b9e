// tests/app_envelope_test.cpp — the allowed-height envelope on the regulation check's page over
// the simulated CAD: a run on each grid (no buildings needed) whose inserted study is the
// command line's envelope of the same site and regulation, its contours and faces landing in
// the drawing, and its summary shown; the grid choice kept in the settings file; a stop in the
// middle of the run; a run that cannot start; the CAD gone before the study is inserted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/check_inputs.h"
#include "app/ini_file.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "dxf/writer.h"
#include "fixture_path.h"
#include "regulation/envelope.h"
#include "regulation/envelope_study.h"
#include "regulation/study.h"

namespace umbra {
namespace {

using test::HandlesOn;
using test::ItemNamed;
using test::LayerSegments;
using test::ModelSetup;

constexpr const char* kEnvelopeCaption = "逆日影";
constexpr const char* kSiteLayer = "水路";

// The window over the check page's drawing with 第一種中高層住居専用地域 (二) chosen; no
// buildings are taken: the envelope needs the site only. The site is the drawing's narrow
// canal (4 m by 20 m), so that the envelope's rays stay few.
struct EnvelopeSetup : ModelSetup {
  explicit EnvelopeSetup(const std::string& name) : ModelSetup(name) {
    EXPECT_TRUE(cad.drawing().Load(test::Fixture("check_page.dxf")));
    WindowModel& w = open();
    EXPECT_TRUE(w.choose(ControlId::CheckZone,
                         ItemNamed(w[ControlId::CheckZone], "第一種中高層住居専用地域")));
    EXPECT_TRUE(w.choose(ControlId::CheckOption, 1));
  }
  bool pickSite() {
    cad.Idle(300).Select(HandlesOn(cad, kSiteLayer), TAcadPoint{1, 1, 0});
    return m().click(ControlId::PickCheckSite) && ui.shown.empty();
  }
};

// The envelope the command line's code path makes of the fixture's site under the same
// regulation (a first run's settings) on the grid.
EnvelopeResult CommandLineEnvelope(double grid) {
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", 2, "", false});
  EXPECT_TRUE(regulation.regulation);
  const CheckReading reading = ReadCheck(CheckTextsFrom(SettingsValues{}), *regulation.regulation);
  EXPECT_TRUE(reading.setup);
  EnvelopeOptions options;
  options.grid = grid;
  RunHooks quiet;
  EnvelopeResult result =
      MakeEnvelope(LayerSegments(test::Fixture("check_page.dxf"), kSiteLayer), *reading.setup, {},
                   options, quiet);
  EXPECT_TRUE(result.made());
  return result;
}

// The 3-D faces of a file, and the entities of the simulated drawing on a layer of one kind.
std::size_t FacesOf(const std::filesystem::path& path) {
  DxfTables tables;
  EXPECT_TRUE(ReadDxf(path, tables).ok());
  return tables.FaceTable.size();
}
std::size_t KindOn(const ModelSetup& s, const std::string& layer, const std::string& kind) {
  std::size_t n = 0;
  for (const sim::Entity* e : s.onLayer(layer)) n += sim::KindOf(*e) == kind ? 1 : 0;
  return n;
}

// A run on the 1 m grid: the study inserted is the command line's envelope of the same site and
// regulation, and the closing check, the command line's too, passes.
TEST(EnvelopePage, ARunInsertsTheCommandLinesEnvelopeAndShowsItsSummary) {
  EnvelopeSetup s("envelope_whole");
  WindowModel& m = s.m();
  ASSERT_TRUE(s.pickSite());
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunEnvelope));

  EXPECT_EQ(s.typedSince(before),
            "\x1b-INSERT *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r");
  EXPECT_TRUE(s.cad.unknown().empty());
  const EnvelopeResult want = CommandLineEnvelope(kEnvelopeGrid);
  DxfItems study{NorthComment(90.0)};  // a first run's true north
  BeginDxfWithCopiedLineTypes(study, {});
  AddEnvelopeEntities(study, want, 300.0);  // a first run's text height
  EndDxf(study);
  EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(study));
  // Every face of the study lands in the drawing, on the envelope's layer.
  EXPECT_EQ(KindOn(s, kEnvelopeMeshLayer, "3DFACE"), FacesOf(s.files().exchange));

  ASSERT_EQ(s.ui.shown.size(), 1u);
  EXPECT_EQ(s.ui.shown[0].second, kEnvelopeCaption);
  const std::string& text = s.ui.shown[0].first;
  EXPECT_TRUE(text.starts_with("逆日影（格子 1 m）\n")) << text;
  EXPECT_GT(want.volume, 0.0);
  EXPECT_NE(text.find("体積 " + FormatFixed(want.volume, 1) + " m³\n"), std::string::npos) << text;
  EXPECT_NE(text.find("最高 " + FormatFixed(want.maxHeight, 1) + " m（x "), std::string::npos)
      << text;
  EXPECT_NE(text.find("確認の判定：適合\n5mライン 最大 "), std::string::npos) << text;
  EXPECT_EQ(m[ControlId::CheckStatus].caption,
            "逆日影：最高 " + FormatFixed(want.maxHeight, 1) + " m（適合）");
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunEnvelope].enabled);
  EXPECT_FALSE(m[ControlId::StopCheck].enabled);
}

// The combo's second item runs the envelope on the half-metre grid.
TEST(EnvelopePage, TheFineGridChosenIsTheEnvelopesGrid) {
  EnvelopeSetup s("envelope_fine");
  ASSERT_TRUE(s.pickSite());
  ASSERT_TRUE(s.m().choose(ControlId::EnvelopeGridSize, 1));
  ASSERT_TRUE(s.m().click(ControlId::RunEnvelope));
  ASSERT_EQ(s.ui.shown.size(), 1u);
  const std::string& text = s.ui.shown[0].first;
  EXPECT_TRUE(text.starts_with("逆日影（格子 0.5 m）\n")) << text;
  EXPECT_NE(text.find("確認の判定：適合\n"), std::string::npos) << text;
}

TEST(EnvelopePage, TheGridChoiceComesBackAfterARestart) {
  EnvelopeSetup s("envelope_settings");
  WindowModel& first = s.m();
  EXPECT_EQ(first[ControlId::EnvelopeGridSize].items, (std::vector<std::string>{"1", "0.5"}));
  EXPECT_EQ(first[ControlId::EnvelopeGridSize].itemIndex, 0);  // a first run: 1 m
  ASSERT_TRUE(first.choose(ControlId::EnvelopeGridSize, 1));
  WindowModel& again = s.restart();
  EXPECT_EQ(again[ControlId::EnvelopeGridSize].itemIndex, 1);
  EXPECT_EQ(IniFile::FromBytes(test::FileBytes(s.files().settings)).value("Kisei", "koushi"),
            std::optional<std::string>("1"));
}

TEST(EnvelopePage, AStopInTheRunInsertsNothingAndShowsNoSummary) {
  EnvelopeSetup s("envelope_stop");
  WindowModel& m = s.m();
  ASSERT_TRUE(s.pickSite());
  bool stopped = false;
  s.ui.onPump = [&] {
    if (stopped || !m.busy()) return;
    EXPECT_FALSE(m.click(ControlId::RunEnvelope));  // one run at a time
    EXPECT_FALSE(m.click(ControlId::RunCheck));
    stopped = m.click(ControlId::StopCheck);
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunEnvelope));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(s.typedSince(before), "");
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_TRUE(s.onLayer(kEnvelopeMeshLayer).empty());
  EXPECT_EQ(m[ControlId::CheckStatus].caption, "中止しました．");
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunEnvelope].enabled);
  EXPECT_FALSE(m[ControlId::StopCheck].enabled);
}

TEST(EnvelopePage, ARunThatCannotStartSaysWhyAndTypesNothing) {
  struct Case {
    const char* name;
    bool pick;  // the site picked first
    std::function<void(EnvelopeSetup&)> set;
    std::string shown;
    std::string caption;  // the page's for its own refusals, the program's for a field's
  };
  const Case cases[] = {
      {"no site picked", false, [](EnvelopeSetup&) {},
       "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．", "日影規制"},
      {"no zone chosen", true,
       [](EnvelopeSetup& s) { s.m().controls().setItemIndex(ControlId::CheckZone, -1); },
       "用途地域を選択してください．", "日影規制"},
      {"a lower site that is no number", true,
       [](EnvelopeSetup& s) { s.m().typeKeys(ControlId::CheckSiteLower, "1..5"); },
       "敷地の低さ：「01..5」は 0 以上の数値ではありません．", kApplicationTitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvelopeSetup s("envelope_cannot");
    if (c.pick) {
      ASSERT_TRUE(s.pickSite());
    }
    c.set(s);
    const std::size_t before = s.mark();
    ASSERT_TRUE(s.m().click(ControlId::RunEnvelope));
    ASSERT_EQ(s.ui.texts(), std::vector<std::string>{c.shown});
    EXPECT_EQ(s.ui.shown[0].second, c.caption);
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_FALSE(s.m().busy());
  }
}

TEST(EnvelopePage, TheCadGoneBeforeTheStudyIsInsertedIsToldWithTheSummary) {
  EnvelopeSetup s("envelope_cad_gone");
  ASSERT_TRUE(s.pickSite());
  s.cad.CloseOnWord("-INSERT");
  ASSERT_TRUE(s.m().click(ControlId::RunEnvelope));
  EXPECT_TRUE(s.cad.closed());
  ASSERT_EQ(s.ui.shown.size(), 1u);
  const std::string& text = s.ui.shown[0].first;
  EXPECT_TRUE(text.starts_with(std::string("逆日影は作図されていません：") + test::kNoCad)) << text;
  EXPECT_NE(text.find("体積 "), std::string::npos) << text;
  EXPECT_FALSE(s.m().busy());
}

}  // namespace
}  // namespace umbra
