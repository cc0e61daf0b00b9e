// tests/app_check_test.cpp — the regulation check's page over the simulated CAD: a whole check
// (buildings taken, the site and the strips beside it picked, the check run) whose inserted
// study is the command line's for the same inputs, Escape at each pick, picks refused, a stop
// in the middle of the run, the CAD gone before the study is inserted, the page's values kept
// in the settings file, and the Hokkaido box following the latitude.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/acquisition.h"
#include "app/boundary_inputs.h"
#include "app/check_inputs.h"
#include "app/check_page_inputs.h"
#include "app/control_settings.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "dxf/reader.h"
#include "dxf/selection.h"
#include "dxf/writer.h"
#include "fixture_path.h"
#include "regulation/deemed_boundary.h"
#include "regulation/study.h"
#include "support/two_threads.h"

namespace umbra {
namespace {

using test::HandlesOn;
using test::ItemNamed;
using test::LayerSegments;
using test::ModelSetup;

// Drives the check page through the window model while a simulated CAD answers the picks, then
// reads the controls, the message boxes shown and the text typed to the CAD. CheckSetup loads the
// drawing, and its ready() brings the page to where a run can start: buildings, then zone and
// option, then site. CommandLineStudy computes the expected study without the window, from the
// acquisition file the window left, so that the two can be compared byte for byte. The tests of
// the settings keys and of outline grouping call those functions directly, with no window.
constexpr const char* kCheckCaption = "日影規制";

// The window over the check page's drawing: the tower on 建物, the site on 敷地, a road on 道路,
// a canal on 水路 and an open fence on 塀.
struct CheckSetup : ModelSetup {
  explicit CheckSetup(const std::string& name) : ModelSetup(name) {
    EXPECT_TRUE(cad.drawing().Load(test::Fixture("check_page.dxf")));
  }
  std::vector<std::string> on(const std::string& layer) { return HandlesOn(cad, layer); }
  // Sets up the CAD's answer first and clicks afterwards, because the pick runs inside the click
  // and needs the selection waiting for it. The result is the click's own, so it does not say
  // whether the selection was accepted: a refused pick also gives true.
  bool select(const std::vector<std::string>& handles, ControlId button) {
    cad.Idle(300).Select(handles, TAcadPoint{1, 1, 0});
    return m().click(button);
  }
  // Buildings taken, 第一種中高層住居専用地域 (二) chosen and the site picked.
  void ready() {
    WindowModel& w = open();
    ASSERT_TRUE(select(on("建物"), ControlId::Acquire));
    ASSERT_TRUE(w.choose(ControlId::CheckZone,
                         ItemNamed(w[ControlId::CheckZone], "第一種中高層住居専用地域")));
    ASSERT_TRUE(w.choose(ControlId::CheckOption, 1));
    ASSERT_TRUE(select(on("敷地"), ControlId::PickCheckSite));
    // The text after << is evaluated only when the assertion fails, so shown[0] is not read while
    // shown is empty.
    ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].first;
  }
};

// The study the command line's code path draws for the same inputs: a first run's settings,
// the zone, the buildings acquired, the site and strips read from the drawing's layers.
std::string CommandLineStudy(const std::filesystem::path& acquisition,
                             const SiteConditions& conditions) {
  const SettingsValues values{};
  // Option 2 here is the choice ready() makes with list index 1: the list counts from 0, with （一）
  // at 0 and （二） at 1.
  const RegulationReading regulation =
      ChooseRegulation(*BuiltInZoneTable().table, {"mid-high-1", 2, "", false});
  EXPECT_TRUE(regulation.regulation);
  const CheckReading reading = ReadCheck(CheckTextsFrom(values), *regulation.regulation);
  EXPECT_TRUE(reading.setup);
  DxfTables tables;
  AcquiredBuildings buildings;
  EXPECT_TRUE(ReuseAcquisition(acquisition, tables, buildings));
  const std::vector<TLineEnt> site = LayerSegments(test::Fixture("check_page.dxf"), "敷地");
  auto counts = std::make_unique<ShadowCounts>();
  RunHooks quiet;
  // TwoThreadCount(0) gives 1 or 2 according to the machine. The counts must not depend on it, or
  // the byte comparison would pass on one machine and fail on another.
  const CheckResult result = CheckRegulation(buildings.BuildingLines, site, *reading.setup, *counts,
                                             quiet, TwoThreadCount(0), conditions);
  EXPECT_TRUE(result.checked());
  DxfItems study{NorthComment(90.0)};
  const DxfItems drawn = DrawCheckStudy(result, *reading.setup, buildings.exportedText);
  study.insert(study.end(), drawn.begin(), drawn.end());
  return DxfFileBytes(study);
}

TEST(CheckPage, AWholeCheckInsertsTheCommandLinesStudyAndShowsItsVerdict) {
  CheckSetup s("check_whole");
  s.ready();
  WindowModel& m = s.m();
  EXPECT_EQ(m[ControlId::CheckSiteState].caption, "指示済み（4 辺）");
  ASSERT_TRUE(s.select({s.on("道路")[0], s.on("水路")[0]}, ControlId::PickCheckStrips));
  EXPECT_EQ(m[ControlId::CheckStripCount].caption, "2 件");
  // Typed keys are added to the text already there. The field starts at "0", so without clearing
  // it first the result would be "01.5" and not "1.5".
  ASSERT_TRUE(m.setText(ControlId::CheckSiteLower, ""));
  ASSERT_TRUE(m.typeKeys(ControlId::CheckSiteLower, "1.5m"));  // the unit is not taken
  EXPECT_EQ(m[ControlId::CheckSiteLower].text, "1.5");
  // Taken after the picks, so that typedSince returns what the run alone typed and not the SELECT
  // commands before it.
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunCheck));

  // The escape character cancels a command still open and each \r is Enter. The star before the
  // file name makes -INSERT place separate entities instead of one block; 0,0 is the insertion
  // point, 1 the scale and 0 the rotation.
  const std::string insert = "\x1b-INSERT *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r";
  EXPECT_EQ(s.typedSince(before), insert);
  EXPECT_TRUE(s.cad.unknown().empty());
  const std::string fixture = test::Fixture("check_page.dxf");
  SiteConditions conditions{
      {LayerSegments(fixture, "道路"), LayerSegments(fixture, "水路")}, 1.5, {}, {}};
  EXPECT_EQ(test::FileBytes(s.files().exchange),
            CommandLineStudy(s.dir / "dxfnow.dxf", conditions));
  // The command line itself is run on the same drawing by tests/window_check_cli.sh, which
  // compares its study with the one inserted here.
  if (const char* keep = std::getenv("UMBRA_WINDOW_STUDY")) {
    const std::filesystem::path kept = keep;
    std::filesystem::create_directories(kept.parent_path());
    std::filesystem::copy_file(s.files().exchange, kept,
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_FALSE(s.onLayer(kCheckLayer).empty());
  // The tower's shadow lasts about 3.5 hours on the 5 m line: (二) allows less than 4.
  ASSERT_EQ(s.ui.shown.size(), 1u);
  EXPECT_EQ(s.ui.shown[0].second, kCheckCaption);
  const std::string& text = s.ui.shown[0].first;
  EXPECT_TRUE(text.starts_with("判定：")) << text;
  EXPECT_NE(text.find("5mライン 最大 "), std::string::npos) << text;
  EXPECT_NE(text.find("verdict    "), std::string::npos) << text;
  // The caption must agree with the message box. "判定：不適合" does not start with "判定：適合", so the
  // prefix tells the two verdicts apart.
  EXPECT_EQ(m[ControlId::CheckStatus].caption, text.starts_with("判定：適合") ? "適合" : "不適合");
  EXPECT_EQ(s.ui.restored, s.ui.minimised);
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunCheck].enabled);
  EXPECT_FALSE(m[ControlId::StopCheck].enabled);
}

