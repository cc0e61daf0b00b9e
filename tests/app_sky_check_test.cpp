// tests/app_sky_check_test.cpp — the sky-factor comparison's page over the simulated CAD: a
// whole comparison (buildings taken, the site and the road beside it picked, the comparison
// run) whose insertions and verdict are those of the comparison the command line makes for
// the same inputs, picks kept apart from the check page's, runs refused before they start, a
// stop, the page's values kept in the settings file, the shadow regulation following the
// zone; and the pieces the page is made of: the verdict's words, the site turned
// counter-clockwise, and where the worst points' maps go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/acquisition.h"
#include "app/boundary_inputs.h"
#include "app/control_settings.h"
#include "app/settings.h"
#include "app/sky_check_drawings.h"
#include "app/sky_check_inputs.h"
#include "app/sky_inputs.h"
#include "app_fixture.h"
#include "dxf/number_format.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "dxf/writer.h"
#include "fixture_path.h"
#include "regulation/sky_study.h"

namespace umbra {
namespace {

using test::HandlesOn;
using test::ItemNamed;
using test::LayerSegments;
using test::ModelSetup;

constexpr const char* kCaption = "天空率";

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

// The window over the check page's drawing: the tower on 建物, the site on 敷地, a road 6 m
// wide along its north edge on 道路, a canal on 水路 and an open fence on 塀.
struct SkyCheckSetup : ModelSetup {
  explicit SkyCheckSetup(const std::string& name) : ModelSetup(name) {
    EXPECT_TRUE(cad.drawing().Load(test::Fixture("check_page.dxf")));
  }
  std::vector<std::string> on(const std::string& layer) { return HandlesOn(cad, layer); }
  bool select(const std::vector<std::string>& handles, ControlId button) {
    cad.Idle(300).Select(handles, TAcadPoint{1, 1, 0});
    return m().click(button);
  }
  // Buildings taken, 第一種中高層住居専用地域 chosen, the site and the road picked.
  void ready() {
    WindowModel& w = open();
    ASSERT_TRUE(select(on("建物"), ControlId::Acquire));
    ASSERT_TRUE(w.choose(ControlId::SkyCheckZone,
                         ItemNamed(w[ControlId::SkyCheckZone], "第一種中高層住居専用地域")));
    ASSERT_TRUE(select(on("敷地"), ControlId::PickSkyCheckSite));
    ASSERT_TRUE(select(on("道路"), ControlId::PickSkyCheckRoads));
    ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].first;
  }
};

// The comparison the command line's code path makes for the page's drawing with a first run's
// settings, 第一種中高層住居専用地域, the buildings acquired and the site and road read from
// the drawing's layers; and the exported text the drawings copy their line types from.
struct Comparison {
  SkyCheckResult result;
  std::vector<std::string> exported;
};
Comparison CommandLineComparison(const std::filesystem::path& acquisition) {
  DxfTables tables;
  AcquiredBuildings buildings;
  EXPECT_TRUE(ReuseAcquisition(acquisition, tables, buildings));
  const std::string fixture = test::Fixture("check_page.dxf");
  SkyCheckOptions options;
  options.zone = "mid-high-1";
  options.farPercent = 200;
  options.shadowRegulated = true;
  RunHooks quiet;
  SkyCheckResult result =
      SkyCheck(SlantSiteOf(LayerSegments(fixture, "敷地"), {LayerSegments(fixture, "道路")},
                           buildings.BuildingLines),
               options, quiet, 2);
  return {std::move(result), buildings.exportedText};
}

TEST(SkyCheckPage, AWholeComparisonInsertsItsDrawingsAndShowsItsVerdict) {
  SkyCheckSetup s("sky_check_whole");
  s.ready();
  WindowModel& m = s.m();
  EXPECT_EQ(m[ControlId::SkyCheckSiteState].caption, "指示済み（4 辺）");
  EXPECT_EQ(m[ControlId::SkyCheckRoadCount].caption, "1 件");
  EXPECT_TRUE(m[ControlId::SkyCheckShadowRegulated].checked);  // a mid-high zone
  // The study kept for the command line's comparison, none before this run has drawn one.
  const char* keep = std::getenv("UMBRA_WINDOW_SKY_STUDY");
  if (keep) std::filesystem::remove(keep);
  // The first file the CAD is given to insert, as it is then. Until then the exchange file
  // holds the export of the last pick.
  const std::filesystem::path exchange = s.files().exchange;
  const std::string picked = test::FileBytes(exchange);
  std::string firstInserted;
  s.ui.onPump = [&] {
    if (firstInserted.empty() && test::FileBytes(exchange) != picked)
      firstInserted = test::FileBytes(exchange);
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunSkyCheck));

