// app/window_model.h — the main window without a screen: its controls, the state it owns
// for as long as it lives, and every action the person takes on it. A view maps the
// controls one by one and forwards the person's actions; tests drive it the same way. The
// actions are routed to the studies of app/study_list.h, each working on its page's model
// through a StudyContext.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/input_filters.h"
#include "app/program_files.h"
#include "app/study.h"
#include "app/study_context.h"
#include "app/ui.h"
#include "app/window_fields.h"
#include "cadlink/cad_channel.h"
#include "cadlink/insertion.h"
#include "dxf/tables.h"
#include "sky/sky_types.h"

namespace umbra {

class WindowModel {
 public:
  // Builds the controls and the state; the person's screen is not touched until open().
  // The host CAD is reached through channel, which outlives the model.
  WindowModel(Ui& ui, CadChannel& channel, ProgramFiles files);
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;
  // Opens the window once the view shows it: place list and settings into the controls, the
  // season and area-target handlers run once, on top. Files that cannot be read are told
  // through ui.
  void open();
  // Closing the window: the controls are saved into the settings file. Refused (false)
  // while a command runs: the command still works on the window's state.
  bool close();

  // The person's actions. Each returns false, doing nothing, when it cannot be done: the
  // control is disabled or hidden, a command is running and the action would start
  // another, or the action means nothing for that control.
  bool click(ControlId name);
  bool rightClick(ControlId name);  // opens the control's pop-up menu
  bool chooseMenuItem(ControlId menu, int item);
  // Keys as the keyboard types them (UTF-8; "\r" Enter, "\b" Backspace) into a box,
  // or into the window itself (kWindowItself).
  bool typeKeys(KeyTarget box, std::string_view keys);
  // A text replaced whole (pasted): no key filter, the box's change handler runs.
  bool setText(ControlId box, std::string text);
  bool choose(ControlId name, int item);  // radio group, combo box, page control
  bool setChecked(ControlId name, bool checked);
  bool setItemChecked(ControlId name, int item, bool checked);  // check list box
  bool setPosition(ControlId name, int position);               // up-down
  bool pressArrow(ControlId upDown, bool next);                 // an up-down's arrow
  bool selectRow(ControlId grid, int row);

  std::string_view caption() const;      // the window's title
  bool onTop() const { return onTop_; }  // open() has put it on top
  ControlTable& controls() { return controls_; }
  const ControlTable& controls() const { return controls_; }
  const Control& operator[](ControlId id) const { return controls_[id]; }
  WindowFields& fields() { return fields_; }
  const AcquiredBuildings& buildings() const { return buildings_; }
  std::vector<TTempPoint>& TempPoints() { return pages_.tempPoints; }
  ShadowCounts& shadowCounts() { return pages_.mesh.get(); }  // made at its first use
  std::vector<TTateiti>& PositionRows() { return positionRows_; }
  std::vector<std::uint8_t>& preview() { return pages_.preview.raster; }
  CadChannel& channel() { return channel_; }
  const ProgramFiles& files() const { return files_; }
  KeyTarget focus() const { return focus_.focus; }
  ControlId sg() const { return sg_; }           // the grid the last pop-up menu worked on
  bool busy() const { return run_.busy; }        // a command is running
  bool runFlag() const { return run_.runFlag; }  // cleared by the stop buttons
  bool OutlineProgress() const { return run_.outlineProgress; }
  void setOutlineProgress(bool on) { run_.outlineProgress = on; }

  WindowHooks hooks;
  std::optional<int> left, top;  // the window's position, the view's to keep up to date

 private:
  bool usable(ControlId name) const;
  void runCommand(const std::function<void()>& command);
  void typeKey(char32_t key);
  void textChanged(ControlId box);
  void entered(ControlId box);
  void chosen(ControlId control);
  void openAcquisitionMenu();
  void gridMenuItem(int item);

  Ui& ui_;
  ProgramFiles files_;
  CadChannel& channel_;
  ControlTable controls_;
  WindowFields fields_;
  DxfTables tables_;
  AcquiredBuildings buildings_;
  std::vector<TTateiti> positionRows_;
  RunState run_;
  FocusState focus_;
  PageModels pages_;
  StudyContext context_;
  std::optional<ControlId> openMenu_;  // the pop-up menu showing, if any
  ControlId sg_ = ControlId::SkyGrid;
  bool onTop_ = false;
};

}  // namespace umbra
