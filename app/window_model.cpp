// app/window_model.cpp — creating and closing the window, and the person's actions on its
// controls; the commands the buttons start are in window_commands.cpp.
#include "app/window_model.h"

#include <algorithm>
#include <exception>

#include "app/control_settings.h"
#include "app/input_filters.h"
#include "app/place_list.h"
#include "app/points_grid.h"
#include "app/sky_grid.h"
#include "app/settings.h"
#include "app/window_controls.h"
#include "cadlink/utf8.h"
#include "geom/text.h"
#include "shadow/cities.h"

namespace umbra {

namespace {

// Disabled until buildings have been taken, or at all times ("ｱﾆﾒ"), or outside a run.
constexpr std::string_view kDisabledAtStart[] = {"Button3", "Button17", "Button10",
                                                 "Button7", "Button6", "Button5"};
// What an acquisition or a reuse makes clickable.
constexpr std::string_view kEnabledByBuildings[] = {"Button3", "Button8", "Button11", "Button9",
                                                    "Button4", "Button5", "Button6"};
// The drawing buttons of the sky page that a corrected height makes stale.
constexpr std::string_view kSkyDrawingButtons[] = {"Button13", "Button14", "Button18",
                                                   "Button24"};
// The boxes of the position table and area table, meaningless for the "AREA" target.
constexpr std::string_view kTableChecks[] = {"CheckBox3", "CheckBox5", "CheckBox6", "CheckBox7"};

enum AcquisitionMenuItem : int { kUseCurrent = 0, kUsePrevious = 1, kMenu2Separator = 2 };
enum GridMenuItem : int { kReverseRows = 0, kCopyRows = 2 };

bool IsControlKey(char32_t c) { return c < 0x20 || c == 0x7F; }

void DropLastCharacter(std::string& text) {
  std::u32string characters = DecodeUtf8(text);
  if (characters.empty()) return;
  characters.pop_back();
  text.clear();
  for (char32_t c : characters) AppendUtf8(text, c);
}

}  // namespace

WindowModel::WindowModel(Ui& ui, CadChannel& channel, ProgramFiles files)
    : ui_(ui),
      files_(std::move(files)),
      channel_(channel),
      controls_(MainWindowControls()),
      preview_(kPreviewBytes, 0) {
  for (std::string_view name : kDisabledAtStart) controls_.setEnabled(name, false);
  controls_.change("Button4", [](Control& c) { c.visible = false; });

  const PlaceListResult places = LoadPlaceList(files_.placeList);
  if (!places.ok()) ui_.message(places.error, kApplicationTitle);
  if (places.entries) {
    controls_.change("ComboBox1", [&](Control& c) { c.items = *places.entries; });
  }
  const SettingsLoadResult settings = LoadSettings(files_.settings);
  if (!settings.ok()) ui_.message(settings.error, kApplicationTitle);
  SettingsToControls(settings.values, controls_);
  left = settings.values.left;
  top = settings.values.top;
  ui_.stayOnTop(true);
  seasonChanged();
  areaTargetChanged("RadioGroup2");
}

bool WindowModel::close() {
  if (busy_) return false;
  SettingsValues values = SettingsFromControls(controls_);
  values.left = left;
  values.top = top;
  const FileResult saved = SaveSettings(files_.settings, values);
  if (!saved.ok()) ui_.message(saved.error, kApplicationTitle);
  return true;
}

ShadowCounts& WindowModel::shadowCounts() {
  if (!shadowCounts_) shadowCounts_ = std::make_unique<ShadowCounts>();
  return *shadowCounts_;
}

bool WindowModel::usable(std::string_view name) const {
  if (!controls_.has(name)) return false;
  const Control& c = controls_[name];
  return c.enabled && c.visible;
}

bool WindowModel::click(std::string_view name) {
  if (!usable(name)) return false;
  if (controls_[name].kind == ControlKind::CheckBox) {
    return setChecked(name, !controls_[name].checked);
  }
  const std::optional<Handler> handler = CommandOf(name);
  if (!handler) return false;
  // While a command runs only the stop buttons act, whatever a view shows; "再計算" of the
  // points page is one while it reads "中止".
  const bool stops = *handler == &WindowModel::stop || controls_[name].caption == "中止";
  if (busy_ && !stops) return false;
  runCommand([this, handler] { (this->*(*handler))(); });
  return true;
}

// What a command could not foresee (a file system that fails under it, memory) is told to
// the person; the command's scope has given the buttons back on the way out.
void WindowModel::runCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    ui_.message(e.what(), kApplicationTitle);
  }
}

bool WindowModel::rightClick(std::string_view name) {
  if (!usable(name)) return false;
  const std::string menu = controls_[name].popupMenu;
  if (menu == "PopupMenu2") {
    if (busy_) return false;
    openAcquisitionMenu();
  } else if (menu == "PopupMenu1") {
    sg_ = controls_["PageControl1"].itemIndex == kPointsPage ? "StringGrid2" : "StringGrid1";
  } else {
    return false;
  }
  openMenu_ = menu;
  return true;
}

