// app/study_context.h — what a command works on: the services it is given (the person's
// screen, the CAD, the program's files) and the window's state, each page's part in its own
// small model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/acquisition.h"
#include "app/controls.h"
#include "app/input_filters.h"
#include "app/program_files.h"
#include "app/temp_points.h"
#include "app/ui.h"
#include "app/window_fields.h"
#include "cadlink/cad_channel.h"
#include "duration/shadow_counts.h"
#include "dxf/tables.h"
#include "shadow/sun.h"
#include "shadow/wall_shadow.h"

namespace umbra {

// What the model tells the view beyond its controls.
struct WindowHooks {
  std::function<void()> previewPainted;  // preview() holds a new view: show it
};

// A command's state as the window's buttons see it.
struct RunState {
  bool busy = false;             // a command is running
  bool runFlag = false;          // cleared by the stop buttons
  bool outlineProgress = false;  // the sky runs show their outlines' progress
};

// Where the keys go, and whether the box's text is selected (the focus came by Enter).
struct FocusState {
  KeyTarget focus{};
  bool replaceOnType = false;
};

// The time page's wire-frame preview: its raster, and the view told of each painting.
struct PreviewModel {
  std::vector<std::uint8_t> raster;
  WindowHooks* hooks = nullptr;
};

// The duration mesh of the equal-time and wall equal-time runs, made at its first use.
struct DurationMeshModel {
  std::unique_ptr<ShadowCounts> counts;
  ShadowCounts& get() {
    if (!counts) counts = std::make_unique<ShadowCounts>();
    return *counts;
  }
};

// A page's picks of a site: the site's outline and the strips beside it (roads, water, rail;
// on the sky-factor page roads only), each a closed outline, as the last picks left them.
struct CheckPicks {
  std::vector<TLineEnt> site;
  std::vector<std::vector<TLineEnt>> strips;
};

// The pages' own state.
struct PageModels {
  PreviewModel preview;
  DurationMeshModel mesh;
  WallLine wallLine{};                 // the last wall picked, W1 -> W2 oriented
  std::vector<TTempPoint> tempPoints;  // the points of the last picks or marks
  CheckPicks check;
  CheckPicks skyCheck;  // the sky-factor comparison's own picks
};

struct StudyContext {
  Ui& ui;
  CadChannel& channel;
  const ProgramFiles& files;
  ControlTable& controls;
  WindowFields& fields;
  AcquiredBuildings& buildings;
  DxfTables& tables;
  RunState& run;
  FocusState& focus;
  PageModels& pages;
};

// The inputs a run has read, kept in the window's fields for the commands after it.
void KeepRunInputs(WindowFields& fields, const SunSetup& sun, double planeHeight, double start,
                   double end);

// The box's text into a column of the grid's selected row, when that row holds a point (its
// x, and its y too where needsY). True when it was written.
bool GridTextChanged(ControlTable& controls, ControlId grid, ControlId box, int column,
                     bool needsY);

}  // namespace umbra
