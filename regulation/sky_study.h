// regulation/sky_study.h — what the sky-factor comparison hands to the person: the study's
// drawing (the points numbered, the areas and where they split, the conforming buildings'
// outlines and contour heights), the table of every point, and the JSON verdict.
#pragma once

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "regulation/sky_check.h"

namespace umbra {

// The study's layers: the points with their numbers and the lines they stand on; each area's
// outline and where it meets the others (dashed); the conforming buildings' outlines and
// contours.
inline constexpr const char* kSkyPointLayer = "天空率_測定点";
inline constexpr const char* kSkyPointLineLayer = "天空率_測定線";
inline constexpr const char* kSkyAreaLayer = "天空率_区域";
inline constexpr const char* kSkyConformingLayer = "天空率_適合建物";
// Contours of a conforming building every metre of height, labelled every fifth.
inline constexpr long double kSkyContourStep = 1000.0L;
inline constexpr int kSkyContourLabelEvery = 5;

// A point's value in the table and its JSON: a percent to three decimals; a difference
// rounded there so that equal values read 0.000, never -0.000.
std::string SkyPercentText(double percent);
double SkyDifference(const SkyCheckPoint& point);

// Appends the study's entities, texts text height high (drawing units).
void AddSkyCheckEntities(DxfItems& items, const SkyCheckResult& result, double textHeight);

// The study as a result file, its line types copied from exported (the drawing's lines).
DxfItems DrawSkyCheckStudy(const SkyCheckResult& result, double textHeight,
                           const std::vector<std::string>& exported);

// The table the command line prints: per regulation and area its facts, a row per point
// (plan, conforming, exact values, difference, verdict), the worst point; the verdict last.
std::vector<std::string> SkyCheckTableLines(const SkyCheckResult& result);

// The verdict as one JSON document.
std::string SkyCheckJson(const SkyCheckResult& result);

}  // namespace umbra
