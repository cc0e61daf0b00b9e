// tests/cadlink_acquisition_test.cpp — "取得" against the simulated CAD: the building edges,
// the two files kept, and taking a kept file again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/acquisition.h"
#include "cadsim_fixture.h"
#include "dxf/flatten.h"
#include "dxf/reader.h"
#include "fixture_path.h"

namespace umbra {
namespace {

// Plays the person and the CAD in simulated time and checks what AcquireBuildings and
// ReuseAcquisition leave behind: the edges, the exchange, current and previous files, the messages
// and the window counters. An act is queued on the simulated CAD first, then the call under test
// runs and meets it while it waits. Acquisitions within one setup share its files and buildings,
// so a later one starts from what the earlier ones left; a new setup begins with its own drawing,
// loaded from the test town.
struct AcquireSetup : test::CadSetup {
  std::filesystem::path dir;
  AcquisitionFiles files;
  DxfTables tables;
  AcquiredBuildings buildings;
  int minimised = 0, restored = 0;
  // Both lambdas hold this, so a setup must stay where it was built: in a copy they would still
  // count into the original.
  AcquisitionWindow window{[this] { ++minimised; }, [this] { ++restored; }};

  // Members are initialised in the order they are declared, so dir has to stay above files, whose
  // three paths are built from it.
  explicit AcquireSetup(const std::string& name)
      : dir(test::ScratchDir(name)),
        files{dir / "Umbrafell.dxf", dir / "dxfnow.dxf", dir / "dxfpre.dxf"} {
    cad.drawing().Load(test::WriteTown(dir));
  }
  // The selection is queued before the call because AcquireBuildings returns only when the person
  // has answered. The point (1, 1, 0) matters as much as the handles: it replaces the sentinel in
  // LASTPOINT, and without it even a selected wall counts as nothing taken.
  AcquireOutcome acquire(std::vector<std::string> handles) {
    cad.Idle(300).Select(std::move(handles), TAcadPoint{1, 1, 0});
    return AcquireBuildings(channel, files, tables, buildings, messages, window);
  }
};

// Opened in binary so that line ends are compared as they stand on disk. A file that cannot be
// opened gives an empty string, which is why the tests ask for existence separately where it
// matters.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Order counts and the coordinates are compared exactly, with no tolerance: both lists are
// expected to come from the same exported text, so the same parsing must give the same numbers.
// Fields other than st, ed and atumi are not compared.
bool SameEdges(const std::vector<TLineEnt>& a, const std::vector<TLineEnt>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].st != b[i].st || a[i].ed != b[i].ed || a[i].atumi != b[i].atumi) return false;
  }
  return true;
}

TEST(Acquisition, TheSelectionBecomesBuildingEdgesAndTheCurrentFile) {
  AcquireSetup s("acquire");
  ASSERT_EQ(s.acquire({test::kWallA, test::kOutline}), AcquireOutcome::Taken);
  EXPECT_EQ(s.minimised, 1);
  EXPECT_EQ(s.restored, 1);
  // A thick line gives its foot, its top and two vertical edges; the square's sides stay.
  EXPECT_EQ(s.buildings.BuildingLines.size(), 4u + 4u);
  EXPECT_EQ(Bytes(s.files.current), Bytes(s.files.exchange));
  // A first acquisition has no current file to move aside, so no previous file may appear.
  EXPECT_FALSE(std::filesystem::exists(s.files.previous));
  ASSERT_FALSE(s.buildings.exportedText.empty());
  EXPECT_EQ(s.buildings.exportedText.back(), "EOF");
  // The simulated CAD keeps words it cannot interpret in unknown(); an empty list shows that the
  // typed commands were understood and not merely sent.
  EXPECT_TRUE(s.cad.unknown().empty());

  // Fresh tables and buildings, so that the edges compared below can come from the kept file and
  // from nowhere else.
  AcquiredBuildings again;
  DxfTables tables;
  ASSERT_TRUE(ReuseAcquisition(s.files.current, tables, again));
  EXPECT_TRUE(SameEdges(again.BuildingLines, s.buildings.BuildingLines));
  EXPECT_EQ(again.exportedText, s.buildings.exportedText);
}

