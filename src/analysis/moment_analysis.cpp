/*
 * Computes the moments of one series' sample block about a chosen pivot, two orders to a pass,
 * into result_vector. moment_analysis asks for the series and settings on the screen, while
 * moments_into takes them from its caller; both then run prepare_moments, which sizes the arrays,
 * before moments_computed. Only a run that ends without End sets moments_done. When the analysis
 * is entered again with that flag set, it draws its frame and goes straight to the options screen.
 */
#include "analysis/moment_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "analysis/analysis_screen.hpp"
#include "kernels/block_statistics.hpp"
#include "kernels/general_statistics.hpp"
#include "kernels/moments.hpp"
#include "analysis/output_options.hpp"
#include "analysis/select_series.hpp"
#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "graph/sample_transforms.hpp"
#include "program/program.hpp"
#include "program/sample_block.hpp"

namespace tv {

namespace {

constexpr int moments_help_page = 9;
constexpr int max_moments = 512, default_moments = 20;
constexpr int text_screen = 99, field_fg = 14, field_bg = 4, field_attr = field_fg + 16 * field_bg;
constexpr const char* choice_mark = "\x10";
constexpr int mark_attr = 28;

// mark_col is the column just left of the option's menu item, where the choice mark goes; label
// follows the pivot value in the working panel.
struct PivotOption {
  char key;
  int mark_col;
  const char* label;
};
constexpr PivotOption pivot_options[] = {
    {'X', 36, " (Mn) "},
    {'M', 48, " (Md) "},
    {'V', 61, " (SV) "},
};

// pivot points into the constant table above and starts at its first row, so it is never null,
// even when no key matches.
struct MomentSettings {
  MomentDomain domain = MomentDomain::amplitude;
  const PivotOption* pivot = &pivot_options[0];
  double supplied = 0;
};

// The frame, and the series asked for; where control goes instead when the selection leaves.
std::optional<Entry> open_screen(Program& p) {
  Console& con = p.con;
  AnalysisArrays& a = p.analysis;
  analysis_frame(p.con, p.settings, p.graph, p.store, 25, " TRACEVUE Topographic Analysis ");
  // Leaves before a series is asked for, so finished results stay tied to the series they were
  // computed from.
  if (a.moments_done) return std::nullopt;
  if (p.store.file_count == 1) {
    a.first_series = 1;
  } else {
    help_key_prompt(con);
    end_to_return_prompt(con);
    p.menu.help_page = moments_help_page;
    if (const std::optional<Entry> away = select_series(p)) return away;
  }
  con.print_at(25, 1, 7, std::string(16, ' '));
  con.print_at(25, 65, 7, std::string(16, ' '));
  con.draw_box(7, 1, 16, 80, 32, 7, 7);
  return std::nullopt;
}

void mark_choice(Console& con, int row, int col) { con.print_at(row, col, mark_attr, choice_mark); }

MomentSettings ask_settings(Console& con, AnalysisArrays& a, const SeriesStore& store, const RowExtremes& range) {
  MomentSettings s;
  con.draw_box(9, 1, 15, 80, 2, 31, 16);
  centre_text(con, 9, a.first_series + 9, store.file_names(a.first_series));

  const std::string count_prompt = "Num of Moments To Calculate (1-512): ";
  con.print_at(11, 3, 31, count_prompt);
  const int count_col = 3 + static_cast<int>(count_prompt.size());
  std::string field;
  float count = 0;
  numeric_field(con, 3, 0, max_moments, 0, field, count, count_col, 11, field_fg, field_bg, text_screen);
  // A count of 0 takes the default, and the field is overwritten with 20 so that the screen shows
  // the number really used.
  if (count == 0) {
    count = default_moments;
    con.print_at(11, count_col, field_attr, "20");
  }
  a.moment_count = static_cast<int>(count);

  con.print_at(11, 49, 31, "Domain: ");
  draw_menu_item(con, 11, 59, "(T) Time", 31, 30);
  draw_menu_item(con, 11, 70, "(A) Ampl", 31, 30);
  con.locate(11, 57, 0);
  const bool time = wait_key_from(con, "TA") == "T";
  s.domain = time ? MomentDomain::time : MomentDomain::amplitude;
  a.moment_domain = static_cast<int>(s.domain);
  mark_choice(con, 11, time ? 58 : 69);
  wait_ticks(con, 2);

  con.print_at(13, 3, 31, "Pivot Value of Moment Analysis: ");
  draw_menu_item(con, 13, 37, "(X) Mean", 31, 30);
  draw_menu_item(con, 13, 49, "(M) Median", 31, 30);
  draw_menu_item(con, 13, 62, "(V) Supply Value", 31, 30);
  con.print_at(13, 35, 30, "  ");
  const char key = wait_key_from(con, "XMV")[0];
  // wait_key_from is given the same three keys as the table holds, so one row matches.
  for (const PivotOption& o : pivot_options)
    if (o.key == key) s.pivot = &o;
  a.moment_pivot_choice = std::string(1, key);
  mark_choice(con, 13, s.pivot->mark_col);
  wait_ticks(con, 2);

  if (key == 'V') {
    con.print_at(13, 33, 31, std::string("  \x1A") + " Supply Pivot Value: ");
    con.print_at(13, 57, 30, std::string(22, ' '));
    std::string text;
    float value = 0;
    // A block below zero would leave no value the field could take, and no way out of it.
    const float upper = std::max(range.largest, 0.0f);
    numeric_field(con, 5, 1, upper, 0, text, value, 57, 13, field_fg, field_bg, text_screen);
    // Writes the zero into the field, so the screen shows which pivot will be used.
    if (value == 0) con.print_at(13, 57, field_attr, "0");
    s.supplied = value;
    wait_ticks(con, 5);
  }
  return s;
}

// The value for M is halfway between the extremes, not the middle-ranked sample: a block of 1, 2
// and 9 gives (9 + 1) / 2 = 5, not 2. The cast makes the sum in double, so two large floats can't
// overflow it.
double pivot_of(const MomentSettings& s, std::span<const float> x, const RowExtremes& range) {
  switch (s.pivot->key) {
    case 'X':
      return s.domain == MomentDomain::time ? time_centroid(x) : block_mean(x);
    case 'M': return (static_cast<double>(range.largest) + range.smallest) / 2;
    default: return s.supplied;
  }
}

// Scales, rounds to a whole number and scales back: 3.14159 to 2 places goes through 314.159 and
// 314 to 3.14. In the default rounding mode a tie goes to the even neighbour, so 0.125 to 2 places
// gives 0.12.
double rounded_to(double v, int places) {
  const double scale = std::pow(10.0, places);
  return std::nearbyint(v * scale) / scale;
}

void show_working_panel(Console& con, const AnalysisArrays& a, const SeriesStore& store, const MomentSettings& s,
                        double pivot) {
  con.draw_box(9, 1, 15, 80, 2, 79, 64);
  centre_text(con, 9, a.first_series + 9, store.file_names(a.first_series));
  con.print_at(15, 4, 79, " Calculating ");
  const std::string count = number_text(static_cast<float>(a.moment_count));
  con.print_at(15, 16, 78, count);
  con.print_at(15, 16 + static_cast<int>(count.size()), 79, " Moments ");
  con.print_at(15, 34, 79, s.domain == MomentDomain::time ? " Time Domain " : " Ampl Domain ");
  // Rounded for the display only; the passes work with the full pivot.
  const std::string value = number_text(static_cast<float>(rounded_to(pivot, 2)));
  const std::string label = s.pivot->label, heading = " Pivot Value: ";
  // The three texts are placed from right to left, so a value of any length ends against the
  // label. The 6-character label starts at column 73, a 5-character value at 68 and the
  // 14-character heading at 54.
  const int label_col = 79 - static_cast<int>(label.size());
  const int value_col = label_col - static_cast<int>(value.size());
  con.print_at(15, value_col - static_cast<int>(heading.size()), 79, heading);
  con.print_at(15, value_col, 78, value);
  con.print_at(15, label_col, 79, label);
  end_to_terminate_prompt(con);
  con.print_at(12, 33, 207, "* Calculating *");
}

// The passes for k = 2, 4, ...; false when End stopped them.
bool compute_moments(Console& con, AnalysisArrays& a, const MomentSettings& s, std::span<const float> x, double pivot) {
  const bool time = s.domain == MomentDomain::time;
  // The weight is the sum of the sample values in the time domain and the number of points in the
  // amplitude domain.
  const double weight = time ? value_sum(x) : static_cast<double>(x.size());
  // The passes start at order 2, so the first moment is stored on its own.
  a.result_vector(1) = first_moment(x, s.domain, pivot);
  const std::function<bool()> stop = [&con] { return end_pressed(con); };
  for (int k = 2; k <= a.moment_count; k += 2) {
    const MomentPass pass = moment_pass(x, s.domain, pivot, k, stop);
    // Leaves before this pass is stored; orders from earlier passes remain in result_vector, but
    // moments_done is not set.
    if (pass.stopped) return false;
    const MomentPair m = moments_of_pass(pass, k, weight);
    a.result_vector(k) = m.even;
    // A pass yields orders k and k + 1. With 20 moments the last pass also stores order 21, which
    // lies past moment_count and isn't listed; with 512 it would store order 513, past the end of
    // the array, hence the test.
    if (k + 1 <= a.result_vector.hi()) a.result_vector(k + 1) = m.odd;
    if (pass.limit_reached) {
      // Orders k and k + 1 are already stored, but the lower count hides them: a limit at k = 12
      // leaves 11 moments. The shortened run still returns true and counts as finished.
      a.moment_count = k - 1;
      con.print_at(12, 20, 79, "Numerical Limit - Moments Calculated:");
      con.print_at(12, 57, 78, number_text(static_cast<float>(a.moment_count)));
      alert_tone(con);
      con.delay(1);
      break;
    }
  }
  return true;
}

// The moments one by one; false when End stopped the listing.
bool list_moments(Console& con, const AnalysisArrays& a) {
  con.delay(1);
  con.print_at(12, 5, 79, std::string(70, ' '));
  con.print_at(9, 4, 79, " Index ");
  con.print_at(12, 29, 79, "Moment:");
  for (int t = 1; t <= a.moment_count; ++t) {
    if (end_pressed(con)) return false;
    con.print_at(9, 10, 78, number_text(static_cast<float>(t)) + " ");
    print_number_at(con, 12, 39, 78, 14, 4, "########.###", number_text(a.result_vector(t)));
    wait_ticks(con, 1);
  }
  return true;
}

// The first series' mean and deviation, the block into the moment table, and its extremes.
RowExtremes prepare_moments(Program& p) {
  AnalysisArrays& a = p.analysis;
  series_mean_sd(p.analysis, p.graph, p.store, a.first_series);
  const std::span<const float> x = sample_block(p.graph, p.store, a.first_series);
  const int n = static_cast<int>(x.size());
  a.analysed_points = n;
  a.result_vector.dim(0, max_moments);
  a.moment_table.dim(0, 2, 0, n);
  // Row 1 holds the point numbers from 1 and row 2 the samples, so point t is x[t - 1].
  for (int t = 1; t <= n; ++t) {
    a.moment_table(1, t) = static_cast<float>(t);
    a.moment_table(2, t) = x[static_cast<size_t>(t - 1)];
  }
  return find_row_extremes(x);
}

// The moments of the settings, listed unless quiet; false when End stopped them.
bool moments_computed(Program& p, const MomentSettings& s, const RowExtremes& range, Listing listing) {
  AnalysisArrays& a = p.analysis;
  const std::span<const float> x = sample_block(p.graph, p.store, a.first_series);
  const double pivot = pivot_of(s, x, range);
  show_working_panel(p.con, a, p.store, s, pivot);
  if (!compute_moments(p.con, a, s, x, pivot)) return false;
  // Stored to 3 places, after the passes have used the unrounded value.
  a.moment_pivot = rounded_to(pivot, 3);
  if (listing == Listing::shown && !list_moments(p.con, a)) return false;
  // Set last, so End during the passes or the listing never marks the results as finished.
  a.moments_done = true;
  return true;
}

}  // namespace

Entry moment_analysis(Program& p) {
  AnalysisArrays& a = p.analysis;
  if (const std::optional<Entry> away = open_screen(p)) return *away;
  // open_screen returns nothing both when a series is ready and when the moments are already done;
  // this test tells the two apart.
  if (a.moments_done) return output_options(p);
  // Has to come before prepare_moments, which takes the extremes and the mean of the block.
  if (const std::optional<Entry> away = no_points_notice_screen(p.con, a, p.store, points_to_analyse(p)))
    return *away;

  p.con.show_cursor(false);
  const RowExtremes range = prepare_moments(p);
  const MomentSettings s = ask_settings(p.con, a, p.store, range);
  if (!moments_computed(p, s, range, Listing::shown)) return Entry::analysis_menu;
  return output_options(p);
}

// first_series must already be set, since no series is asked for here.
bool moments_into(Program& p, const MomentChoice& choice, Listing listing) {
  AnalysisArrays& a = p.analysis;
  const RowExtremes range = prepare_moments(p);
  MomentSettings s;
  // Keeps the orders inside result_vector: 0 becomes 1 and 600 becomes 512.
  a.moment_count = std::clamp(choice.count, 1, max_moments);
  s.domain = choice.domain;
  a.moment_domain = static_cast<int>(s.domain);
  for (const PivotOption& o : pivot_options)
    if (o.key == choice.pivot_key) s.pivot = &o;
  // Records the key of the pivot really used: an unknown pivot_key leaves the default, so X is
  // stored and not the caller's key.
  a.moment_pivot_choice = std::string(1, s.pivot->key);
  s.supplied = choice.supplied;
  return moments_computed(p, s, range, listing);
}

}  // namespace tv