  const Comparison want = CommandLineComparison(s.dir / "dxfnow.dxf");
  ASSERT_TRUE(want.result.checked());
  // A mid-high zone with one road and the shadow regulation: the road and the adjacent land
  // are compared, the north limit gives way.
  ASSERT_EQ(want.result.areas.size(), 2u);
  EXPECT_EQ(want.result.areas[0].kind, SlantKind::kRoad);
  EXPECT_EQ(want.result.areas[1].kind, SlantKind::kAdjacent);
  // The study at the origin when it draws anything, as the command line writes it; then
  // each comparison's worst point's maps.
  const DxfItems drawn = DrawSkyCheckStudy(want.result, 300.0, want.exported);
  const std::vector<DxfItems> maps = SkyCheckWorstMaps(
      want.result, *SkyMapStyleFrom(SettingsValues{}, kSkyTypeA).style, want.exported);
  const std::size_t insertions = (drawn.empty() ? 0 : 1) + maps.size();
  const std::string typed = s.typedSince(before);
  EXPECT_EQ(Count(typed, "\x1b-INSERT *" + test::PathText8(exchange) + "\r0,0 1 0\r"), insertions)
      << typed;
  EXPECT_EQ(Count(typed, "-INSERT"), insertions) << typed;
  EXPECT_TRUE(s.cad.unknown().empty());
  ASSERT_FALSE(drawn.empty());
  ASSERT_EQ(maps.size(), 2u);
  {
    DxfItems study{NorthComment(90.0)};
    study.insert(study.end(), drawn.begin(), drawn.end());
    EXPECT_EQ(firstInserted, DxfFileBytes(study));
    // The command line itself is run on the same drawing by tests/window_sky_check_cli.sh,
    // which compares its study with the one inserted here.
    if (keep) {
      const std::filesystem::path kept = keep;
      std::filesystem::create_directories(kept.parent_path());
      std::ofstream(kept, std::ios::binary) << firstInserted;
    }
  }
  EXPECT_EQ(test::FileBytes(exchange), DxfFileBytes(maps.back()));

  ASSERT_EQ(s.ui.shown.size(), 1u);
  EXPECT_EQ(s.ui.shown[0].second, kCaption);
  const std::string& text = s.ui.shown[0].first;
  EXPECT_EQ(text, SkyCheckVerdictText(want.result));
  EXPECT_TRUE(text.starts_with("判定：")) << text;
  for (const SkyCheckArea& area : want.result.areas)
    EXPECT_NE(text.find(SlantKindJapanese(area.kind)), std::string::npos) << text;
  EXPECT_EQ(m[ControlId::SkyCheckStatus].caption, SkyCheckStatusText(want.result));
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunSkyCheck].enabled);
  EXPECT_FALSE(m[ControlId::StopSkyCheck].enabled);
}

// Each page keeps its own picks: a site or road picked on one is not the other's.
TEST(SkyCheckPage, ItsPicksAreItsOwnAndTheCheckPagesTheirs) {
  SkyCheckSetup s("sky_check_own_picks");
  s.ready();
  WindowModel& m = s.m();
  EXPECT_EQ(m[ControlId::CheckSiteState].caption, "未指示");
  EXPECT_EQ(m[ControlId::CheckStripCount].caption, "0 件");
  ASSERT_TRUE(s.select({s.on("道路")[0], s.on("水路")[0]}, ControlId::PickCheckStrips));
  EXPECT_EQ(m[ControlId::CheckStripCount].caption, "2 件");
  EXPECT_EQ(m[ControlId::SkyCheckRoadCount].caption, "1 件");
  ASSERT_TRUE(s.select(s.on("塀"), ControlId::PickCheckSite));  // refused on the check page
  s.ui.shown.clear();
  EXPECT_EQ(m[ControlId::CheckSiteState].caption, "未指示");
  EXPECT_EQ(m[ControlId::SkyCheckSiteState].caption, "指示済み（4 辺）");
  EXPECT_EQ(m[ControlId::SkyCheckRoadCount].caption, "1 件");
}

