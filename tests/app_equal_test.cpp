// tests/app_equal_test.cpp — sessions on the equal-time page against the simulated CAD:
// the mesh-size preview under the check list, the equal-time diagram inserted as the
// command line writes it, its refusals, and a stop at each stage of the run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/control_settings.h"
#include "app/equal_inputs.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "app_fixture.h"
#include "duration/equal_time.h"
#include "dxf/writer.h"
#include "support/file_saving.h"

namespace umbra {
namespace {

using test::ModelSetup;

// The layer where the sessions look for the finished diagram. Only one refusal types anything into
// the layer box, so this has to stay equal to the name the window starts with.
constexpr const char* kLayer = "KAGE_TOUJI";
// The fastest evaluation choice (60 s, 1200 cells) keeps each run short.
constexpr int kSixtySeconds = 2;

// The window as the sessions start it: the walls taken, "60秒" chosen, only the durations
// given checked.
WindowModel& OpenWithWalls(ModelSetup& s, std::initializer_list<int> checked) {
  // The reference points into the fixture, which owns the model, so it must not be used after
  // s.restart() or once s is gone.
  WindowModel& m = s.open();
  EXPECT_TRUE(s.acquireWalls());
  EXPECT_TRUE(m.choose(ControlId::EqualEvaluation, kSixtySeconds));
  // Every item is set one way or the other, so a duration that the window checks by default cannot
  // slip into a run. With {0, 3} items 0 and 3 end up on and the rest off.
  for (int item = 0; item < kDurationItemCount; ++item) {
    bool on = false;
    for (int c : checked) on = on || c == item;
    EXPECT_TRUE(m.setItemChecked(ControlId::Durations, item, on));
  }
  return m;
}

// The setup the command line reads from the same values.
EqualTimeSetup SetupOf(const WindowModel& m) {
  // The controls are read at the moment of the call, so a session that changes one has to call
  // this again to get the matching setup.
  EqualTimeTexts texts = EqualTimeTextsFrom(SettingsFromControls(m.controls()));
  const EqualTimeReading reading = ReadEqualTime(texts);
  EXPECT_TRUE(reading.setup);
  return *reading.setup;
}

// The reference result: the drawing function is called directly on the lines the window took, with
// the setup read from its controls. The counts are new for each call, so nothing the window has
// counted can leak into the expected value.
EqualTimeResult ComputedAlone(const WindowModel& m) {
  RunHooks quiet;
  auto counts = std::make_unique<ShadowCounts>();
  return DrawToujikan5A(m.buildings().BuildingLines, SetupOf(m), m.buildings().exportedText,
                        *counts, quiet);
}

// The leading Escape ends whatever command is pending. The star before the path makes INSERT bring
// in separate entities instead of one block, which is why the polylines and texts can be counted
// on their layer afterwards. The rest answers the prompts: origin, scale 1, rotation 0.
std::string EqualInsertion(const ModelSetup& s) {
  return "\x1b-iNSERT *" + test::PathText8(s.files().exchange) + "\r0,0 1 0\r";
}

TEST(EqualTimeSession, TheDiagramLandsInTheDrawingAsTheCommandLineWritesIt) {
  ModelSetup s("equal_run");
  WindowModel& m = OpenWithWalls(s, {0, 3});  // 1.5Hr and 3.0Hr
  const EqualTimeResult want = ComputedAlone(m);
  // Without a contour the counts further down would compare nothing with nothing, so the session
  // stops here.
  ASSERT_GT(want.contours, 0);

  bool lockedDuringRun = false;
  // Runs at each event pump. Pumps outside a run are skipped, and during a run the last one
  // decides, since the flag is assigned and not accumulated.
  s.ui.onPump = [&] {
    if (!m.busy()) return;
    lockedDuringRun = m[ControlId::StopEqualTime].enabled && !m[ControlId::DrawEqualTime].enabled &&
                      !m[ControlId::DrawWalls].enabled && !m[ControlId::Acquire].enabled &&
                      !m[ControlId::DrawTimeShadows].enabled;
  };
  // Marked after the walls were taken, so what that step typed is left out of the comparison.
  const std::size_t before = s.mark();
  ASSERT_TRUE(m.click(ControlId::DrawEqualTime));
  EXPECT_TRUE(lockedDuringRun);
  EXPECT_EQ(s.typedSince(before), EqualInsertion(s));
  EXPECT_TRUE(s.cad.unknown().empty());
  EXPECT_TRUE(s.ui.shown.empty());
  EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(want.items));

