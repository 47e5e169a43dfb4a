#pragma once
// What the analyses leave for the presenters: the kind of the current results, the series they
// were computed from, the result-present flags and the single-precision result arrays. Only the
// last analysis' results exist at a time; each analysis dimensions its own arrays (with zeros)
// before filling them. The tables, graphs and files read them and never change them.
#include <string>

#include "console/bounded_array.hpp"
#include "program/analysis_kind.hpp"

namespace tv {

struct AnalysisArrays {
  AnalysisKind analysis_kind = AnalysisKind::block_values;
  int first_series = 0, second_series = 0;
  // The block points the current results were computed over: the points the series holds, or
  // both series hold, which is fewer than the block for a file shorter than it.
  int analysed_points = 0;
  // Result-present flags, cleared each time the Analysis Menu is built.
  bool acf_done = false, ccf_done = false, auto_spectra_done = false, cross_spectra_done = false;
  bool moments_done = false;

  // Correlations: r(0 .. N) for the autocorrelation, r(-(N\2) .. N\2) for the
  // cross-correlation; the moments 1 .. moment_count.
  Array1<float> result_vector;

  // General statistics per file (0 .. file_count), and the Pearson upper triangle.
  Array1<float> stat_mean, stat_sd, stat_min, stat_max, stat_slope, stat_intercept, stat_slew, stat_lability;
  Array2<float> pearson_matrix;

  // Spectra: slot 1 first_series, slot 2 second_series (cross spectra); slot 0 holds nothing.
  int lead_lag = 0;  // points the first series is shifted by in cross spectra, -10 .. 10
  int fft_size = 0;  // M, the transform size of the spectra (H = M \ 2)
  Array2<float> spectrum_real, spectrum_imag;       // (0 .. S, 0 .. M)
  Array2<float> raw_power, smoothed_power, spectrum_phase;  // (0 .. S, 0 .. H + 1)
  Array2<float> co_spectrum, quad_spectrum;         // (0 .. 0, 0 .. H + 1)
  Array1<float> raw_cross_amplitude, smoothed_cross_power, root_coherence, cross_phase;  // 0 .. H + 1

  // Moments.
  int moment_count = 0;
  int moment_domain = 0;              // 1 time, 2 amplitude
  std::string moment_pivot_choice;    // "X" mean, "M" middle of the range, "V" supplied
  double moment_pivot = 0;
  Array2<float> moment_table;         // (0 .. 2, 0 .. N)
};

}  // namespace tv
