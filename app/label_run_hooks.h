// app/label_run_hooks.h — a run's hooks on the window whose status texts go into a label of
// its page (the equal-time and wall equal-time runs report there, not on the bar).
#pragma once

#include <string>
#include <string_view>

#include "app/command_scope.h"

namespace umbra {

class LabelRunHooks : public ModelRunHooks {
 public:
  LabelRunHooks(WindowModel& model, ControlId label)
      : ModelRunHooks(model), model_(model), label_(label) {}
  void status(std::string_view text) override {
    model_.controls().setCaption(label_, std::string(text));
  }
  WindowModel& model() { return model_; }

 private:
  WindowModel& model_;
  ControlId label_;
};

}  // namespace umbra