TEST(SkyCheckPage, PicksThatAreNotClosedOutlinesAreRefusedAndEscapeKeepsThePicks) {
  struct Case {
    const char* name;
    std::vector<std::string> layers;  // what the person selects; none: Escape
    ControlId button;
    std::string why;  // in the message; empty: no message
    const char* site;
    const char* roads;
  };
  const Case cases[] = {
      {"an open fence as the site",
       {"塀"},
       ControlId::PickSkyCheckSite,
       "敷地は閉じた１つの外形ではありません．\na line ends at (0, -2000) without meeting another",
       "未指示",
       "0 件"},
      {"a road and an open fence as the roads",
       {"道路", "塀"},
       ControlId::PickSkyCheckRoads,
       "道路は閉じた外形で選択してください．\na line ends at (0, -2000) without meeting another",
       "指示済み（4 辺）",
       "1 件"},
      {"Escape at the site", {}, ControlId::PickSkyCheckSite, "", "指示済み（4 辺）", "1 件"},
      {"Escape at the roads", {}, ControlId::PickSkyCheckRoads, "", "指示済み（4 辺）", "1 件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyCheckSetup s("sky_check_refused");
    s.ready();
    WindowModel& m = s.m();
    if (c.layers.empty()) {
      s.cad.Idle(300).PressEscape();
      ASSERT_TRUE(m.click(c.button));
    } else {
      std::vector<std::string> handles;
      for (const std::string& layer : c.layers)
        for (const std::string& h : s.on(layer)) handles.push_back(h);
      ASSERT_TRUE(s.select(handles, c.button));
    }
    if (c.why.empty()) {
      EXPECT_TRUE(s.ui.shown.empty());
    } else {
      ASSERT_EQ(s.ui.shown.size(), 1u);
      EXPECT_EQ(s.ui.shown[0].first, c.why);
      EXPECT_EQ(s.ui.shown[0].second, kCaption);
    }
    EXPECT_EQ(m[ControlId::SkyCheckSiteState].caption, c.site);
    EXPECT_EQ(m[ControlId::SkyCheckRoadCount].caption, c.roads);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_FALSE(m.busy());
  }
}

TEST(SkyCheckPage, ARunThatCannotStartSaysWhyAndTypesNothing) {
  struct Case {
    const char* name;
    std::function<void(SkyCheckSetup&)> set;
    std::string shown;
    const char* caption;
  };
  auto text = [](ControlId box, const char* typed) {
    return [box, typed](SkyCheckSetup& s) { s.m().controls().setText(box, typed); };
  };
  const Case cases[] = {
      {"no zone chosen",
       [](SkyCheckSetup& s) { s.m().controls().setItemIndex(ControlId::SkyCheckZone, -1); },
       "用途地域を選択してください．", kCaption},
      {"no site picked",
       [](SkyCheckSetup& s) {
         s.select(s.on("塀"), ControlId::PickSkyCheckSite);
         s.ui.shown.clear();
       },
       "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．", kCaption},
      {"no floor-area ratio", text(ControlId::SkyCheckFar, ""),
       "容積率：「」は 0 より大きい数値ではありません．", "Penumbrix"},
      {"a floor-area ratio of 0", text(ControlId::SkyCheckFar, "0"),
       "容積率：「0」は 0 より大きい数値ではありません．", "Penumbrix"},
      {"a lower site that is no number", text(ControlId::SkyCheckSiteLower, "1..5"),
       "敷地の低さ：「1..5」は 0 以上の数値ではありません．", "Penumbrix"},
      {"a site above the road that is no number", text(ControlId::SkyCheckSiteAboveRoad, "."),
       "道路からの高さ：「.」は 0 以上の数値ではありません．", "Penumbrix"},
      {"a true north that is no number", text(ControlId::TrueNorth, "9-0"),
       "真北：「9-0」は数値ではありません．", "Penumbrix"},
      {"a text of no height", text(ControlId::TextHeight, "0"),
       "文字高さ：「0」は 0 より大きい数値ではありません．", "Penumbrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyCheckSetup s("sky_check_cannot");
    s.ready();
    c.set(s);
    const std::size_t before = s.mark();
    ASSERT_TRUE(s.m().click(ControlId::RunSkyCheck));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_EQ(s.ui.shown[0].first, c.shown);
    EXPECT_EQ(s.ui.shown[0].second, c.caption);
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_EQ(s.m()[ControlId::SkyCheckStatus].caption, "");
    EXPECT_FALSE(s.m().busy());
  }
  // Without buildings the run does not start at all.
  SkyCheckSetup s("sky_check_no_buildings");
  EXPECT_FALSE(s.open()[ControlId::RunSkyCheck].enabled);
}

// A stop while the points' values are taken inserts nothing and shows no verdict. A comparison
// without points never asks for the window's events, and so ends as a whole run.
TEST(SkyCheckPage, AStopInTheRunInsertsNothingAndShowsNoVerdict) {
  SkyCheckSetup s("sky_check_stop");
  s.ready();
  WindowModel& m = s.m();
  bool stopped = false;
  s.ui.onPump = [&] {
    if (stopped || !m.busy()) return;
    EXPECT_FALSE(m.click(ControlId::RunSkyCheck));  // one run at a time
    stopped = m.click(ControlId::StopSkyCheck);
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunSkyCheck));
  // The run pauses for the window's events at every point, so the stop is heard.
  ASSERT_TRUE(stopped);
  EXPECT_EQ(s.typedSince(before), "");
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_EQ(m[ControlId::SkyCheckStatus].caption, "中止しました．");
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunSkyCheck].enabled);
  EXPECT_FALSE(m[ControlId::StopSkyCheck].enabled);
}

