// app/input_filters.cpp — the filter table of the edit boxes.
#include "app/input_filters.h"

#include <array>

namespace umbra {

namespace {

// Decides for one key typed into a box, or into the window itself, whether it is taken and what
// Enter then does, all from one constant table. FilterKey finds the target's row, answers
// Backspace and Enter, and tests the character set last, so those two keys pass whatever set the
// row names. A target without a row gets the default verdict, and AcceptsAnyKey reports just that
// absence.
enum class Accepts { Digits, DigitsDot, DigitsDotMinus, DigitsDotEnter };

// With any action but MoveFocus, focusTo holds kWindowItself, the empty optional.
struct FilterRow {
  KeyTarget box;
  Accepts accepts;
  EnterAction enter;
  KeyTarget focusTo;
};

using enum EnterAction;
using enum Accepts;

// Enter leads from TrueNorth through the times to PlaneHeight, where it is discarded.
// LatitudeMinutes leads to LatitudeSeconds, which has no row and so takes any key. Keep one row
// per box, as a second would never be reached.
constexpr std::array kFilters{
    FilterRow{ControlId::LatitudeDegrees, Digits, MoveFocus, ControlId::LatitudeMinutes},
    FilterRow{ControlId::LatitudeMinutes, Digits, MoveFocus, ControlId::LatitudeSeconds},
    FilterRow{ControlId::TrueNorth, DigitsDotMinus, MoveFocus, ControlId::StartTime},
    FilterRow{ControlId::StartTime, DigitsDot, MoveFocus, ControlId::EndTime},
    FilterRow{ControlId::EndTime, DigitsDot, MoveFocus, ControlId::TimeStep},
    FilterRow{ControlId::TimeStep, DigitsDot, MoveFocus, ControlId::PlaneHeight},
    FilterRow{ControlId::PlaneHeight, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::PointsPlane, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::TextHeightA, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::TextHeightB, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::SkyHeight, DigitsDotMinus, Discard, kWindowItself},
    FilterRow{ControlId::SkyPlane, DigitsDotMinus, Handler, kWindowItself},
    FilterRow{ControlId::RadiusA, Digits, Discard, kWindowItself},
    FilterRow{ControlId::DrawingScale, Digits, Discard, kWindowItself},
    FilterRow{ControlId::HatchA, Digits, Discard, kWindowItself},
    FilterRow{ControlId::RadiusB, Digits, Discard, kWindowItself},
    FilterRow{ControlId::ScaleStepA, Digits, Discard, kWindowItself},
    FilterRow{ControlId::ScaleStepB, Digits, Discard, kWindowItself},
    FilterRow{ControlId::HatchB, Digits, Discard, kWindowItself},
    FilterRow{ControlId::CheckSiteLower, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::SkyCheckFar, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::SkyCheckSiteLower, DigitsDot, Discard, kWindowItself},
    FilterRow{ControlId::SkyCheckSiteAboveRoad, DigitsDot, Discard, kWindowItself},
    FilterRow{kWindowItself, DigitsDotEnter, Discard, kWindowItself},
};

const FilterRow* RowOf(KeyTarget box) {
  for (const FilterRow& row : kFilters) {
    // Two empty optionals compare equal, which is how the window's own row is found.
    if (row.box == box) return &row;
  }
  return nullptr;
}

// Judges the character alone; what the box already holds is not passed in.
bool Takes(Accepts accepts, char32_t key) {
  if (key >= U'0' && key <= U'9') return true;
  switch (accepts) {
    case Digits: return false;
    case DigitsDot: return key == U'.';
    case DigitsDotMinus: return key == U'.' || key == U'-';
    // The same set as DigitsDot, since FilterKey has answered Enter before this is called.
    case DigitsDotEnter: return key == U'.';
  }
  return false;
}

}  // namespace

KeyVerdict FilterKey(KeyTarget box, char32_t key) {
  const FilterRow* row = RowOf(box);
  if (!row) return {};
  if (key == kBackspaceKey) return {true, Discard, {}};
  if (key == kEnterKey) return {true, row->enter, row->focusTo};
  // For PlaneHeight '7' and '.' are accepted and '-' is not.
  return {Takes(row->accepts, key), Discard, {}};
}

bool AcceptsAnyKey(ControlId box) { return RowOf(box) == nullptr; }

}  // namespace umbra
