/*
 * Builds the rows of each kind of results as comma-separated text. results_csv picks a builder by
 * analysis kind; the builder writes a header row into a Csv, then one row per lag, frequency,
 * point, moment or series, and moves the finished rows out. Confidence limits and degrees of
 * freedom are computed here from the analysis arrays and the window settings. Header names and the
 * chained calls that fill a row are matched by position alone, so a column added to one must be
 * added to the other at the same place.
 */
#include "results/results_csv.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "console/basic_error.hpp"
#include "kernels/pacf.hpp"
#include "kernels/smoothing_windows.hpp"
#include "kernels/spectral_intervals.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "program/usable_values.hpp"
#include "results/result_values.hpp"

namespace tv {

namespace {

// One CSV file built row by row.
class Csv {
 public:
  // The header row is left open, so a builder can append further column names before it calls
  // end_row.
  explicit Csv(std::initializer_list<std::string_view> names) {
    for (const std::string_view n : names) field(n);
  }
  Csv& field(std::string_view text) {
    // A flag marks the row's start, not an empty out_, because a blank first field must still be
    // followed by a comma.
    if (!first_) out_ += ',';
    first_ = false;
    // Names are DOS names, but a comma or a quote in one must not split the row.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      out_ += text;
    } else {
      out_ += '"';
      // A quote inside a quoted field is doubled, so a"b is written as "a""b".
      for (const char c : text) out_ += c == '"' ? std::string("\"\"") : std::string(1, c);
      out_ += '"';
    }
    return *this;
  }
  // Numbers hold no comma or quote, so they go in as they are written.
  Csv& number(std::optional<float> v) {
    // A missing value gives length 0 and so an empty field, the same as NaN does through
    // csv_number_to.
    char text[csv_number_room];
    return plain(std::string_view(text, v ? csv_number_to(text, *v) : 0));
  }
  // Doubles are narrowed first so that they get single-precision text: one third comes out as
  // 0.33333334 and not with a double's digits.
  Csv& number(double v) { return number(std::optional<float>(static_cast<float>(v))); }
  Csv& number(float v) { return number(std::optional<float>(v)); }
  Csv& number(int v) {
    char text[16];
    return plain(std::string_view(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, v).ptr - text)));
  }
  Csv& blank() { return plain(""); }
  void end_row() {
    rows_.push_back(out_);  // a copy of its own size; out_ keeps its room for the next row
    out_.clear();
    // Without this reset the next row would begin with a comma.
    first_ = true;
  }
  // Callable only on an rvalue, since it empties the object. A row not closed by end_row is not
  // included.
  std::vector<std::string> rows() && { return std::move(rows_); }

 private:
  Csv& plain(std::string_view text) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += text;
    return *this;
  }

  std::vector<std::string> rows_;
  std::string out_;
  bool first_ = true;
};

// Copies lags 0 to n, so the result holds n + 1 values and r[0] is lag 0.
std::vector<float> autocorrelations(const AnalysisArrays& a, int n) {
  std::vector<float> r(static_cast<size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) r[static_cast<size_t>(k)] = a.result_vector(k);
  return r;
}

std::vector<std::string> autocorrelation_csv(const AnalysisArrays& a, int n) {
  Csv csv{"lag", "acf", "pacf", "ljung_box_q", "p_value"};
  csv.end_row();
  const std::vector<float> r = autocorrelations(a, n);
  const std::vector<double> pacf = partial_autocorrelation(r);
  const LjungBox lb = ljung_box(r, n);
  // The coefficient, the partial one, Q and its p value share the lag as index, so row k reads
  // element k of each.
  for (int k = 0; k <= n; ++k) {
    const size_t i = static_cast<size_t>(k);
    csv.number(k).number(r[i]).number(pacf[i]).number(lb.q[i]).number(lb.p[i]);
    csv.end_row();
  }
  return std::move(csv).rows();
}

std::vector<std::string> cross_correlation_csv(const AnalysisArrays& a, int n) {
  Csv csv{"lag", "ccf", "lower95", "upper95"};
  csv.end_row();
  const double band = correlation_band95(n);
  // Integer halving makes the lags symmetric about 0: n = 7 gives -3 to 3, and n = 8 gives -4 to
  // 4, which is nine rows. The band depends on n alone and is the same in each row.
  for (int k = -(n / 2); k <= n / 2; ++k) {
    csv.number(k).number(a.result_vector(k)).number(-band).number(band);
    csv.end_row();
  }
  return std::move(csv).rows();
}

// The smoothing the spectra were computed with, as the spectral analysis takes the settings.
std::vector<float> smoothing_weights(const Settings& s) {
  // The settings pass through the usable_ helpers before a kernel sees them. Raw periodograms have
  // no smoothing and are passed on as an empty weight list.
  const int kind = usable_window_kind(s.window_kind);
  if (kind == raw_periodograms_window) return {};
  return window_weights(kind, usable_window_span(s.window_span));
}

