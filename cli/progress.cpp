// cli/progress.cpp — a one-line progress bar on a terminal's stderr.
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace umbra::cli {
namespace {

// Set by the signal handler and never cleared here, so one Ctrl-C stays visible to
// InterruptRequested and to each progress object made afterwards.
std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
  interrupted = true;
  std::signal(SIGINT, SIG_DFL);  // a run that does not stop soon enough can still be ended
}

}  // namespace

void StopOnInterrupt() { std::signal(SIGINT, OnInterrupt); }

bool InterruptRequested() { return interrupted; }

bool TerminalProgress::stopRequested() { return interrupted; }

TerminalProgress::TerminalProgress(bool quiet) : enabled_(!quiet && isatty(STDERR_FILENO)) {}

TerminalProgress::~TerminalProgress() {
  if (drawn_) std::fputs("\r\033[K", stderr);  // leave the terminal line clean
}

void TerminalProgress::setMaximum(int maximum) {
  maximum_ = std::max(0, maximum);
  draw();
}

void TerminalProgress::setPosition(int position) {
  position_ = position;
  draw();
}

void TerminalProgress::step() {
  ++position_;
  draw();
}

void TerminalProgress::status(std::string_view text) {
  status_ = std::string(text);
  // Forgetting the last percentage makes draw repaint even when the position has not moved;
  // otherwise the new text would wait for the next whole percent.
  lastPercent_ = -1;
  draw();
}

void TerminalProgress::draw() {
  // A maximum of 0 returns here, before the division below.
  if (!enabled_ || maximum_ <= 0) return;
  const int percent = std::clamp(position_ * 100 / maximum_, 0, 100);
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  constexpr int kWidth = 30;
  // Position 7 of 20 is 35%, which fills 35 * 30 / 100 = 10 cells and leaves 20 dots; the two
  // precisions add up to kWidth, so the bar keeps its length.
  const int filled = percent * kWidth / 100;
  std::fprintf(stderr, "\r[%.*s%.*s] %3d%% %s\033[K", filled,
               "##############################", kWidth - filled,
               "..............................", percent, status_.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

}  // namespace umbra::cli