// With A, B and O for the three exports, the pair (current, previous) goes from (A, none) to (B,
// A) to (O, B). Two generations are kept, so the third acquisition drops A.
TEST(Acquisition, TwoThenThreeAcquisitionsRotateTheFiles) {
  AcquireSetup s("acquire_rotate");
  ASSERT_EQ(s.acquire({test::kWallA}), AcquireOutcome::Taken);
  // The bytes are copied now because the next acquisition replaces this file.
  const std::string first = Bytes(s.files.current);
  const AcquisitionMenu once = AcquisitionMenuState(s.files, s.buildings);
  EXPECT_TRUE(once.separator && once.useCurrent && !once.usePrevious);
  ASSERT_EQ(s.acquire({test::kWallB}), AcquireOutcome::Taken);
  EXPECT_TRUE(AcquisitionMenuState(s.files, s.buildings).usePrevious);
  const std::string second = Bytes(s.files.current);
  // Without this difference the rotation checks that follow could pass on identical files.
  EXPECT_NE(first, second);
  EXPECT_EQ(Bytes(s.files.previous), first);
  ASSERT_EQ(s.acquire({test::kOutline}), AcquireOutcome::Taken);
  EXPECT_EQ(Bytes(s.files.previous), second);
  EXPECT_NE(Bytes(s.files.current), first);
}

// A successful acquisition comes first, so that there are edges and a current file to lose. The
// second run must leave both alone and must not rotate either: a previous file here would mean the
// files were moved before it was known that anything was taken.
TEST(Acquisition, NothingChangesWithoutASelection) {
  struct Case {
    const char* name;
    std::function<void(AcquireSetup&)> person;
  };
  // In the first row a wall is selected but no point is given, so LASTPOINT still holds the
  // planted sentinel; in the second the selection is broken off. Both have to end the same way.
  const Case cases[] = {
      {"the sentinel left in LASTPOINT", [](AcquireSetup& s) { s.cad.Select({test::kWallA}); }},
      {"Escape", [](AcquireSetup& s) { s.cad.Idle(200).PressEscape(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcquireSetup s("acquire_nothing");
    ASSERT_EQ(s.acquire({test::kWallA}), AcquireOutcome::Taken);
    const AcquiredBuildings before = s.buildings;
    const std::string current = Bytes(s.files.current);
    c.person(s);
    // Called directly, since s.acquire would queue a valid selection of its own.
    EXPECT_EQ(AcquireBuildings(s.channel, s.files, s.tables, s.buildings, s.messages, s.window),
              AcquireOutcome::NothingTaken);
    EXPECT_TRUE(SameEdges(s.buildings.BuildingLines, before.BuildingLines));
    EXPECT_EQ(Bytes(s.files.current), current);
    EXPECT_FALSE(std::filesystem::exists(s.files.previous));
    // One restore from the successful run and one from this run: the window comes back after a
    // cancelled selection too.
    EXPECT_EQ(s.restored, 2);
  }
}

// Taken means that something was exported, not that there are edges. A caller has to allow for an
// empty BuildingLines after a successful acquisition.
TEST(Acquisition, OnlyATextIsTakenButGivesNoEdges) {
  AcquireSetup s("acquire_text");
  ASSERT_EQ(s.acquire({test::kLabel}), AcquireOutcome::Taken);
  EXPECT_TRUE(s.buildings.BuildingLines.empty());
  EXPECT_TRUE(std::filesystem::exists(s.files.current));
}

TEST(Acquisition, WithoutACadThePersonIsTold) {
  AcquireSetup s("acquire_no_cad");
  s.cad.CloseCad();
  // Closing is an act in simulated time, so the clock has to move before the CAD is really gone.
  s.desktop.sleep(10);
  EXPECT_EQ(AcquireBuildings(s.channel, s.files, s.tables, s.buildings, s.messages, s.window),
            AcquireOutcome::NoCad);
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].first, "有効な IJCAD が見つかりません．");
  EXPECT_EQ(s.messages.shown[0].second, "Penumbrix");
  // The CAD is looked for before the window is minimised; otherwise the window would be put away
  // with nothing to bring it back.
  EXPECT_EQ(s.minimised, 0);
}

// The text "kept" stands for an earlier acquisition: a reuse that fails must not clear or
// overwrite what the caller already holds. The second file is well formed but has no entities, and
// is refused like the missing one.
TEST(Acquisition, AMissingOrEmptyKeptFileIsNotTaken) {
  const std::filesystem::path dir = test::ScratchDir("reuse_missing");
  DxfTables tables;
  AcquiredBuildings buildings;
  buildings.exportedText = {"kept"};
  EXPECT_FALSE(ReuseAcquisition(dir / "dxfpre.dxf", tables, buildings));
  std::ofstream(dir / "empty.dxf") << "  0\r\nEOF\r\n";
  EXPECT_FALSE(ReuseAcquisition(dir / "empty.dxf", tables, buildings));
  EXPECT_EQ(buildings.exportedText, std::vector<std::string>{"kept"});
}

// A building drawn as a block reference used to give no edge at all.
TEST(Acquisition, ABuildingDrawnAsABlockReferenceIsTakenAndCounted) {
  AcquireSetup s("acquire_block");
  ASSERT_TRUE(s.cad.drawing().DefineBlock("part", test::Fixture("lines.dxf")));
  // Placed at (10, 20) with scale 2 and no turn, the first line's end at x = 10000 lands at 10 + 2
  // × 10000 = 20010, and its start lands on the insertion point itself.
  const std::string ref = s.cad.drawing().AddReference("part", {{10, 20, 0}, 2.0L, 0.0L});
  ASSERT_EQ(s.acquire({ref}), AcquireOutcome::Taken);
  EXPECT_EQ(s.buildings.blockReferences, 1);
  ASSERT_EQ(s.buildings.BuildingLines.size(), 3u);  // the three LINEs of lines.dxf
  EXPECT_EQ(s.buildings.BuildingLines[0].st, (TAcadPoint{10, 20, 0}));
  EXPECT_EQ(s.buildings.BuildingLines[0].ed, (TAcadPoint{20010, 20, 0}));
  ASSERT_EQ(s.messages.shown.size(), 1u);  // the person is told the block was read
  EXPECT_EQ(s.messages.shown[0].first, "ブロック参照 1 個を展開して取得しました．");
  EXPECT_EQ(s.messages.shown[0].second, "Penumbrix");

  ASSERT_EQ(s.acquire({test::kWallA}), AcquireOutcome::Taken);
  // The count belongs to the latest acquisition and is not added up, so the 1 from the block is
  // gone.
  EXPECT_EQ(s.buildings.blockReferences, 0);
  EXPECT_EQ(s.messages.shown.size(), 1u);  // nothing said without a block
}

// An export that cannot be used is no acquisition: the person is told why, and the kept
// files and the buildings stay as they were.
TEST(Acquisition, AnExportWithACoordinateNoSiteHasIsRefused) {
  AcquireSetup s("acquire_far");
  ASSERT_EQ(s.acquire({test::kWallA}), AcquireOutcome::Taken);
  const AcquiredBuildings before = s.buildings;
  const std::string current = Bytes(s.files.current);
  ASSERT_TRUE(s.cad.drawing().InsertExploded(test::Fixture("far_vertex.dxf"), {}));
  // The refused export gives the same outcome as an empty selection; the message is what tells the
  // two apart.
  EXPECT_EQ(s.acquire({*s.cad.drawing().lastHandle()}), AcquireOutcome::NothingTaken);
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].first,
            "画層「建物」の図形の座標(1e+20)が±1e9 mmを超えています．このような敷地はありません．");
  EXPECT_TRUE(SameEdges(s.buildings.BuildingLines, before.BuildingLines));
  EXPECT_EQ(Bytes(s.files.current), current);
  EXPECT_FALSE(std::filesystem::exists(s.files.previous));
}

