#pragma once
// The cursor window: the vertical dotted cursor that picks the sample block, its read-out of
// every file's value, the F1/F2 block marks, and the horizontal cursor that reads off heights.
#include <string>

namespace tv {

struct Program;

// Moves the vertical cursor by cursor_inc points, redraws it and shows the point's values.
void move_cursor(Program& p);
// F1: the block starts at the cursor; the cursor line stays as its mark and moves on by 1 or 2.
void mark_window_start(Program& p);
// F2: the block ends at the cursor (the caller then draws the graph again).
void mark_window_end(Program& p);
// Shows the horizontal cursor on the zero lines, or moves it one pixel by hcursor_dir.
void move_hcursor(Program& p);

// A file's value as the cursor read-out shows it: "+###.##", or "  * * *" when it does not fit.
std::string sample_value_text(float v);
// The colour cursors are drawn with by exclusive-or.
int cursor_colour(const Program& p);

}  // namespace tv
