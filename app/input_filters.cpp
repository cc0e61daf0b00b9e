// app/input_filters.cpp — the filter table of the edit boxes.
#include "app/input_filters.h"

#include <array>

namespace umbra {

namespace {

enum class Accepts { Digits, DigitsDot, DigitsDotMinus, DigitsDotEnter };

struct FilterRow {
  std::string_view box;
  Accepts accepts;
  EnterAction enter;
  std::string_view focusTo;
};

using enum EnterAction;
using enum Accepts;

// "" is the window itself, when no box has the focus.
constexpr std::array kFilters{
    FilterRow{"Edit3", Digits, MoveFocus, "Edit5"},
    FilterRow{"Edit5", Digits, MoveFocus, "Edit23"},
    FilterRow{"Edit12", DigitsDotMinus, MoveFocus, "Edit2"},
    FilterRow{"Edit2", DigitsDot, MoveFocus, "Edit7"},
    FilterRow{"Edit7", DigitsDot, MoveFocus, "Edit11"},
    FilterRow{"Edit11", DigitsDot, MoveFocus, "Edit4"},
    FilterRow{"Edit4", DigitsDot, Discard, ""},
    FilterRow{"Edit6", DigitsDot, Discard, ""},
    FilterRow{"Edit20", DigitsDot, Discard, ""},
    FilterRow{"Edit22", DigitsDot, Discard, ""},
    FilterRow{"Edit17", DigitsDotMinus, Discard, ""},
    FilterRow{"Edit26", DigitsDotMinus, Handler, ""},
    FilterRow{"Edit15", Digits, Discard, ""},
    FilterRow{"Edit19", Digits, Discard, ""},
    FilterRow{"Edit18", Digits, Discard, ""},
    FilterRow{"Edit21", Digits, Discard, ""},
    FilterRow{"Edit13", Digits, Discard, ""},
    FilterRow{"Edit24", Digits, Discard, ""},
    FilterRow{"Edit25", Digits, Discard, ""},
    FilterRow{"", DigitsDotEnter, Discard, ""},
};

const FilterRow* RowOf(std::string_view box) {
  for (const FilterRow& row : kFilters) {
    if (row.box == box) return &row;
  }
  return nullptr;
}

bool Takes(Accepts accepts, char32_t key) {
  if (key >= U'0' && key <= U'9') return true;
  switch (accepts) {
    case Digits: return false;
    case DigitsDot: return key == U'.';
    case DigitsDotMinus: return key == U'.' || key == U'-';
    case DigitsDotEnter: return key == U'.';
  }
  return false;
}

}  // namespace

KeyVerdict FilterKey(std::string_view box, char32_t key) {
  const FilterRow* row = RowOf(box);
  if (!row) return {};
  if (key == kBackspaceKey) return {true, Discard, {}};
  if (key == kEnterKey) return {true, row->enter, row->focusTo};
  return {Takes(row->accepts, key), Discard, {}};
}

bool AcceptsAnyKey(std::string_view box) { return RowOf(box) == nullptr; }

}  // namespace umbra
