#pragma once
// The graph screen's layout values, the drawing state and the sample block.
#include <cstdint>

#include "console/bounded_array.hpp"

namespace tv {

// The graph screen's layout values and the state the graph start sets for it.
struct GraphState {
  int overlay_baseline_y = 0;
  int graphics_screen = 0;
  int frame_bottom_y = 0;
  int tick_last = 0;
  int tick_base = 0;
  float tick_first = 0;
  int status_row = 0;
  int plot_max_y = 0;
  float autoscale_done = 0;
  Array1<int32_t> palette_table = Array1<int32_t>(0, 15);
  Array2<float> scaled_max, scaled_min;
};

}  // namespace tv