std::vector<double> degrees(const Settings& s, int last) {
  return ordinate_degrees_of_freedom(smoothing_weights(s), usable_window_passes(s.window_passes), last);
}

// Returns csv so the caller can go on with the same row. The period is an empty optional at i = 0,
// which keeps its column as a blank field.
Csv& row_prefix(Csv& csv, int i, int m) {
  return csv.number(i).number(spectral_frequency(i, m)).number(spectral_period(i, m));
}

std::vector<std::string> auto_spectrum_csv(const AnalysisArrays& a, const Settings& s, int slot) {
  Csv csv{"k",         "frequency", "period",  "a",       "b",
          "phase",     "power",     "smoothed_power",     "lower95",
          "upper95",   "dof",       "cumulative_periodogram", "cumulative_lower95", "cumulative_upper95"};
  csv.end_row();
  // The rows run from 0 to half the transform size inclusive: m = 64 gives last = 32 and 33 rows.
  // The vectors below are indexed the same way.
  const int m = transform_size(a), last = m / 2;
  const std::vector<double> nu = degrees(s, last);
  std::vector<float> raw(static_cast<size_t>(last) + 1);
  for (int i = 0; i <= last; ++i) raw[static_cast<size_t>(i)] = a.raw_power(slot, i);
  const std::vector<double> cumulative = cumulative_periodogram(raw);
  const double band = periodogram_band95(last);
  for (int i = 0; i <= last; ++i) {
    const size_t u = static_cast<size_t>(i);
    const float smoothed = a.smoothed_power(slot, i);
    const Interval ci = chi_square_interval(smoothed, nu[u]);
    // The limits lie a fixed band either side of a straight line from 0 to 1. At i = 8 of 32 the
    // line is 0.25, so a band of 0.2 gives 0.05 and 0.45. They are not clamped, so the first lower
    // limit is -band.
    const double line = static_cast<double>(i) / last;
    row_prefix(csv, i, m).number(a.spectrum_real(slot, i)).number(a.spectrum_imag(slot, i));
    csv.number(a.spectrum_phase(slot, i)).number(a.raw_power(slot, i)).number(smoothed);
    csv.number(ci.lower).number(ci.upper).number(nu[u]);
    csv.number(cumulative[u]).number(line - band).number(line + band);
    csv.end_row();
  }
  return std::move(csv).rows();
}

// A gain the text file cannot show (its division fails) is an empty field here.
std::optional<float> gain(const AnalysisArrays& a, int slot, int i) {
  try {
    // A zero power already comes back empty; the catch covers a division or root that raises an
    // error, which would otherwise end the whole table for one cell.
    return spectral_gain(a, slot, i);
  } catch (const BasicError&) {
    return std::nullopt;
  }
}

std::vector<std::string> cross_spectrum_rows(const AnalysisArrays& a, const Settings& s) {
  Csv csv{"k",          "frequency",    "period",       "co",       "quad",     "cross_power",
          "smoothed_cross_power",       "sqrt_coherence", "coherence_level95", "phase",
          "phase_lower95", "phase_upper95", "gain_1_2", "gain_2_1", "dof"};
  csv.end_row();
  const int m = transform_size(a), last = m / 2;
  const std::vector<double> nu = degrees(s, last);
  for (int i = 0; i <= last; ++i) {
    const size_t u = static_cast<size_t>(i);
    const Interval phase = cross_phase_interval(a.cross_phase(i), a.root_coherence(i), nu[u]);
    row_prefix(csv, i, m).number(a.co_spectrum(0, i)).number(a.quad_spectrum(0, i));
    csv.number(a.raw_cross_amplitude(i)).number(a.smoothed_cross_power(i));
    // The coherence level is worked out per row because it follows that ordinate's degrees of
    // freedom.
    csv.number(a.root_coherence(i)).number(coherence_level95(nu[u])).number(a.cross_phase(i));
    csv.number(phase.lower).number(phase.upper).number(gain(a, 1, i)).number(gain(a, 2, i)).number(nu[u]);
    csv.end_row();
  }
  return std::move(csv).rows();
}

std::vector<std::string> sample_csv(const ResultsSource& p, int f) {
  Csv csv{"point", "value"};
  csv.end_row();
  const int held = p.block.held.at(static_cast<size_t>(f));
  // Points keep their own numbers in the series: a window_start of 101 with 50 held gives rows 101
  // to 150. A file holding none gives the header alone.
  for (int i = p.graph.window_start; i < p.graph.window_start + held; ++i) {
    csv.number(i).number(p.store.series_values(f, i));
    csv.end_row();
  }
  return std::move(csv).rows();
}