TEST(SkyCheckPage, ThePagesValuesComeBackAfterARestart) {
  SkyCheckSetup s("sky_check_settings");
  WindowModel& first = s.open();
  // A first run: no zone; a ratio of 200 %; the site level with its neighbours and the road.
  EXPECT_EQ(first[ControlId::SkyCheckZone].itemIndex, -1);
  EXPECT_EQ(first[ControlId::SkyCheckFar].text, "200");
  EXPECT_TRUE(first[ControlId::SkyCheckShadowRegulated].checked);
  EXPECT_EQ(first[ControlId::SkyCheckSiteLower].text, "0");
  EXPECT_EQ(first[ControlId::SkyCheckSiteAboveRoad].text, "0");
  const int zone = ItemNamed(first[ControlId::SkyCheckZone], "商業地域");
  ASSERT_GE(zone, 0);
  ASSERT_TRUE(first.choose(ControlId::SkyCheckZone, zone));
  ASSERT_TRUE(first.setText(ControlId::SkyCheckFar, "600"));
  ASSERT_TRUE(first.setChecked(ControlId::SkyCheckShadowRegulated, true));
  ASSERT_TRUE(first.setText(ControlId::SkyCheckSiteLower, "2.5"));
  ASSERT_TRUE(first.setText(ControlId::SkyCheckSiteAboveRoad, "1.2"));
  WindowModel& again = s.restart();
  EXPECT_EQ(again[ControlId::SkyCheckZone].itemIndex, zone);
  EXPECT_EQ(again[ControlId::SkyCheckFar].text, "600");
  EXPECT_TRUE(again[ControlId::SkyCheckShadowRegulated].checked);
  EXPECT_EQ(again[ControlId::SkyCheckSiteLower].text, "2.5");
  EXPECT_EQ(again[ControlId::SkyCheckSiteAboveRoad].text, "1.2");
  // The check page's zone is its own.
  EXPECT_EQ(again[ControlId::CheckZone].itemIndex, -1);
}

