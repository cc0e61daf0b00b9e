// duration/evaluation.h — the evaluation choices of the duration studies: the mesh and the
// time step each choice stands for.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>

namespace umbra {

struct EvaluationChoice {
  int meshCells;    // cells along the longer side of the equal-time diagram's mesh
  int stepSeconds;  // time between sampled instants
};

// The window's three choices, finest first.
inline constexpr EvaluationChoice kEvaluationChoices[] = {{2000, 10}, {1600, 30}, {1200, 60}};

// The choice's entry; empty for a number outside the table (no choice made).
inline std::optional<EvaluationChoice> EvaluationChoiceOf(int choice) {
  if (choice < 0 || choice >= static_cast<int>(std::size(kEvaluationChoices))) return std::nullopt;
  return kEvaluationChoices[choice];
}

// A step, or a tenth of it with tenth (whole seconds, at least 1).
inline int StepSeconds(int seconds, bool tenth) {
  return tenth ? std::max(1, seconds / 10) : seconds;
}

}  // namespace umbra
