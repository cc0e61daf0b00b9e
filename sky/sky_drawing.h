// sky/sky_drawing.h — the drawings of a measurement point's sky factor: the sky map, the
// result file placed on it (hatch, position marks, triangles, texts below the map), the
// AREA-mode outline and texts, the triangle table and the building position table.
//
// Every function returns the DXF items of one file. Map coordinates have the map centre at
// the origin and true north along +Y; the host CAD inserts the map turned by the map turn γ
// at the point the user picks and the other files unturned at the same point. A placement
// (base point and turn) writes the same entities already moved there, so that several maps
// can stand side by side in one file as the batch run lays them out; the default placement
// writes exactly the exchange file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/first_run.h"
#include "dxf/writer.h"
#include "geom/point.h"
#include "sky/sky_types.h"

namespace umbra {

// The layers of the sky drawings.
struct SkyLayers {
  std::string tenku = first_run::kTenkuLayer;  // map and the texts below it
  std::string tmemori = first_run::kTmemoriLayer;  // scale lines and elevation rings
  std::string thatch = first_run::kThatchLayer;  // hatch of the hidden sky
  std::string tsansya = first_run::kTsansyaLayer;  // triangles and the triangle table
  std::string ttateiti = first_run::kTtateitiLayer;  // position marks and the position table
};

// What the drawings of one map type need, taken from the window (type A or type B) or the
// command line. Sizes in paper millimetres are multiplied by the drawing scale.
struct SkyMapStyle {
  double radius = 25.0;          // r, "半径": R = r x S
  double textHeight = 3.0;       // t, "文字": T = t x S
  std::string scaleText = "0";   // "目盛" as typed, quoted in the texts
  double scaleInterval = 0.0;    // the same as a number, degrees; 0 or less: no scale
  double hatchInterval = 0.0;    // "ﾊｯﾁ", degrees; 0 or less: no hatch
  double scale = 200.0;          // S, "図面の尺度"
  std::string planeHeight = "0";  // "測定面高さ" as typed, metres (0 when not a number)
  bool rotate = true;            // "天空図回転": the map is turned to the drawing's true north
  double turn = 0.0;             // γ in degrees: true north - 90 when rotate, else 0
  double trueNorth = 90.0;       // θN, degrees counterclockwise from the drawing's +X
  bool triangleTable = true;     // "求積表": triangles on the map and the triangle table
  bool positionTable = true;     // "位置表": position marks and the position table
  SkyLayers layers;
  // The three latitude edits of the time page, as typed.
  std::string latitudeDegrees = "36", latitudeMinutes = "0", latitudeSeconds = "0";
  std::string pointName;         // the measurement point's name
  // The colour of every entity of the drawings (the CAD's colour index); none: by layer, as
  // the window's drawings are. Two buildings measured over one map tell apart by it.
  std::optional<int> colour;
  // The texts below the map start this many of their lines lower, so that a second
  // measurement over the same map writes its texts under the first one's.
  double textsBelowShift = 0.0;

