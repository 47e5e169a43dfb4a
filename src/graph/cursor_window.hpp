#pragma once
// The cursor window: the vertical dotted cursor that picks the sample block, its read-out of
// every file's value, the F1/F2 block marks, and the horizontal cursor that reads off heights.
#include <string>

namespace tv {

class Console;
struct CursorState;
struct GraphState;
struct SeriesStore;
struct Settings;

// Moves the vertical cursor by cursor_inc points, redraws it and shows the point's values.
void move_cursor(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);
// F1: the block starts at the cursor; the cursor line stays as its mark and moves on by 1 or 2.
void mark_window_start(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);
// F2: the block ends at the cursor (the caller then draws the graph again).
void mark_window_end(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);
// Shows the horizontal cursor on the zero lines, or moves it one pixel by hcursor_dir.
void move_hcursor(Console& con, const Settings& set, GraphState& g, CursorState& c, const SeriesStore& s);

// A file's value as the cursor read-out shows it: "+###.##", or "  * * *" when it does not fit.
std::string sample_value_text(float v);
// The colour cursors are drawn with by exclusive-or.
int cursor_colour(int display_mode);
// The points the cursor passes over in one plotted column: at least 1.
int cursor_group_size(const GraphState& g);

}  // namespace tv