TEST(CheckPage, EscapeAtEachPickKeepsWhatWasPicked) {
  const ControlId picks[] = {ControlId::PickCheckSite, ControlId::PickCheckStrips};
  for (ControlId button : picks) {
    SCOPED_TRACE(FormName(button));
    CheckSetup s("check_escape");
    s.ready();
    WindowModel& m = s.m();
    // Gives the page one strip as well as the site, so that both picks have an earlier value to
    // lose.
    ASSERT_TRUE(s.select(s.on("道路"), ControlId::PickCheckStrips));
    const std::size_t entities = s.cad.drawing().entities().size();
    const int minimised = s.ui.minimised;
    s.cad.Idle(300).PressEscape();
    ASSERT_TRUE(m.click(button));
    // Nothing follows the SELECT: once Escape has ended the selection, the page sends the CAD no
    // further text.
    EXPECT_TRUE(s.cad.received().ends_with("SELECT ")) << s.cad.received();
    EXPECT_EQ(m[ControlId::CheckSiteState].caption, "指示済み（4 辺）");
    EXPECT_EQ(m[ControlId::CheckStripCount].caption, "1 件");
    EXPECT_EQ(s.cad.drawing().entities().size(), entities);
    EXPECT_EQ(s.ui.minimised, minimised + 1);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
    EXPECT_TRUE(s.ui.shown.empty());
    EXPECT_FALSE(m.busy());
  }
}

