// app/input_filters.h — which keys each edit box takes, and where Enter moves the focus.
#pragma once

#include <optional>

#include "app/control_id.h"

namespace umbra {

inline constexpr char32_t kBackspaceKey = 8;
inline constexpr char32_t kEnterKey = 13;

// Where the keys go: a box, or the window itself when no box has the focus.
using KeyTarget = std::optional<ControlId>;
inline constexpr KeyTarget kWindowItself = std::nullopt;

enum class EnterAction {
  Insert,     // a box without a filter: Enter reaches it, and a one-line box keeps no line end
  Discard,    // taken and dropped
  MoveFocus,  // the focus goes to the box named
  Handler,    // the box's own Enter handler runs
};

struct KeyVerdict {
  bool accepted = true;
  EnterAction enter = EnterAction::Insert;  // what an accepted Enter does
  KeyTarget focusTo{};                      // with MoveFocus
};

// The verdict of one key typed into a box or the window itself. Backspace is always
// taken; boxes without a filter take every key.
KeyVerdict FilterKey(KeyTarget box, char32_t key);

// True when box takes any key: its text reaches result files as typed and is checked
// against the code page before it is written.
bool AcceptsAnyKey(ControlId box);

}  // namespace umbra
