// shadow/input_field.h — naming the window field whose text a run cannot use, in the words
// of the message box and of the command line.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "support/failure.h"
#include "geom/text.h"
#include "shadow/sun.h"

namespace umbra {

struct InputField {
  const char* label;  // as the window names it
  const char* word;   // as the command line names it
};

inline constexpr InputField kStartField{"開始時刻", "start time"};
inline constexpr InputField kEndField{"終了時刻", "end time"};
inline constexpr InputField kIntervalField{"間隔", "interval"};
inline constexpr InputField kPlaneField{"測定面の高さ", "measurement plane height"};
inline constexpr InputField kTextHeightField{"文字高さ", "text height"};

// The refusal of the field's text: a message box captioned with the application title that
// names the field as the window does, and the command line's line naming it in words.
inline Failure FieldRefusal(const InputField& field, const std::string& why,
                            const std::string& whyWords) {
  return {FailureKind::kBadInput, kApplicationTitle, std::string(field.label) + "：" + why,
          std::string(field.word) + ": " + whyWords};
}

// A reading (any result type with an optional Failure named failure) that refuses the field.
template <typename Reading>
Reading Refused(const InputField& field, const std::string& why, const std::string& whyWords) {
  Reading reading;
  reading.failure = FieldRefusal(field, why, whyWords);
  return reading;
}

// A reading that refuses the sun's inputs, as the sun names the field.
template <typename Reading>
Reading RefusedSun(const SunInputError& error) {
  Reading reading;
  reading.failure =
      Failure{FailureKind::kBadInput, kApplicationTitle, SunInputMessage(error), SunInputLine(error)};
  return reading;
}

template <typename Reading>
Reading RefusedNotANumber(const InputField& field, const std::string& text) {
  return Refused<Reading>(field, "「" + text + "」は数値ではありません．",
                          "'" + text + "' is not a number");
}

// A measurement plane below the ground and a text of no height are refused: the first
// refusal, or nothing.
template <typename Reading>
std::optional<Reading> RefusedPlaneOrTextHeight(double plane, double textHeight) {
  if (plane < 0)
    return Refused<Reading>(kPlaneField, "0 以上の値を入力してください．", "must not be negative");
  if (!(textHeight > 0))
    return Refused<Reading>(kTextHeightField, "0 より大きい値を入力してください．",
                            "must be greater than 0");
  return std::nullopt;
}

// The text as a finite 64-bit number, or nothing.
inline std::optional<double> FiniteNumber(const std::string& text) {
  const auto value = ParseReal(text);
  if (!value || !std::isfinite(static_cast<double>(*value))) return std::nullopt;
  return static_cast<double>(*value);
}

}  // namespace umbra
