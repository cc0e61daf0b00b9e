// cadsim/desktop.cpp — the simulated window system.
#include "cadsim/desktop.h"

#include <algorithm>

#include "cadsim/cad.h"

namespace umbra::sim {

namespace {

// The user acts at this granularity while time passes.
constexpr int kTick = 10;

}  // namespace

// Keeps the simulated windows in a map by handle, with the order of enumeration held apart in
// topLevel_ and in each window's list of children. AddWindow, DestroyWindow and Raise must keep
// map and lists in step, since nextSibling looks up parents without a check. Queries about an
// unknown handle give an empty, zero or false answer. Time moves only in sleep, which lets every
// CAD act after each step.
Desktop::Desktop() = default;
Desktop::~Desktop() = default;

Cad& Desktop::AddCad(const CadOptions& options) {
  cads_.push_back(std::make_unique<Cad>(*this, nextProcess_, options));
  nextProcess_ += 4;
  return *cads_.back();
}

WindowHandle Desktop::AddWindow(WindowHandle parent, Window window) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += 2;
  // The parent argument replaces whatever the given window named as its parent. It must be
  // kNoWindow or an existing window, since at throws for an unknown one.
  window.parent = parent;
  windows_[handle] = std::move(window);
  if (parent == kNoWindow) {
    topLevel_.push_back(handle);
  } else {
    windows_.at(parent).children.push_back(handle);
  }
  return handle;
}

void Desktop::DestroyWindow(WindowHandle handle) {
  const auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  // Loops over a copy, because each call removes its child from the original list. Children go
  // first, while their parent can still be found in the map.
  for (WindowHandle child : std::vector<WindowHandle>(it->second.children)) DestroyWindow(child);
  const WindowHandle parent = it->second.parent;
  auto& siblings = parent == kNoWindow ? topLevel_ : windows_.at(parent).children;
  std::erase(siblings, handle);
  windows_.erase(handle);
  if (foreground_ == handle) foreground_ = kNoWindow;
}

Window* Desktop::window(WindowHandle handle) {
  const auto it = windows_.find(handle);
  return it == windows_.end() ? nullptr : &it->second;
}

void Desktop::Raise(WindowHandle handle) {
  // Child windows and unknown handles are ignored, so a child can never slip into the top-level
  // list.
  if (std::ranges::find(topLevel_, handle) == topLevel_.end()) return;
  std::erase(topLevel_, handle);
  topLevel_.insert(topLevel_.begin(), handle);
}

std::string Desktop::windowTitle(WindowHandle handle) {
  const Window* w = window(handle);
  return w ? w->title : std::string();
}

std::string Desktop::windowClass(WindowHandle handle) {
  const Window* w = window(handle);
  return w ? w->className : std::string();
}

std::uint32_t Desktop::windowProcess(WindowHandle handle) {
  const Window* w = window(handle);
  return w ? w->process : 0;
}

bool Desktop::isWindow(WindowHandle handle) { return window(handle) != nullptr; }

// Looks at the window's own flag only; a hidden parent doesn't make its children invisible here.
bool Desktop::isVisible(WindowHandle handle) {
  const Window* w = window(handle);
  return w && w->visible;
}

bool Desktop::isEnabled(WindowHandle handle) {
  const Window* w = window(handle);
  return w && w->enabled;
}

WindowHandle Desktop::firstChild(WindowHandle handle) {
  const Window* w = window(handle);
  return w && !w->children.empty() ? w->children.front() : kNoWindow;
}

WindowHandle Desktop::nextSibling(WindowHandle handle) {
  const Window* w = window(handle);
  if (!w) return kNoWindow;
  const auto& siblings = w->parent == kNoWindow ? topLevel_ : windows_.at(w->parent).children;
  const auto it = std::ranges::find(siblings, handle);
  return it == siblings.end() || it + 1 == siblings.end() ? kNoWindow : *(it + 1);
}

void Desktop::sendChar(WindowHandle handle, char32_t character) {
  Window* w = window(handle);
  if (w && w->onChar) {
    // The handler may destroy windows: call a copy.
    const auto handler = w->onChar;
    handler(character);
  }
}

std::string Desktop::windowText(WindowHandle handle) {
  const Window* w = window(handle);
  if (!w) return {};
  // textSource is called at each request, so the text is as current as its source.
  return w->textSource ? w->textSource() : w->title;
}

bool Desktop::bringToForeground(WindowHandle handle) {
  if (!isWindow(handle)) return false;
  // A child window may become the foreground too, but Raise then leaves the order unchanged.
  foreground_ = handle;
  Raise(handle);
  return true;
}

void Desktop::sleep(int milliseconds) {
  const long end = now_ + std::max(milliseconds, 0);
  while (now_ < end) {
    // The clock moves before the CADs act, so they see the new time. The last step is cut short:
    // 25 ms passes as 10, 10 and 5. Zero or a negative time runs no step.
    now_ = std::min(end, now_ + kTick);
    for (auto& cad : cads_) cad->Tick();
  }
}

}  // namespace umbra::sim