TEST(Acquisition, AKeptFileThatCannotBeUsedIsNotTakenAndThePersonIsTold) {
  struct Case { const char* fixture; const char* message; };
  // Each fixture is refused for a different reason, and one message has to name it. The title is
  // "DxfReport" here, whereas the acquisition's own notices above carry "Penumbrix".
  const Case cases[] = {
      {"cut_short.dxf", kDxfCutShortText},
      {"far_vertex.dxf", "画層「建物」の図形の座標(1e+20)が±1e9 mmを超えています．このような敷地はありません．"},
      {"block_extrusion.dxf",
       "画層「建物」のブロック参照「家」は押し出し方向が(0,0,1)ではありません．平面に置かれた参照だけを読みます．"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    DxfTables tables;
    AcquiredBuildings buildings;
    buildings.exportedText = {"kept"};
    test::Messages messages;
    EXPECT_FALSE(ReuseAcquisition(test::Fixture(c.fixture), tables, buildings, &messages));
    EXPECT_EQ(buildings.exportedText, std::vector<std::string>{"kept"});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, c.message);
    EXPECT_EQ(messages.shown[0].second, "DxfReport");
  }
  // The counterpart of the refused files: a kept file with usable block references is read, and
  // they are counted on this path as well as on a live acquisition.
  DxfTables tables;
  AcquiredBuildings buildings;
  ASSERT_TRUE(ReuseAcquisition(test::Fixture("block_town.dxf"), tables, buildings));
  EXPECT_EQ(buildings.blockReferences, 4);
  EXPECT_FALSE(buildings.BuildingLines.empty());
}

}  // namespace
}  // namespace umbra
