// tests/cadlink_insertion_test.cpp — every feature's insertion command typed into the
// simulated CAD, and what lands in its drawing; the true-north picks and the drawing scale.
#include <gtest/gtest.h>

#include "app/result_insertion.h"
#include "cadlink/cad_values.h"
#include "cadlink/insertion.h"
#include "cadlink/picking.h"
#include "cadsim_fixture.h"
#include "fixture_path.h"

namespace umbra {
namespace {

using test::CadSetup;

// A fixture for typing insertion commands: the constructor writes a small result file, the test
// lets the channel insert it, and the simulated drawing is then asked what landed where. The two
// sides are checked together, the exact keystrokes in received() and the geometry they produced,
// since a command may look right and still place the result wrongly. Placed insertions also need
// the person's placement queued before the call.
struct InsertSetup : CadSetup {
  std::filesystem::path dir;
  std::filesystem::path exchange;
  // The file name is a parameter because it is typed as part of the command, and some tests need
  // names that the typing has to refuse or escape. dir must stay declared above exchange, which is
  // built from it.
  explicit InsertSetup(const std::string& name, const std::string& file = "Umbrafell.dxf")
      : dir(test::ScratchDir(name)), exchange(dir / file) {
    test::WriteResult(exchange);
  }
  // u8string() returns char8_t units, which do not convert to std::string by themselves; they are
  // copied one by one, so the result is UTF-8 like the text it is compared with.
  std::string path() const {
    const std::u8string p = exchange.u8string();
    return std::string(p.begin(), p.end());
  }
  // The pointers refer to entities inside the drawing, so they have to be used before anything
  // else is inserted or exploded. They keep the order of the drawing.
  std::vector<const sim::Entity*> onLayer(const std::string& layer) const {
    std::vector<const sim::Entity*> found;
    for (const sim::Entity& e : cad.drawing().entities()) {
      if (sim::LayerOf(e) == layer) found.push_back(&e);
    }
    return found;
  }
};

// What follows a successful placement: the object just placed is exploded, then the block
// definition, named after the file without its extension, is purged. The N declines to confirm
// each name, which would otherwise hold up the typing.
constexpr const char* kExplodeAndPurge =
    "\x1b"
    "EXPLODE SINGLE LAST \x1b-PURGE B Umbrafell\rN \x1b";

// The mixed upper and lower case in the command words is part of what is compared, so it must not
// be tidied here or in the command table.
TEST(InsertResult, EveryFeatureTypesItsOwnCommand) {
  using enum InsertFeature;
  struct Case {
    InsertFeature feature;
    const char* start;
    const char* after;              // what follows the path
    TAcadPoint lineStart, lineEnd;  // where the result's line lands
  };
  // Exploded results at (5000, 6000) turned 90 degrees where the row takes a point; placed
  // ones where the person puts them, (100, 200).
  const TAcadPoint origin{0, 0, 0}, x1000{1000, 0, 0}, at{5000, 6000, 0}, up{5000, 7000, 0},
      right{6000, 6000, 0}, placed{100, 200, 0}, placedEnd{1100, 200, 0};
  // Both strings have to outlive the cases, which hold pointers into them from c_str().
  const std::string b = std::string("\rS 1 R 0 ") + kExplodeAndPurge;
  // The sky map is placed turned to true north.
  const std::string turnedMap = std::string("\rS 1 R 90.000000000000\r") + kExplodeAndPurge;
  // The result's line runs from (0, 0) to (1000, 0). Turned 90 degrees at (5000, 6000) it ends at
  // (5000, 7000); unturned at the same point it ends at (6000, 6000). The sky map put down at
  // (100, 200) and turned ends at (100, 1200).
  const Case cases[] = {
      {TimeShadow, "\x1b-InSERT *", "\r0,0 1 0\r", origin, x1000},
      {PreviewDrawing, "\x1b-iNSERt ", b.c_str(), placed, placedEnd},
      {WallShadowOnWall, "\x1b-INSeRT *", "\r5000,6000\r1 90\r", at, up},
      {WallShadowPlaced, "\x1b-iNSErT ", b.c_str(), placed, placedEnd},
      {EqualTime, "\x1b-iNSERT *", "\r0,0 1 0\r", origin, x1000},
      {WallEqualOnWall, "\x1b-INSErT *", "\r5000,6000\r1 90\r", at, up},
      {WallEqualAtPoint, "\x1b-INSERt *", "\r5000,6000\r1 0 ", at, right},
      {SpecificPointTexts, "\x1b-iNsErT ", b.c_str(), placed, placedEnd},
      {BoundaryLines, "\x1b-INsert *", "\r0,0 1 0\r", origin, x1000},
      {SkyProjectionExploded, "\x1b-iNSERt *", "\r5000,6000\r1 0\r", at, right},
      {SkyProjectionPlaced, "\x1b-iNSERt ", b.c_str(), placed, placedEnd},
      {SkyMap, "\x1b-INSert ", turnedMap.c_str(), placed, {100, 1200, 0}},
      {SkyFactorTexts, "\x1b-InSeRT *", "\r5000,6000\r1 0\r", at, right},
      {PositionTable, "\x1b-INserT ", b.c_str(), placed, placedEnd},
      {BatchResults, "\x1b_-INseRT *", "\r5000.000000000000,6000.000000000000\r1.0 90.000000000000\r",
       at, up},
  };
  for (const Case& c : cases) {
    // The leading Escape is skipped so that the trace stays printable.
    SCOPED_TRACE(c.start + 1);
    InsertSetup s("insert_rows");
    const bool placedForm = InsertCommandOf(c.feature).form == InsertForm::Placed;
    // The exploded form carries its point in the typed text and needs nobody, so a placement is
    // queued for the placed form alone.
    if (placedForm) s.cad.Idle(1000).Place({100, 200, 0});
    // All rows receive the same point and angle; the row's own template decides which of them is
    // used. That is why some results stay at the origin or unturned although 90 degrees was
    // passed.
    EXPECT_EQ(InsertResult(s.channel, c.feature, s.exchange, {at, 90.0L}, s.messages), kWaitIdle);
    EXPECT_EQ(s.cad.received(), c.start + s.path() + c.after);
    EXPECT_TRUE(s.cad.unknown().empty());
    const auto lines = s.onLayer("KAGE_JIKOKU");
    ASSERT_EQ(lines.size(), 1u);
    const auto& line = std::get<TAcadLineBlk>(lines[0]->geometry);
    // Turning by 90 degrees goes through sine and cosine, whose rounding leaves tiny remainders,
    // so the coordinates are compared with a tolerance.
    EXPECT_NEAR(line.st.x, c.lineStart.x, 1e-9L);
    EXPECT_NEAR(line.st.y, c.lineStart.y, 1e-9L);
    EXPECT_NEAR(line.ed.x, c.lineEnd.x, 1e-9L);
    EXPECT_NEAR(line.ed.y, c.lineEnd.y, 1e-9L);
    // Neither form may leave a block definition behind, or a later insertion of the same name
    // could meet the old one.
    EXPECT_TRUE(s.cad.drawing().blocks().empty());
  }
  for (const InsertCommand& row : InsertCommands()) {
    // Addresses are compared, not contents: if two rows shared a feature, the lookup would return
    // one of them for both and the other row would fail here.
    EXPECT_EQ(&InsertCommandOf(row.feature), &row);  // one row per feature
  }
}

// A study may write its own row in its own file: the row is typed as it is written, whether
// the result is inserted as it is or saved first; the feature StudyOwn alone names no row and
// types nothing.
TEST(InsertResult, AStudysOwnRowIsTypedAsWritten) {
  // {x}, {y} and {r} are filled from the placement: (5000, 6000) and 90 turn the end of this row
  // into "\r5000,6000\r1 90\r". The second row has no placeholders, because the person supplies
  // the point.
  static constexpr InsertCommand kExploded{InsertFeature::StudyOwn, InsertForm::Exploded,
                                           "\x1b-INSERT *", "\r{x},{y}\r1 {r}\r"};
  static constexpr InsertCommand kPlaced{InsertFeature::StudyOwn, InsertForm::Placed,
                                         "\x1b-INSERT ", "\rS 1 R 0 "};
  struct Case {
    const InsertCommand* row;
    bool saveFirst;  // a line of 2000 saved over the result's line of 1000
    std::string after;
    TAcadPoint lineEnd;
  };
  // The third row proves the order of saving and inserting: the line of 2000 ends at 6000 + 2000 =
  // 8000, whereas the file written by the setup would have given 7000.
  const Case cases[] = {
      {&kExploded, false, "\r5000,6000\r1 90\r", {5000, 7000, 0}},
      {&kPlaced, false, std::string("\rS 1 R 0 ") + kExplodeAndPurge, {1100, 200, 0}},
      {&kExploded, true, "\r5000,6000\r1 90\r", {5000, 8000, 0}},
  };
  const InsertPlacement at{{5000, 6000, 0}, 90.0L};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    InsertSetup s("insert_own_row");
    if (c.row->form == InsertForm::Placed) s.cad.Idle(1000).Place({100, 200, 0});
    if (c.saveFirst) {
      DxfItems items;
      BeginDxfWithHidden2(items);
      AddLine(items, LineBetween("KAGE_JIKOKU", {0, 0, 0}, {2000, 0, 0}));
      EndDxf(items);
      EXPECT_EQ(SaveAndInsert(s.channel, s.exchange, items, *c.row, at, s.messages), kWaitIdle);
    } else {
      EXPECT_EQ(InsertResult(s.channel, *c.row, s.exchange, at, s.messages), kWaitIdle);
    }
    EXPECT_EQ(s.cad.received(), std::string(c.row->start) + s.path() + c.after);
    EXPECT_TRUE(s.cad.unknown().empty());
    const auto lines = s.onLayer("KAGE_JIKOKU");
    ASSERT_EQ(lines.size(), 1u);
    const auto& line = std::get<TAcadLineBlk>(lines[0]->geometry);
    EXPECT_NEAR(line.ed.x, c.lineEnd.x, 1e-9L);
    EXPECT_NEAR(line.ed.y, c.lineEnd.y, 1e-9L);
  }
  InsertSetup s("insert_own_feature");
  // Looked up by feature instead of being passed as a row, StudyOwn has no command text, so the
  // call fails before anything reaches the CAD.
  EXPECT_EQ(InsertResult(s.channel, InsertFeature::StudyOwn, s.exchange, at, s.messages),
            kWaitFailed);
  EXPECT_EQ(s.cad.received(), "");
}

// An export and insertions share one CAD session here, so settings changed for the export must not
// disturb the commands after it, and the inserted entities must join the loaded ones without
// replacing them.
TEST(InsertResult, AfterASelectionExportTheResultJoinsTheDrawing) {
  InsertSetup s("export_then_insert");
  s.cad.drawing().Load(test::WriteTown(s.dir));
  DxfTables tables;
  const SelectionExport target{s.dir / "selection.dxf", tables, s.messages};
  s.cad.Select({test::kWallA, test::kWallB}, TAcadPoint{10000, 0, 0});
  ASSERT_EQ(SelectAndExport(s.channel, target, kExportPause), 2);
  ASSERT_EQ(InsertResult(s.channel, InsertFeature::BatchResults, s.exchange,
                         {{20000, 30000, 0}, 180.0L}, s.messages),
            kWaitIdle);
  // The sim takes a scale as well, though the features insert at 1.
  s.channel.TypeCommand("\x1b-INSERT *" + s.path() + "\r0,0 2 0\r");
  EXPECT_TRUE(s.cad.unknown().empty());
  // Five entities come from the town, and each of the two insertions adds one line and one text.
  EXPECT_EQ(s.cad.drawing().entities().size(), 5u + 2u + 2u);
  const auto lines = s.onLayer("KAGE_JIKOKU");
  ASSERT_EQ(lines.size(), 2u);
  const auto& turned = std::get<TAcadLineBlk>(lines[0]->geometry);
  // Turned 180 degrees at (20000, 30000), the line of 1000 points backwards and ends at x = 19000.
  EXPECT_NEAR(turned.ed.x, 19000.0L, 1e-9L);
  EXPECT_NEAR(turned.ed.y, 30000.0L, 1e-9L);
  const auto& scaled = std::get<TAcadLineBlk>(lines[1]->geometry);
  EXPECT_EQ(scaled.ed, (TAcadPoint{2000, 0, 0}));
  const auto texts = s.onLayer("KAGE_MOJI");
  ASSERT_EQ(texts.size(), 2u);
  // The scale applies to text height as well: 250 × 2 = 500.
  EXPECT_DOUBLE_EQ(std::get<TTextBlk>(texts[1]->geometry).code40, 500.0);
  EXPECT_EQ(s.onLayer("建物").size(), 3u);
}

// A text needs its insertion point moved and its own angle changed. The text at (0, 1000) in the
// result turns to (-1000, 0), and adding (5000, 6000) gives (4000, 6000). Its height stays at 250
// because the scale is 1.
TEST(InsertResult, TextsTurnWithTheResult) {
  InsertSetup s("insert_texts");
  ASSERT_EQ(InsertResult(s.channel, InsertFeature::WallShadowOnWall, s.exchange,
                         {{5000, 6000, 0}, 90.0L}, s.messages),
            kWaitIdle);
  const auto texts = s.onLayer("KAGE_MOJI");
  ASSERT_EQ(texts.size(), 1u);
  const auto& text = std::get<TTextBlk>(texts[0]->geometry);
  EXPECT_NEAR(text.pt10.x, 4000.0L, 1e-9L);
  EXPECT_NEAR(text.pt10.y, 6000.0L, 1e-9L);
  EXPECT_DOUBLE_EQ(text.code50, 90.0);
  EXPECT_DOUBLE_EQ(text.code40, 250.0);
  EXPECT_EQ(text.str, "12:00");
}

// EXPLODE SINGLE LAST must not be typed after a cancel: nothing was placed, so LAST would be some
// older object of the person's drawing. The purge is still needed, since the insertion command had
// already defined the block.
TEST(InsertResult, APlacementCancelledIsNotExplodedButPurged) {
  InsertSetup s("insert_cancelled");
  s.cad.Idle(500).PressEscape();
  EXPECT_EQ(InsertResult(s.channel, InsertFeature::SkyMap, s.exchange, {}, s.messages),
            kWaitCancelled);
  // The empty placement gives an angle of zero, which this feature writes with twelve decimals.
  EXPECT_EQ(s.cad.received(),
            "\x1b-INSert " + s.path() + "\rS 1 R 0.000000000000\r\x1b-PURGE B Umbrafell\rN \x1b");
  EXPECT_TRUE(s.cad.drawing().entities().empty());
  EXPECT_TRUE(s.cad.drawing().blocks().empty());
  EXPECT_TRUE(s.cad.unknown().empty());
}

// Both results use the same file and therefore the same block name. The purge after the first
// insertion lets the second one define the block again from the file; both placements are queued
// up front and used one per call.
TEST(InsertResult, TwoPlacementsMakeTheSameBlockAnew) {
  InsertSetup s("insert_twice");
  s.cad.Place({0, 0, 0}).Place({0, 5000, 0});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(InsertResult(s.channel, InsertFeature::PositionTable, s.exchange, {}, s.messages),
              kWaitIdle);
  }
  EXPECT_EQ(s.onLayer("KAGE_JIKOKU").size(), 2u);
  // A remaining INSERT would mean that a placement was never exploded.
  for (const sim::Entity& e : s.cad.drawing().entities()) EXPECT_NE(sim::KindOf(e), "INSERT");
  EXPECT_TRUE(s.cad.drawing().blocks().empty());
}

