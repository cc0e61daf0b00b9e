// app/window_model.h — the main window without a screen: its controls, the state it owns
// for as long as it lives, and every action the person takes on it. A view maps the
// controls one by one and forwards the person's actions; tests drive it the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/acquisition.h"
#include "app/controls.h"
#include "app/input_filters.h"
#include "app/program_files.h"
#include "app/temp_points.h"
#include "app/ui.h"
#include "app/window_fields.h"
#include "cadlink/channel.h"
#include "cadlink/insertion.h"
#include "dxf/tables.h"
#include "shadow/preview3d.h"
#include "shadow/sun.h"
#include "duration/shadow_counts.h"
#include "shadow/wall_shadow.h"
#include "sky/sky_types.h"

namespace umbra {

struct SettingsValues;
struct SkyMapStyle;
struct SkyPointDrawing;

struct WallEqualTimeSetup;

// What the model tells the view beyond its controls.
struct WindowHooks {
  std::function<void()> previewPainted;  // preview() holds a new view: show it
};

class WindowModel {
 public:
  // Creates the window's controls as they are before any file is read.
  WindowModel(Ui& ui, WindowSystem& windows, ProgramFiles files);
  WindowModel(const WindowModel&) = delete;
  WindowModel& operator=(const WindowModel&) = delete;
  // Opens the window once a view shows it: place list and settings into the controls, on
  // top, the season and area-target handlers run once. Files that cannot be read are told
  // through ui, whose messages then belong to the view's window.
  void open();
  std::string_view caption() const;      // the window's title
  bool onTop() const { return onTop_; }  // the window asked to stay above the others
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

  ControlTable& controls() { return controls_; }
  const ControlTable& controls() const { return controls_; }
  const Control& operator[](ControlId id) const { return controls_[id]; }
  WindowFields& fields() { return fields_; }
  const AcquiredBuildings& buildings() const { return buildings_; }
  std::vector<TTempPoint>& TempPoints() { return tempPoints_; }
  ShadowCounts& shadowCounts();  // made at its first use: the mesh is large
  std::vector<TTateiti>& PositionRows() { return positionRows_; }
  std::vector<std::uint8_t>& preview() { return preview_; }
  CadChannel& channel() { return channel_; }
  const ProgramFiles& files() const { return files_; }
  KeyTarget focus() const { return focus_; }
  ControlId sg() const { return sg_; }         // the grid the last pop-up menu worked on
  bool busy() const { return busy_; }          // a command is running
  bool runFlag() const { return runFlag_; }    // cleared by the stop buttons
  bool OutlineProgress() const { return outlineProgress_; }
  void setOutlineProgress(bool on) { outlineProgress_ = on; }

  WindowHooks hooks;
  std::optional<int> left, top;  // the window's position, the view's to keep up to date

 private:
  friend class CommandScope;
  friend class ModelRunHooks;
  struct ChannelHooks : RunHooks {
    Ui* ui = nullptr;
    void pump() override { ui->pumpEvents(); }
  };

  bool usable(ControlId name) const;
  void changed(ControlId box);  // a box's text changed: its handler
  void enterIn(ControlId box);  // Enter in a box that handles it
  void seasonChanged();
  void areaTargetChanged(ControlId group);
  void placeChosen(int item);
  void pageChanged();
  bool gridTextChanged(ControlId grid, ControlId box, int column, bool needsY);
  void heightEntered();
  void reverseRows();
  void copyRows();
  void openAcquisitionMenu();
  void reuse(int item);
  void afterAcquisition();
  void clearForAcquisition();

  // Commands (window_commands.cpp).
  using Handler = void (WindowModel::*)();
  static std::optional<Handler> CommandOf(ControlId name);
  void runCommand(const std::function<void()>& command);
  void acquire();
  void timeShadow();
  void stop();
  void keepRunInputs(const SunSetup& sun, double planeHeight, double start, double end);
  void trueNorth();
  void drawingScale();
  void previewDraw();
  // The equal-time page (window_equal_commands.cpp).
  void equalTime();
  void meshPreview();
  // The wall group (window_wall_commands.cpp).
  void wallShadows();
  std::optional<WallLine> pickWall();
  void drawWall(const WallShadowSetup& shadows, const WallEqualTimeSetup& equal);
  void wallEqualTime(const WallEqualTimeSetup& setup, InsertFeature feature,
                     const InsertPlacement& placement);
  // The sky pages (window_sky_commands.cpp).
  void recalculateSky();
  void pickSkyPoints();
  void takeSkyMarks();
  void skyBatchA();
  void skyBatchB();
  void skyBatch(int type);
  void pickSkyMapA();
  void pickSkyMapB();
  void pickSkyMap(int type);
  void drawSkyRowA();
  void drawSkyRowB();
  void drawSkyRow(int type);
  SkyMapStyle takeSkyRow(int type, SkyMapStyle style, const std::vector<std::string>& row);
  void drawSkyMap(int type, const TAcadPoint& point, const SkyMapStyle& style,
                  const SettingsValues& values);
  void insertSkyResults(const SkyPointDrawing& drawing, const SkyMapStyle& style, int mode,
                        bool drawings);

  // The 3-D preview (window_preview.cpp).
  PreviewProjection paintPreview();
  void turnPreview(ControlId upDown, bool next);

  // The specific-points page (window_points_commands.cpp) and the boundary lines.
  void pickPoints();
  void takeMarkedPoints();
  void recomputePoints();
  bool computePoints();
  void writePointTexts();
  void pointRowChosen(int row);
  void boundaryLines();

  Ui& ui_;
  ProgramFiles files_;
  ChannelHooks channelHooks_;
  CadChannel channel_;
  ControlTable controls_;
  WindowFields fields_;
  DxfTables tables_;
  AcquiredBuildings buildings_;
  std::vector<TTempPoint> tempPoints_;
  std::unique_ptr<ShadowCounts> shadowCounts_;
  std::vector<TTateiti> positionRows_;
  WallLine wallLine_{};  // the last wall picked, W1 -> W2 oriented
  std::vector<std::uint8_t> preview_;
  KeyTarget focus_;
  bool replaceOnType_ = false;  // the focus came by Enter: the box's text is selected
  std::optional<ControlId> openMenu_;  // the pop-up menu showing, if any
  ControlId sg_ = ControlId::SkyGrid;
  bool busy_ = false;
  bool runFlag_ = false;
  bool outlineProgress_ = false;
  bool onTop_ = false;
};

}  // namespace umbra
