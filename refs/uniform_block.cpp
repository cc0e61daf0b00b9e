// refs/uniform_block.cpp — the tallest passing uniform block over a site, by bisection with the
// regulation check.
#include "refs/uniform_block.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "duration/shadow_counts.h"

namespace umbra::refs {
namespace {

// The first height tried above the plane, in steps of kUniformBlockStep: 10 m, doubled after
// each block that passes.
constexpr long kFirstRise = 100;

long double OutlineArea(const std::vector<TLineEnt>& outline) {
  long double twice = 0.0L;
  for (const TLineEnt& edge : outline) twice += edge.st.x * edge.ed.y - edge.ed.x * edge.st.y;
  return std::fabs(twice) / 2.0L;
}

// The check of one block: pass, or the reason none could be made.
struct BlockTrial {
  bool pass = false;
  std::optional<Failure> failure;
  bool stopped = false;
};

BlockTrial TryBlock(const std::vector<TLineEnt>& outline, const std::vector<TLineEnt>& site,
                    long steps, const CheckSetup& setup, const SiteConditions& conditions,
                    RunHooks& hooks, int threads) {
  auto counts = std::make_unique<ShadowCounts>();
  const CheckResult result =
      CheckRegulation(UniformBlockEdges(outline, static_cast<double>(steps) * kUniformBlockStep),
                      site, setup, *counts, hooks, threads, conditions);
  return {result.checked() && result.pass(), result.failure, result.stopped};
}

}  // namespace

std::vector<TLineEnt> UniformBlockEdges(const std::vector<TLineEnt>& outline, double height) {
  std::vector<TLineEnt> edges = outline;
  for (TLineEnt& edge : edges) {
    edge.st.z = height;
    edge.ed.z = height;
  }
  return edges;
}

UniformBlock TallestUniformBlock(const std::vector<TLineEnt>& site, const CheckSetup& setup,
                                 const SiteConditions& conditions, RunHooks& hooks,
                                 int threads) {
  UniformBlock block;
  const CheckResult placed = PlaceCheckLines(site, conditions, hooks);
  if (placed.failure) {
    block.failure = placed.failure;
    return block;
  }
  block.area = static_cast<double>(OutlineArea(placed.site) / 1e6L);
  double plane = kUniformBlockCeiling;
  for (const CheckPart& part : CheckParts(setup, conditions, placed.planeRaise))
    plane = std::min(plane, part.plane);
  // In steps: the highest known to pass and the lowest known to fail.
  long passing = static_cast<long>(std::floor(plane / kUniformBlockStep));
  const long ceiling = static_cast<long>(kUniformBlockCeiling / kUniformBlockStep);
  long failing = -1;
  const auto trial = [&](long steps) {
    ++block.checks;
    const BlockTrial t = TryBlock(placed.site, site, steps, setup, conditions, hooks, threads);
    if (t.failure) block.failure = t.failure;
    block.stopped = t.stopped || hooks.stopRequested();
    if (t.pass) passing = steps;
    else failing = steps;
    return block.made();
  };
  for (long rise = kFirstRise; failing < 0 && passing < ceiling; rise *= 2)
    if (!trial(std::min(passing + rise, ceiling))) return block;
  while (failing >= 0 && failing - passing > 1)
    if (!trial(passing + (failing - passing) / 2)) return block;
  block.height = static_cast<double>(passing) * kUniformBlockStep;
  block.failing = failing < 0 ? 0.0 : static_cast<double>(failing) * kUniformBlockStep;
  block.volume = block.area * block.height / 1000.0;
  return block;
}

}  // namespace umbra::refs
