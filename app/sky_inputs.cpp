// app/sky_inputs.cpp — which control feeds which input of the sky map drawings.
#include "app/sky_inputs.h"

#include "shadow/input_field.h"

namespace umbra {
namespace {

// The edits of one map type ("type A " or "type B " group of the first sky page).
struct TypeTexts {
  const char* group;  // as the window names the group
  const char* word;   // as the command line names the type
  // The text members refer into the SettingsValues handed to TypeOf, so a TypeTexts may be used
  // only while those settings live; the two table flags are copies.
  const std::string& radius;
  const std::string& text;
  const std::string& scale;
  const std::string& hatch;
  const std::string& pitch;
  bool triangleTable;
  bool positionTable;
};

TypeTexts TypeOf(const SettingsValues& v, int type) {
  if (type == kSkyTypeA)
    return {"type A", "type A", v.hankei, v.moji, v.memori, v.hatch, v.ikkatsuA, v.kyuseki,
            v.tateiti};
  return {"type B", "type B", v.hankeiB, v.mojiB, v.memoriB, v.hatchB, v.ikkatsuB, v.kyusekiB,
          v.tateitiB};
}

// A reading with only its failure set. label and why carry the window's wording, words and
// whyWords the command line's. The field is built from character pointers into label and words,
// which callers pass as temporaries, so those pointers hold only during this call.
SkyStyleReading Refuse(const std::string& label, const std::string& words, const std::string& why,
                       const std::string& whyWords) {
  SkyStyleReading reading;
  reading.failure = FieldRefusal({label.c_str(), words.c_str()}, why, whyWords);
  return reading;
}

SkyStyleReading NotANumber(const std::string& label, const std::string& words,
                           const std::string& text) {
  return Refuse(label, words, "「" + text + "」は数値ではありません．", "'" + text + "' is not a number");
}

}  // namespace

double SkyTrueNorth(const SettingsValues& values) {
  return FiniteNumber(values.makita).value_or(90.0);
}

// The first refusal ends the reading, in the order written below. All five texts are read as
// numbers before any sign is looked at: with radius "0" and text height "abc", the text height is
// the one refused.
SkyStyleReading SkyMapStyleFrom(const SettingsValues& values, int type) {
  const TypeTexts t = TypeOf(values, type);
  const std::string group = t.group, word = t.word;
  const auto radius = FiniteNumber(t.radius);
  if (!radius) return NotANumber(group + " 半径", word + " radius", t.radius);
  const auto text = FiniteNumber(t.text);
  if (!text) return NotANumber(group + " 文字", word + " text height", t.text);
  const auto scale = FiniteNumber(t.scale);
  if (!scale) return NotANumber(group + " 目盛", word + " scale interval", t.scale);
  const auto hatch = FiniteNumber(t.hatch);
  if (!hatch) return NotANumber(group + " ﾊｯﾁ", word + " hatch interval", t.hatch);
  const auto drawingScale = FiniteNumber(values.syakudo);
  if (!drawingScale) return NotANumber("図面の尺度", "drawing scale", values.syakudo);
  // Only the radius and the drawing scale must be above 0; the text height and both intervals pass
  // with any sign.
  if (!(*radius > 0))
    return Refuse(group + " 半径", word + " radius", "0 より大きい値を入力してください．",
                  "must be greater than 0");
  if (!(*drawingScale > 0))
    return Refuse("図面の尺度", "drawing scale", "0 より大きい値を入力してください．",
                  "must be greater than 0");

  SkyMapStyle s;
  s.radius = *radius;
  s.textHeight = *text;
  // The interval is kept both as typed and as a number.
  s.scaleText = t.scale;
  s.scaleInterval = *scale;
  s.hatchInterval = *hatch;
  s.scale = *drawingScale;
  // Passed on as typed: a plane height that is not a number is not refused here.
  s.planeHeight = values.tenkuTakasa;
  s.rotate = values.kaiten;
  // The turn is worked out from the north text itself, while trueNorth below falls back to 90 when
  // that text is not a number.
  s.turn = SkyMapTurn(values.makita, values.kaiten);
  s.trueNorth = SkyTrueNorth(values);
  s.triangleTable = t.triangleTable;
  s.positionTable = t.positionTable;
  s.layers.tenku = values.layer.tenku;
  s.layers.tmemori = values.layer.tmemori;
  s.layers.thatch = values.layer.thatch;
  s.layers.tsansya = values.layer.tsansya;
  s.layers.ttateiti = values.layer.ttateiti;
  s.latitudeDegrees = values.ido1;
  s.latitudeMinutes = values.ido2;
  s.latitudeSeconds = values.ido3;
  SkyStyleReading reading;
  reading.style = s;
  return reading;
}

// A pitch of 100 mm at a drawing scale of 200 gives 20000 drawing units.
std::optional<double> SkyBatchPitch(const SettingsValues& values, int type) {
  const auto pitch = FiniteNumber(TypeOf(values, type).pitch);
  const auto scale = FiniteNumber(values.syakudo);
  if (!pitch || !scale) return std::nullopt;
  return *pitch * *scale;
}

// Both radii must be numbers whichever type is in use, since the recalculation takes the two
// together. Unlike SkyMapStyleFrom, this gives no reason when it refuses and does not look at
// signs.
std::optional<SkyRecalcInput> SkyRecalcInputFrom(const SettingsValues& values) {
  const auto a = FiniteNumber(values.hankei);
  const auto b = FiniteNumber(values.hankeiB);
  const auto scale = FiniteNumber(values.syakudo);
  if (!a || !b || !scale) return std::nullopt;
  SkyRecalcInput input;
  input.radiusA = *a;
  input.radiusB = *b;
  input.scale = *scale;
  input.trueNorthDegrees = SkyTrueNorth(values);
  input.planeHeight = values.tenkuTakasa;
  return input;
}

}  // namespace umbra