// Two roads at a crossing, drawn as polylines that share a corner, are two strips.
TEST(CheckPage, StripsThatShareACornerAreCountedApart) {
  CheckSetup s("check_crossing");
  s.ready();
  // Strips are counted by outline and not by connected lines: each road closes on itself in
  // drawing order, which keeps the two apart at the shared corner.
  ASSERT_TRUE(s.select({s.on("道路")[0], s.on("道路2")[0]}, ControlId::PickCheckStrips));
  EXPECT_TRUE(s.ui.shown.empty()) << s.ui.shown[0].first;
  EXPECT_EQ(s.m()[ControlId::CheckStripCount].caption, "2 件");
}

TEST(CheckPage, PicksThatAreNotClosedOutlinesAreRefusedNamingWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> layers;  // what the person selects
    ControlId button;
    std::string why;   // in the message
    // A refused site pick drops the earlier site and the strips with it (未指示, 0 件), while a
    // refused strips pick leaves both as they were (指示済み, 1 件).
    const char* site;  // the site's state afterwards
    const char* strips;
  };
  const Case cases[] = {
      {"an open fence as the site",
       {"塀"},
       ControlId::PickCheckSite,
       "a line ends at (0, -2000) without meeting another",
       "未指示",
       "0 件"},
      {"two outlines as the site",
       {"道路", "水路"},
       ControlId::PickCheckSite,
       "outlines apart from each other",
       "未指示",
       "0 件"},
      {"a road and an open fence as the strips",
       {"道路", "塀"},
       ControlId::PickCheckStrips,
       "a line ends at (0, -2000) without meeting another",
       "指示済み（4 辺）",
       "1 件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckSetup s("check_refused");
    s.ready();
    WindowModel& m = s.m();
    // The strip picked beforehand gives the expected counts a meaning: 1 件 is kept, 0 件 is
    // dropped. After ready() alone the count would be 0 either way.
    ASSERT_TRUE(s.select(s.on("道路"), ControlId::PickCheckStrips));
    std::vector<std::string> handles;
    for (const std::string& layer : c.layers)
      for (const std::string& h : s.on(layer)) handles.push_back(h);
    ASSERT_TRUE(s.select(handles, c.button));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_NE(s.ui.shown[0].first.find(c.why), std::string::npos) << s.ui.shown[0].first;
    EXPECT_EQ(s.ui.shown[0].second, kCheckCaption);
    EXPECT_EQ(m[ControlId::CheckSiteState].caption, c.site);
    EXPECT_EQ(m[ControlId::CheckStripCount].caption, c.strips);
    EXPECT_EQ(s.ui.restored, s.ui.minimised);
  }
}

