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
constexpr ControlId kDisabledAtStart[] = {ControlId::DrawTimeShadows, ControlId::Animate,
                                          ControlId::StopTimeShadows, ControlId::StopEqualTime,
                                          ControlId::DrawEqualTime,   ControlId::DrawWalls};
// What an acquisition or a reuse makes clickable.
constexpr ControlId kEnabledByBuildings[] = {
    ControlId::DrawTimeShadows, ControlId::PickSkyMapA,        ControlId::PickSkyMapB,
    ControlId::RecalculateSky,  ControlId::HiddenPointsButton, ControlId::DrawWalls,
    ControlId::DrawEqualTime};
// The drawing buttons of the sky page that a corrected height makes stale.
constexpr ControlId kSkyDrawingButtons[] = {ControlId::DrawSkyRowA, ControlId::DrawSkyRowB,
                                            ControlId::SkyBatchA, ControlId::SkyBatchB};
// The boxes of the position table and area table, meaningless for the "AREA" target.
constexpr ControlId kTableChecks[] = {ControlId::AreaTableA, ControlId::PositionTableA,
                                      ControlId::AreaTableB, ControlId::PositionTableB};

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

WindowModel::WindowModel(Ui& ui, WindowSystem& windows, ProgramFiles files)
    : ui_(ui),
      files_(std::move(files)),
      channel_(windows, channelHooks_),
      controls_(MainWindowControls()),
      preview_(kPreviewBytes, 0) {
  channelHooks_.ui = &ui_;
  for (ControlId name : kDisabledAtStart) controls_.setEnabled(name, false);
  controls_.change(ControlId::HiddenPointsButton, [](Control& c) { c.visible = false; });
}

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
  onTop_ = true;
  ui_.stayOnTop(true);
  seasonChanged();
  areaTargetChanged(ControlId::AreaTarget);
}

std::string_view WindowModel::caption() const { return kWindowCaption; }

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

bool WindowModel::usable(ControlId name) const {
  const Control& c = controls_[name];
  return c.enabled && c.visible;
}

