// app/study.h — a study of the window as one record: its page, its buttons and the command
// each starts, its stop buttons, what it leaves disabled until buildings are taken, the
// controls whose values the settings file keeps, its result's insertion rows and its
// handlers of the person's changes. The model, the enabling, the stop buttons and the
// settings file read the list of records (app/study_list.h); nothing else lists the studies.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/control_id.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "cadlink/insertion.h"

namespace umbra {

struct StudyContext;  // app/study_context.h

// Where a control's value lies in SettingsValues. Exactly one pointer is set.
struct SettingField {
  std::string SettingsValues::*text = nullptr;                         // an edit box's text
  std::string LayerNames::*layer = nullptr;                            // a layer box's text
  bool SettingsValues::*check = nullptr;                               // a check box
  int SettingsValues::*choice = nullptr;                               // a radio group's item
  int SettingsValues::*position = nullptr;                             // an up-down's position
  std::array<bool, kDurationItems> SettingsValues::*checks = nullptr;  // a check list
};

// A control whose value the settings file keeps (its key is the field's, in settings.cpp).
struct SettingRow {
  ControlId control;
  SettingField field;
  bool loadOnly = false;               // filled from the file, saved from another control
  std::optional<ControlId> shownIn{};  // an up-down's position is shown in this box too
};

constexpr SettingRow TextRow(ControlId c, std::string SettingsValues::*f) {
  return {c, {.text = f}};
}
constexpr SettingRow LayerRow(ControlId c, std::string LayerNames::*f) { return {c, {.layer = f}}; }
constexpr SettingRow CheckRow(ControlId c, bool SettingsValues::*f) { return {c, {.check = f}}; }
constexpr SettingRow ChoiceRow(ControlId c, int SettingsValues::*f, bool loadOnly = false) {
  return {c, {.choice = f}, loadOnly};
}

// A command a button starts: it reads its controls, checks them, runs inside a CommandScope
// and hands its result to SaveAndInsert.
using StudyCommand = void (*)(StudyContext&);

// A button and the command it starts. While any command runs every such button is
// disabled and given its state back at the end.
struct StudyButton {
  ControlId button;
  StudyCommand run;
};

// The handlers of a study's controls: a box's text changed, Enter in a box, a choice made
// (radio group, combo box, check list item, check box, up-down position, grid row, page
// shown). Each ignores controls not its own.
struct StudyHandlers {
  void (*textChanged)(StudyContext&, ControlId box) = nullptr;
  void (*entered)(StudyContext&, ControlId box) = nullptr;
  void (*chosen)(StudyContext&, ControlId control) = nullptr;
  // An up-down's arrow that means more than a step of its position; true when handled.
  bool (*arrow)(StudyContext&, ControlId upDown, bool next) = nullptr;
};

struct Study {
  std::string_view name;
  int page;  // where its controls live; kNoPage: shared
  std::span<const StudyButton> buttons{};
  std::span<const ControlId> stopButtons{};      // enabled only while its runs go
  std::span<const ControlId> disabledAtStart{};  // until buildings are taken, or always
  std::span<const ControlId> enabledByBuildings{};
  std::span<const ControlId> hidden{};  // never shown
  std::span<const SettingRow> settings{};
  std::span<const InsertFeature> insertions{};  // its rows of InsertCommands()
  StudyHandlers handlers{};
};

}  // namespace umbra