  // A contour counts under either polyline kind; each comparison adds 0 or 1.
  int polylines = 0, texts = 0;
  for (const sim::Entity* e : s.onLayer(kLayer)) {
    polylines += sim::KindOf(*e) == "POLYLINE" || sim::KindOf(*e) == "LWPOLYLINE";
    texts += sim::KindOf(*e) == "TEXT";
  }
  EXPECT_EQ(polylines, want.contours);
  EXPECT_EQ(texts, want.contours + 1);  // a label each and the mesh size

  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, MeshSizeLabel(want.mesh.c));
  EXPECT_TRUE(m[ControlId::EqualStatus].caption.starts_with("所要時間 : "))
      << m[ControlId::EqualStatus].caption;
  for (ControlId name :
       {ControlId::Acquire, ControlId::DrawTimeShadows, ControlId::DrawWalls,
        ControlId::DrawEqualTime, ControlId::PickSkyMapA, ControlId::RecalculateSky}) {
    SCOPED_TRACE(FormName(name));
    EXPECT_TRUE(m[name].enabled);
  }
  EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
  EXPECT_FALSE(m[ControlId::Animate].enabled);
  EXPECT_EQ(m[ControlId::Progress].position, 0);
  EXPECT_FALSE(m.busy());
  EXPECT_EQ(m.fields().GB_kaisi, 8.0);
  EXPECT_EQ(m.fields().GB_owari, 16.0);
}

TEST(EqualTimeSession, RefusalsTypeNothingAndLeaveTheButtonsUsable) {
  // Each case spoils one condition once the walls are taken; the click must then give exactly one
  // message and type nothing.
  struct Case {
    const char* name;
    std::function<void(ModelSetup&)> before;  // after the walls were taken
    std::string message;
  };
  const Case cases[] = {
      {"no CAD any more",
       [](ModelSetup& s) {
         s.cad.CloseCad();
         s.desktop.sleep(10);
       },
       "有効な IJCADT が見つかりません．"},
      {"a start time that is no number",
       [](ModelSetup& s) { s.m().controls().setText(ControlId::StartTime, "8.x"); }, "開始時刻："},
      {"a layer name the result file cannot hold",
       [](ModelSetup& s) {
         s.m().controls().setText(ControlId::EqualTimeLayer, "等時間\xF0\x9F\x98\x80");
       },
       "画層 (等時間)"},
  };
  // Every case gets its own CAD and window, so a closed CAD or a spoiled text does not reach the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("equal_refused");
    WindowModel& m = OpenWithWalls(s, {0});
    c.before(s);
    const std::size_t before = s.mark();
    // Drops messages from the preparation, so that the single one expected below comes from the
    // click.
    s.ui.shown.clear();
    // The click itself succeeds, because the button is enabled; the refusal shows only in the
    // message.
    ASSERT_TRUE(m.click(ControlId::DrawEqualTime));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_TRUE(s.ui.shown[0].first.starts_with(c.message)) << s.ui.shown[0].first;
    EXPECT_EQ(s.ui.shown[0].second, "Penumbrix");
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_TRUE(s.onLayer(kLayer).empty());
    EXPECT_TRUE(m[ControlId::DrawEqualTime].enabled);
    EXPECT_TRUE(m[ControlId::Acquire].enabled);
    EXPECT_FALSE(m.busy());
  }
}

