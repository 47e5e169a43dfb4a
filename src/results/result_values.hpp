#pragma once
// Values and texts the results tables, graphs and files share, so the three show the same
// numbers: the spectral row prefix, the values of each spectral sub-table (gains and
// magnitudes computed when shown, never stored), the window description and the moments title.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tv {
struct AnalysisArrays;
struct GraphState;
struct Program;
struct SeriesStore;
struct Settings;

// The sample block as the results name it: the points of it each file holds, and the
// header line of each count of points a file speaks of. Files are numbered 1 .. 10.
struct BlockLines {
  int points = 0;                         // the block's own points
  std::array<int, 11> held{};             // the points of it file f holds
  std::array<std::string, 11> held_text;  // the header line of file f's points
  std::string result_text;                // the header line of the points the results are over
};

// What the tables, graphs and files present; nothing of it changes.
struct ResultsSource {
  const AnalysisArrays& analysis;
  const SeriesStore& store;     // the file names and the points read
  const Settings& settings;     // the window the spectra name
  const GraphState& graph;      // the block text, its first point and the points per column
  BlockLines block;
};
// The results, the store and the block as the program holds them now.
ResultsSource results_source(const Program& p);

// Number text of a whole number from its second character: no sign blank, no trailing blank.
std::string index_text(int i);

// The block points the current results were computed over. Results put together without an
// analysis (no count kept) stand for the whole block of block_length points.
int result_points(const AnalysisArrays& a, int block_length);

// The transform size M of the spectra held; results put together without an analysis (no size
// kept) take it from the spectra's dimensions.
int transform_size(const AnalysisArrays& a);

// Frequency i / M and period M / i of spectral index i (M the transform size), in single
// precision; index 0 has no period.
float spectral_frequency(int i, int m);
std::optional<float> spectral_period(int i, int m);

// √smoothed_cross_power(i) ÷ smoothed_power(slot, i); nothing where that power is 0, so a
// silent frequency shows an empty cell instead of stopping the table with a division error.
std::optional<float> spectral_gain(const AnalysisArrays& a, int slot, int i);

// The four value columns of one row of spectral sub-table 1-7 (auto and cross spectra): 1 and 3 the
// coefficients and phase of slot 1 and 2, 2 and 4 their raw and smoothed power and magnitude,
// 5 the co-, quadrature spectrum and cross phase, 6 the cross amplitude, power and magnitude,
// 7 the two gains and the root coherence. An empty column holds nothing.
struct SpectralValues {
  std::optional<float> a, b, c, d;
};
SpectralValues spectral_values(const AnalysisArrays& a, int sub_table, int i);
// The series slot (1 or 2) a sub-table shows, 0 for the cross sub-tables 5-7.
int sub_table_slot(int sub_table);

// The window description of the spectral results, in pieces so a screen can colour the
// numbers: window_name alone for Raw Periodograms (window 7), otherwise
// name, " Window (", span, ") *", passes, " Pass - Lag", lead_lag.
struct TextPiece {
  std::string text;
  bool number = false;
};
std::vector<TextPiece> window_description_pieces(const Settings& s, const AnalysisArrays& a);
std::string window_description(const Settings& s, const AnalysisArrays& a);

// "Time Domain " or "Amplitude Domain " then "(Mn) =", "(Md) =" or "(SV) =" by the pivot choice.
std::string moment_title(const AnalysisArrays& a);

}  // namespace tv