TEST(CheckPage, ARunThatCannotStartSaysWhyAndTypesNothing) {
  struct Case {
    const char* name;
    std::function<void(CheckSetup&)> set;
    std::string shown;
  };
  // In the last case the keys 1..5 are added to the "0" the field holds, which is why the message
  // quotes 01..5.
  const Case cases[] = {
      {"no zone chosen",
       [](CheckSetup& s) { s.m().controls().setItemIndex(ControlId::CheckZone, -1); },
       "用途地域を選択してください．"},
      {"no site picked",
       [](CheckSetup& s) {
         // The site is lost through a refused pick: the open fence clears it. The refusal shows a
         // message of its own, which is removed so that only the run's message is compared.
         s.cad.Idle(300).Select(s.on("塀"), TAcadPoint{1, 1, 0});
         s.m().click(ControlId::PickCheckSite);
         s.ui.shown.clear();
       },
       "敷地が指示されていません．「敷地指示」で敷地の外形を選択してください．"},
      {"a lower site that is no number",
       [](CheckSetup& s) { s.m().typeKeys(ControlId::CheckSiteLower, "1..5"); },
       "敷地の低さ：「01..5」は 0 以上の数値ではありません．"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckSetup s("check_cannot");
    s.ready();
    c.set(s);
    const std::size_t before = s.mark();
    ASSERT_TRUE(s.m().click(ControlId::RunCheck));
    EXPECT_EQ(s.ui.texts(), std::vector<std::string>{c.shown});
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_FALSE(s.m().busy());
  }
}

TEST(CheckPage, AStopInTheRunInsertsNothingAndShowsNoVerdict) {
  CheckSetup s("check_stop");
  s.ready();
  WindowModel& m = s.m();
  bool stopped = false;
  // The hook is called when the run lets the window process events, which is how a click can
  // arrive while RunCheck's own click has not returned yet.
  s.ui.onPump = [&] {
    // Skips events outside a run and after the stop has been taken. stopped holds the click's
    // result, so a stop that was refused is tried again at the next pump.
    if (stopped || !m.busy()) return;
    EXPECT_FALSE(m.click(ControlId::RunCheck));  // one run at a time
    stopped = m.click(ControlId::StopCheck);
  };
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::RunCheck));
  EXPECT_TRUE(stopped);
  EXPECT_EQ(s.typedSince(before), "");
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_TRUE(s.onLayer(kCheckLayer).empty());
  EXPECT_EQ(m[ControlId::CheckStatus].caption, "中止しました．");
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::RunCheck].enabled);
  EXPECT_FALSE(m[ControlId::StopCheck].enabled);
}

TEST(CheckPage, TheCadGoneBeforeTheStudyIsInsertedIsToldWithTheVerdict) {
  CheckSetup s("check_cad_gone");
  s.ready();
  // Closing at the word -INSERT lets the computation finish first, so there is a verdict to tell
  // but no drawing to put the study in.
  s.cad.CloseOnWord("-INSERT");
  ASSERT_TRUE(s.m().click(ControlId::RunCheck));
  EXPECT_TRUE(s.cad.closed());
  ASSERT_EQ(s.ui.shown.size(), 1u);
  const std::string& text = s.ui.shown[0].first;
  // The failed drawing comes first and the verdict after it, in a single box, so the result of the
  // run is not lost with the CAD.
  EXPECT_TRUE(text.starts_with(std::string("検討図は作図されていません：") + test::kNoCad)) << text;
  EXPECT_NE(text.find("判定："), std::string::npos) << text;
  EXPECT_FALSE(s.m().busy());
}