  double R() const { return radius * scale; }      // map radius, drawing units
  double T() const { return textHeight * scale; }  // text height, drawing units
};

// The map turn γ in degrees: the true-north text (90 when it is not a number) minus 90 when
// the map is turned, else 0.
double SkyMapTurn(const std::string& trueNorthText, bool rotate);

// The measurement plane height in metres: the text as a number, 0 when it is not one.
double SkyPlaneHeightMetres(const std::string& planeHeight);

// Where a file's entities land: turned counterclockwise by turn degrees about the file's
// origin, then moved to base (plan only; z and elevations are kept). Text rotations grow
// by the turn; radii and heights are unchanged. The default is the file as it is.
struct SkyPlacement {
  TAcadPoint base{};
  double turn = 0.0;
  bool identity() const { return base.x == 0 && base.y == 0 && turn == 0; }
};

// The map as the host CAD inserts it at base: turned by the map turn.
inline SkyPlacement MapPlacement(const TAcadPoint& base, const SkyMapStyle& style) {
  return {base, style.turn};
}
// The result files at the map's insertion point: unturned, their entities carry the turn.
inline SkyPlacement ResultPlacement(const TAcadPoint& base) { return {base, 0.0}; }

// The entity items of a file (between the ENTITIES section's start and the file's end),
// to gather several placed files into one.
DxfItems SkyEntities(const DxfItems& file);

// One file holding the entities of the given files in order, with the HIDDEN2 line type
// that the maps name (the result files name no line type); empty files add nothing.
DxfItems GatherSkyFiles(const std::vector<DxfItems>& files);

// The sky map: circle, compass ticks and letters, scale lines and elevation rings, one open
// polyline per projected edge and the horizon arc, at the plane height x 1000. Line types:
// the fixed HIDDEN2 table.
DxfItems SkyMapFile(const SkyProjection& projection, const SkyMapStyle& style,
                    const SkyPlacement& at = {});

// The projected edges of the map alone, one open polyline per edge and the horizon arc, as
// the map draws them: a second building drawn over a map of the same point.
DxfItems SkyProjectionFile(const SkyProjection& projection, const SkyMapStyle& style,
                           const SkyPlacement& at = {});

// A building position row matched to a skyline corner.
struct PositionMark {
  std::int32_t no = 0;
  TAcadPoint at;  // the corner, turned by the map turn when the map is turned
};

struct PositionMatch {
  std::vector<TTateiti> rows;       // every row, numbered: no > 0 names a corner
  std::vector<PositionMark> marks;  // one per numbered row, in row order
};

// Numbers the position rows by the skyline corners (in fan order) in exactly their
// direction, nearest first, each corner taken once; of rows describing the same point only
// the first keeps its number.
PositionMatch MatchPositionRows(const std::vector<TTateiti>& rows,
                                const std::vector<TAcadPoint>& corners, const SkyMapStyle& style);

// The result file of the triangle modes, placed at the map's insertion point: the hatch
// from the outline, then, with drawings (a single map drawn on request, not a batch run),
// the position marks when the position table is wanted and the triangles when the triangle
// table is wanted, then the six texts below the map. Empty when no triangle was found.
// exported: the lines of the last acquisition's export, whose line types the file copies.
DxfItems SkyResultFile(const std::vector<TLineEnt>& outline, const SkyFactorResult& result,
                       const PositionMatch& positions, const SkyMapStyle& style, bool drawings,
                       const std::vector<std::string>& exported, const SkyPlacement& at = {});

// The AREA-mode file: the hatch, then the outline as a closed polyline for the CAD to
// measure, turned with the map.
DxfItems SkyAreaOutlineFile(const std::vector<TLineEnt>& outline, const SkyMapStyle& style,
                            const std::vector<std::string>& exported,
                            const SkyPlacement& at = {});

// The sky factor of the AREA mode from the area the CAD measured (square drawing units):
// (C - measured / S²) / C x 100 with C = π (R / S)².
double AreaModeSkyFactor(double measured, const SkyMapStyle& style);

// DrawTenkuText: the six texts below the map from the measured area (AREA mode).
DxfItems DrawTenkuText(double measured, const SkyMapStyle& style,
                       const std::vector<std::string>& exported, const SkyPlacement& at = {});

// The triangle table (三斜求積表) with its origin at the point the user picks. Empty when
// no triangle was found.
DxfItems SkyTriangleTableFile(const SkyFactorResult& result, const SkyMapStyle& style,
                              const std::vector<std::string>& exported,
                              const SkyPlacement& at = {});

// The azimuth column of the position table: the counterclockwise angle from east on the
// north-up map, in (-90, 270].
double MapAzimuth(double houido, double trueNorth);

// DrawTateiti: the building position table of the numbered rows, sorted by number, with its
// origin at the point the user picks. Empty when no row is numbered.
DxfItems DrawTateiti(const std::vector<TTateiti>& rows, const SkyMapStyle& style,
                     const std::vector<std::string>& exported, const SkyPlacement& at = {});

// The files of one measurement point in a triangle mode, in the order they are inserted.
struct SkyPointFiles {
  DxfItems map;            // at the map's insertion point, turned by the map turn
  DxfItems results;        // at the same point, unturned; empty without triangles
  DxfItems triangleTable;  // with drawings and the triangle table wanted; origin at a pick
  DxfItems positionTable;  // with drawings and the position table wanted; origin at a pick
  PositionMatch positions; // the position rows as numbered for the marks and the table
};

// The map, the result file and the tables of one point: the rows are matched to the
// corners and the tables drawn only with drawings (a single map drawn on request); nothing
// but the map without triangles. With a base, the map and the result file are written
// placed there as the host CAD inserts them; the tables are left at their own origin.
SkyPointFiles SkyTriangleModeFiles(const SkyProjection& projection,
                                   const std::vector<TLineEnt>& outline,
                                   const SkyFactorResult& result, const SkyMapStyle& style,
                                   bool drawings, const std::vector<std::string>& exported,
                                   const std::optional<TAcadPoint>& base = std::nullopt);

}  // namespace umbra
