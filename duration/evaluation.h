// duration/evaluation.h — the evaluation choices of the duration studies: the mesh and the
// time step each choice stands for.
#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// The inverse, for a step given in seconds (the command line's --eval 10, 30 or 60): the
// choice whose step it is; empty for a step the table lacks.
inline std::optional<int> EvaluationChoiceOfSeconds(int seconds) {
  for (int choice = 0; choice < static_cast<int>(std::size(kEvaluationChoices)); ++choice)
    if (kEvaluationChoices[choice].stepSeconds == seconds) return choice;
  return std::nullopt;
}

// The steps of the choices in seconds, finest first: what --eval accepts.
inline std::vector<int> EvaluationSeconds() {
  std::vector<int> seconds;
  for (const EvaluationChoice& entry : kEvaluationChoices) seconds.push_back(entry.stepSeconds);
  return seconds;
}

// The items of the window's evaluation groups, one per choice in order ("10秒", "30秒", "60秒").
inline std::vector<std::string> EvaluationCaptions() {
  std::vector<std::string> captions;
  for (int seconds : EvaluationSeconds()) captions.push_back(std::to_string(seconds) + "秒");
  return captions;
}

// A step, or a tenth of it with tenth (whole seconds, at least 1).
inline int StepSeconds(int seconds, bool tenth) {
  return tenth ? std::max(1, seconds / 10) : seconds;
}

}  // namespace umbra