TEST(InsertResult, RefusedWithoutTyping) {
  struct Case {
    const char* name;
    const char* file;
    bool closeCad;
    int messages;
  };
  // A line feed would end the typed path early, and a character that the code page lacks cannot be
  // typed at all. Those two are reported to the person; with no CAD this call returns its failure
  // without a message.
  const Case cases[] = {
      {"no CAD", "Umbrafell.dxf", true, 0},
      {"a line feed in the path", "two\nlines.dxf", false, 1},
      {"a character outside the code page", "résumé.dxf", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setup writes the result under the refused name, so a refusal is due to the path and not
    // to a missing file.
    InsertSetup s("insert_refused", c.file);
    if (c.closeCad) {
      s.cad.CloseCad();
      s.desktop.sleep(10);
    }
    EXPECT_EQ(InsertResult(s.channel, InsertFeature::TimeShadow, s.exchange, {}, s.messages),
              kWaitFailed);
    EXPECT_EQ(s.cad.received(), "");
    EXPECT_EQ(static_cast<int>(s.messages.shown.size()), c.messages);
  }
}

TEST(InsertResultAtLastPoint, TheExpressionDoublesBackslashesOnly) {
  InsertSetup s("insert_expression", "a\\b result.dxf");
  ASSERT_TRUE(s.channel.ActivateCad());
  // Gives LASTPOINT a known value, because the expression reads the point from the CAD itself and
  // none is passed in. The mark is taken afterwards to keep this typing out of the comparison.
  s.channel.TypeCommand("LASTPOINT 7,8,0 ");
  const std::size_t from = s.mark();
  EXPECT_EQ(InsertResultAtLastPoint(s.channel, s.exchange, s.messages), kWaitIdle);
  std::string doubled = s.path();
  // In an AutoLISP string a backslash starts an escape, so it has to be doubled; the blank in the
  // name needs nothing inside quotes. The first backslash alone is replaced, which presumes a
  // scratch directory written with forward slashes.
  doubled.replace(doubled.find('\\'), 1, "\\\\");
  EXPECT_EQ(s.typedSince(from),
            "(command \"-INSERT\" \"*" + doubled + "\" (getvar \"LASTPOINT\") 1.0 0.0)\r");
  EXPECT_TRUE(s.cad.unknown().empty());
  const auto lines = s.onLayer("KAGE_JIKOKU");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::get<TAcadLineBlk>(lines[0]->geometry).st, (TAcadPoint{7, 8, 0}));
}

