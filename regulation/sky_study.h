// regulation/sky_study.h — what the sky-factor comparison hands to the person: the study's
// drawing (the points numbered, the areas and where they split, the conforming buildings'
// outlines and contour heights), the table of every point, and the JSON verdict.
#pragma once

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "regulation/sky_check.h"

namespace umbra {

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
