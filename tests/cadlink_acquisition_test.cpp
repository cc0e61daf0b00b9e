// tests/cadlink_acquisition_test.cpp — "取得" against the simulated CAD: the building edges,
// the two files kept, and taking a kept file again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/acquisition.h"
#include "cadsim_fixture.h"
#include "dxf/flatten.h"
#include "fixture_path.h"

namespace umbra {
namespace {

struct AcquireSetup : test::CadSetup {
  std::filesystem::path dir;
  AcquisitionFiles files;
  DxfTables tables;
  AcquiredBuildings buildings;
  int minimised = 0, restored = 0;
  AcquisitionWindow window{[this] { ++minimised; }, [this] { ++restored; }};

  explicit AcquireSetup(const std::string& name)
      : dir(test::ScratchDir(name)),
        files{dir / "Umbrafell.dxf", dir / "dxfnow.dxf", dir / "dxfpre.dxf"} {
    cad.drawing().Load(test::WriteTown(dir));
  }
  AcquireOutcome acquire(std::vector<std::string> handles) {
    cad.Idle(300).Select(std::move(handles), TAcadPoint{1, 1, 0});
    return AcquireBuildings(channel, files, tables, buildings, messages, window);
  }
};

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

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
  EXPECT_FALSE(std::filesystem::exists(s.files.previous));
  ASSERT_FALSE(s.buildings.exportedText.empty());
  EXPECT_EQ(s.buildings.exportedText.back(), "EOF");
  EXPECT_TRUE(s.cad.unknown().empty());

  AcquiredBuildings again;
  DxfTables tables;
  ASSERT_TRUE(ReuseAcquisition(s.files.current, tables, again));
  EXPECT_TRUE(SameEdges(again.BuildingLines, s.buildings.BuildingLines));
  EXPECT_EQ(again.exportedText, s.buildings.exportedText);
}

TEST(Acquisition, TwoThenThreeAcquisitionsRotateTheFiles) {
  AcquireSetup s("acquire_rotate");
  ASSERT_EQ(s.acquire({test::kWallA}), AcquireOutcome::Taken);
  const std::string first = Bytes(s.files.current);
  const AcquisitionMenu once = AcquisitionMenuState(s.files, s.buildings);
  EXPECT_TRUE(once.separator && once.useCurrent && !once.usePrevious);
  ASSERT_EQ(s.acquire({test::kWallB}), AcquireOutcome::Taken);
  EXPECT_TRUE(AcquisitionMenuState(s.files, s.buildings).usePrevious);
  const std::string second = Bytes(s.files.current);
  EXPECT_NE(first, second);
  EXPECT_EQ(Bytes(s.files.previous), first);
  ASSERT_EQ(s.acquire({test::kOutline}), AcquireOutcome::Taken);
  EXPECT_EQ(Bytes(s.files.previous), second);
  EXPECT_NE(Bytes(s.files.current), first);
}

TEST(Acquisition, NothingChangesWithoutASelection) {
  struct Case {
    const char* name;
    std::function<void(AcquireSetup&)> person;
  };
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
    EXPECT_EQ(AcquireBuildings(s.channel, s.files, s.tables, s.buildings, s.messages, s.window),
              AcquireOutcome::NothingTaken);
    EXPECT_TRUE(SameEdges(s.buildings.BuildingLines, before.BuildingLines));
    EXPECT_EQ(Bytes(s.files.current), current);
    EXPECT_FALSE(std::filesystem::exists(s.files.previous));
    EXPECT_EQ(s.restored, 2);
  }
}

TEST(Acquisition, OnlyATextIsTakenButGivesNoEdges) {
  AcquireSetup s("acquire_text");
  ASSERT_EQ(s.acquire({test::kLabel}), AcquireOutcome::Taken);
  EXPECT_TRUE(s.buildings.BuildingLines.empty());
  EXPECT_TRUE(std::filesystem::exists(s.files.current));
}

TEST(Acquisition, WithoutACadThePersonIsTold) {
  AcquireSetup s("acquire_no_cad");
  s.cad.CloseCad();
  s.desktop.sleep(10);
  EXPECT_EQ(AcquireBuildings(s.channel, s.files, s.tables, s.buildings, s.messages, s.window),
            AcquireOutcome::NoCad);
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].first, "有効な IJCAD が見つかりません．");
  EXPECT_EQ(s.messages.shown[0].second, "Penumbrix");
  EXPECT_EQ(s.minimised, 0);
}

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

}  // namespace
}  // namespace umbra
