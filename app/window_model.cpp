// app/window_model.cpp — creating, opening and closing the window, and the person's actions
// on its controls, routed to the window's parts and the studies of app/study_list.h.
#include "app/window_model.h"

#include <algorithm>
#include <exception>

#include "app/command_scope.h"
#include "app/control_settings.h"
#include "app/place_list.h"
#include "app/points_grid.h"
#include "app/settings.h"
#include "app/studies/window_parts.h"
#include "app/study_list.h"
#include "app/window_controls.h"
#include "cadlink/utf8.h"

namespace umbra {

namespace {

// The values are positions in the grid menu's item list, as chooseMenuItem passes them on to
// gridMenuItem. Position 1 has no action there.
enum GridMenuItem : int { kReverseRows = 0, kCopyRows = 2 };

bool IsControlKey(char32_t c) { return c < 0x20 || c == 0x7F; }

// Works on code points rather than bytes, so one Backspace takes away a whole multi-byte character
// and never leaves broken UTF-8 behind. An empty text stays as it is.
void DropLastCharacter(std::string& text) {
  std::u32string characters = DecodeUtf8(text);
  if (characters.empty()) return;
  characters.pop_back();
  text.clear();
  for (char32_t c : characters) AppendUtf8(text, c);
}

// The command a button starts, from the window's parts and the studies.
StudyCommand CommandOf(ControlId name) {
  // The search doesn't stop at the first match: if two parts listed the same button, the part
  // visited last would win. A button that no part lists gives nullptr, which click answers with
  // false.
  StudyCommand found = nullptr;
  ForEachPart([&](const Study& study) {
    for (const StudyButton& b : study.buttons)
      if (b.button == name) found = b.run;
  });
  return found;
}

bool IsStopButton(ControlId name) {
  const std::vector<ControlId> stops = StopButtons();
  return std::ranges::find(stops, name) != stops.end();
}

}  // namespace

WindowModel::WindowModel(Ui& ui, CadChannel& channel, ProgramFiles files)
    : ui_(ui),
      files_(std::move(files)),
      channel_(channel),
      controls_(FirstRunControls()),
      context_{ui_,        channel_, files_, controls_, fields_,
               buildings_, tables_,  run_,   focus_,    pages_} {
  pages_.preview.raster.assign(kPreviewBytes, 0);
  pages_.preview.hooks = &hooks;
  // Each part names the controls that start out disabled or hidden. usable refuses actions on them
  // until something enables or shows them.
  ForEachPart([&](const Study& study) {
    for (ControlId name : study.disabledAtStart) controls_.setEnabled(name, false);
    for (ControlId name : study.hidden) {
      controls_.change(name, [](Control& c) { c.visible = false; });
    }
  });
}

// Neither file can keep the window from opening. A failure is told in a message, the place list's
// items are replaced only if entries were read, and the settings' values go into the controls even
// after an error.
void WindowModel::open() {
  const PlaceListResult places = LoadPlaceList(files_.placeList);
  if (!places.ok()) ui_.message(places.error, kApplicationTitle);
  if (places.entries) {
    controls_.change(ControlId::PlaceList, [&](Control& c) { c.items = *places.entries; });
  }
  const SettingsLoadResult settings = LoadSettings(files_.settings);
  if (!settings.ok()) ui_.message(settings.error, kApplicationTitle);
  SettingsToControls(settings.values, controls_);
  left = settings.values.left;
  top = settings.values.top;
  ui_.stayOnTop(true);
  onTop_ = true;
  // SettingsToControls gets only the control table, so the parts' handlers have not yet seen the
  // loaded values. These calls run them as if the person had made the choices.
  chosen(ControlId::Season);
  chosen(ControlId::AreaTarget);
  chosen(ControlId::CheckZone);  // the option's and the plane's items follow the zone kept
}

std::string_view WindowModel::caption() const { return kWindowCaption; }

bool WindowModel::close() {
  if (run_.busy) return false;
  // The window's position is not a control, so it is added from left and top. A failed save is
  // told, but the window still closes.
  SettingsValues values = SettingsFromControls(controls_);
  values.left = left;
  values.top = top;
  const FileResult saved = SaveSettings(files_.settings, values);
  if (!saved.ok()) ui_.message(saved.error, kApplicationTitle);
  return true;
}

bool WindowModel::usable(ControlId name) const {
  const Control& c = controls_[name];
  return c.enabled && c.visible;
}

bool WindowModel::click(ControlId name) {
  if (!usable(name)) return false;
  if (controls_[name].kind == ControlKind::CheckBox) {
    return setChecked(name, !controls_[name].checked);
  }
  // Has to come before the test of run_.busy, or a running command could not be stopped. The
  // button only clears the flag; the command ends when it next looks at it.
  if (IsStopButton(name)) {
    run_.runFlag = false;
    return true;
  }
  const StudyCommand command = CommandOf(name);
  if (!command) return false;
  // While a command runs only the stop buttons act, whatever a view shows; "再計算" of the
  // points page is one while it reads "中止".
  if (run_.busy && controls_[name].caption != "中止") return false;
  runCommand([&] { command(context_); });
  return true;
}

// What a command could not foresee (a file system that fails under it, memory) is told to
// the person; the command's scopes have given the buttons and the window back on the way out.
void WindowModel::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ui_.message(e.what(), kApplicationTitle);
  }
}

