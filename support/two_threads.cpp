// support/two_threads.cpp — the runner of the two-thread loops.
#include "support/two_threads.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace umbra {

// Picks one or two threads and runs the work on them, carrying an exception from either back to
// the caller; an unknown processor count, reported as 0, gives one thread.
int TwoThreadCount(int requested) {
  if (requested > 0) return std::min(requested, 2);
  return std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

void RunOnTwoThreads(int threads, std::atomic<bool>& stop, const std::function<void(int)>& work) {
  std::exception_ptr mine, theirs;
  {
    // Declared inside the block so that its destructor joins before theirs is read below.
    std::jthread helper;
    if (threads == 2)
      helper = std::jthread([&] {
        try {
          work(1);
        } catch (...) {
          theirs = std::current_exception();
          stop = true;
        }
      });
    try {
      work(0);
    } catch (...) {
      mine = std::current_exception();
      stop = true;
    }
  }  // the helper is joined here
  if (mine) std::rethrow_exception(mine);
  if (theirs) std::rethrow_exception(theirs);
}

}  // namespace umbra
