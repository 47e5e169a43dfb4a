/*
 * Supplies the layout, scaling, titles and bar values of the result graphs without drawing
 * anything. Graph numbers select the title and the result array to read, while bar_column and
 * scale_top turn an index and a largest value into a position and a full-height value. The
 * functions keep no state, so they can be called in any order.
 */
#include <array>
#include <cmath>

#include "console/checked_math.hpp"
#include "program/analysis_state.hpp"
#include "results/result_graph_parts.hpp"
#include "results/result_values.hpp"

namespace tv {

ResultGeometry result_geometry(int display_mode) {
  // Base row 133 at 1 pixel per unit puts the top at row 33; the other layout runs from row 246 up
  // to row 46.
  if (display_mode <= 0) return {0, 133, 1, 5, 11, 17, 18, 105, 1};
  return {2, 246, 2, 4, 11, 18, 19, 101, 12};
}

int bar_column(int k, int range_last, bool cross) {
  if (range_last <= 0) return first_bar_x;
  const int step = 512 / range_last;
  // A range_last of 200 gives step 2, so bar 200 stands 400 columns along. At 1024 the step is 0
  // and bar 3 gets 3 * 512 / 1024 = 1; multiplying first keeps the fraction from vanishing.
  const int offset = step > 0 ? k * step : k * 512 / range_last;
  return first_bar_x + (cross ? offset / 2 : offset);
}

float scale_top(float largest) {
  constexpr std::array<double, 4> multiples{0.25, 0.5, 0.75, 1};
  float top = 0;
  // Each rung is rounded to single precision first, so a value equal to a rung moves up one.
  for (int power = -4; power <= 38; ++power) {
    for (const double m : multiples) {
      top = static_cast<float>(m * std::pow(10.0, power));
      // For example, 0.3 gives 0.5 and exactly 1 gives 2.5. When no rung is larger, or largest is
      // NaN, the loops run out and the last rung, 1e38, is returned.
      if (top > largest) return top;
    }
  }
  return top;
}

bool signed_graph(int graph) { return graph == 4 || graph == 8 || graph == 14; }

std::string spectral_title(int graph, bool raw_periodograms) {
  static constexpr std::array<std::string_view, 18> titles{
      "",
      "Raw Auto Amplitude Spectrum",
      "Auto Power Spectrum",
      "Auto Magnitude Spectrum",
      "Auto Phase Spectrum",
      "Raw Auto Amplitude Spectrum",
      "Auto Power Spectrum",
      "Auto Magnitude Spectrum",
      "Auto Phase Spectrum",
      "Co Spectrum",
      "Quadrature Spectrum",
      "Raw Cross Amplitude Spectrum",
      "Cross Power Spectrum",
      "Cross Magnitude Spectrum",
      "Bivariate Phase Spectrum",
      "Gain 1/2 Spectrum",
      "Gain 2/1 Spectrum",
      "\xFB Coherence Spectrum",
  };
  // Guards the table lookup below, whose blank entry 0 lets graph numbers index it directly.
  if (graph < 1 || graph > cross_graph_count) return "";
  const std::string title(titles[static_cast<size_t>(graph)]);
  const bool raw_already = graph == 1 || graph == 5 || graph == 11;
  return raw_periodograms && !raw_already ? "Raw " + title : title;
}

float spectral_graph_value(const AnalysisArrays& a, int graph, int i) {
  const int slot = graph >= 5 && graph <= 8 ? 2 : 1;
  switch (graph) {
    case 1: case 5: return a.raw_power(slot, i);
    case 2: case 6: return a.smoothed_power(slot, i);
    case 3: case 7: return checked_sqrt(a.smoothed_power(slot, i));
    case 4: case 8: return a.spectrum_phase(slot, i);
    case 9: return a.co_spectrum(0, i);
    case 10: return a.quad_spectrum(0, i);
    case 11: return a.raw_cross_amplitude(i);
    case 12: return a.smoothed_cross_power(i);
    case 13: return checked_sqrt(a.smoothed_cross_power(i));
    case 14: return a.cross_phase(i);
    case 15: return spectral_gain(a, 1, i).value_or(0);
    case 16: return spectral_gain(a, 2, i).value_or(0);
    case 17: return a.root_coherence(i);
    default: return 0;
  }
}

}  // namespace tv