bool WindowModel::click(ControlId name) {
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

bool WindowModel::rightClick(ControlId name) {
  if (!usable(name)) return false;
  const std::optional<ControlId> menu = controls_[name].popupMenu;
  if (menu == ControlId::AcquisitionMenu) {
    if (busy_) return false;
    openAcquisitionMenu();
  } else if (menu == ControlId::GridMenu) {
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
  openMenu_.reset();
  const Control& c = controls_[menu];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  if (!c.itemEnabled[item] || c.items[item] == "-") return false;
  if (menu == ControlId::GridMenu) {
    if (item == kReverseRows) reverseRows();
    if (item == kCopyRows) copyRows();
  } else if (item == kUseCurrent || item == kUsePrevious) {
    if (busy_) return false;
    runCommand([this, item] { reuse(item); });
  }
  return true;
}

bool WindowModel::typeKeys(KeyTarget box, std::string_view keys) {
  if (box) {
    if (!usable(*box) || controls_[*box].kind != ControlKind::Edit || controls_[*box].readOnly) {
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
      } else if (verdict.enter == EnterAction::Handler && focus_) {
        enterIn(*focus_);
      }
      continue;  // one-line boxes keep no line end
    }
    if (!focus_ || (IsControlKey(key) && key != kBackspaceKey)) continue;
    const ControlId edited = *focus_;
    std::string text = replaceOnType_ ? std::string() : controls_[edited].text;
    if (key == kBackspaceKey) {
      if (!replaceOnType_) DropLastCharacter(text);
    } else {
      AppendUtf8(text, key);
    }
    replaceOnType_ = false;
    controls_.setText(edited, text);
    changed(edited);
  }
  return true;
}

bool WindowModel::setText(ControlId box, std::string text) {
  if (!usable(box) || controls_[box].kind != ControlKind::Edit || controls_[box].readOnly) {
    return false;
  }
  controls_.setText(box, std::move(text));
  changed(box);
  return true;
}

bool WindowModel::choose(ControlId name, int item) {
  if (!usable(name)) return false;
  const Control& c = controls_[name];
  if (item < 0 || item >= static_cast<int>(c.items.size())) return false;
  switch (c.kind) {
    case ControlKind::RadioGroup:
      controls_.setItemIndex(name, item);
      if (name == ControlId::Season) seasonChanged();
      if (name == ControlId::AreaTarget || name == ControlId::SkyAreaTarget)
        areaTargetChanged(name);
      if (name == ControlId::EqualEvaluation) meshPreview();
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

bool WindowModel::setChecked(ControlId name, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckBox) return false;
  controls_.setChecked(name, checked);
  if (name == ControlId::PreviewBelow) {
    fields_.GB_cvsc = 0.0;  // the figure changes: its scale is worked out again
    if (!buildings_.BuildingLines.empty()) paintPreview();
  }
  return true;
}

bool WindowModel::setItemChecked(ControlId name, int item, bool checked) {
  if (!usable(name) || controls_[name].kind != ControlKind::CheckListBox) return false;
  if (item < 0 || item >= static_cast<int>(controls_[name].itemChecks.size())) return false;
  controls_.change(name, [&](Control& c) { c.itemChecks[item] = checked; });
  if (name == ControlId::Durations) meshPreview();
  return true;
}

bool WindowModel::setPosition(ControlId name, int position) {
  if (!usable(name) || controls_[name].kind != ControlKind::UpDown) return false;
  const Control& c = controls_[name];
  controls_.setPosition(name, std::clamp(position, c.minimum, c.maximum));
  const int now = controls_[name].position;
  if (name == ControlId::SmoothingFactor)
    controls_.setText(ControlId::SmoothingText, std::to_string(now));
  if (name == ControlId::NumberAArrows) controls_.setText(ControlId::NumberA, std::to_string(now));
  if (name == ControlId::NumberBArrows) controls_.setText(ControlId::NumberB, std::to_string(now));
  return true;
}

bool WindowModel::pressArrow(ControlId upDown, bool next) {
  if (!usable(upDown) || controls_[upDown].kind != ControlKind::UpDown) return false;
  // The preview's arrows turn the view; their position means nothing.
  if (upDown == ControlId::PreviewAzimuth || upDown == ControlId::PreviewElevation) {
    turnPreview(upDown, next);
    return true;
  }
  return setPosition(upDown, controls_[upDown].position + (next ? 1 : -1));
}

bool WindowModel::selectRow(ControlId grid, int row) {
  if (!usable(grid) || controls_[grid].kind != ControlKind::StringGrid) return false;
  if (row < 1 || row >= static_cast<int>(controls_[grid].cells.size())) return false;
  controls_.change(grid, [&](Control& c) { c.row = row; });
  if (grid == ControlId::PointsGrid) pointRowChosen(row);
  return true;
}

void WindowModel::changed(ControlId box) {
  if (box == ControlId::PointNumber) gridTextChanged(ControlId::PointsGrid, box, kPointName, false);
  if (box == ControlId::SkyPointNumber) gridTextChanged(ControlId::SkyGrid, box, kSkyName, false);
  if (box == ControlId::SkyPlane && gridTextChanged(ControlId::SkyGrid, box, kSkyPlane, true)) {
    for (ControlId button : kSkyDrawingButtons) controls_.setEnabled(button, false);
  }
  if (box == ControlId::PointsPlane) controls_.setEnabled(ControlId::WritePointTexts, false);
}

void WindowModel::enterIn(ControlId box) {
  if (box == ControlId::SkyPlane) heightEntered();
}

// The box's text into a column of the selected row, when that row holds a point (its x,
// and its y too where needsY). True when it was written.
bool WindowModel::gridTextChanged(ControlId grid, ControlId box, int column, bool needsY) {
  const Control& g = controls_[grid];
  const int row = g.row;
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return false;
  if (g.cells[row][1].empty() || (needsY && g.cells[row][2].empty())) return false;
  const std::string text = controls_[box].text;
  controls_.change(grid, [&](Control& c) { c.cells[row][column] = text; });
  return true;
}

void WindowModel::heightEntered() {
  const Control& g = controls_[ControlId::SkyGrid];
  const int row = g.row;
  if (row < 1 || row >= static_cast<int>(g.cells.size())) return;
  if (g.cells[row][1].empty() || g.cells[row][2].empty()) return;
  const std::string height(Trim(controls_[ControlId::SkyPlane].text));
  controls_.change(ControlId::SkyGrid, [&](Control& c) {
    if (!height.empty()) c.cells[row][kSkyPlane] = height;
    c.row = row + 1 < static_cast<int>(c.cells.size()) ? row + 1 : 1;
  });
  focus_ = ControlId::SkyPointNumber;
  replaceOnType_ = true;
}

void WindowModel::seasonChanged() { fields_.GB_kisetu = controls_[ControlId::Season].itemIndex; }

void WindowModel::areaTargetChanged(ControlId group) {
  const int target = controls_[group].itemIndex;
  controls_.setItemIndex(
      group == ControlId::AreaTarget ? ControlId::SkyAreaTarget : ControlId::AreaTarget, target);
  for (ControlId box : kTableChecks) controls_.setEnabled(box, target != 0);
}

void WindowModel::placeChosen(int item) {
  const std::string entry = controls_[ControlId::PlaceList].items[item];
  const LatitudeTexts latitude = ParseCityEntry(entry);
  controls_.change(ControlId::PlaceList, [&](Control& c) {
    c.itemIndex = item;
    c.text = entry;
  });
  controls_.setText(ControlId::LatitudeDegrees, latitude.degrees);
  controls_.setText(ControlId::LatitudeMinutes, latitude.minutes);
  controls_.setText(ControlId::LatitudeSeconds, latitude.seconds);
}

void WindowModel::pageChanged() {
  if (controls_[ControlId::Pages].itemIndex != kEqualTimePage) return;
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
  controls_.change(ControlId::AcquisitionMenu, [&](Control& c) {
    c.itemEnabled[kUseCurrent] = state.useCurrent;
    c.itemEnabled[kUsePrevious] = state.usePrevious;
    c.itemEnabled[kMenu2Separator] = state.separator;
  });
}

void WindowModel::clearForAcquisition() {
  outlineProgress_ = false;
  controls_.setCaption(ControlId::EqualMeshSize, "");
  controls_.setCaption(ControlId::EqualStatus, "");
  fields_.GB_hyoukaidx = -1;
  fields_.GB_toujiidx = -1;
}

void WindowModel::afterAcquisition() {
  fields_.GB_cvsc = 0.0;
  fields_.GB_Draw3dVdeg = 60;
  fields_.GB_Draw3dHdeg = 315;
  paintPreview();
  for (ControlId button : kEnabledByBuildings) controls_.setEnabled(button, true);
}

void WindowModel::reuse(int item) {
  clearForAcquisition();
  controls_.setEnabled(ControlId::DrawEqualTime, false);
  ReuseAcquisition(item == kUsePrevious ? files_.previousAcquisition : files_.currentAcquisition,
                   tables_, buildings_, &ui_);
  afterAcquisition();
  ui_.pumpEvents();
}

}  // namespace umbra
