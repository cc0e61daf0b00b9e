// geom/outline_loop.cpp — the outline loop over an outline model.
#include "geom/outline_loop.h"

namespace umbra {

OutlineLoopEnd TraceOutlines(OutlineModel& model, std::vector<TLineEnt> segments,
                             const std::function<bool(const std::vector<TLineEnt>&)>& take,
                             UnclosedWalk unclosed) {
  OutlineLoopEnd end;
  if (segments.empty()) return end;
  model.Prepare(std::move(segments));
  for (bool closed = model.TraceNext();; closed = model.TraceNext()) {
    // A first walk that stays open ends the loop in either mode; with kIsTakenToo, a later open
    // one is still handed over and removed.
    if (!closed && (unclosed == UnclosedWalk::kEndsTheLoop || end.taken == 0)) {
      end.failed = model.PoolSize() > 3;
      break;
    }
    // Counted after TraceNext, which drops loose segments itself, so the comparison below sees
    // only what RemoveTraced removed.
    const size_t before = model.PoolSize();
    if (!model.Outline().empty()) {
      ++end.taken;
      if (!take(model.Outline())) break;
    }
    if (!model.RemoveTraced() || model.PoolSize() == before) break;
  }
  return end;
}

}  // namespace umbra
