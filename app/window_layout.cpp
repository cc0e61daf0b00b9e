// app/window_layout.cpp — the window's layout table, page by page.
#include "app/window_layout.h"

namespace umbra {

namespace {

// Rows of the pages: the tab headers end at 24, the progress bar starts at 251.
constexpr int kButtonRow = 222;

constexpr Placement kPlacements[] = {
    {ControlId::Pages, {2, 2, 332, 247}},
    {ControlId::Progress, {0, 251, 336, 10}},

    // " 時刻"
    {ControlId::PlaceList, {8, 30, 148, 300}},
    {ControlId::LatitudeDegrees, {38, 56, 26, 18}, {8, 58, 28, 14}},
    {ControlId::LatitudeMinutes, {78, 56, 22, 18}},
    {ControlId::LatitudeSeconds, {114, 56, 26, 18}},
    {ControlId::TrueNorth, {38, 80, 50, 18}, {8, 82, 28, 14}},
    {ControlId::PickTrueNorth, {90, 80, 22, 18}},
    {ControlId::Season, {8, 102, 148, 34}},
    {ControlId::StartTime, {38, 142, 34, 18}, {8, 144, 28, 14}},
    {ControlId::EndTime, {88, 142, 34, 18}, {76, 144, 12, 14}},
    {ControlId::TimeStep, {38, 166, 34, 18}, {8, 168, 28, 14}},
    {ControlId::PlaneHeight, {88, 190, 34, 18}, {8, 192, 78, 14}},
    {ControlId::Preview, {162, 30, 148, 148}},
    {ControlId::PreviewElevation, {312, 30, 16, 148}},
    {ControlId::PreviewAzimuth, {162, 180, 148, 16}},
    {ControlId::PreviewBelow, {162, 200, 56, 16}},
    {ControlId::PreviewDraw, {270, 198, 40, 20}},
    {ControlId::Acquire, {8, kButtonRow, 60, 22}},
    {ControlId::Animate, {72, kButtonRow, 60, 22}},
    {ControlId::DrawTimeShadows, {136, kButtonRow, 60, 22}},
    {ControlId::StopTimeShadows, {200, kButtonRow, 60, 22}},

    // "等時間"
    {ControlId::Durations, {8, 30, 150, 130}},
    {ControlId::EqualEvaluation, {164, 28, 162, 38}},
    {ControlId::EqualMeshSize, {166, 74, 160, 14}},
    {ControlId::EqualStatus, {166, 92, 160, 14}},
    {ControlId::DrawOnWallLine, {16, 180, 120, 16}},
    {ControlId::WallEvaluation, {156, 172, 164, 34}},
    {ControlId::WallMeshSize, {16, 200, 70, 14}},
    {ControlId::WallStatus, {86, 200, 70, 14}},
    {ControlId::DrawEqualTime, {8, kButtonRow, 90, 22}},
    {ControlId::DrawWalls, {102, kButtonRow, 120, 22}},
    {ControlId::StopEqualTime, {226, kButtonRow, 60, 22}},

    // "特定点"
    {ControlId::PickPoints, {8, 30, 100, 22}},
    {ControlId::TakeMarkedPoints, {112, 30, 100, 22}},
    {ControlId::WritePointTexts, {216, 30, 50, 22}},
    {ControlId::RecomputePoints, {270, 30, 56, 22}},
    {ControlId::HiddenPointsButton, {270, 56, 56, 22}},
    {ControlId::PointNumber, {58, 58, 28, 18}, {8, 60, 50, 14}},
    {ControlId::PointsPlane, {114, 58, 28, 18}},
    {ControlId::PointsSampling, {172, 52, 154, 28}},
    {ControlId::PointsGrid, {8, 84, 318, 160}},

    // "天空１"
    {ControlId::DrawingScale, {72, 30, 38, 18}, {8, 32, 64, 14}},
    {ControlId::ReadDrawingScale, {112, 30, 22, 18}},
    {ControlId::SkyHeight, {172, 30, 32, 18}},
    {ControlId::RotateSkyMap, {244, 31, 84, 16}},
    {ControlId::AreaTarget, {8, 52, 318, 28}},
    {ControlId::AreaTableA, {16, 98, 60, 16}},
    {ControlId::PositionTableA, {82, 98, 60, 16}},
    {ControlId::NumberA, {40, 120, 26, 18}},
    {ControlId::NumberAArrows, {66, 120, 14, 18}},
    {ControlId::RadiusA, {118, 120, 36, 18}},
    {ControlId::ScaleStepA, {40, 142, 40, 18}},
    {ControlId::TextHeightA, {118, 142, 36, 18}},
    {ControlId::HatchA, {40, 164, 40, 18}},
    {ControlId::BatchA, {118, 164, 36, 18}},
    {ControlId::PickSkyMapA, {16, 190, 138, 24}},
    {ControlId::AreaTableB, {176, 98, 60, 16}},
    {ControlId::PositionTableB, {242, 98, 60, 16}},
    {ControlId::NumberB, {200, 120, 26, 18}},
    {ControlId::NumberBArrows, {226, 120, 14, 18}},
    {ControlId::RadiusB, {278, 120, 40, 18}},
    {ControlId::ScaleStepB, {200, 142, 40, 18}},
    {ControlId::TextHeightB, {278, 142, 40, 18}},
    {ControlId::HatchB, {200, 164, 40, 18}},
    {ControlId::BatchB, {278, 164, 40, 18}},
    {ControlId::PickSkyMapB, {176, 190, 142, 24}},

    // "天空２"
    {ControlId::PickSkyPoints, {8, 30, 100, 22}},
    {ControlId::TakeSkyMarks, {112, 30, 100, 22}},
    {ControlId::RecalculateSky, {216, 30, 60, 22}},
    {ControlId::DrawSkyRowA, {8, 56, 60, 22}},
    {ControlId::DrawSkyRowB, {72, 56, 60, 22}},
    {ControlId::SkyBatchA, {136, 56, 60, 22}},
    {ControlId::SkyBatchB, {200, 56, 60, 22}},
    {ControlId::SkyAreaTarget, {8, 80, 160, 28}},
    {ControlId::SkyPointNumber, {232, 88, 36, 18}, {180, 90, 50, 14}},
    {ControlId::SkyPlane, {58, 112, 36, 18}, {8, 114, 48, 14}},
    {ControlId::NextRow, {140, 113, 30, 16}},
    {ControlId::SkyGrid, {8, 134, 318, 110}},

    // " 設定１"
    {ControlId::TimeLayer, {60, 44, 104, 18}, {16, 46, 44, 14}},
    {ControlId::EqualTimeLayer, {60, 66, 104, 18}, {16, 68, 44, 14}},
    {ControlId::WallLayer, {60, 88, 104, 18}, {16, 90, 44, 14}},
    {ControlId::WallFrameLayer, {60, 110, 104, 18}, {16, 112, 44, 14}},
    {ControlId::WallEqualTimeLayer, {60, 132, 104, 18}, {16, 134, 44, 14}},
    {ControlId::PointsLayer, {60, 154, 104, 18}, {16, 156, 44, 14}},
    {ControlId::SkyMapLayer, {214, 44, 106, 18}, {170, 46, 44, 14}},
    {ControlId::SkyScaleLayer, {214, 66, 106, 18}, {170, 68, 44, 14}},
    {ControlId::TriangleLayer, {214, 88, 106, 18}, {170, 90, 44, 14}},
    {ControlId::SkyHatchLayer, {214, 110, 106, 18}, {170, 112, 44, 14}},
    {ControlId::PositionLayer, {214, 132, 106, 18}, {170, 134, 44, 14}},
    {ControlId::TextHeight, {56, 202, 46, 18}, {106, 204, 40, 14}},
    {ControlId::Smoothing, {174, 202, 96, 16}},
    {ControlId::SmoothingText, {272, 202, 24, 18}},
    {ControlId::SmoothingFactor, {296, 202, 14, 18}},

    // "設定２"
    {ControlId::TenthEvaluation, {16, 46, 200, 16}},
    {ControlId::TimesOnly, {16, 94, 220, 16}},
    {ControlId::BoundaryLines, {8, 126, 100, 24}},
    {ControlId::ProductLabel, {60, 176, 250, 16}},
    {ControlId::BuildLabel, {60, 196, 250, 16}},
};

constexpr Decoration kDecorations[] = {
    {0, false, "度", {66, 58, 12, 14}},
    {0, false, "分", {102, 58, 12, 14}},
    {0, false, "秒", {142, 58, 14, 14}},
    {0, false, "時", {124, 144, 14, 14}},
    {0, false, "時間", {74, 168, 30, 14}},
    {0, false, "ﾒｰﾄﾙ", {124, 192, 30, 14}},
    {0, true, "", {160, 28, 152, 152}},  // the preview's panel
    {1, true, "壁面/壁面等時間", {8, 162, 318, 56}},
    {2, false, "高さ", {90, 60, 24, 14}},
    {2, false, "ﾒｰﾄﾙ", {144, 60, 26, 14}},
    {3, false, "高さ", {142, 32, 28, 14}},
    {3, false, "ﾒｰﾄﾙ", {206, 32, 30, 14}},
    {3, true, "type A ", {8, 84, 154, 136}},
    {3, true, "type B ", {168, 84, 158, 136}},
    {3, false, "番号", {14, 122, 26, 14}},
    {3, false, "半径", {90, 122, 26, 14}},
    {3, false, "目盛", {14, 144, 26, 14}},
    {3, false, "文字", {90, 144, 26, 14}},
    {3, false, "ﾊｯﾁ", {14, 166, 26, 14}},
    {3, false, "一括", {90, 166, 26, 14}},
    {3, false, "番号", {174, 122, 26, 14}},
    {3, false, "半径", {250, 122, 26, 14}},
    {3, false, "目盛", {174, 144, 26, 14}},
    {3, false, "文字", {250, 144, 26, 14}},
    {3, false, "ﾊｯﾁ", {174, 166, 26, 14}},
    {3, false, "一括", {250, 166, 26, 14}},
    {4, false, "ﾒｰﾄﾙ", {98, 114, 30, 14}},
    {5, true, "画層", {8, 28, 318, 152}},
    {5, true, "共通", {8, 186, 154, 40}},
    {5, false, "文字高", {16, 204, 38, 14}},
    {5, true, "等時間・壁面等時間", {168, 186, 158, 40}},
    {6, true, "等時間", {8, 28, 318, 40}},
    {6, true, "時刻日影図", {8, 76, 318, 40}},
    {6, true, "", {8, 160, 318, 60}},  // the information panel
};

}  // namespace

std::span<const Placement> Placements() { return kPlacements; }
std::span<const Decoration> Decorations() { return kDecorations; }

const Placement* PlacementOf(ControlId id) {
  for (const Placement& p : kPlacements) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

}  // namespace umbra
