// app/window_controls.cpp — the table of the main window's controls: the page control, each
// page's controls in tab order, and the controls below the pages.
#include "app/window_controls.h"

#include "app/control_settings.h"
#include "app/page_controls.h"
#include "app/page_list.h"

namespace umbra {

std::vector<Control> MainWindowControls() {
  using namespace page_controls;
  std::vector<Control> c;
  Control pages = Make(K::Pages, ControlId::Pages, kNoPage);
  for (const Page* page : kPages) pages.items.emplace_back(page->caption);
  pages.itemIndex = kTimePage;
  c.push_back(pages);
  for (const Page* page : kPages) page->addControls(c);
  Control progress = Make(K::ProgressBar, ControlId::Progress, kNoPage);
  progress.maximum = 100;
  c.push_back(progress);
  c.push_back(Menu(ControlId::GridMenu, {"順位を反転", "-", "すべてをクリップボードにコピー"}));
  c.push_back(
      Menu(ControlId::AcquisitionMenu,
           {"直前に取得した図形を採用", "その１つ前に取得した図形を採用", "-", "取り消し"}));
  return c;
}

ControlTable FirstRunControls() {
  ControlTable controls(MainWindowControls());
  SettingsToControls(SettingsValues{}, controls);
  return controls;
}

}  // namespace umbra
