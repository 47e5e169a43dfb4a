/*
 * Writes the current results as rows of text on an open output channel, with separate writers for
 * samples, correlations, spectra, moments and statistics. line() builds a row with a Line, which
 * moves to fixed columns and fills number pictures, and hands a BasicError to the channel's report
 * before the next row starts. The spectral writers share one heading and write_sub_table, which
 * picks its figures by a sub-table number from 1 to 7. Nothing here opens or closes the channel.
 */
#include "results/results_file_lines.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "program/credit.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"
#include "results/result_values.hpp"
#include "series/graph_start.hpp"
#include "series/series_readers.hpp"

namespace tv {

namespace {

// One line of a results file, built left to right on the channel's sink.
class Line {
 public:
  explicit Line(const ResultsChannel& out) : out_(out.files.sink(out.channel)) {}
  Line& text(std::string_view s) {
    out_.put(s);
    return *this;
  }
  // Blanks up to column col, or one blank on when a long name or a value too wide for its
  // field has already passed it, so a row never breaks in two.
  Line& at(int col) {
    // A BASIC tab to a column already passed moves to the next line, which this test prevents.
    // With the sink at column 13, at(10) writes one blank; at column 10 exactly it adds nothing.
    if (out_.column() > col) return text(" ");
    print_items(out_, {Tab{col}}, End::semicolon);
    return *this;
  }
  Line& number(float v) {
    print_items(out_, {v}, End::semicolon);
    return *this;
  }
  Line& picture(std::string_view picture, double v) {
    print_using_items(out_, picture, {v}, End::semicolon);
    return *this;
  }
  void end() { out_.newline(); }

