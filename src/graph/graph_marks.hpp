#pragma once
// Marks drawn over the graph by exclusive-or, so that drawing them again removes them: the grid,
// the block's extreme values and the points beyond the highlight bounds.
namespace tv {

class Console;
struct CursorState;
struct GraphState;
struct SeriesStore;
struct Settings;

// Alt G: grid dots on the tick rows.
void toggle_grid(Console& con, const Settings& set, const GraphState& g);
// Alt M (and Alt B's first step): each file's block maximum and minimum into scaled_max and
// scaled_min, marked unless extremes_only is set; maxmin_shown toggles.
void mark_extremes(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);
// Alt B: a dot above every point at or above the upper bound, below every one at or below the
// lower; bounds_shown toggles.
void mark_bounds(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);

}  // namespace tv
