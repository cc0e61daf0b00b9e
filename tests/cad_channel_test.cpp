// tests/cad_channel_test.cpp — cadlink's operations and the window's model over a host CAD
// that is no tree of windows: what they type, and what they make of the host's answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "cadlink/cad_values.h"
#include "cadlink/picking.h"
#include "cadsim_fixture.h"
#include "dxf/number_format.h"
#include "fixture_path.h"
#include "recording_channel.h"

namespace umbra {
namespace {

using test::RecordingChannel;
using Strings = std::vector<std::string>;

// Expected at the start of every pick and selection below: two Escapes, then a LASTPOINT value
// that none of the cases gives as an answer. The trailing space enters the value as Return would.
// Escape and L can share a literal because L is no hex digit; before the a of aREa the literal has
// to be split.
constexpr const char* kPlant = "\x1b\x1bLASTPOINT 123,456,789 ";
// Typed in both tests for true north. LUPREC is saved before it is raised to 8 and put back last,
// and the second getpoint takes p1 as its base, so the order matters. The strings are compared one
// by one: joining two of them fails the cases even if the text is the same.
const Strings kTrueNorthTyped = {
    "\x1b", "(setq luprecORG (getvar \"LUPREC\"))(setvar \"LUPREC\" 8)\r",
    "(setq p1 (getpoint \"\\n方位の基準点を指示: \"))\r",
    "(getpoint p1 \"\\n真北の方向を指示: \")\r", "\x1b", "(setvar \"LUPREC\" luprecORG)\r"};

// Whole coordinates come out without decimals, so the point 10, 20, 0 reads "10,20,0" as in the
// table.
std::string PointText(const TAcadPoint& p) {
  return FormatGeneral(p.x) + "," + FormatGeneral(p.y) + "," + FormatGeneral(p.z);
}

TEST(CadChannelHost, OperationsTypeTheirStringsAndReadTheAnswers) {
  struct Case {
    const char* name;
    // Sets the host's answers; it has to run before the operation does.
    std::function<void(RecordingChannel&)> host;
    std::function<std::string(RecordingChannel&)> run;  // the operation's outcome as text
    std::string want;
    Strings typed;
    // A case that leaves this out also checks that no pause was recorded.
    int paused = 0;
  };
  // Declared before the table because the export case's lambdas hold it by reference and run only
  // in the loop below.
  const std::filesystem::path folder = test::ScratchDir("host_channel");
  const std::string dir = test::PathText8(folder);
  const Case cases[] = {
      {"a point picked", [](RecordingChannel& c) { c.variables["LASTPOINT"] = {"10,20,0"}; },
       [](RecordingChannel& c) {
         TAcadPoint p;
         const int picked = PickPoint(c, "", p);
         return std::to_string(picked) + " " + PointText(p);
       },
       "1 10,20,0", {kPlant, "_iD\r"}},
      {"Escape at the pick", [](RecordingChannel& c) { c.waits = {kWaitCancelled}; },
       [](RecordingChannel& c) {
         // A cancelled wait gives 0, though the same two strings have been typed by then.
         TAcadPoint p;
         return std::to_string(PickPoint(c, "", p));
       },
       "0", {kPlant, "_iD\r"}},
      {"no CAD: nothing typed", [](RecordingChannel& c) { c.present = false; },
       [](RecordingChannel& c) {
         // A missing CAD gives -1, apart from the 0 of a cancelled pick.
         TAcadPoint p;
         return std::to_string(PickPoint(c, "", p));
       },
       "-1", {}},
      {"the drawing scale of the CAD found",
       [](RecordingChannel& c) {
         c.known = true;
         c.variables["DIMSCALE"] = {"250"};
       },
       [](RecordingChannel& c) { return ReadDrawingScale(c).value_or("none"); }, "250", {}},
      {"true north from two picks",
       [](RecordingChannel& c) { c.variables["LASTPOINT"] = {"5,5,0", "5,15,0"}; },
       [](RecordingChannel& c) {
         // The two LASTPOINT answers are used in turn: from 5,5 to 5,15 is straight up, hence
         // 90.0000 degrees.
         const std::optional<TrueNorthPick> pick = PickTrueNorth(c);
         return pick ? std::to_string(pick->result) + " " + pick->degrees : "none";
       },
       "1 90.0000", kTrueNorthTyped},
      {"the area of the last object",
       [](RecordingChannel& c) { c.history = "コマンド: aREa O LAST 面積 = 12.5, 周長 = 3"; },
       [](RecordingChannel& c) { return MeasureLastObjectArea(c); },
       "コマンド: aREa O LAST 面積 = 12.5, 周長 = 3", {"\x1b" "aREa O LAST "}, 100},
      {"a selection exported by the host",
       [&folder](RecordingChannel& c) {
         c.selection = 2;
         c.variables["LASTPOINT"] = {"1,1,0"};
         // Stands in for the host's export: the file appears while DXFOUT is being typed, so it is
         // there when the operation goes on to read it.
         c.onType = [&folder](std::string_view text) {
           if (text.starts_with("DXFOUT ")) {
             test::WriteResult(folder / "x.dxf");
           }
         };
       },
       [&folder](RecordingChannel& c) {
         DxfTables tables;
         test::Messages messages;
         const SelectionExport target{folder / "x.dxf", tables, messages};
         return std::to_string(SelectAndExport(c, target, kExportPause));
       },
       "2",
       {kPlant, "SELECT ", "FILEDIA 0 ", "DXFOUT " + dir + "/x.dxf\rO P \rV 2000 16\r",
        "FILEDIA 1 "},
       kExportPause},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new channel for each case, so typed strings and pauses don't carry over.
    RecordingChannel host;
    c.host(host);
    EXPECT_EQ(c.run(host), c.want);
    EXPECT_EQ(host.typed, c.typed);
    EXPECT_EQ(host.paused, c.paused);
  }
}

// The window's model knows nothing of the host behind its channel.
TEST(CadChannelHost, TheWindowRunsItsCommandsOverIt) {
  struct Case {
    const char* name;
    std::function<void(RecordingChannel&)> host;
    ControlId button;
    ControlId box;
    // With no CAD the box reads 200, so the 250 of the next case can only come from DIMSCALE.
    std::string text;  // the box's text afterwards
    Strings shown;
    Strings typed;
  };
  const Case cases[] = {
      {"no CAD for the drawing scale", [](RecordingChannel& c) { c.present = false; },
       ControlId::ReadDrawingScale, ControlId::DrawingScale, "200", {test::kNoCad}, {}},
      {"the drawing scale",
       [](RecordingChannel& c) {
         c.known = true;
         c.variables["DIMSCALE"] = {"250"};
       },
       ControlId::ReadDrawingScale, ControlId::DrawingScale, "250", {}, {}},
      {"true north",
       [](RecordingChannel& c) { c.variables["LASTPOINT"] = {"0,0,0", "-10,0,0"}; },
       ControlId::PickTrueNorth, ControlId::TrueNorth, "180.0000", {}, kTrueNorthTyped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir = test::ScratchDir("host_model");
    test::RecordingUi ui;
    RecordingChannel host;
    c.host(host);
    WindowModel m(ui, host,
                  {dir, dir, dir / "Umbrafell.ini", dir / "kage_ido.txt", dir / "Umbrafell.dxf",
                   dir / "dxfnow.dxf", dir / "dxfpre.dxf"});
    m.open();
    // The click returns true even when there is no CAD; success or failure shows only in the box
    // and the messages.
    EXPECT_TRUE(m.click(c.button));
    EXPECT_EQ(m[c.box].text, c.text);
    EXPECT_EQ(ui.texts(), c.shown);
    EXPECT_EQ(host.typed, c.typed);
  }
}

}  // namespace
}  // namespace umbra
