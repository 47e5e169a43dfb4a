#pragma once
// The graph screen's layout values, the drawing state and the sample block.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/bounded_array.hpp"

namespace tv {

// The sample-block transforms in force; only restart_graph clears them.
struct TransformFlags {
  bool log_applied = false;
  int hanning_passes = 0;
  bool mean_detrended = false;
  bool linear_detrended = false;
  bool prewhitened = false;
  bool taper_applied = false;
  float taper_fraction = 0;
  std::string taper_text;
  bool zscored = false;
};

// The frame and status-line values of a display mode, from graph_layout.
struct FrameLayout {
  int overlay_baseline_y = 0;
  int graphics_screen = 0;
  int frame_bottom_y = 0;
  int tick_last = 0;
  int tick_base = 0;
  float tick_first = 0;
  int status_row = 0;
  int plot_max_y = 0;
};

// The graph screen's layout values and the state the graph start sets for it.
struct GraphState : FrameLayout {
  // Drawing state.
  int reread = 0;            // > 0: the next drawing reads the files again
  bool frame_drawn = false;  // false forces the frame to be drawn again
  bool interrupted = false;  // from an Esc interruption until the next drawing starts
  bool autoscale_done = false;
  bool beep_off = false;     // after Alt =: no end-of-reading tone
  float step = 1;            // points per plotted column
  float x_ratio = 1;         // N / 512, lowered to 1 once plotting starts
  int page_size = 0;         // N \ 8
  int window_start = 1;      // the sample block, 1-based into the points read
  int window_end = 0;
  bool overlay = false;      // every series around overlay_baseline_y
  int last_read_max = 0;
  int last_read_min = 0;
  // 1 for a file that ended before the offset in the last reading: the points it keeps are of
  // an earlier page, none of the block now shown. By file number, 0 .. 10.
  std::array<bool, 11> earlier_page{};
  int block_length = 0;
  std::string block_text;
  int block_header_row = 0;  // where show_block_header writes; 0 means 1
  int cga_colour = 1;        // last value written to the colour-select register

  TransformFlags transforms;

  Array1<int32_t> palette_table = Array1<int32_t>(0, 15);
  Array2<float> scaled_max, scaled_min;
};

// Whether each plotted column holds one point; the statistics that need a step of 1 are
// computed, shown and written only then.
inline bool step_is_1(const GraphState& g) { return std::nearbyint(g.step) == 1; }

}  // namespace tv