// The zone is kept by its key in its own section; the zones of the slant planes include the
// commercial and industrial ones that the shadow regulation's table does not limit.
TEST(SkyCheckPageSettings, TheZoneIsKeptByItsKeyInItsOwnSection) {
  const std::vector<SlantZone>& zones = SlantZones();
  const int last = static_cast<int>(zones.size()) - 1;
  int commercial = -1;
  for (int i = 0; i <= last; ++i)
    if (zones[static_cast<std::size_t>(i)].key == "commercial") commercial = i;
  ASSERT_GE(commercial, 0);
  struct Case {
    std::string youto;
    int read;
  };
  const Case cases[] = {{zones.front().key, 0},     {zones.back().key, last},
                        {"commercial", commercial}, {"0", -1},
                        {"商業地域", -1},           {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.youto);
    IniFile file;
    file.setValue("Tenkuritsu", "youto", c.youto);
    EXPECT_EQ(ReadSettings(file).tenkuritsuYouto, c.read);
    EXPECT_EQ(ReadSettings(file).kiseiYouto, -1);
  }
  for (int index : {-1, 0, commercial, last}) {
    SCOPED_TRACE(index);
    SettingsValues values;
    values.tenkuritsuYouto = index;
    IniFile file;
    WriteSettings(file, values);
    EXPECT_EQ(file.value("Tenkuritsu", "youto"),
              index < 0 ? "" : zones[static_cast<std::size_t>(index)].key);
    EXPECT_EQ(file.value("Kisei", "youto"), "");
    EXPECT_EQ(ReadSettings(file).tenkuritsuYouto, index);
  }
}

TEST(SkyCheckPage, TheShadowRegulationBoxFollowsTheZone) {
  struct Case {
    const char* zone;
    bool ticked;
  };
  const Case cases[] = {{"第一種中高層住居専用地域", true},
                        {"第二種中高層住居専用地域", true},
                        {"第一種低層住居専用地域", false},
                        {"第一種住居地域", false},
                        {"商業地域", false},
                        {"工業専用地域", false}};
  ModelSetup s("sky_check_shadow_box");
  WindowModel& m = s.open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const int index = ItemNamed(m[ControlId::SkyCheckZone], c.zone);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(m.choose(ControlId::SkyCheckZone, index));
    EXPECT_EQ(m[ControlId::SkyCheckShadowRegulated].checked, c.ticked);
    // The person may change it afterwards.
    ASSERT_TRUE(m.setChecked(ControlId::SkyCheckShadowRegulated, !c.ticked));
    EXPECT_EQ(m[ControlId::SkyCheckShadowRegulated].checked, !c.ticked);
  }
}

TEST(SkyCheckPageInputs, TheOptionsAreThePagesValues) {
  SettingsValues values;
  values.tenkuritsuYouto = 0;
  values.tenkuritsuYouseki = "300";
  values.tenkuritsuNichiei = false;
  values.tenkuritsuHikusa = "";
  values.tenkuritsuDouro = "2.5";
  values.makita = "75.5";
  values.takasa2 = "450";
  const SkyCheckReading reading = ReadSkyCheckOptions(values);
  ASSERT_TRUE(reading.options) << reading.failure->message;
  EXPECT_EQ(reading.options->zone, SlantZones().front().key);
  EXPECT_EQ(reading.options->farPercent, 300.0);
  EXPECT_EQ(reading.options->shadowRegulated, std::optional<bool>(false));
  EXPECT_EQ(reading.options->siteLower, 0.0);
  EXPECT_EQ(reading.options->siteAboveRoad, 2.5);
  EXPECT_EQ(reading.options->trueNorth, 75.5);
  EXPECT_EQ(reading.textHeight, 450.0);
}

// Every zone of the slant planes is offered, by a name the zone table gives it.
TEST(SkyCheckPageInputs, EveryZoneIsOfferedByItsName) {
  const std::vector<std::string> items = SlantZoneItems();
  ASSERT_EQ(items.size(), SlantZones().size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    const SlantZone* found = FindSlantZone(items[i]);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->key, SlantZones()[i].key);
  }
}

SkyCheckPoint Point(int number, double plan, double conforming) {
  SkyCheckPoint p;
  p.number = number;
  p.at = {1000.0 * number, -4000, 0};
  p.plan = plan;
  p.conforming = conforming;
  return p;
}

SkyCheckArea Area(SlantKind kind, std::string words, std::vector<SkyCheckPoint> points) {
  SkyCheckArea area;
  area.kind = kind;
  area.area = std::move(words);
  area.points = std::move(points);
  return area;
}