// A quote would close the string early and leave the rest of the path to be read as code, so the
// path is refused with a message and nothing is typed.
TEST(InsertResultAtLastPoint, AQuoteInThePathIsRefused) {
  InsertSetup s("insert_expression_quote", "say \"hi\".dxf");
  ASSERT_TRUE(s.channel.ActivateCad());
  EXPECT_EQ(InsertResultAtLastPoint(s.channel, s.exchange, s.messages), kWaitFailed);
  EXPECT_EQ(s.cad.received(), "");
  EXPECT_EQ(s.messages.shown.size(), 1u);
}

TEST(PickTrueNorth, TwoPicksGiveTheDirectionAndThePrecisionComesBack) {
  struct Case {
    const char* name;
    std::function<void(sim::Cad&)> person;
    int want;
    const char* degrees;
    bool secondPrompt;
  };
  // The second row shows why the precision is raised: the angle of (0.00004, 1) is 89.9977
  // degrees, but with four decimals x would be shown as 0.0000 and the direction would come out as
  // 90.0000. In the last row the two points coincide, so there is no direction to compute.
  const Case cases[] = {
      {"straight up",
       [](sim::Cad& c) {
         c.Pick({1000, 1000, 0}).Pick({1000, 5000, 0});
       },
       kWaitIdle, "90.0000", true},
      {"eight decimals for the picks",
       [](sim::Cad& c) {
         c.Pick({0, 0, 0}).Pick({0.00004L, 1, 0});
       },
       kWaitIdle, "89.9977", true},
      {"Escape at the base point", [](sim::Cad& c) { c.Idle(300).PressEscape(); }, kWaitCancelled,
       "", false},
      {"one point twice: no direction",
       [](sim::Cad& c) {
         c.Pick({5, 5, 0}).Pick({5, 5, 0});
       },
       kWaitFailed, "", true},
  };
  const std::string lastPoint = "'SETVAR LASTPOINT\r\x1b";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadSetup s;
    c.person(s.cad);
    const std::optional<TrueNorthPick> pick = PickTrueNorth(s.channel);
    // A pick that is cancelled or fails still returns a value with its result; an empty optional
    // is kept for the case where no CAD was found.
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->result, c.want);
    EXPECT_EQ(pick->degrees, c.degrees);
    std::string typed =
        "\x1b(setq luprecORG (getvar \"LUPREC\"))(setvar \"LUPREC\" 8)\r"
        "(setq p1 (getpoint \"\\n方位の基準点を指示: \"))\r";
    if (c.secondPrompt) {
      typed += lastPoint + "(getpoint p1 \"\\n真北の方向を指示: \")\r" + lastPoint;
    }
    // The old precision is put back on every path, including Escape and the failed direction.
    // Otherwise the person's drawing would go on showing eight decimals.
    typed += "\x1b(setvar \"LUPREC\" luprecORG)\r";
    EXPECT_EQ(s.cad.received(), typed);
    EXPECT_EQ(s.cad.variable("LUPREC"), "4");
    EXPECT_TRUE(s.cad.unknown().empty());
  }
}

TEST(PickTrueNorth, NoCad) {
  CadSetup s;
  s.cad.CloseCad();
  s.desktop.sleep(10);
  EXPECT_FALSE(PickTrueNorth(s.channel));
  EXPECT_EQ(s.cad.received(), "");
}

// Reading the scale does not search for a CAD by itself. The first call returns nothing and types
// nothing, so the single SETVAR below belongs to the second.
TEST(ReadDrawingScale, OnlyFromTheCadFoundEarlier) {
  CadSetup s;
  s.cad.setVariable("DIMSCALE", "100");
  EXPECT_FALSE(ReadDrawingScale(s.channel));  // not found yet
  ASSERT_TRUE(s.channel.ActivateCad());
  EXPECT_EQ(ReadDrawingScale(s.channel), "100.0000");
  EXPECT_EQ(s.cad.received(), "'SETVAR DIMSCALE\r\x1b");
}

}  // namespace
}  // namespace umbra
