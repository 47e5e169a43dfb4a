#pragma once
// Where everything goes on the graph screen for a file count and display mode: the title-lines
// rows, the label rows and zero lines of the series, and the frame and status-line values.
namespace tv {

struct Program;

// Fills header_row, label_row, baseline_y and the graph layout values for file_count and
// display_mode; header_row must hold the files' slots.
void set_graph_layout(Program& p);

}  // namespace tv
