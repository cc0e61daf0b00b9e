// support/two_threads.h — the two-thread loops of the computations: how many threads a run
// takes, and one runner that always joins its second thread and hands any exception back.
#pragma once

#include <atomic>
#include <functional>

namespace umbra {

// The threads a run takes for the count asked: 0 (or less) as many as the machine has, at
// most 2; otherwise the count asked, within 1 and 2. The results never depend on it.
int TwoThreadCount(int requested);

// Runs work(0) on the calling thread and, when threads is 2, work(1) on a second thread at
// the same time. An exception in either worker sets stop, so that the other can end early,
// and is thrown again here once both have ended (the calling thread's first). The second
// thread is joined on every path: a joinable thread left behind would end the program.
void RunOnTwoThreads(int threads, std::atomic<bool>& stop, const std::function<void(int)>& work);

}  // namespace umbra
