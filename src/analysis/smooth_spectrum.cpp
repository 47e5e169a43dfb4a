#include "analysis/smooth_spectrum.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "kernels/smoothing_windows.hpp"
#include "console/console.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"

namespace tv {

namespace {

struct LabelText {
  int col;
  const char* text;
};
constexpr LabelText label_texts[] = {
    {0, ""}, {32, " AUTO SPECTRUM 1 "}, {32, " AUTO SPECTRUM 2 "}, {34, " CO SPECTRUM "}, {33, " QUAD SPECTRUM "}};

constexpr int shown_half_width = 6;  // the pyramid shows w(0) .. w(6) at most

// The normalised weights as a pyramid whose top row is row 18, with their indexes below them.
void show_weights(Console& con, const std::vector<float>& weights) {
  const int h = static_cast<int>(weights.size()) - 1;
  const int shown = std::min(h, shown_half_width);
  const int title_row = shown >= 5 ? 19 : shown + 20;
  if (h > 5)
    con.print_at(title_row, 26, 10, "... Central Window Weights ...");
  else
    con.print_at(title_row, 30, 10, "... Window Weights ...");
  for (int l = 0; l <= shown; ++l) {
    const int index_row = shown + 19 - l;
    con.print_at(index_row, 39 - 6 * l, 2, number_text(static_cast<float>(-l)));
    con.print_at(index_row, 39 + 6 * l, 2, number_text(static_cast<float>(l)));
    const std::string weight = number_text(weights[static_cast<size_t>(l)]);
    for (const int col : {38 - 6 * l, 38 + 6 * l}) print_number_at(con, shown + 18 - l, col, 15, 15, 0, "#.###", weight);
  }
}

void show_applying_panel(Console& con, int label) {
  con.print_at(9, 28, 79, std::string(30, '\xCD'));
  con.draw_box(11, 22, 13, 58, 1, 28, 16);
  con.print_at(12, 28, 158, "Applying Spectral Window");
  if (label >= 1 && label <= 4) con.print_at(9, label_texts[label].col, 14, label_texts[label].text);
}

}  // namespace

void smooth_spectrum(Console& con, int window_kind, int window_span, int h_top, int slot, Array2<float>& spectrum,
                     int label) {
  const std::vector<float> weights = window_weights(window_kind, window_span);
  if (weights.empty() || h_top < 0) return;
  show_weights(con, weights);
  show_applying_panel(con, label);
  con.delay(2);
  con.set_colour(7, 0);
  // Bounds-checked at both ends before the kernel walks the row.
  spectrum(slot, h_top);
  std::span<float> row(&spectrum(slot, 0), static_cast<size_t>(h_top) + 1);
  smooth_pass(row, weights, window_span, label == quad_spectrum_label);
}

}  // namespace tv
