// tests/sky_inputs_test.cpp — the sky map style of each map type from the window's values:
// which key feeds which field, the map turn, and the texts a run cannot use.
#include <gtest/gtest.h>

#include <functional>

#include "app/sky_inputs.h"
#include "failure_text.h"

namespace umbra {
namespace {

// Both types are read from one set of values, so the shared keys must give the same fields twice
// while the radius, texts, intervals and table flags differ by type.
TEST(SkyMapStyleFrom, EachTypeReadsItsOwnKeys) {
  SettingsValues v;  // the first run's values
  v.layer.tenku = "T";
  v.layer.tmemori = "M";
  v.layer.thatch = "H";
  v.layer.tsansya = "S";
  v.layer.ttateiti = "P";
  // One flag is cleared for each type: type A must still get its triangle table and type B its
  // position table, so neither may read the other's key.
  v.kyusekiB = false;
  v.tateiti = false;
  v.ido1 = "35";
  v.ido2 = "41";
  v.ido3 = "22.5";
  v.tenkuTakasa = "1.5";
  struct Case {
    int type;
    double radius, text, scale, hatch;
    const char* scaleText;
    bool triangles, positions;
    double pitch;
  };
  // The pitch is in drawing units: 75 × 200 = 15000 for type A and 300 × 200 = 60000 for type B,
  // three radii at the drawing scale in both rows.
  const Case cases[] = {{kSkyTypeA, 25, 3, 0, 0, "0", true, false, 75 * 200.0},
                        {kSkyTypeB, 100, 10, 10, 2, "10", false, true, 300 * 200.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const SkyStyleReading r = SkyMapStyleFrom(v, c.type);
    ASSERT_TRUE(r.style) << test::LineOf(r.failure);
    const SkyMapStyle& s = *r.style;
    EXPECT_EQ(s.radius, c.radius);
    EXPECT_EQ(s.textHeight, c.text);
    EXPECT_EQ(s.scaleInterval, c.scale);
    EXPECT_EQ(s.scaleText, c.scaleText);
    EXPECT_EQ(s.hatchInterval, c.hatch);
    EXPECT_EQ(s.triangleTable, c.triangles);
    EXPECT_EQ(s.positionTable, c.positions);
    EXPECT_EQ(s.scale, 200);
    EXPECT_EQ(s.planeHeight, "1.5");
    // Joining the five names in a fixed order lets one comparison catch a swapped, missing or
    // repeated layer.
    EXPECT_EQ(s.layers.tenku + s.layers.tmemori + s.layers.thatch + s.layers.tsansya +
                  s.layers.ttateiti,
              "TMHSP");
    EXPECT_EQ(s.latitudeDegrees + "/" + s.latitudeMinutes + "/" + s.latitudeSeconds, "35/41/22.5");
    EXPECT_EQ(SkyBatchPitch(v, c.type), c.pitch);
  }
}

TEST(SkyMapStyleFrom, TurnFollowsTrueNorthWhenTicked) {
  struct Case {
    const char* north;
    bool kaiten;
    double turn, trueNorth;
  };
  // The turn is true north less 90 degrees, so 120 gives 30. Unticked, the turn is 0 but true
  // north still reads 120. A north that is no number is not refused: it falls back to 90, which
  // gives no turn.
  const Case cases[] = {{"120", true, 30, 120},
                        {"120", false, 0, 120},
                        {"90.0", true, 0, 90},
                        {"not a number", true, 0, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.north) + (c.kaiten ? " ticked" : " unticked"));
    SettingsValues v;
    v.makita = c.north;
    v.kaiten = c.kaiten;
    const SkyStyleReading r = SkyMapStyleFrom(v, kSkyTypeB);
    ASSERT_TRUE(r.style);
    EXPECT_EQ(r.style->rotate, c.kaiten);
    EXPECT_DOUBLE_EQ(r.style->turn, c.turn);
    EXPECT_DOUBLE_EQ(r.style->trueNorth, c.trueNorth);
  }
}

TEST(SkyMapStyleFrom, RefusesTextsItCannotUse) {
  struct Case {
    const char* name;
    std::function<void(SettingsValues&)> edit;
    int type;
    const char* commandLine;
  };
  // Each edit spoils one text of otherwise default values, and an empty command line means the
  // style must be accepted. "2a" shows that a leading digit is not enough, and the last row that
  // only the asked type's texts are checked.
  const Case cases[] = {
      {"empty radius", [](SettingsValues& v) { v.hankei = ""; }, kSkyTypeA,
       "type A radius: '' is not a number"},
      {"radius 0", [](SettingsValues& v) { v.hankeiB = "0"; }, kSkyTypeB,
       "type B radius: must be greater than 0"},
      {"drawing scale 0", [](SettingsValues& v) { v.syakudo = "0"; }, kSkyTypeB,
       "drawing scale: must be greater than 0"},
      {"hatch interval", [](SettingsValues& v) { v.hatchB = "2a"; }, kSkyTypeB,
       "type B hatch interval: '2a' is not a number"},
      {"type B's text height does not stop type A", [](SettingsValues& v) { v.mojiB = "x"; },
       kSkyTypeA, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsValues v;
    c.edit(v);
    const SkyStyleReading r = SkyMapStyleFrom(v, c.type);
    EXPECT_EQ(test::LineOf(r.failure), c.commandLine);
    // A reading holds a style exactly when it has no failure line.
    EXPECT_EQ(r.style.has_value(), std::string(c.commandLine).empty());
    // A refused setting ends the command line with the bad-input status.
    if (r.failure) {
      EXPECT_EQ(r.failure->kind, FailureKind::kBadInput);
    }
  }
}

TEST(SkyInputs, RecalculationProjectionAndMeasurementAgreeWithTheStyle) {
  SettingsValues v;
  v.makita = "120";
  v.tenkuTakasa = "1.5";
  const auto recalc = SkyRecalcInputFrom(v);
  ASSERT_TRUE(recalc);
  EXPECT_EQ(recalc->radiusA, 25);
  EXPECT_EQ(recalc->radiusB, 100);
  EXPECT_EQ(recalc->scale, 200);
  EXPECT_EQ(recalc->trueNorthDegrees, 120);
  EXPECT_EQ(recalc->planeHeight, "1.5");
  // Recalculation takes both radii at once, so a bad type B radius alone refuses the whole input.
  v.hankeiB = "x";
  EXPECT_FALSE(SkyRecalcInputFrom(v));

  struct Case {
    const char* plane;
    double drawingUnits;
  };
  // The plane height text is scaled by 1000 into drawing units, sign kept: "1.5" gives 1500. Text
  // that is no number counts as 0 here instead of failing.
  for (const Case& c : {Case{"1.5", 1500}, Case{"-0.5", -500}, Case{"高さ", 0}}) {
    SCOPED_TRACE(c.plane);
    // Taken without a check, so this relies on the default values being accepted for type B.
    SkyMapStyle s = *SkyMapStyleFrom(SettingsValues{}, kSkyTypeB).style;
    s.planeHeight = c.plane;
    s.trueNorth = 120;
    const SkyProjectionInput p = SkyProjectionInputFor(s, MakePoint(10, 20, 30), true);
    EXPECT_EQ(p.point, MakePoint(10, 20, 30));
    EXPECT_EQ(p.planeHeight, c.drawingUnits);
    // The style keeps the radius at paper size; projection and measurement both need it times the
    // drawing scale, 100 × 200 = 20000.
    EXPECT_EQ(p.radius, 100 * 200);
    EXPECT_EQ(p.trueNorthDegrees, 120);
    EXPECT_TRUE(p.drawing);
    const SkyMeasureInput m = SkyMeasureInputFor(s);
    EXPECT_EQ(m.radius, 100 * 200);
    EXPECT_EQ(m.scale, 200);
  }
}

}  // namespace
}  // namespace umbra
