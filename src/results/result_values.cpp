/*
 * Gathers what a results view needs from the program and derives the figures the analysis arrays
 * do not store, such as frequencies, periods and gains. results_source bundles references to the
 * live arrays with header lines worked out at the call; the other functions only read what they
 * are passed. Divisions and square roots go through the checked helpers, and a value that does not
 * exist travels as an empty optional.
 */
#include "results/result_values.hpp"

#include "kernels/smoothing_windows.hpp"
#include "console/checked_math.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "graph/graph_drawing.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

// The block text of results over some of the block's points: the block's own when they are all
// of it, else the count and the last point of those computed over.
std::string header_text(const Program& p, int points) {
  // With a block of 200 points, a count of 150 gets text built for those 150, while 200 returns
  // the stored block_text.
  return points >= sample_block_points(p.graph) ? p.graph.block_text : block_text_for(p.graph, p.settings.plot_offset, points);
}

}  // namespace

// The result refers into p and must not outlive it. Its block part is a snapshot, so a later
// change to the block or the files needs a new call.
ResultsSource results_source(const Program& p) {
  ResultsSource r{p.analysis, p.store, p.settings, p.graph, {}};
  BlockLines& b = r.block;
  b.points = sample_block_points(p.graph);
  b.result_text = header_text(p, result_points(p.analysis, p.graph.block_length));
  // Slot 0 stays unused so that file numbers index directly. The bound stops at file 10, the last
  // slot, and slots past file_count keep 0 points and an empty text.
  for (int f = 1; f <= std::min(p.store.file_count, static_cast<int>(b.held.size()) - 1); ++f) {
    const size_t at = static_cast<size_t>(f);
    b.held[at] = held_points(p.graph, p.store, f);
    b.held_text[at] = header_text(p, b.held[at]);
  }
  return r;
}

int result_points(const AnalysisArrays& a, int block_length) {
  return a.analysed_points > 0 ? a.analysed_points : block_length;
}

int transform_size(const AnalysisArrays& a) { return a.fft_size > 0 ? a.fft_size : a.spectrum_real.hi2(); }

std::string index_text(int i) { return unsigned_text(static_cast<float>(i)); }

float spectral_frequency(int i, int m) { return checked_div(static_cast<float>(i), static_cast<float>(m)); }

std::optional<float> spectral_period(int i, int m) {
  if (i == 0) return std::nullopt;
  return checked_div(static_cast<float>(m), static_cast<float>(i));
}

std::optional<float> spectral_gain(const AnalysisArrays& a, int slot, int i) {
  const float power = a.smoothed_power(slot, i);
  // Only a power of exactly 0 is answered here. A cross power of 16 over a power of 8 gives 4 / 8
  // = 0.5.
  if (power == 0) return std::nullopt;
  return checked_div(checked_sqrt(a.smoothed_cross_power(i)), power);
}

int sub_table_slot(int sub_table) {
  switch (sub_table) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    default: return 0;
  }
}

SpectralValues spectral_values(const AnalysisArrays& a, int sub_table, int i) {
  const int s = sub_table_slot(sub_table);
  switch (sub_table) {
    case 1: case 3:
      return {a.spectrum_real(s, i), a.spectrum_imag(s, i), std::nullopt, a.spectrum_phase(s, i)};
    case 2: case 4:
      return {a.raw_power(s, i), a.smoothed_power(s, i), checked_sqrt(a.smoothed_power(s, i)), std::nullopt};
    case 5:
      return {a.co_spectrum(0, i), a.quad_spectrum(0, i), std::nullopt, a.cross_phase(i)};
    case 6:
      return {a.raw_cross_amplitude(i), a.smoothed_cross_power(i), checked_sqrt(a.smoothed_cross_power(i)),
              std::nullopt};
    case 7:
      // The slots are written out because sub_table_slot gives 0 for this table, which shows both
      // series.
      return {spectral_gain(a, 1, i), spectral_gain(a, 2, i), std::nullopt, a.root_coherence(i)};
    default:
      return {};
  }
}

std::vector<TextPiece> window_description_pieces(const Settings& s, const AnalysisArrays& a) {
  const int kind = static_cast<int>(s.window_kind);
  std::vector<TextPiece> pieces{{std::string(window_name(kind)), false}};
  if (kind == raw_periodograms_window) return pieces;
  pieces.push_back({" Window (", false});
  pieces.push_back({unsigned_text(s.window_span), true});
  pieces.push_back({") *", false});
  pieces.push_back({number_text(static_cast<float>(s.window_passes)), true});
  pieces.push_back({" Pass - Lag", false});
  pieces.push_back({number_text(static_cast<float>(a.lead_lag)), true});
  return pieces;
}

std::string window_description(const Settings& s, const AnalysisArrays& a) {
  std::string text;
  for (const TextPiece& piece : window_description_pieces(s, a)) text += piece.text;
  return text;
}

std::string moment_title(const AnalysisArrays& a) {
  std::string title = a.moment_domain == 2 ? "Amplitude Domain " : "Time Domain ";
  if (a.moment_pivot_choice == "M") return title + "(Md) =";
  if (a.moment_pivot_choice == "V") return title + "(SV) =";
  return title + "(Mn) =";
}

}  // namespace tv