TEST(EqualTimeSession, AStopAtEachStageWritesNothingAndTheNextRunWorks) {
  struct Case {
    const char* name;
    // Whether the person clicks "中止" at this event of the run.
    std::function<bool(const WindowModel&)> stopNow;
  };
  // The status caption tells the stage. Durations are traced from the longest down, 3.0Hr before
  // 1.5Hr, so the last case stops when one duration is already finished and shows that a partial
  // result is not written either.
  const Case cases[] = {
      {"while the fine mesh is counted",
       [](const WindowModel& m) { return m[ControlId::EqualStatus].caption.starts_with("時刻"); }},
      {"while the longest checked duration is traced",
       [](const WindowModel& m) { return m[ControlId::EqualStatus].caption == "等時間：3.0Hr"; }},
      {"with the longer duration traced, in the shorter one",
       [](const WindowModel& m) { return m[ControlId::EqualStatus].caption == "等時間：1.5Hr"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelSetup s("equal_stop");
    WindowModel& m = OpenWithWalls(s, {0, 3});
    // A file that cannot be opened reads as an empty string, so the later comparison also holds
    // when no exchange file existed yet.
    const std::string exchangeBefore = test::FileBytes(s.files().exchange);
    bool stopped = false;
    s.ui.onPump = [&] {
      // Once the stop was accepted the hook does nothing more, so the run is stopped a single
      // time.
      if (!m.busy() || stopped || !c.stopNow(m)) return;
      EXPECT_FALSE(m.click(ControlId::DrawEqualTime));  // one run at a time
      // Takes the click's own result, so the assertion after the run proves both that the stage
      // was reached and that the stop button was enabled there.
      stopped = m.click(ControlId::StopEqualTime);
    };
    const std::size_t before = s.mark();
    ASSERT_TRUE(m.click(ControlId::DrawEqualTime));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(s.typedSince(before), "");
    EXPECT_EQ(test::FileBytes(s.files().exchange), exchangeBefore);
    EXPECT_TRUE(s.onLayer(kLayer).empty());
    EXPECT_TRUE(m[ControlId::DrawEqualTime].enabled);
    EXPECT_FALSE(m[ControlId::StopEqualTime].enabled);
    EXPECT_FALSE(m.runFlag());

    s.ui.onPump = nullptr;
    ASSERT_TRUE(m.click(ControlId::DrawEqualTime));
    // The mark still dates from before the stopped run, so this covers both runs: nothing from the
    // first and exactly one insertion from the second.
    EXPECT_EQ(s.typedSince(before), EqualInsertion(s));
    EXPECT_EQ(test::FileBytes(s.files().exchange), DxfFileBytes(ComputedAlone(m).items));
  }
}

TEST(EqualTimeSession, TheMeshSizePreviewFollowsTheFirstCheckedDurationAndTheChoice) {
  ModelSetup s("equal_preview");
  WindowModel& m = s.open();
  ASSERT_TRUE(m.choose(ControlId::Pages, kEqualTimePage));
  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, "");  // nothing taken: "等時間日影" is disabled

  ASSERT_TRUE(s.acquireWalls());
  // Leaves the page first, because the preview is expected on the change back to it.
  ASSERT_TRUE(m.choose(ControlId::Pages, kTimePage));
  // The coarse pass lets the window process events; no run may start and count into the
  // same mesh meanwhile.
  int pumps = 0;
  std::vector<bool> startedDuringPreview;
  s.ui.onPump = [&] {
    ++pumps;
    for (ControlId button :
         {ControlId::DrawEqualTime, ControlId::DrawWalls, ControlId::DrawTimeShadows})
      startedDuringPreview.push_back(m.click(button));
  };
  ASSERT_TRUE(m.choose(ControlId::Pages, kEqualTimePage));
  s.ui.onPump = nullptr;
  EXPECT_GT(pumps, 0);
  // All clicks must have been refused. The pump count above keeps this from passing on an empty
  // list, as each pump adds three entries.
  EXPECT_EQ(startedDuringPreview, std::vector<bool>(startedDuringPreview.size(), false));
  // Works the label out afresh from the controls as they stand at each call, so the same lambda
  // serves after every change below.
  auto expected = [&] {
    RunHooks quiet;
    auto counts = std::make_unique<ShadowCounts>();
    const std::optional<double> c =
        MeshSizePreview(m.buildings().BuildingLines, SetupOf(m), *counts, quiet);
    EXPECT_TRUE(c);
    return MeshSizeLabel(c.value_or(0.0));
  };
  const std::string thirtySeconds = expected();
  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, thirtySeconds);
  EXPECT_EQ(m.fields().GB_toujiidx, 0);
  EXPECT_EQ(m.fields().GB_hyoukaidx, 1);
  EXPECT_FALSE(m.busy());
  EXPECT_TRUE(m[ControlId::DrawEqualTime].enabled);

  // The same first item and choice: the label is not worked out again.
  m.controls().setCaption(ControlId::EqualMeshSize, "kept");
  // Item 5 comes after item 0, which stays the first one checked. The planted caption would be
  // overwritten by any new calculation.
  ASSERT_TRUE(m.setItemChecked(ControlId::Durations, 5, false));
  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, "kept");

  struct Step {
    const char* name;
    std::function<void()> act;
  };
  // The steps build on each other in one window, so their order matters: the second still has the
  // 60 second choice of the first. Even with nothing checked a size is expected, since expected()
  // requires a value.
  const Step steps[] = {
      {"a coarser choice", [&] { m.choose(ControlId::EqualEvaluation, kSixtySeconds); }},
      {"a longer first duration", [&] { m.setItemChecked(ControlId::Durations, 0, false); }},
      {"nothing checked",
       [&] {
         for (int item = 0; item < kDurationItemCount; ++item)
           m.setItemChecked(ControlId::Durations, item, false);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(m[ControlId::EqualMeshSize].caption, expected());
  }
  // With no duration checked the index reads -2 instead of an item's position.
  EXPECT_EQ(m.fields().GB_toujiidx, -2);
  EXPECT_NE(m[ControlId::EqualMeshSize].caption, thirtySeconds);

  // Taken anew: the next page change works it out again.
  m.controls().setCaption(ControlId::EqualMeshSize, "stale");
  ASSERT_TRUE(s.acquireWalls());
  ASSERT_TRUE(m.choose(ControlId::Pages, kTimePage));
  ASSERT_TRUE(m.choose(ControlId::Pages, kEqualTimePage));
  EXPECT_EQ(m[ControlId::EqualMeshSize].caption, expected());
}

}  // namespace
}  // namespace umbra
