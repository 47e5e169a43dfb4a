/*
 * Computes the autocorrelation of one series or the cross-correlation of two over the sample
 * block, and runs the screens around it. Each entry routine draws the frame, settles which series
 * are used, turns away an empty block, computes with a progress panel and ends at the output
 * options. When the done flag is already set, it goes from the frame straight to those options.
 * The two _into functions do the arithmetic without touching the screen themselves; progress and
 * stopping reach them through LagShown.
 */
#include "analysis/correlation.hpp"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_screen.hpp"
#include "console/checked_math.hpp"
#include "kernels/correlation.hpp"
#include "kernels/lag_sums.hpp"
#include "analysis/output_options.hpp"
#include "analysis/select_series.hpp"
#include "console/number_text.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

namespace {

constexpr int correlation_help_page = 6;

// What differs between the two screens. needed is the number of series, 1 or 2, and also decides
// whether the panel heading names one file or a pair.
struct CorrelationScreen {
  const char* title;
  const char* progress_text;
  int lag_col;
  int needed;
};
constexpr CorrelationScreen auto_screen{" TRACEVUE Auto Correlation Analysis ", "Auto Correlation   =   0.0000", 16, 1};
constexpr CorrelationScreen cross_screen{" TRACEVUE Cross Correlation Analysis ", "Cross Correlation  =   0.0000", 17, 2};

// The frame, and the series asked for unless the results are present. Returns where control
// goes instead when the selection leaves.
std::optional<Entry> open_screen(Program& p, const CorrelationScreen& s, bool done) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  analysis_frame(p.con, p.settings, p.graph, p.store, 23, s.title);
  if (done) return std::nullopt;
  // With exactly as many files as series needed there is nothing to choose, so they are taken in
  // order. A single file never reaches the cross screen from the menu, which refuses that key.
  if (p.store.file_count == s.needed) {
    a.first_series = 1;
    if (s.needed == 2) a.second_series = 2;
  } else {
    p.menu.help_page = correlation_help_page;
    help_key_prompt(con);
    end_to_return_prompt(con);
    if (const std::optional<Entry> away = select_series(p)) return away;
  }
  con.print_at(25, 1, 7, std::string(10, ' '));
  con.draw_box(7, 1, 16, 80, 32, 7, 7);
  return std::nullopt;
}

void draw_progress_panel(Console& con, const SeriesStore& store, const AnalysisArrays& a, const CorrelationScreen& s) {
  end_to_terminate_prompt(con);
  con.draw_box(9, 10, 15, 70, 2, 79, 64);
  con.print_at(15, 12, 79, " Lag  ");
  if (s.needed == 1)
    centre_text(con, 9, 10, store.file_names(a.first_series));
  else
    pair_heading(con, 9, store.file_names(a.first_series), store.file_names(a.second_series));
  con.print_at(12, 26, 79, s.progress_text);
}

void show_lag(Console& con, const CorrelationScreen& s, int k, float r) {
  // The trailing blank wipes the last character of a longer lag before it, as when -10 is followed
  // by -9.
  con.print_at(15, s.lag_col, 78, number_text(static_cast<float>(k)) + " ");
  // Column 45 is where the sign already stands in both progress texts: 19 characters in from
  // column 26.
  con.print_at(12, 45, 79, "=");
  print_number_at(con, 12, 48, 78, 14, 4, "##.####", number_text(r));
}

// Each coefficient on the progress panel as it comes; End stops.
LagShown lags_shown(Console& con, const CorrelationScreen& s) {
  // The callbacks hold con and s by reference, so both must outlive the LagShown; the callers pass
  // the program's console and a constant screen.
  return {[&con] { return end_pressed(con); }, [&con, &s](int k, float r) { show_lag(con, s, k, r); }};
}

// The pause, and the options.
Entry finish(Program& p) {
  p.con.delay(1);
  return output_options(p);
}

}  // namespace

bool autocorrelation_into(AnalysisArrays& a, std::span<const float> x, const LagShown& shown) {
  const int n = static_cast<int>(x.size());
  a.analysed_points = n;
  a.result_vector.dim(0, n + 1);
  const double m = block_mean(x);
  const float d = sum_of_squares(x, m);
  // The sums for lags 0 to n are worked out together here; the loop only scales, stores and shows
  // them, so End is looked for between coefficients.
  const std::vector<double> sums = lag_sums(x, m, x, m, 0, n);
  for (int k = 0; k <= n; ++k) {
    // An empty LagShown means a quiet run that cannot be stopped. A stopped run leaves
    // result_vector partly filled and returns before acf_done is set.
    if (shown && shown.stopped()) return false;
    const float r = autocorrelation_coefficient(checked_single(sums[static_cast<size_t>(k)]), d);
    a.result_vector(k) = r;
    if (shown) shown.show(k, r);
  }
  a.acf_done = true;
  return true;
}

bool cross_correlation_into(AnalysisArrays& a, std::span<const float> x1, std::span<const float> x2,
                            const LagShown& shown) {
  // Lags reach half the block either way, with n taken from x1 alone, so x2 should be equally
  // long. For n = 9, half is 4 and the lags run from -4 to 4.
  const int n = static_cast<int>(x1.size()), half = n / 2;
  a.analysed_points = n;
  a.result_vector.dim(-half, half);
  const double m1 = block_mean(x1), m2 = block_mean(x2);
  const float d1 = sum_of_squares(x1, m1), d2 = sum_of_squares(x2, m2);
  const std::vector<double> sums = lag_sums(x1, m1, x2, m2, -half, half);
  for (int k = -half; k <= half; ++k) {
    if (shown && shown.stopped()) return false;
    // The sums start at lag -half, hence the shift: with half = 4, lag -4 is at index 0 and lag 4
    // at index 8.
    const float r = cross_correlation_coefficient(checked_single(sums[static_cast<size_t>(k + half)]), d1, d2);
    a.result_vector(k) = r;
    if (shown) shown.show(k, r);
  }
  a.ccf_done = true;
  return true;
}

Entry autocorrelation(Program& p) {
  AnalysisArrays& a = p.analysis;
  if (const std::optional<Entry> away = open_screen(p, auto_screen, a.acf_done)) return *away;
  if (a.acf_done) return output_options(p);
  // Comes before any computing, so an empty block gets the notice and is not passed to
  // autocorrelation_into.
  if (const std::optional<Entry> away = no_points_notice_screen(p.con, a, p.store, points_to_analyse(p)))
    return *away;
  draw_progress_panel(p.con, p.store, a, auto_screen);
  if (!autocorrelation_into(a, sample_block(p.graph, p.store, a.first_series), lags_shown(p.con, auto_screen)))
    return Entry::analysis_menu;
  return finish(p);
}

Entry cross_correlation(Program& p) {
  AnalysisArrays& a = p.analysis;
  if (const std::optional<Entry> away = open_screen(p, cross_screen, a.ccf_done)) return *away;
  if (a.ccf_done) return output_options(p);
  if (const std::optional<Entry> away = no_points_notice_screen(p.con, a, p.store, points_to_analyse(p)))
    return *away;
  draw_progress_panel(p.con, p.store, a, cross_screen);
  // Both spans come from one shared_block call, so the same stretch of the block is used for the
  // two series.
  const SharedBlock both = shared_block(p.graph, p.store, a.first_series, a.second_series);
  if (!cross_correlation_into(a, both.first, both.second, lags_shown(p.con, cross_screen)))
    return Entry::analysis_menu;
  return finish(p);
}

}  // namespace tv