TEST(CheckPage, ThePagesValuesComeBackAfterARestart) {
  CheckSetup s("check_settings");
  WindowModel& first = s.open();
  // A first run: no zone, so neither option nor plane to choose; no lower site.
  EXPECT_EQ(first[ControlId::CheckZone].itemIndex, -1);
  EXPECT_TRUE(first[ControlId::CheckPlane].items.empty());
  EXPECT_EQ(first[ControlId::CheckSiteLower].text, "0");
  EXPECT_FALSE(first[ControlId::CheckHokkaido].checked);
  const int zone = ItemNamed(first[ControlId::CheckZone], "第一種住居地域");
  // The zone comes before the other choices because it fills the lists of options and planes; the
  // plane list is empty until then.
  ASSERT_TRUE(first.choose(ControlId::CheckZone, zone));
  EXPECT_EQ(first[ControlId::CheckOption].items, (std::vector<std::string>{"（一）", "（二）"}));
  EXPECT_EQ(first[ControlId::CheckPlane].items, (std::vector<std::string>{"4", "6.5"}));
  ASSERT_TRUE(first.choose(ControlId::CheckOption, 1));
  ASSERT_TRUE(first.choose(ControlId::CheckPlane, 1));
  ASSERT_TRUE(first.setChecked(ControlId::CheckHokkaido, true));
  ASSERT_TRUE(first.setText(ControlId::CheckSiteLower, "2.5"));
  WindowModel& again = s.restart();
  EXPECT_EQ(again[ControlId::CheckZone].itemIndex, zone);
  EXPECT_EQ(again[ControlId::CheckOption].itemIndex, 1);
  EXPECT_EQ(again[ControlId::CheckPlane].items, (std::vector<std::string>{"4", "6.5"}));
  EXPECT_EQ(again[ControlId::CheckPlane].itemIndex, 1);
  EXPECT_TRUE(again[ControlId::CheckHokkaido].checked);
  EXPECT_EQ(again[ControlId::CheckSiteLower].text, "2.5");
  // A zone with a single plane: the plane's choice comes within its items.
  ASSERT_TRUE(again.choose(ControlId::CheckZone,
                           ItemNamed(again[ControlId::CheckZone], "第一種低層住居専用地域")));
  EXPECT_EQ(again[ControlId::CheckPlane].items, (std::vector<std::string>{"1.5"}));
  // Plane index 1 does not exist in the new list of one item, so it becomes 0, while the option
  // keeps its index 1.
  EXPECT_EQ(again[ControlId::CheckPlane].itemIndex, 0);
  EXPECT_EQ(again[ControlId::CheckOption].itemIndex, 1);
}

// The zone is kept by its key, so that a file stays right whatever the table's order; a key
// the table does not hold, an index (as no key), or nothing keeps no zone chosen.
TEST(CheckPageSettings, TheZoneIsKeptByItsKey) {
  const std::vector<RegulatedZone>& zones = BuiltInZoneTable().table->zones;
  const int last = static_cast<int>(zones.size()) - 1;
  struct Case {
    std::string youto;
    int read;
  };
  // The first and last keys cover both ends of the table. "0" would be a valid index but is no
  // key, so it gives -1 like the unknown and the empty texts.
  const Case cases[] = {{zones.front().key, 0}, {zones.back().key, last}, {"0", -1},
                        {"中高", -1},           {"", -1},                 {"commercial", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.youto);
    IniFile file;
    file.setValue("Kisei", "youto", c.youto);
    EXPECT_EQ(ReadSettings(file).kiseiYouto, c.read);
  }
  for (int index : {-1, 0, last}) {
    SCOPED_TRACE(index);
    SettingsValues values;
    values.kiseiYouto = index;
    IniFile file;
    WriteSettings(file, values);
    // -1 is written as an empty value and read back as -1, so having no zone chosen survives the
    // round trip as well as a zone does.
    EXPECT_EQ(file.value("Kisei", "youto"), index < 0 ? "" : zones[static_cast<std::size_t>(index)].key);
    EXPECT_EQ(ReadSettings(file).kiseiYouto, index);
  }
}

TEST(CheckPage, TheHokkaidoBoxFollowsTheLatitude) {
  struct Case {
    const char* degrees;
    const char* minutes;
    bool hokkaido;
  };
  // Hokkaido's southernmost point lies at 41°24′; Hakodate at 41°46′, Aomori city at 40°49′.
  const Case cases[] = {{"41", "24", true},
                        {"41", "23", false},
                        {"41", "46", true},
                        {"40", "49", false},
                        {"43", "3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.degrees) + ":" + c.minutes);
    ModelSetup s("check_hokkaido");
    WindowModel& m = s.open();
    // Both parts are set before the box is read, since the latitude comes from the two together:
    // 41 with 24 minutes ticks it, 41 with 23 does not.
    ASSERT_TRUE(m.setText(ControlId::LatitudeMinutes, c.minutes));
    ASSERT_TRUE(m.setText(ControlId::LatitudeDegrees, c.degrees));
    EXPECT_EQ(m[ControlId::CheckHokkaido].checked, c.hokkaido);
    // The person may change it afterwards.
    ASSERT_TRUE(m.setChecked(ControlId::CheckHokkaido, !c.hokkaido));
    EXPECT_EQ(m[ControlId::CheckHokkaido].checked, !c.hokkaido);
  }
  // A place chosen from the list sets the latitude, and the box follows it.
  ModelSetup s("check_hokkaido_place");
  WindowModel& m = s.open();
  const std::vector<std::string>& places = m[ControlId::PlaceList].items;
  auto place = [&](const char* name) {
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i].starts_with(name)) return static_cast<int>(i);
    return -1;
  };
  ASSERT_TRUE(m.choose(ControlId::PlaceList, place("北海道")));
  EXPECT_TRUE(m[ControlId::CheckHokkaido].checked);
  // Chosen in the same window, so the box has to lose the tick that the place before gave it.
  ASSERT_TRUE(m.choose(ControlId::PlaceList, place("青森")));
  EXPECT_FALSE(m[ControlId::CheckHokkaido].checked);
}

