// app/control_id.cpp — the form's name of every control, in the order of the enumeration.
#include "app/control_id.h"

#include <array>

namespace umbra {

namespace {

// Translates between control identifiers and the form's names through one constant table. FormName
// goes straight to a row by the identifier's index, while ControlNamed searches the rows by name.
// The direct lookup is right only while row i holds the control of index i, so RowsInOrder tests
// the whole table and the static_assert stops the build when it fails. Nothing here changes at run
// time.
struct FormNameRow {
  ControlId id;
  // The names are string literals, which last as long as the program, so a view handed out by
  // FormName stays valid.
  std::string_view name;
};

// A row's place follows the enumeration, not the number in its name: LatitudeDegrees is "Edit3"
// and StartTime, further down, is "Edit2". Sorting the rows by name would break the build. A new
// control takes the same place here as in the enumeration. Names must also differ from each other,
// which the order check does not test: with a name given twice, ControlNamed would find only the
// first row.
constexpr FormNameRow kFormNames[] = {
    {ControlId::Pages, "PageControl1"},
    {ControlId::Progress, "ProgressBar1"},
    {ControlId::GridMenu, "PopupMenu1"},
    {ControlId::AcquisitionMenu, "PopupMenu2"},
    {ControlId::PlaceList, "ComboBox1"},
    {ControlId::LatitudeDegrees, "Edit3"},
    {ControlId::LatitudeMinutes, "Edit5"},
    {ControlId::LatitudeSeconds, "Edit23"},
    {ControlId::TrueNorth, "Edit12"},
    {ControlId::PickTrueNorth, "SpeedButton1"},
    {ControlId::Season, "RadioGroup1"},
    {ControlId::StartTime, "Edit2"},
    {ControlId::EndTime, "Edit7"},
    {ControlId::TimeStep, "Edit11"},
    {ControlId::PlaneHeight, "Edit4"},
    {ControlId::Preview, "Image2"},
    {ControlId::PreviewAzimuth, "UpDown3"},
    {ControlId::PreviewElevation, "UpDown4"},
    {ControlId::PreviewBelow, "CheckBox1"},
    {ControlId::PreviewDraw, "SpeedButton2"},
    {ControlId::Acquire, "Button2"},
    {ControlId::Animate, "Button17"},
    {ControlId::DrawTimeShadows, "Button3"},
    {ControlId::StopTimeShadows, "Button10"},
    {ControlId::Durations, "CheckListBox1"},
    {ControlId::EqualEvaluation, "RadioGroup5"},
    {ControlId::EqualMeshSize, "Label22"},
    {ControlId::EqualStatus, "Label2"},
    {ControlId::DrawOnWallLine, "CheckBox4"},
    {ControlId::WallEvaluation, "RadioGroup6"},
    {ControlId::WallMeshSize, "Label24"},
    {ControlId::WallStatus, "Label26"},
    {ControlId::DrawEqualTime, "Button6"},
    {ControlId::DrawWalls, "Button5"},
    {ControlId::StopEqualTime, "Button7"},
    {ControlId::PickPoints, "Button21"},
    {ControlId::TakeMarkedPoints, "Button22"},
    {ControlId::WritePointTexts, "Button15"},
    {ControlId::RecomputePoints, "Button23"},
    {ControlId::HiddenPointsButton, "Button4"},
    {ControlId::PointNumber, "Edit41"},
    {ControlId::PointsPlane, "Edit6"},
    {ControlId::PointsSampling, "RadioGroup3"},
    {ControlId::PointsGrid, "StringGrid2"},
    {ControlId::DrawingScale, "Edit19"},
    {ControlId::ReadDrawingScale, "SpeedButton8"},
    {ControlId::SkyHeight, "Edit17"},
    {ControlId::AreaTarget, "RadioGroup2"},
    {ControlId::AreaTableA, "CheckBox3"},
    {ControlId::PositionTableA, "CheckBox5"},
    {ControlId::NumberA, "Edit16"},
    {ControlId::NumberAArrows, "UpDown2"},
    {ControlId::RadiusA, "Edit15"},
    {ControlId::ScaleStepA, "Edit13"},
    {ControlId::TextHeightA, "Edit20"},
    {ControlId::HatchA, "Edit18"},
    {ControlId::BatchA, "Edit8"},
    {ControlId::AreaTableB, "CheckBox6"},
    {ControlId::PositionTableB, "CheckBox7"},
    {ControlId::NumberB, "Edit14"},
    {ControlId::NumberBArrows, "UpDown6"},
    {ControlId::RadiusB, "Edit21"},
    {ControlId::ScaleStepB, "Edit24"},
    {ControlId::TextHeightB, "Edit22"},
    {ControlId::HatchB, "Edit25"},
    {ControlId::BatchB, "Edit40"},
    {ControlId::RotateSkyMap, "CheckBox10"},
    {ControlId::PickSkyMapA, "Button8"},
    {ControlId::PickSkyMapB, "Button11"},
    {ControlId::PickSkyPoints, "Button12"},
    {ControlId::TakeSkyMarks, "Button16"},
    {ControlId::DrawSkyRowA, "Button13"},
    {ControlId::DrawSkyRowB, "Button14"},
    {ControlId::SkyBatchA, "Button18"},
    {ControlId::SkyBatchB, "Button24"},
    {ControlId::RecalculateSky, "Button9"},
    {ControlId::SkyAreaTarget, "RadioGroup4"},
    {ControlId::SkyPointNumber, "Edit10"},
    {ControlId::SkyPlane, "Edit26"},
    {ControlId::NextRow, "CheckBox9"},
    {ControlId::SkyGrid, "StringGrid1"},
    {ControlId::TimeLayer, "Edit27"},
    {ControlId::EqualTimeLayer, "Edit28"},
    {ControlId::WallLayer, "Edit29"},
    {ControlId::WallFrameLayer, "Edit30"},
    {ControlId::WallEqualTimeLayer, "Edit31"},
    {ControlId::PointsLayer, "Edit32"},
    {ControlId::SkyMapLayer, "Edit33"},
    {ControlId::SkyScaleLayer, "Edit34"},
    {ControlId::TriangleLayer, "Edit36"},
    {ControlId::SkyHatchLayer, "Edit35"},
    {ControlId::PositionLayer, "Edit37"},
    {ControlId::TextHeight, "Edit38"},
    {ControlId::Smoothing, "CheckBox8"},
    {ControlId::SmoothingText, "Edit9"},
    {ControlId::SmoothingFactor, "UpDown5"},
    {ControlId::TenthEvaluation, "CheckBox2"},
    {ControlId::TimesOnly, "CheckBox11"},
    {ControlId::BoundaryLines, "Button20"},
    {ControlId::ProductLabel, "LabelProduct"},
    {ControlId::BuildLabel, "LabelBuild"},
    {ControlId::CheckZone, "ComboBox2"},
    {ControlId::CheckOption, "ComboBox3"},
    {ControlId::CheckPlane, "ComboBox4"},
    {ControlId::CheckHokkaido, "CheckBox12"},
    {ControlId::PickCheckSite, "Button25"},
    {ControlId::CheckSiteState, "Label27"},
    {ControlId::PickCheckStrips, "Button26"},
    {ControlId::CheckStripCount, "Label28"},
    {ControlId::CheckSiteLower, "Edit42"},
    {ControlId::RunCheck, "Button27"},
    {ControlId::StopCheck, "Button28"},
    {ControlId::CheckStatus, "Label29"},
    {ControlId::EnvelopeGridSize, "ComboBox6"},
    {ControlId::RunEnvelope, "Button33"},
    {ControlId::SkyCheckZone, "ComboBox5"},
    {ControlId::SkyCheckFar, "Edit43"},
    {ControlId::SkyCheckShadowRegulated, "CheckBox13"},
    {ControlId::SkyCheckSiteLower, "Edit44"},
    {ControlId::SkyCheckSiteAboveRoad, "Edit45"},
    {ControlId::PickSkyCheckSite, "Button29"},
    {ControlId::SkyCheckSiteState, "Label30"},
    {ControlId::PickSkyCheckRoads, "Button30"},
    {ControlId::SkyCheckRoadCount, "Label31"},
    {ControlId::RunSkyCheck, "Button31"},
    {ControlId::StopSkyCheck, "Button32"},
    {ControlId::SkyCheckStatus, "Label32"},
};

// Row i names control i: a control added to the enumeration without its row, or rows out of
// order, do not compile.
constexpr bool RowsInOrder() {
  // The count is compared first because the loop sees only the rows present: with the last row
  // left out, the others would still be in order and pass.
  if (std::size(kFormNames) != kControlCount) return false;
  for (std::size_t i = 0; i < std::size(kFormNames); ++i) {
    // If the first two rows were swapped, row 0 would hold Progress, whose index is 1, and the
    // test would fail at once.
    if (IndexOf(kFormNames[i].id) != i) return false;
  }
  return true;
}
// The check is evaluated while compiling and costs nothing at run time. Without it, a row out of
// place would make FormName return another control's name with no sign of error.
static_assert(RowsInOrder(), "one row per control, in the enumeration's order");

}  // namespace

// Progress has index 1 and so gives "ProgressBar1". The index is not tested against the table's
// end, so the identifier must be one of the enumeration's controls, not a number cast to the type.
std::string_view FormName(ControlId id) { return kFormNames[IndexOf(id)].name; }

// The search goes from the first row and compares names exactly, case included: "Edit3" gives
// LatitudeDegrees, "edit3" gives nothing. It takes time in proportion to the table's length,
// unlike FormName.
std::optional<ControlId> ControlNamed(std::string_view formName) {
  for (const FormNameRow& row : kFormNames) {
    if (row.name == formName) return row.id;
  }
  // An unknown name is an ordinary result and not an error here, so the caller must test the
  // optional before using it.
  return std::nullopt;
}

}  // namespace umbra