bool WindowModel::chooseMenuItem(std::string_view menu, int item) {
  if (openMenu_ != menu) return false;
  openMenu_.clear();
  const Control& c = controls_[menu];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  if (!c.itemEnabled[item] || c.items[item] == "-") return false;
  if (menu == "PopupMenu1") {
    if (item == kReverseRows) reverseRows();
    if (item == kCopyRows) copyRows();
  } else if (item == kUseCurrent || item == kUsePrevious) {
    if (busy_) return false;
    runCommand([this, item] { reuse(item); });
  }
  return true;
}

bool WindowModel::typeKeys(std::string_view box, std::string_view keys) {
  if (!box.empty()) {
    if (!usable(box) || controls_[box].kind != ControlKind::Edit || controls_[box].readOnly) {
      return false;
    }
    if (focus_ != box) replaceOnType_ = false;
  }
  focus_ = box;
  for (char32_t key : DecodeUtf8(keys)) {
    const KeyVerdict verdict = FilterKey(focus_, key);
    if (!verdict.accepted) continue;
    if (key == kEnterKey) {
      if (verdict.enter == EnterAction::MoveFocus) {
        focus_ = verdict.focusTo;
        replaceOnType_ = true;  // a box entered by Enter has its text selected
      } else if (verdict.enter == EnterAction::Handler) {
        enterIn(focus_);
      }
      continue;  // one-line boxes keep no line end
    }
    if (focus_.empty() || (IsControlKey(key) && key != kBackspaceKey)) continue;
    std::string text = replaceOnType_ ? std::string() : controls_[focus_].text;
    if (key == kBackspaceKey) {
      if (!replaceOnType_) DropLastCharacter(text);
    } else {
      AppendUtf8(text, key);
    }
    replaceOnType_ = false;
    controls_.setText(focus_, text);
    changed(focus_);
  }
  return true;
}

bool WindowModel::setText(std::string_view box, std::string text) {
  if (!usable(box) || controls_[box].kind != ControlKind::Edit || controls_[box].readOnly) {
    return false;
  }
  controls_.setText(box, std::move(text));
  changed(box);
  return true;
}

bool WindowModel::choose(std::string_view name, int item) {
  if (!usable(name)) return false;
  const Control& c = controls_[name];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  switch (c.kind) {
    case ControlKind::RadioGroup:
      controls_.setItemIndex(name, item);
      if (name == "RadioGroup1") seasonChanged();
      if (name == "RadioGroup2" || name == "RadioGroup4") areaTargetChanged(name);
      if (name == "RadioGroup5") meshPreview();
      return true;
    case ControlKind::ComboBox:
      placeChosen(item);
      return true;
    case ControlKind::Pages:
      controls_.setItemIndex(name, item);
      pageChanged();
      return true;
    default:
      return false;
  }
}

bool WindowModel::setChecked(std::string_view name, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckBox) return false;
  controls_.setChecked(name, checked);
  if (name == "CheckBox1") {
    fields_.GB_cvsc = 0.0;  // the figure changes: its scale is worked out again
    if (!buildings_.BuildingLines.empty()) paintPreview();
  }
  return true;
}

bool WindowModel::setItemChecked(std::string_view name, int item, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckListBox) return false;
  if (item < 0 || item >= static_cast<int>(controls_[name].itemChecks.size())) return false;
  controls_.change(name, [&](Control& c) { c.itemChecks[item] = checked; });
  if (name == "CheckListBox1") meshPreview();
  return true;
}

bool WindowModel::setPosition(std::string_view name, int position) {
  if (!usable(name) || controls_[name].kind != ControlKind::UpDown) return false;
  const Control& c = controls_[name];
  controls_.setPosition(name, std::clamp(position, c.minimum, c.maximum));
  const int now = controls_[name].position;
  if (name == "UpDown5") controls_.setText("Edit9", std::to_string(now));
  if (name == "UpDown2") controls_.setText("Edit16", std::to_string(now));
  if (name == "UpDown6") controls_.setText("Edit14", std::to_string(now));
  return true;
}

bool WindowModel::pressArrow(std::string_view upDown, bool next) {
  if (!usable(upDown) || controls_[upDown].kind != ControlKind::UpDown) return false;
  // The preview's arrows turn the view; their position means nothing.
  if (upDown == "UpDown3" || upDown == "UpDown4") {
    turnPreview(upDown, next);
    return true;
  }
  return setPosition(upDown, controls_[upDown].position + (next ? 1 : -1));
}

