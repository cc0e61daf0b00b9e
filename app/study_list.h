// app/study_list.h — every study of the window, once. A new study is its own file and one
// line here; the window's shared parts (acquisition, true north, drawing scale, the common
// inputs) are a record of the same shape.
#pragma once

#include "app/study.h"

namespace umbra {

extern const Study kWindowParts;  // app/studies/window_parts.cpp
extern const Study kTimeStudy;
extern const Study kPreviewStudy;
extern const Study kEqualTimeStudy;
extern const Study kWallStudy;
extern const Study kPointsStudy;
extern const Study kBoundaryStudy;
extern const Study kSkyMapStudy;
extern const Study kSkyBatchStudy;
extern const Study kCheckStudy;
extern const Study kSkyCheckStudy;
extern const Study kEnvelopeStudy;

inline constexpr const Study* kStudies[] = {
    &kTimeStudy,   &kPreviewStudy,  &kEqualTimeStudy, &kWallStudy,
    &kPointsStudy, &kBoundaryStudy, &kSkyMapStudy,    &kSkyBatchStudy,
    &kCheckStudy,  &kSkyCheckStudy, &kEnvelopeStudy,
};

// The window's shared parts, then every study.
template <class Visit>
void ForEachPart(Visit&& visit) {
  visit(kWindowParts);
  for (const Study* study : kStudies) visit(*study);
}

}  // namespace umbra