// Each case gives loose segments with the number of outlines and the fault expected. A fault goes
// with zero outlines even when a complete square is among the segments, so the caller gets all or
// nothing.
TEST(CheckPageInputs, ClosedOutlinesAreSplitAndAnOpenOneIsNamed) {
  auto line = [](double x1, double y1, double x2, double y2) {
    TLineEnt l;
    l.st = {x1, y1, 0};
    l.ed = {x2, y2, 0};
    return l;
  };
  // Sides in drawing order, bottom, right, top, left, each starting where the one before ends. The
  // swaps below break this order, which is what separates "drawn round" from "sides apart".
  auto square = [&](double x, double y, double side) {
    return std::vector<TLineEnt>{line(x, y, x + side, y), line(x + side, y, x + side, y + side),
                                 line(x + side, y + side, x, y + side), line(x, y + side, x, y)};
  };
  auto joined = [](std::vector<TLineEnt> a, const std::vector<TLineEnt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
    std::size_t outlines;
    std::string fault;
  };
  std::vector<TLineEnt> shuffled = joined(square(0, 0, 10), square(100, 0, 10));
  // Segments 0 to 3 are the first square and 4 to 7 the second. Swapping 1 and 6 exchanges the
  // first's right side with the second's top, so neither square can be read off in order and the
  // ends have to be matched.
  std::swap(shuffled[1], shuffled[6]);
  std::vector<TLineEnt> shuffled4 = square(0, 0, 10);
  std::swap(shuffled4[0], shuffled4[2]);
  std::vector<TLineEnt> sharing = joined(square(0, 0, 10), square(10, 10, 10));
  // Exchanges the two right sides. Four ends lie on (10, 10), two from each square, and with the
  // drawing order gone nothing says which belong together, hence the fault; the same squares drawn
  // round count as 2.
  std::swap(sharing[1], sharing[5]);
  // A segment of no length, as the point at (50, 50), is passed over: no outline and no fault. In
  // the cases with a line from the corner, the 3 lines are the square's two sides at (10, 10) and
  // the extra one.
  const Case cases[] = {
      {"nothing", {}, 0, ""},
      {"two squares, their sides interleaved", shuffled, 2, ""},
      {"a square and a point", joined(square(0, 0, 10), {line(50, 50, 50, 50)}), 1, ""},
      {"a square and an open line", joined(square(0, 0, 10), {line(50, 0, 60, 0)}), 0,
       "a line ends at (50, 0) without meeting another"},
      {"a square's sides apart with a branch", joined(shuffled4, {line(10, 10, 20, 20)}), 0,
       "3 lines meet at (10, 10)"},
      {"two squares sharing a corner, each drawn round",
       joined(square(0, 0, 10), square(10, 10, 10)), 2, ""},
      {"two squares sharing a corner, their sides apart", sharing, 0,
       "4 lines meet at (10, 10)"},
      {"a square drawn round with a line from its corner",
       joined(square(0, 0, 10), {line(10, 10, 20, 20)}), 0, "3 lines meet at (10, 10)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutlineGroups split = GroupClosedOutlines(c.segments);
    EXPECT_EQ(split.outlines.size(), c.outlines);
    EXPECT_EQ(split.fault, c.fault);
  }
}

}  // namespace
}  // namespace umbra