bool WindowModel::rightClick(ControlId name) {
  if (!usable(name)) return false;
  const std::optional<ControlId> menu = controls_[name].popupMenu;
  if (menu == ControlId::AcquisitionMenu) {
    if (run_.busy) return false;
    openAcquisitionMenu();
  } else if (menu == ControlId::GridMenu) {
    // The page showing decides which grid is meant, and sg_ keeps it for gridMenuItem, which runs
    // later and is given only the item.
    sg_ = controls_[ControlId::Pages].itemIndex == kPointsPage ? ControlId::PointsGrid
                                                               : ControlId::SkyGrid;
  } else {
    return false;
  }
  openMenu_ = menu;
  return true;
}

bool WindowModel::chooseMenuItem(ControlId menu, int item) {
  if (openMenu_ != menu) return false;
  // Forgotten before the item is checked, so a refused item closes the menu too and another choice
  // needs a new rightClick.
  openMenu_.reset();
  const Control& c = controls_[menu];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  if (!c.itemEnabled[item] || c.items[item] == "-") return false;
  if (menu == ControlId::GridMenu) {
    gridMenuItem(item);
  } else if (item == kUseCurrent || item == kUsePrevious) {
    // Asked again although rightClick asked already, since a command may have started while the
    // menu was open.
    if (run_.busy) return false;
    runCommand([&] { TakeAgain(context_, item); });
  }
  return true;
}

void WindowModel::gridMenuItem(int item) {
  if (item == kReverseRows) {
    controls_.change(sg_, [](Control& c) {
      // Row 0 holds the headings and stays in place: rows H, 1, 2, 3 become H, 3, 2, 1. With fewer
      // than two rows below the headings there is nothing to turn round.
      if (c.cells.size() > 2) std::reverse(c.cells.begin() + 1, c.cells.end());
    });
  }
  if (item == kCopyRows) ui_.setClipboardText(GridCopyText(controls_[sg_].cells));
}

// Worked out afresh at each opening from the exchange and acquisition files and the buildings
// held. chooseMenuItem later relies on the itemEnabled flags set here.
void WindowModel::openAcquisitionMenu() {
  const AcquisitionMenu state = AcquisitionMenuState(
      {files_.exchange, files_.currentAcquisition, files_.previousAcquisition}, buildings_);
  controls_.change(ControlId::AcquisitionMenu, [&](Control& c) {
    c.itemEnabled[kUseCurrent] = state.useCurrent;
    c.itemEnabled[kUsePrevious] = state.usePrevious;
    c.itemEnabled[kMenu2Separator] = state.separator;
  });
}

bool WindowModel::typeKeys(KeyTarget box, std::string_view keys) {
  if (box) {
    if (!usable(*box) || controls_[*box].kind != ControlKind::Edit || controls_[*box].readOnly) {
      return false;
    }
    // Going to another box this way, not by Enter, selects no text, so typing adds to what is
    // there. Typing on in the same box keeps the state it had.
    if (focus_.focus != box) focus_.replaceOnType = false;
  }
  focus_.focus = box;
  // The focus is read anew for each key, because Enter can move it midway. With "12\r5", if Enter
  // moves the focus, 12 goes into the first box and 5 replaces the text of the next.
  for (char32_t key : DecodeUtf8(keys)) typeKey(key);
  return true;
}

