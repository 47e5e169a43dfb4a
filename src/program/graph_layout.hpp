#pragma once
// Where everything goes on the graph screen for a file count and display mode: the title-lines
// rows, the label rows and zero lines of the series, and the frame and status-line values.
#include <array>

#include "program/graph_state.hpp"

namespace tv {

struct SeriesStore;

struct GraphLayout {
  int files = 0;  // the slots the rows are for: the file count, at most 10
  // By file number, 1 .. files; slot 0 unused.
  std::array<int, 11> header_row{}, label_row{}, baseline_y{};
  FrameLayout frame;
};

GraphLayout graph_layout(int file_count, int display_mode);

// Puts the rows into the store's header_row, label_row and baseline_y for files 1 .. files
// (the arrays must hold those slots) and the frame values into the graph state.
void store_graph_layout(const GraphLayout& layout, SeriesStore& store, GraphState& graph);

}  // namespace tv
