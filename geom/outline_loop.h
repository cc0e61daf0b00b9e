// geom/outline_loop.h — the outer outlines of a heap of segments, traced one after the other.
#pragma once

#include <functional>
#include <vector>

#include "geom/outline.h"

namespace umbra {

// What the loop does with a walk that does not close.
enum class UnclosedWalk {
  kEndsTheLoop,     // the loop ends there
  kIsTakenToo,      // after the first outline, taken as far as it went, and removed
};

struct OutlineLoopEnd {
  int taken = 0;        // outlines handed to take
  bool failed = false;  // a walk did not close while more than three pool segments were left
};

// Prepares model with segments and hands each outer outline to take, in tracing order,
// removing what it encloses before the next; take returns false to end the loop early. A
// round that removes nothing ends it too: the same pool would give the same walk again.
// No segments: nothing is traced.
OutlineLoopEnd TraceOutlines(OutlineModel& model, std::vector<TLineEnt> segments,
                             const std::function<bool(const std::vector<TLineEnt>&)>& take,
                             UnclosedWalk unclosed = UnclosedWalk::kEndsTheLoop);

}  // namespace umbra