void WindowModel::typeKey(char32_t key) {
  const KeyVerdict verdict = FilterKey(focus_.focus, key);
  if (!verdict.accepted) return;
  if (key == kEnterKey) {
    if (verdict.enter == EnterAction::MoveFocus) {
      focus_.focus = verdict.focusTo;
      focus_.replaceOnType = true;  // a box entered by Enter has its text selected
    } else if (verdict.enter == EnterAction::Handler && focus_.focus) {
      entered(*focus_.focus);
    }
    return;  // one-line boxes keep no line end
  }
  if (!focus_.focus || (IsControlKey(key) && key != kBackspaceKey)) return;
  const ControlId edited = *focus_.focus;
  // A selected text is replaced by the first key. Backspace then just leaves the box empty, which
  // is why no character is dropped below in that case.
  std::string text = focus_.replaceOnType ? std::string() : controls_[edited].text;
  if (key == kBackspaceKey) {
    if (!focus_.replaceOnType) DropLastCharacter(text);
  } else {
    AppendUtf8(text, key);
  }
  focus_.replaceOnType = false;
  controls_.setText(edited, text);
  textChanged(edited);
}

bool WindowModel::setText(ControlId box, std::string text) {
  if (!usable(box) || controls_[box].kind != ControlKind::Edit || controls_[box].readOnly) {
    return false;
  }
  controls_.setText(box, std::move(text));
  textChanged(box);
  return true;
}

bool WindowModel::choose(ControlId name, int item) {
  if (!usable(name)) return false;
  const Control& c = controls_[name];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  if (c.kind != ControlKind::RadioGroup && c.kind != ControlKind::ComboBox &&
      c.kind != ControlKind::Pages) {
    return false;
  }
  controls_.setItemIndex(name, item);
  chosen(name);
  return true;
}

bool WindowModel::setChecked(ControlId name, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckBox) return false;
  controls_.setChecked(name, checked);
  chosen(name);
  return true;
}

bool WindowModel::setItemChecked(ControlId name, int item, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckListBox) return false;
  if (item < 0 || item >= static_cast<int>(controls_[name].itemChecks.size())) return false;
  controls_.change(name, [&](Control& c) { c.itemChecks[item] = checked; });
  chosen(name);
  return true;
}

bool WindowModel::setPosition(ControlId name, int position) {
  if (!usable(name) || controls_[name].kind != ControlKind::UpDown) return false;
  const Control& c = controls_[name];
  // A position out of range is brought to the nearest limit, not refused: with limits 0 and 10, 12
  // becomes 10. The chosen handlers run even if the position did not move. std::clamp needs
  // minimum not to exceed maximum.
  controls_.setPosition(name, std::clamp(position, c.minimum, c.maximum));
  chosen(name);
  return true;
}

bool WindowModel::pressArrow(ControlId upDown, bool next) {
  if (!usable(upDown) || controls_[upDown].kind != ControlKind::UpDown) return false;
  bool handled = false;
  // The parts are offered the arrow in turn until one handles it, and the position then stays
  // untouched here. If none does, the arrow moves the position by one step within its limits.
  ForEachPart([&](const Study& study) {
    if (!handled && study.handlers.arrow) handled = study.handlers.arrow(context_, upDown, next);
  });
  return handled || setPosition(upDown, controls_[upDown].position + (next ? 1 : -1));
}

bool WindowModel::selectRow(ControlId grid, int row) {
  if (!usable(grid) || controls_[grid].kind != ControlKind::StringGrid) return false;
  // Row 0 is the heading row and cannot be selected.
  if (row < 1 || row >= static_cast<int>(controls_[grid].cells.size())) return false;
  controls_.change(grid, [&](Control& c) { c.row = row; });
  chosen(grid);
  return true;
}

// Every part that has this handler is told of every box, and none can end the round, so a handler
// must check for itself whether the box concerns it. entered and chosen work the same way.
void WindowModel::textChanged(ControlId box) {
  ForEachPart([&](const Study& study) {
    if (study.handlers.textChanged) study.handlers.textChanged(context_, box);
  });
}

void WindowModel::entered(ControlId box) {
  ForEachPart([&](const Study& study) {
    if (study.handlers.entered) study.handlers.entered(context_, box);
  });
}

void WindowModel::chosen(ControlId control) {
  ForEachPart([&](const Study& study) {
    if (study.handlers.chosen) study.handlers.chosen(context_, control);
  });
}

}  // namespace umbra
