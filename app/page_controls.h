// app/page_controls.h — the makers of a page's controls: a control of each kind with its name,
// page, caption and first state, as the pages (app/pages/) append them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/controls.h"

namespace umbra::page_controls {

using K = ControlKind;

Control Make(K kind, ControlId id, int page, std::string caption = {}, std::string text = {});
Control Edit(ControlId id, int page, std::string text, std::string label = {});
// A box whose text the settings file keeps: its first-run text is the settings' own
// (SettingsValues), written there once; FirstRunControls() puts it in.
Control Setting(ControlId id, int page, std::string label = {});
// A choice without an item index is one the settings file keeps: its first-run choice is the
// settings' own.
Control Choice(ControlId id, int page, std::string caption, std::vector<std::string> items,
               int index = -1);
// A check box without a state is one the settings file keeps.
Control Check(ControlId id, int page, std::string caption, bool checked = false);
Control Range(ControlId id, int page, int minimum, int maximum, int position);
Control Grid(ControlId id, int page, TextGrid headers, std::vector<int> widths);
Control Menu(ControlId id, std::vector<std::string> items);

struct Caption {
  ControlId id;
  const char* caption;
};

// Buttons of one page, in their order.
void Buttons(std::vector<Control>& c, int page, std::initializer_list<Caption> buttons);

}  // namespace umbra::page_controls
