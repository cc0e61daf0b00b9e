// regulation/envelope_study.h — what the allowed-height envelope hands to the person: the
// contours of allowed height with the 5 m and 10 m lines and the envelope as a 3-D mesh (the
// study's drawing), the envelope as buildings the check reads, the table and the JSON.
#pragma once

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "regulation/envelope.h"

namespace umbra {

// The study's layers: contours of allowed height every metre and their labels (every fifth
// heavier and labelled); the 5 m and 10 m lines; the envelope's 3-D faces.
inline constexpr const char* kEnvelopeContourLayer = "逆日影_等高線";
inline constexpr const char* kEnvelopeLinesLayer = "逆日影_測定線";
inline constexpr const char* kEnvelopeMeshLayer = "逆日影_包絡面";
// The layer of the envelope written as buildings.
inline constexpr const char* kEnvelopeBuildingLayer = "ENVELOPE";
inline constexpr double kEnvelopeContourStep = 1000.0;  // drawing units
inline constexpr int kEnvelopeContourLabelEvery = 5;

// One contour of allowed height: a polyline through the grid, closed or ending at the site.
struct EnvelopeContour {
  double height = 0.0;  // drawing units
  std::vector<TAcadPoint> points;
  bool closed = false;
};

// The contours of the grid every kEnvelopeContourStep, traced between cell centres.
std::vector<EnvelopeContour> EnvelopeContours(const EnvelopeGrid& grid);

// The envelope as 3-D faces on kEnvelopeMeshLayer, a closed skin: each band's roof at its
// height and its floor on the ground, split into quads from its first corner with the edges
// inside hidden, and the walls along each band's edges from what stands beside (a lower band,
// or the ground at the site's outline and beside a place of no height) up to the band.
void AddEnvelopeMesh(DxfItems& items, const std::vector<EnvelopeBand>& bands);

// The study's entities (contours with labels text height high, the lines, the 3-D mesh).
void AddEnvelopeEntities(DxfItems& items, const EnvelopeResult& result, double textHeight);

// The study as a result file, its line types copied from exported (the drawing's lines).
DxfItems DrawEnvelopeStudy(const EnvelopeResult& result, double textHeight,
                           const std::vector<std::string>& exported);

// What the check of the envelope read beside the site, for the buildings' file to carry so
// that the check of that file reads it again: each road layer with its closed outlines, and
// the zones' layer with each zone's outline and the text that names it.
struct EnvelopeSurroundings {
  struct RoadLayer {
    std::string layer;
    std::vector<std::vector<TLineEnt>> outlines;
  };
  std::vector<RoadLayer> roads;
  std::string zonesLayer;  // empty: no zones
  std::vector<ZoneArea> zones;
};

// The envelope as buildings: each band a closed outline on kEnvelopeBuildingLayer with its
// height as thickness, and the site's segments copied on siteLayer; the surroundings, when
// given, on their layers (each zone's text at a point inside its outline).
DxfItems DrawEnvelopeBuildings(const EnvelopeResult& result, const std::vector<TLineEnt>& site,
                               const std::string& siteLayer,
                               const EnvelopeSurroundings& surroundings = {});

// The table the command line prints: volume, highest place, the forward check's largest
// durations on both lines and its verdict.
std::vector<std::string> EnvelopeTableLines(const EnvelopeResult& result,
                                            const CheckSetup& setup,
                                            const SiteConditions& conditions);

// {"volume_m3": …, "max_height_m": …, "grid_m": …, "check": {…the check's JSON…}}.
std::string EnvelopeJson(const EnvelopeResult& result, const CheckSetup& setup,
                         const SiteConditions& conditions);

}  // namespace umbra
