// app/run_messages.h — the refusals that several pages show before a run starts, each with
// its message box and its command line's words.
#pragma once

#include "support/failure.h"

namespace umbra {

inline constexpr const char* kNoBuildingsMessage = "建物データがありません．";
inline constexpr const char* kNoPointsMessage = "測定点データがありません．";
inline constexpr const char* kNoRowSelectedMessage = "測定点データが選択されていません．";

inline Failure NoBuildingsFailure() {
  return {FailureKind::kNothing, kApplicationTitle, kNoBuildingsMessage, "no building edges"};
}

inline Failure NoPointsFailure() {
  return {FailureKind::kNothing, kApplicationTitle, kNoPointsMessage, "no measurement points"};
}

inline Failure NoRowSelectedFailure() {
  return {FailureKind::kNothing, kApplicationTitle, kNoRowSelectedMessage,
          "no measurement point row selected"};
}

}  // namespace umbra