 private:
  TextSink& out_;
};

// Writes one line as one statement under the file error handler: a failure is reported and
// writing goes on with the next line.
template <class Build>
void line(const ResultsChannel& out, Build&& build) {
  try {
    // Made inside the try, so a BasicError while looking up the channel's sink is reported like a
    // failed write.
    Line l(out);
    build(l);
    // Skipped when build throws, so anything already put on the row stays without its newline. A
    // builder should therefore fetch values that may fail before its first text.
    l.end();
  } catch (const BasicError& e) {
    out.report(e.number);
  }
}

void text_line(const ResultsChannel& out, std::string_view text) {
  line(out, [&](Line& l) { l.text(text); });
}

void heading_line(const ResultsChannel& out, std::string_view first, int col, std::string_view second) {
  line(out, [&](Line& l) { l.text(first).at(col).text(second); });
}

std::string pair_names(const ResultsSource& r) {
  return r.store.file_names(r.analysis.first_series) + " w/ " + r.store.file_names(r.analysis.second_series);
}

int points_of(const ResultsSource& r) { return result_points(r.analysis, r.graph.block_length); }

constexpr const char* correlation_picture = "##.####";

// Spectral files.
constexpr const char* value_picture = "#########.#####";
constexpr const char* phase_picture = "###.####";
// A value picture is 15 wide and the phase picture 8, so the third cell would fill columns 65 to
// 79 and the fourth 71 to 78. They overlap, so a row has room for only one of them.
constexpr int value_columns[4] = {30, 47, 65, 71};
constexpr const char* spectral_heading = "Ind    Freq      Period           ";

// The heading ends of sub-tables 1-7 (slot 1 and 2 of the auto spectra, then the cross ones).
constexpr const char* sub_table_headings[8] = {
    "",
    "     Real             Imag             Phase",
    "  AutoAmpl        PwrSpecEst       MagSpecEst",
    "     Real             Imag             Phase",
    "  AutoAmpl        PwrSpecEst       MagSpecEst",
    "Co-Spectrum     Quad-Spectrum          Phase",
    " CrossAmpl        PwrSpecEst       MagSpecEst",
    "  Gain 1/2         Gain 2/1          \xFB Coher",
};

void write_sub_table(const ResultsChannel& out, const AnalysisArrays& a, int sub_table) {
  const int m = transform_size(a);
  line(out, [&](Line& l) { l.text(spectral_heading).text(sub_table_headings[sub_table]); });
  // Both ends are included: a transform size of 64 gives rows 0 to 32, 33 in all.
  for (int i = 0; i <= m / 2; ++i) {
    line(out, [&](Line& l) {
      // Every value first, so a value that cannot be computed leaves no half-written line.
      const SpectralValues v = spectral_values(a, sub_table, i);
      const float frequency = spectral_frequency(i, m);
      const std::optional<float> period = spectral_period(i, m);
      l.text(index_text(i)).at(7).picture("#.####", frequency);
      if (period) l.at(15).picture("####.####", *period);
      // An empty cell is passed over, and the next one still lands in its own place because at()
      // takes an absolute column.
      const std::optional<float>* cells[4] = {&v.a, &v.b, &v.c, &v.d};
      for (int c = 0; c < 4; ++c)
        if (*cells[c]) l.at(value_columns[c]).picture(c == 3 ? phase_picture : value_picture, **cells[c]);
    });
  }
}

void write_spectral_heading(const ResultsChannel& out, const ResultsSource& r, std::string_view names) {
  text_line(out, names);
  text_line(out, r.block.result_text);
  text_line(out, window_description(r.settings, r.analysis));
}

// Statistics.
constexpr const char* statistic_picture = "+#####.####";
struct Figure {
  int label_col, value_col;
  const char* label;
  Array1<float> AnalysisArrays::*values;
  bool needs_step_1;
};
// Each value column follows directly on its label: the label of the mean takes columns 4 to 9 and
// its value starts at 10. The last value starts at 69 and is 11 wide, so a full row ends at column
// 79.
constexpr Figure figure_rows[2][4] = {
    {{4, 10, "Mean =", &AnalysisArrays::stat_mean, false},
     {24, 29, "Max =", &AnalysisArrays::stat_max, false},
     {43, 49, "Slope=", &AnalysisArrays::stat_slope, false},
     {63, 69, "Slew =", &AnalysisArrays::stat_slew, true}},
    {{4, 10, "SD   =", &AnalysisArrays::stat_sd, false},
     {24, 29, "Min =", &AnalysisArrays::stat_min, false},
     {43, 49, "Int  =", &AnalysisArrays::stat_intercept, false},
     {63, 69, "Lab  =", &AnalysisArrays::stat_lability, true}},
};

}  // namespace

// A plain series adds no source line, so this heading is three lines long and grows by one for
// each loaded table column.
void write_common_lines(const ResultsChannel& out, const SeriesStore& store) {
  heading_line(out, "Program TRACEVUE", 65, credit_text);
  heading_line(out, "Graphical Analysis of Time Series", 67, "Ver 1.0 - 5/88");
  // A series taken from a table names its source and the missing values filled in it.
  for (int f = 1; f <= store.file_count; ++f)
    if (const TableSeriesSlot* slot = table_series_of(store, f))
      text_line(out, store.file_names(f) + ": " + column_source_text(*slot->series));
  text_line(out, "");
}

void write_sample_lines(const ResultsChannel& out, const ResultsSource& r, int f) {
  const int held = r.block.held.at(static_cast<size_t>(f));
  text_line(out, held == 0 ? r.graph.block_text : r.block.held_text.at(static_cast<size_t>(f)));
  text_line(out, r.store.file_names(f));
  if (held == 0) {
    text_line(out, no_points_notice);
  } else {
    heading_line(out, "Pt", 10, "Value");
    // Points keep their number in the whole series: a window starting at 101 with 50 points held
    // writes 101 to 150.
    for (int i = r.graph.window_start; i < r.graph.window_start + held; ++i)
      line(out, [&](Line& l) {
        const float v = r.store.series_values(f, i);
        l.text(index_text(i)).at(10).number(v);
      });
  }
  text_line(out, "");
}

void write_autocorrelation_lines(const ResultsChannel& out, const ResultsSource& r) {
  const AnalysisArrays& a = r.analysis;
  text_line(out, r.block.result_text);
  text_line(out, r.store.file_names(a.first_series));
  heading_line(out, "Lag", 10, "AutCorr");
  for (int k = 0; k <= points_of(r); ++k)
    line(out, [&](Line& l) {
      const float v = a.result_vector(k);
      l.text(index_text(k)).at(10).picture(correlation_picture, v);
    });
}

void write_cross_correlation_lines(const ResultsChannel& out, const ResultsSource& r) {
  const AnalysisArrays& a = r.analysis;
  // Whole-number division keeps the lags even on both sides: 40 or 41 points both give -20 to 20.
  // result_vector is read at negative indexes too.
  const int half = points_of(r) / 2;
  text_line(out, r.block.result_text);
  text_line(out, pair_names(r));
  heading_line(out, "Lag", 10, "Cr Corr");
  for (int k = -half; k <= half; ++k)
    line(out, [&](Line& l) {
      const float v = a.result_vector(k);
      l.number(static_cast<float>(k)).at(10).picture(correlation_picture, v);
    });
}

void write_auto_spectrum_lines(const ResultsChannel& out, const ResultsSource& r, int slot) {
  const AnalysisArrays& a = r.analysis;
  write_spectral_heading(out, r, r.store.file_names(slot == 1 ? a.first_series : a.second_series));
  // Slot 1 takes sub-tables 1 and 2, slot 2 takes 3 and 4.
  write_sub_table(out, a, 2 * slot - 1);
  text_line(out, "");
  write_sub_table(out, a, 2 * slot);
}

void write_cross_spectrum_lines(const ResultsChannel& out, const ResultsSource& r) {
  write_spectral_heading(out, r, pair_names(r));
  for (int sub_table = 5; sub_table <= 7; ++sub_table) {
    if (sub_table > 5) text_line(out, "");
    write_sub_table(out, r.analysis, sub_table);
  }
}

void write_moment_lines(const ResultsChannel& out, const ResultsSource& r) {
  const AnalysisArrays& a = r.analysis;
  line(out, [&](Line& l) { l.text(moment_title(a)).picture("######.###", a.moment_pivot); });
  // The heading starts at 16 to end at column 21, where the 12-wide moments that start at column
  // 10 end too.
  heading_line(out, "Ind", 16, "Moment");
  for (int k = 1; k <= a.moment_count; ++k)
    line(out, [&](Line& l) {
      const float v = a.result_vector(k);
      l.text(index_text(k)).at(10).picture("########.###", v);
    });
}

void write_statistics_lines(const ResultsChannel& out, const ResultsSource& r) {
  const AnalysisArrays& a = r.analysis;
  const int files = r.store.file_count;
  const auto held = [&](int f) { return r.block.held.at(static_cast<size_t>(f)); };
  text_line(out, "");
  for (int f = 1; f <= files; ++f) {
    line(out, [&](Line& l) {
      l.text(r.store.file_names(f));
      if (held(f) > 0 && held(f) < r.block.points) l.text("  ").text(r.block.held_text.at(static_cast<size_t>(f)));
    });
    // Leaves out both rows of figures, so the statistics arrays are not read for a file without
    // points.
    if (held(f) == 0) {
      line(out, [&](Line& l) { l.at(4).text(no_points_notice); });
      continue;
    }
    for (const auto& row : figure_rows)
      line(out, [&](Line& l) {
        for (const Figure& fig : row)
          if (!fig.needs_step_1 || step_is_1(r.graph))
            l.at(fig.label_col).text(fig.label).at(fig.value_col).picture(statistic_picture, (a.*fig.values)(f));
      });
  }
  // A single file has no pairs to correlate, so the matrix is left out.
  if (files <= 1) return;
  text_line(out, "");
  line(out, [&](Line& l) {
    for (int g = 1; g <= files; ++g) {
      const std::string& name = r.store.file_names(g);
      // Sets the name flush right over its cell, which starts at column 12 * g and is 8 wide. For
      // g = 1 a name of 6 characters starts at 14 and ends at 19, like the cell below it.
      l.at(12 * g + 8 - static_cast<int>(name.size())).text(name);
    }
  });
  // The matrix holds the upper triangle and its diagonal; r(g, f) = r(f, g) fills each cell
  // below it. A file that holds none of the block has no correlations: its cells stay empty.
  for (int f = 1; f <= files; ++f)
    line(out, [&](Line& l) {
      l.text(r.store.file_names(f));
      if (held(f) == 0) {
        l.at(13).text(no_points_notice);
        return;
      }
      // A skipped file leaves its column blank without moving the others. For f = 3 and g = 1 the
      // cell is read from pearson_matrix(1, 3).
      for (int g = 1; g <= files; ++g)
        if (held(g) > 0) l.at(12 * g).picture("+##.####", a.pearson_matrix(std::min(f, g), std::max(f, g)));
    });
}

}  // namespace tv