bool WindowModel::selectRow(std::string_view grid, int row) {
  if (!usable(grid) || controls_[grid].kind != ControlKind::StringGrid) return false;
  if (row < 1 || row >= static_cast<int>(controls_[grid].cells.size())) return false;
  controls_.change(grid, [&](Control& c) { c.row = row; });
  if (grid == "StringGrid2") pointRowChosen(row);
  return true;
}

void WindowModel::changed(std::string_view box) {
  if (box == "Edit41") gridTextChanged("StringGrid2", box, kPointName, false);
  if (box == "Edit10") gridTextChanged("StringGrid1", box, kSkyName, false);
  if (box == "Edit26" && gridTextChanged("StringGrid1", box, kSkyPlane, true)) {
    for (std::string_view button : kSkyDrawingButtons) controls_.setEnabled(button, false);
  }
  if (box == "Edit6") controls_.setEnabled("Button15", false);
}

void WindowModel::enterIn(std::string_view box) {
  if (box == "Edit26") heightEntered();
}

// The box's text into a column of the selected row, when that row holds a point (its x,
// and its y too where needsY). True when it was written.
bool WindowModel::gridTextChanged(std::string_view grid, std::string_view box, int column,
                                  bool needsY) {
  const Control& g = controls_[grid];
  const int row = g.row;
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return false;
  if (g.cells[row][1].empty() || (needsY && g.cells[row][2].empty())) return false;
  const std::string text = controls_[box].text;
  controls_.change(grid, [&](Control& c) { c.cells[row][column] = text; });
  return true;
}

void WindowModel::heightEntered() {
  const Control& g = controls_["StringGrid1"];
  const int row = g.row;
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return;
  if (g.cells[row][1].empty() || g.cells[row][2].empty()) return;
  const std::string height(Trim(controls_["Edit26"].text));
  controls_.change("StringGrid1", [&](Control& c) {
    if (!height.empty()) c.cells[row][kSkyPlane] = height;
    c.row = row + 1 < static_cast<int>(c.cells.size()) ? row + 1 : 1;
  });
  focus_ = "Edit10";
  replaceOnType_ = true;
}

void WindowModel::seasonChanged() { fields_.GB_kisetu = controls_["RadioGroup1"].itemIndex; }

void WindowModel::areaTargetChanged(std::string_view group) {
  const int target = controls_[group].itemIndex;
  controls_.setItemIndex(group == "RadioGroup2" ? "RadioGroup4" : "RadioGroup2", target);
  for (std::string_view box : kTableChecks) controls_.setEnabled(box, target != 0);
}

void WindowModel::placeChosen(int item) {
  const std::string entry = controls_["ComboBox1"].items[item];
  const LatitudeTexts latitude = ParseCityEntry(entry);
  controls_.change("ComboBox1", [&](Control& c) {
    c.itemIndex = item;
    c.text = entry;
  });
  controls_.setText("Edit3", latitude.degrees);
  controls_.setText("Edit5", latitude.minutes);
  controls_.setText("Edit23", latitude.seconds);
}

void WindowModel::pageChanged() {
  if (controls_["PageControl1"].itemIndex != kEqualTimePage) return;
  outlineProgress_ = false;
  meshPreview();
}

void WindowModel::reverseRows() {
  controls_.change(sg_, [](Control& c) {
    if (c.cells.size() > 2) std::reverse(c.cells.begin() + 1, c.cells.end());
  });
}

void WindowModel::copyRows() { ui_.setClipboardText(GridCopyText(controls_[sg_].cells)); }

void WindowModel::openAcquisitionMenu() {
  const AcquisitionMenu state = AcquisitionMenuState(
      {files_.exchange, files_.currentAcquisition, files_.previousAcquisition}, buildings_);
  controls_.change("PopupMenu2", [&](Control& c) {
    c.itemEnabled[kUseCurrent] = state.useCurrent;
    c.itemEnabled[kUsePrevious] = state.usePrevious;
    c.itemEnabled[kMenu2Separator] = state.separator;
  });
}

void WindowModel::clearForAcquisition() {
  outlineProgress_ = false;
  controls_.setCaption("Label22", "");
  controls_.setCaption("Label2", "");
  fields_.GB_hyoukaidx = -1;
  fields_.GB_toujiidx = -1;
}

void WindowModel::afterAcquisition() {
  fields_.GB_cvsc = 0.0;
  fields_.GB_Draw3dVdeg = 60;
  fields_.GB_Draw3dHdeg = 315;
  paintPreview();
  for (std::string_view button : kEnabledByBuildings) controls_.setEnabled(button, true);
}

void WindowModel::reuse(int item) {
  clearForAcquisition();
  controls_.setEnabled("Button6", false);
  ReuseAcquisition(item == kUsePrevious ? files_.previousAcquisition : files_.currentAcquisition,
                   tables_, buildings_, &ui_);
  afterAcquisition();
  ui_.pumpEvents();
}

}  // namespace umbra