std::vector<std::string> moment_csv(const AnalysisArrays& a) {
  Csv csv{"k", "moment", "domain", "pivot_kind", "pivot"};
  csv.end_row();
  const char* domain = a.moment_domain == 2 ? "amplitude" : "time";
  // A choice other than M or V counts as the mean, the same rule as moment_title.
  const char* pivot = a.moment_pivot_choice == "M" ? "mid_range" : a.moment_pivot_choice == "V" ? "supplied" : "mean";
  for (int k = 1; k <= a.moment_count; ++k) {
    // Domain and pivot are repeated on each row, so a row can be read without the others.
    csv.number(k).number(a.result_vector(k)).field(domain).field(pivot).number(a.moment_pivot);
    csv.end_row();
  }
  return std::move(csv).rows();
}

std::vector<std::string> statistics_csv(const ResultsSource& p) {
  const AnalysisArrays& a = p.analysis;
  const int files = p.store.file_count;
  // "file" would be renamed by numpy.genfromtxt, whose names leave out return, file and print.
  Csv csv{"series", "mean", "sd", "max", "min", "slope", "intercept", "slew", "lability"};
  // The correlation matrix by file number, as the text file's columns go.
  if (files > 1)
    for (int g = 1; g <= files; ++g) csv.field("r_" + std::to_string(g));
  csv.end_row();
  // The step is rounded before the test, so 1.2 counts as 1. At other steps slew and lability are
  // left blank.
  const bool step_1 = std::nearbyint(p.graph.step) == 1;
  for (int f = 1; f <= files; ++f) {
    csv.field(p.store.file_names(f));
    // A file with no points in the block still gets its row, with blanks that keep the columns
    // aligned.
    const bool held = p.block.held.at(static_cast<size_t>(f)) > 0;
    // The order of these members must follow the header names from mean to intercept.
    for (const auto column : {&AnalysisArrays::stat_mean, &AnalysisArrays::stat_sd, &AnalysisArrays::stat_max,
                              &AnalysisArrays::stat_min, &AnalysisArrays::stat_slope, &AnalysisArrays::stat_intercept})
      held ? csv.number((a.*column)(f)) : csv.blank();
    for (const auto column : {&AnalysisArrays::stat_slew, &AnalysisArrays::stat_lability})
      held && step_1 ? csv.number((a.*column)(f)) : csv.blank();
    // This must be the same test as for the header. The smaller file number goes first, so row 3,
    // column 1 reads element (1, 3) and only one triangle of the matrix is used.
    if (files > 1)
      for (int g = 1; g <= files; ++g)
        held && p.block.held.at(static_cast<size_t>(g)) > 0 ? csv.number(a.pearson_matrix(std::min(f, g), std::max(f, g))) : csv.blank();
    csv.end_row();
  }
  return std::move(csv).rows();
}

}  // namespace

// Callers must use the returned length, as to_chars writes no terminating zero.
size_t csv_number_to(char* out, float v) {
  if (std::isnan(v)) return 0;
#if !defined(__cpp_lib_to_chars)
  // A standard library without to_chars for floating point (the page's): the fewest significant
  // digits that read back to v. The same value as to_chars, though a large whole number may come
  // in the exponent form.
  int n = 0;
  // Nine significant digits are enough to restore any float. For 0.25, one digit gives 0.2, which
  // fails, and two give 0.25, which stops the loop.
  for (int digits = 1; digits <= 9; ++digits) {
    n = std::snprintf(out, csv_number_room, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(out, nullptr) == v) break;
  }
  return static_cast<size_t>(std::max(n, 0));
#else
  return static_cast<size_t>(std::to_chars(out, out + csv_number_room, v).ptr - out);
#endif
}

std::vector<std::string> results_csv(const ResultsSource& p, AnalysisKind kind, int j) {
  const AnalysisArrays& a = p.analysis;
  // j matters only for block values and cross spectra; a single auto spectrum is in slot 1. A kind
  // outside the list gives no rows, not even a header.
  switch (kind) {
    case AnalysisKind::block_values: return sample_csv(p, j);
    case AnalysisKind::autocorrelation: return autocorrelation_csv(a, result_points(p.analysis, p.graph.block_length));
    case AnalysisKind::cross_correlation: return cross_correlation_csv(a, result_points(p.analysis, p.graph.block_length));
    case AnalysisKind::auto_spectra: return auto_spectrum_csv(a, p.settings, 1);
    case AnalysisKind::cross_spectra: return auto_spectrum_csv(a, p.settings, j);
    case AnalysisKind::moments: return moment_csv(a);
    case AnalysisKind::statistics: return statistics_csv(p);
  }
  return {};
}

std::vector<std::string> cross_spectrum_csv(const ResultsSource& p) { return cross_spectrum_rows(p.analysis, p.settings); }

}  // namespace tv
