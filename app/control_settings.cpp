// app/control_settings.cpp — the settings rows of the window's parts and of every study,
// read into and out of their controls.
#include "app/control_settings.h"

#include <string>

#include "app/study_list.h"

namespace umbra {

namespace {

// Copies settings between a values record and the control table, driven by the setting rows of
// each study that ForEachPart visits. A row names one control and, through member pointers, the
// value it holds. Both directions test the same pointers, so a new kind of field needs a branch in
// each. Writing into a control goes through the table's change path and tells its listener, while
// reading back only looks.
void RowToControl(const SettingRow& row, const SettingsValues& values, ControlTable& controls) {
  const SettingField& f = row.field;
  const ControlId id = row.control;
  if (f.text) controls.setText(id, values.*f.text);
  if (f.layer) controls.setText(id, values.layer.*f.layer);
  if (f.check) controls.setChecked(id, values.*f.check);
  if (f.choice) controls.setItemIndex(id, values.*f.choice);
  if (f.checks) {
    const auto& checks = values.*f.checks;
    // The table has no setter for item checks, so change() is called directly to keep the listener
    // told.
    controls.change(id, [&](Control& c) { c.itemChecks.assign(checks.begin(), checks.end()); });
  }
  if (f.position) {
    controls.setPosition(id, values.*f.position);
    // The position's number is also shown as text in a second control, which setPosition does not
    // touch.
    if (row.shownIn) controls.setText(*row.shownIn, std::to_string(values.*f.position));
  }
}

void ControlToRow(const SettingRow& row, const ControlTable& controls, SettingsValues& values) {
  // The value then stays at the default of the fresh record made by SettingsFromControls.
  if (row.loadOnly) return;
  const SettingField& f = row.field;
  const Control& c = controls[row.control];
  if (f.text) values.*f.text = c.text;
  if (f.layer) values.layer.*f.layer = c.text;
  if (f.check) values.*f.check = c.checked;
  if (f.choice) values.*f.choice = c.itemIndex;
  if (f.checks) {
    auto& checks = values.*f.checks;
    // Stops at the shorter list: with 14 values and 10 boxes, values 10 to 13 stay as they were.
    for (std::size_t i = 0; i < checks.size() && i < c.itemChecks.size(); ++i)
      checks[i] = c.itemChecks[i];
  }
  if (f.position) values.*f.position = c.position;
}

}  // namespace

void SettingsToControls(const SettingsValues& values, ControlTable& controls) {
  ForEachPart([&](const Study& study) {
    for (const SettingRow& row : study.settings) RowToControl(row, values, controls);
  });
}

SettingsValues SettingsFromControls(const ControlTable& controls) {
  SettingsValues values;
  ForEachPart([&](const Study& study) {
    for (const SettingRow& row : study.settings) ControlToRow(row, controls, values);
  });
  return values;
}

}  // namespace umbra
