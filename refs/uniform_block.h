// refs/uniform_block.h — the tallest uniform block over a whole site that the regulation check
// passes: the site's outline extruded to one height, found by bisection with the check itself.
// The plain answer an allowed-height envelope is measured against.
#pragma once

#include <optional>
#include <vector>

#include "geom/point.h"
#include "regulation/check.h"
#include "support/failure.h"
#include "support/run_hooks.h"

namespace umbra::refs {

// Heights of the block are multiples of this, drawing units (a tenth of a metre).
inline constexpr double kUniformBlockStep = 100.0;
// No block is tried taller than this, drawing units: one that passes here is reported at it.
inline constexpr double kUniformBlockCeiling = 300000.0;

struct UniformBlock {
  std::optional<Failure> failure;  // the site gives no lines, or a check could not be made
  bool stopped = false;            // a stop request ended it
  double height = 0.0;             // the tallest passing, drawing units above the average ground
  double failing = 0.0;            // the lowest failing found, kUniformBlockStep above it
  double area = 0.0;               // of the site, square metres
  double volume = 0.0;             // area x height, cubic metres
  int checks = 0;                  // checks made
  bool made() const { return !failure && !stopped; }
};

// The block's top edges at height (drawing units), as an acquisition makes them from the
// site's outline drawn closed with that thickness.
std::vector<TLineEnt> UniformBlockEdges(const std::vector<TLineEnt>& outline, double height);

// The tallest block on the site drawn by its segments that passes the check under the setup
// and conditions, to kUniformBlockStep. The block starts passing at the lowest plane of the
// check's parts (it casts no shadow on any of them); the height is doubled from there until a
// check fails, then the passing and failing heights are bisected until they lie one step apart.
UniformBlock TallestUniformBlock(const std::vector<TLineEnt>& site, const CheckSetup& setup,
                                 const SiteConditions& conditions, RunHooks& hooks,
                                 int threads = 2);

}  // namespace umbra::refs