TEST(SkyCheckPageVerdict, TheVerdictNamesTheWorstPointOfAFailingComparison) {
  struct Case {
    const char* name;
    std::vector<SkyCheckArea> areas;
    std::vector<std::string> notes;
    std::string verdict;
    std::string status;
  };
  const Case cases[] = {
      {"every point passes, equality too",
       {Area(SlantKind::kRoad, "the 6 m road", {Point(1, 80.5, 80.25), Point(2, 70.0, 70.0)}),
        Area(SlantKind::kAdjacent, "whole site", {Point(1, 90.0, 89.9)})},
       {},
       "判定：適合\n"
       "道路斜線（the 6 m road）：適合（2 点、最小 測定点 2　差 +0.000%）\n"
       "隣地斜線（whole site）：適合（1 点、最小 測定点 1　差 +0.100%）\n",
       "適合"},
      {"the worst of all lies in the second comparison",
       {Area(SlantKind::kRoad, "the 6 m road", {Point(1, 80.0, 80.25), Point(2, 70.0, 70.0)}),
        Area(SlantKind::kNorth, "whole site", {Point(1, 60.0, 60.5), Point(2, 61.0, 61.0)})},
       {"no adjacent limit"},
       "判定：不適合\n"
       "最も不利な点：北側斜線（whole site）　測定点 1　差 -0.500%\n"
       "道路斜線（the 6 m road）：不適合（2 点、最小 測定点 1　差 -0.250%）\n"
       "北側斜線（whole site）：不適合（2 点、最小 測定点 1　差 -0.500%）\n"
       "no adjacent limit\n",
       "不適合"},
      {"no comparison applies",
       {},
       {"no road beside the site"},
       "判定：比較する斜線制限がありません．\nno road beside the site\n",
       "比較なし"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyCheckResult result;
    result.areas = c.areas;
    result.notes = c.notes;
    const std::string table = [&] {
      std::string lines;
      for (const std::string& line : SkyCheckTableLines(result)) lines += line + "\n";
      return lines.empty() ? lines : "\n" + lines;
    }();
    EXPECT_EQ(SkyCheckVerdictText(result), c.verdict + table);
    EXPECT_EQ(SkyCheckStatusText(result), c.status);
  }
}

TLineEnt Line(double x1, double y1, double x2, double y2) {
  TLineEnt l;
  l.st = {x1, y1, 0};
  l.ed = {x2, y2, 0};
  return l;
}

TEST(SkyCheckPageInputs, TheSiteIsARingTurnedCounterClockwise) {
  const auto line = Line;
  const std::vector<TLineEnt> ccw = {line(0, 0, 20, 0), line(20, 0, 20, 10), line(20, 10, 0, 10),
                                     line(0, 10, 0, 0)};
  const std::vector<TLineEnt> cw = {line(0, 0, 0, 10), line(0, 10, 20, 10), line(20, 10, 20, 0),
                                    line(20, 0, 0, 0)};
  // Sides out of order and some drawn backwards, as a selection of loose lines gives them.
  const std::vector<TLineEnt> loose = {line(20, 10, 20, 0), line(0, 0, 0, 10), line(0, 0, 20, 0),
                                       line(0, 10, 20, 10)};
  for (const auto& [name, site] : {std::pair{"counter-clockwise", ccw}, std::pair{"clockwise", cw},
                                   std::pair{"loose", loose}}) {
    SCOPED_TRACE(name);
    const SlantSite slant = SlantSiteOf(site, {}, {});
    ASSERT_EQ(slant.site.size(), 4u);
    long double twiceArea = 0;
    for (std::size_t i = 0; i < slant.site.size(); ++i) {
      const TLineEnt& s = slant.site[i];
      const TLineEnt& next = slant.site[(i + 1) % slant.site.size()];
      EXPECT_EQ(s.ed.x, next.st.x);
      EXPECT_EQ(s.ed.y, next.st.y);
      twiceArea += s.st.x * s.ed.y - s.ed.x * s.st.y;
    }
    EXPECT_EQ(twiceArea, 400.0L);
  }
}

TEST(SkyCheckDrawings, TheEntitiesPlanBoxHoldsWhatTheyDraw) {
  auto file = [](const std::function<void(DxfItems&)>& add) {
    DxfItems items;
    BeginDxfWithHidden2(items);
    add(items);
    EndDxf(items);
    return items;
  };
  struct Case {
    const char* name;
    DxfItems items;
    std::optional<PlanBox<double>> box;
  };
  const Case cases[] = {
      {"nothing drawn", file([](DxfItems&) {}), std::nullopt},
      {"a line", file([](DxfItems& i) {
         AddLine(i, LineBetween("0", {-5, 2, 0}, {10, 7, 0}));
       }),
       PlanBox<double>{-5, 2, 10, 7}},
      {"a circle by its radius", file([](DxfItems& i) {
         AddCircle(i, {.layer = "0", .x = "100", .y = "50", .radius = "25"});
       }),
       PlanBox<double>{75, 25, 125, 75}},
      {"a polyline without its own point at the origin", file([](DxfItems& i) {
         AddPolyline(i, {.layer = "0", .closed = true});
         AddVertex(i, VertexAt("0", {300, 400, 0}));
         AddVertex(i, VertexAt("0", {310, 420, 0}));
         AddSeqend(i);
       }),
       PlanBox<double>{300, 400, 310, 420}},
      {"a text by its insertion point, not its height", file([](DxfItems& i) {
         AddText(i, {.layer = "0", .x = "-20", .y = "-30", .height = "500", .text = "A"});
       }),
       PlanBox<double>{-20, -30, -20, -30}},
      {"an aligned text by both its points", file([](DxfItems& i) {
         AddText(i, {.layer = "0",
                     .x = "0",
                     .y = "0",
                     .x2 = "60",
                     .y2 = "-10",
                     .height = "5",
                     .text = "A",
                     .horizontal = 1});
       }),
       PlanBox<double>{0, -10, 60, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PlanBox<double>> box = EntitiesPlanBox(c.items);
    ASSERT_EQ(box.has_value(), c.box.has_value());
    if (!box) continue;
    EXPECT_EQ(box->minX, c.box->minX);
    EXPECT_EQ(box->minY, c.box->minY);
    EXPECT_EQ(box->maxX, c.box->maxX);
    EXPECT_EQ(box->maxY, c.box->maxY);
  }
}

// Maps of the shape the comparison's are: a map of radius R round its base and a table to the
// right of it, 3 R wide and reaching 4 R down; the last comparison's maps draw nothing.
DxfItems FakeMaps(const SkyCheckArea& area, int, const SkyMapStyle& style,
                  const std::vector<std::string>&, const TAcadPoint& base) {
  DxfItems items;
  BeginDxfWithHidden2(items);
  if (area.kind != SlantKind::kNorth) {
    const double r = style.R();
    AddCircle(items, {.layer = "0",
                      .x = FormatGeneral(base.x),
                      .y = FormatGeneral(base.y),
                      .radius = FormatGeneral(r)});
    AddLine(items, LineBetween("0", {base.x + 1.5 * r, base.y + r, 0},
                               {base.x + 4.5 * r, base.y - 4 * r, 0}));
  }
  EndDxf(items);
  return items;
}

TEST(SkyCheckDrawings, EachComparisonsWorstMapsGoBesideTheStudyApart) {
  SkyCheckResult result;
  result.site = {Line(0, 0, 20000, 0), Line(20000, 0, 20000, 20000)};
  result.areas = {Area(SlantKind::kRoad, "the 6 m road", {Point(1, 80, 79), Point(2, 70, 71)}),
                  Area(SlantKind::kAdjacent, "whole site", {}),  // no points: no maps
                  Area(SlantKind::kAdjacent, "whole site", {Point(5, 60, 60)}),
                  Area(SlantKind::kNorth, "whole site", {Point(1, 50, 49)})};
  result.areas[0].pointLine = {Line(-3000, 29000, 23000, 29000)};
  SkyMapStyle style;  // R = 25 x 200 = 5000
  const std::vector<DxfItems> maps = SkyCheckWorstMaps(result, style, {}, FakeMaps);
  ASSERT_EQ(maps.size(), 2u);
  const std::optional<PlanBox<double>> first = EntitiesPlanBox(maps[0]);
  const std::optional<PlanBox<double>> second = EntitiesPlanBox(maps[1]);
  ASSERT_TRUE(first && second);
  // The study reaches x = 23000 and y = 29000; the maps start a radius beyond it, level with
  // its top, and keep a radius apart.
  EXPECT_EQ(first->minX, 23000 + 5000);
  EXPECT_EQ(first->maxY, 29000);
  EXPECT_EQ(second->minX, first->maxX + 5000);
  EXPECT_EQ(second->maxY, 29000);
}

}  // namespace
}  // namespace umbra
