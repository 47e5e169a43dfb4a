#pragma once
// Marks drawn over the graph by exclusive-or, so that drawing them again removes them: the grid,
// the block's extreme values and the points beyond the highlight bounds.
namespace tv {

struct Program;

// Alt G: grid dots on the tick rows.
void toggle_grid(Program& p);
// Alt M (and Alt B's first step): each file's block maximum and minimum, marked unless
// extremes_only is 1; maxmin_shown toggles.
void mark_extremes(Program& p);
// Alt B: a dot above every point at or above the upper bound, below every one at or below the
// lower; bounds_shown toggles.
void mark_bounds(Program& p);

}  // namespace tv
