#pragma once
// TRACEVUE.PAR is read as it stands, so a file written by hand may hold any number or text for
// a parameter. Each routine that uses one takes it through the function here, which holds it to
// what that routine can use safely. The graph keeps its N and offset held in place, as the
// spectral dialogue keeps its window, span and passes, so that what they show is what they use;
// everywhere else the stored value stays as read. Either way the main menu reads the file again
// before the defaults routine shows the values, and a save writes back what was read.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tv {

// Points graphed per file: 2 .. 16384. The value matrix holds file_count x N values and the
// drawing reads N points, so this bounds both the memory and the time of a drawing.
inline constexpr float fewest_points_n = 2, most_points_n = 16384;
inline float usable_points_n(float n) {
  if (!(n >= fewest_points_n)) return fewest_points_n;
  return n > most_points_n ? most_points_n : n;
}

// Points skipped at the start of each file: none below 0. There is no upper bound: a file that
// ends before the offset is left out of the drawing, and a record number past the 32-bit range
// does not exist.
inline int32_t usable_plot_offset(int32_t offset) { return offset < 0 ? 0 : offset; }

// Header lines of ASCII files: 2 when 2, otherwise 1 for any positive count and 0 else. A
// million header lines would read a whole file as headers.
inline int usable_header_lines(int lines) { return lines == 2 ? 2 : lines > 0 ? 1 : 0; }

// Bytes per random-access record, the format's 4 .. 512: below 4 a record cannot hold its
// value, and a record of a million bytes would be read whole for its first four.
inline constexpr int shortest_record = 4, longest_record = 512;
inline int usable_record_length(int length) {
  return length < shortest_record ? shortest_record : length > longest_record ? longest_record : length;
}

// The spectral window 1 .. 7; any other value is 7, the raw periodograms, the one choice that
// needs no span.
inline constexpr int raw_periodograms_window = 7;
inline int usable_window_kind(float kind) {
  return kind >= 1 && kind <= raw_periodograms_window && kind == std::floor(kind) ? static_cast<int>(kind)
                                                                                 : raw_periodograms_window;
}

// The window span: a whole odd number from 3 up to 5461, the longest span the spectral dialogue
// takes for a block of 16384 points. The smoothing works on arrays as long as the spectrum plus
// twice the span, so a span of 10^9 must not reach it.
inline constexpr int shortest_span = 3, longest_span = 5461;
inline int usable_window_span(float span) {
  if (!(span >= shortest_span)) return shortest_span;
  const int whole = span >= longest_span ? longest_span : static_cast<int>(span);
  return whole % 2 == 0 ? whole - 1 : whole;
}

// Passes of the window: 1 .. 10. Each pass shows its weights for two ticks, so a million
// passes would keep the program busy for days.
inline constexpr int fewest_passes = 1, most_passes = 10;
inline int usable_window_passes(int passes) {
  return passes < fewest_passes ? fewest_passes : passes > most_passes ? most_passes : passes;
}

// "BMD" halves the estimates; any other text leaves them as computed, as "SPS" does.
inline bool usable_bmd_scaling(std::string_view scaling) { return scaling == "BMD"; }

// The sign setting: the graph shows absolute values when it is 1; any other number a
// hand-written file may hold shows them signed.
inline bool usable_absolute_values(int setting) { return setting == 1; }

// The fraction of the maximum and minimum to mark: 0 .. 1. A fraction above 1 or below 0 is no
// fraction of the range, and a huge one overflows the bounds.
inline float usable_mark_fraction(float fraction) {
  if (!(fraction >= 0)) return 0;
  return fraction > 1 ? 1 : fraction;
}

}  // namespace tv
