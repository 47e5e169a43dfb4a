#pragma once
// The pieces of the result graphs that need no screen: the geometry of each display mode, the
// spectral graphs' table, the scale ladder and where each bar stands.
#include <string>
#include <string_view>

namespace tv {

struct AnalysisArrays;

// Where a result graph goes on its screen. The colour display modes all draw on the 350-line
// screen, display mode 0 on the 200-line one.
struct ResultGeometry {
  int screen_mode;  // the display mode whose screen is used
  int y0;           // base line pixel row
  int ys;           // pixels per graph unit; the graph is 100 units high
  int top_label_row, middle_label_row, bottom_label_row, x_label_row;
  int cursor_height;  // units
  int cursor_colour;  // exclusive-or
  int top() const { return y0 - 100 * ys; }
  int zero_line() const { return y0 - 50 * ys; }
};
ResultGeometry result_geometry(int display_mode);

inline constexpr int y_axis_x = 52, plot_end_x = 591, first_bar_x = 67, centre_x = 323;

// The pixel column of bar k. range_last is the last index of the graph's index range (the
// block length, block_length \ 2 for the cross-correlation, H for spectra); the cross-correlation
// has twice as many bars, at half steps. Past 512 bars (where the step 512 \ range_last is 0)
// the bars are spread over the same 512 columns in proportion, several to a column.
int bar_column(int k, int range_last, bool cross);

// The full-height value of an unsigned spectral graph: the first of 0.000025, 0.00005, 0.000075,
// 0.0001, then 0.25, 0.5, 0.75 and 1 times each further power of ten, strictly above largest.
float scale_top(float largest);

// The spectral graphs 1 .. 17.
inline constexpr int auto_graph_count = 4, cross_graph_count = 17;
bool signed_graph(int graph);
// The title: "Raw " leads on graphs 1, 5 and 11, and on every graph for raw periodograms.
std::string spectral_title(int graph, bool raw_periodograms);
// Value i of the graph, formed from the result arrays (gains and magnitudes computed here). A
// gain where the power is 0 is 0.
float spectral_graph_value(const AnalysisArrays& a, int graph, int i);

}  // namespace tv
