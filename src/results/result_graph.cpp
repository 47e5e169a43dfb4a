#include "results/result_graph.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kernels/general_statistics.hpp"
#include "console/checked_math.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "graph/graph_drawing.hpp"
#include "graph/graph_text.hpp"
#include "printing/screen_copy.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"
#include "results/result_graph_intervals.hpp"
#include "results/result_graph_parts.hpp"
#include "results/result_values.hpp"

namespace tv {

namespace {

constexpr char left_arrow = '\x1B', right_arrow = '\x1A', pi_sign = '\xE3';
constexpr int readout_row = 21, options_row = 23;
// Below the Parts' rows: the interval or test at the cursor, and the keys that show them.
constexpr int test_row = 22, help_row = 24, help_col = 22, help_width = 48;
constexpr int band_colour = 6;  // the correlograms' confidence lines' colour
constexpr uint16_t dotted = 0xAAAA;
constexpr int alt_c = 46;  // scan code
constexpr float out_of_range = 999999;

class ResultGraph {
 public:
  explicit ResultGraph(Program& p)
      : p_(p), a_(p.analysis), geo_(result_geometry(p.settings.display_mode)), kind_(a_.analysis_kind) {}

  void run() {
    start();
    if (spectral()) {
      graph_ = 1;
      graph_count_ = kind_ == AnalysisKind::cross_spectra ? cross_graph_count : auto_graph_count;
      draw_spectrum(true);
    } else {
      draw_correlogram();
    }
    keys();
  }

 private:
  bool spectral() const { return kind_row(kind_).table == TableLayout::spectral; }
  bool unsigned_graph() const { return spectral() && !signed_graph(graph_); }
  // L and N exist only for the unsigned graphs whose scale follows their values.
  bool transformable() const { return unsigned_graph() && graph_ <= 13 && !cumulative_; }
  bool autocorrelation() const { return kind_ == AnalysisKind::autocorrelation; }
  // The interval band or the coherence line is on screen, or the cumulative periodogram's band.
  bool band_on_screen() const {
    return cumulative_ || (band_shown_ && (has_interval_band(graph_) || graph_ == coherence_graph));
  }
  int half_block() const { return block_length_ / 2; }
  // In display mode 0 everything is drawn in the one foreground colour.
  int colour(int c) const { return p_.settings.display_mode > 0 ? c : -1; }

  void text(int row, int col, int c, std::string_view s) {
    graph_text({p_.con, p_.settings.display_mode}, row, col, c, s);
  }
  void text(int c, std::string_view s) { graph_text({p_.con, p_.settings.display_mode}, c, s); }
  void number(int row, int col, int c, std::string_view picture, double v) {
    set_graph_text_colour({p_.con, p_.settings.display_mode}, c);
    p_.con.locate(row, col);
    p_.con.print_using(picture, {v}, End::semicolon);
  }
  void line(int x1, int y1, int x2, int y2, int c, uint16_t style = 0xFFFF) {
    p_.con.draw_line(x1, y1, x2, y2, colour(c), style);
  }

  void start() {
    Console& con = p_.con;
    con.set_graphics_mode(geo_.screen_mode);
    GraphState& g = p_.graph;
    g.block_header_row = 1;
    show_block_header(p_.con, p_.settings, p_.graph, p_.store);
    // A correlogram of a file shorter than the block has as many lags as points it was computed over.
    block_length_ = result_points(a_, p_.graph.block_length);
    fft_size_ = a_.fft_size;
    // The frame is drawn in grey whatever colour the header line ended in.
    set_graph_text_colour({p_.con, p_.settings.display_mode}, 7);
    const int top = geo_.top();
    con.draw_line(y_axis_x, top, y_axis_x, geo_.y0);
    for (int k = 0; k <= 10; ++k) {
      const int y = static_cast<int>(round_half_even(geo_.y0 - 10.0 * k * geo_.ys));
      con.set_pixel(y_axis_x + 1, y);
      con.set_pixel(y_axis_x + 2, y);
    }
    con.draw_line(y_axis_x, top - 1, y_axis_x + 2, top - 1);
  }

  // ----- correlograms

  void draw_correlogram() {
    const bool cross = kind_ == AnalysisKind::cross_correlation;
    const int first = cross ? -half_block() : 0;
    range_last_ = cross ? half_block() : block_length_;
    last_ = cross ? 2 * half_block() : block_length_;
    copy_correlations();
    if (autocorrelation()) tests_ = correlogram_tests(a_, block_length_);
    text(3, 33, 12, cross ? "Cross-Correlation" : "Auto-Correlation");
    const std::string first_text = number_text(static_cast<float>(first));
    text(geo_.x_label_row, 9 - static_cast<int>(first_text.size()), 14, first_text);
    text(geo_.x_label_row, 74, 14, unsigned_text(static_cast<float>(range_last_)));
    text(geo_.top_label_row, 1, 2, "1.0");
    text(geo_.middle_label_row, 6, 2, "0");
    text(geo_.bottom_label_row, 3, 2, "-1.0");
    draw_correlogram_plot();
    draw_readout_line();
    if (autocorrelation()) draw_help({{"A", partial_ ? "Auto-Correlation" : "Partial Auto-Correlation"}});
    draw_end_label();
  }

  // The working copy: the correlations, or on the autocorrelogram the partial ones.
  void copy_correlations() {
    const int first = kind_ == AnalysisKind::cross_correlation ? -half_block() : 0;
    values_.assign(static_cast<size_t>(last_ + 1), 0.0f);
    const Array1<float>& r = a_.result_vector;
    for (int k = 0; k <= last_; ++k) {
      const int i = first + k;
      if (partial_) {
        if (static_cast<size_t>(k) < tests_.partial.size()) values_[static_cast<size_t>(k)] = tests_.partial[static_cast<size_t>(k)];
      } else if (i >= r.lo() && i <= r.hi()) {
        values_[static_cast<size_t>(k)] = r(i);
      }
    }
  }

  // What the plot area holds: the zero line with the centre dots, the confidence lines, the bars.
  void draw_correlogram_plot() {
    const int zero = geo_.zero_line();
    set_graph_text_colour({p_.con, p_.settings.display_mode}, 7);
    p_.con.draw_line(y_axis_x, zero, plot_end_x, zero);
    for (int j = 1; j <= 9; ++j) {
      p_.con.set_pixel(centre_x, zero - 5 * j * geo_.ys);
      p_.con.set_pixel(centre_x, zero + 5 * j * geo_.ys);
    }
    draw_confidence_lines();
    draw_bars();
  }

  // A: the partial autocorrelations in place of the autocorrelations, and back.
  void switch_partial() {
    partial_ = !partial_;
    clear_plot_area();
    clear_test_row();  // the plot alone is drawn again, without the read-out line
    copy_correlations();
    text(3, 33, 12, partial_ ? "Partial Auto-Correlation" : "Auto-Correlation        ");
    draw_correlogram_plot();
    draw_help({{"A", partial_ ? "Auto-Correlation" : "Partial Auto-Correlation"}});
  }

  // +-2 / sqrt(N) about the zero line; a bound past +-1 (blocks of 4 points or fewer) would lie
  // off the graph, over the labels, so it is left out.
  void draw_confidence_lines() {
    if (block_length_ <= 0) return;
    const float bound = 2.0f / std::sqrt(static_cast<float>(block_length_)) * 50.0f * static_cast<float>(geo_.ys);
    for (const float sign : {-1.0f, 1.0f}) {
      const int y = static_cast<int>(round_half_even(static_cast<float>(geo_.zero_line()) + sign * bound));
      if (y >= geo_.top() && y <= geo_.y0) line(first_bar_x, y, plot_end_x, y, 6);
    }
  }

  // ----- spectra

  void draw_spectrum(bool copy) {
    if (copy) {
      copy_graph();
      draw_names_and_window();
    }
    draw_title_and_count();
    if (unsigned_graph()) {
      line(y_axis_x, geo_.y0 + 1, plot_end_x, geo_.y0 + 1, 7);
    } else {
      line(y_axis_x, geo_.zero_line(), plot_end_x, geo_.zero_line(), 7);
    }
    scale();
    draw_spectral_labels();
    draw_bars();
    draw_band();
    draw_readout_line();
    draw_options();
    draw_end_label();
  }

  void copy_graph() {
    const int h = fft_size_ / 2;
    range_last_ = last_ = h;
    values_.assign(static_cast<size_t>(h + 1), 0.0f);
    for (int i = 0; i <= h; ++i) values_[static_cast<size_t>(i)] = spectral_graph_value(a_, graph_, i);
    log_applied_ = normalised_ = false;
    cursor_shown_ = false;
    cursor_index_ = 0;
    cumulative_ = false;
    band_ = {};
    if (has_interval_band(graph_)) band_ = interval_band(a_, p_.settings, graph_);
    if (graph_ == coherence_graph) band_.upper = root_coherence_level(a_, p_.settings);
  }

  // C: the cumulative periodogram of the raw ordinates with its white-noise band, and back.
  void switch_cumulative() {
    if (cumulative_) {
      clear_plot_area();
      draw_spectrum(true);
      return;
    }
    CumulativePeriodogram c = cumulative_periodogram_of(a_, graph_);
    if (c.values.empty()) {
      alert_tone(p_.con);
      return;
    }
    clear_plot_area();
    values_ = std::move(c.values);
    band_ = std::move(c.band);
    cumulative_ = true;
    log_applied_ = normalised_ = false;
    draw_spectrum(false);
  }

  // I: the interval band, or on the coherence graph its significance line, on or off.
  void switch_band() {
    if (cumulative_ || !(has_interval_band(graph_) || graph_ == coherence_graph)) return;
    band_shown_ = !band_shown_;
    clear_plot_area();
    draw_spectrum(false);
  }

  // Dotted lines through the bounds at every bar, within the frame; the coherence graph's one
  // line is its upper bound.
  void draw_band() {
    if (!band_on_screen()) return;
    for (const std::vector<float>* bound : {&band_.lower, &band_.upper}) {
      if (bound->size() != values_.size()) continue;
      int last_x = 0, last_y = 0;
      for (int k = 0; k <= last_; ++k) {
        const int x = bar_column(k, range_last_, false);
        const int y = band_row((*bound)[static_cast<size_t>(k)]);
        if (k > 0) line(last_x, last_y, x, y, band_colour, dotted);
        last_x = x, last_y = y;
      }
    }
  }

  // The pixel row of a value of an unsigned graph, kept within the frame.
  int band_row(float value) const {
    const float y = static_cast<float>(geo_.y0) - value * static_cast<float>(geo_.ys) * 100.0f / label_value_;
    if (!(y <= static_cast<float>(geo_.y0))) return geo_.y0;
    return std::max(geo_.top(), static_cast<int>(round_half_even(y)));
  }

  // The keys of the graph's tests from the help column on, each "(K) What" with its letter in
  // yellow; an empty list blanks the place once it has held some.
  struct HelpItem {
    const char* key;
    const char* what;
  };
  void draw_help(std::initializer_list<HelpItem> items) {
    if (items.size() == 0 && !help_written_) return;
    text(help_row, help_col, 7, std::string(help_width, ' '));
    p_.con.locate(help_row, help_col);
    for (const HelpItem& item : items) {
      text(7, "(");
      text(14, item.key);
      text(7, std::string(") ") + item.what + "  ");
    }
    help_written_ = true;
  }

  void draw_spectral_help() {
    const bool band = has_interval_band(graph_) && !cumulative_, level = graph_ == coherence_graph;
    const bool cumulative = has_cumulative_periodogram(graph_);
    if (band && cumulative) {
      draw_help({{"I", "95% Interval"}, {"C", "Cumulative Periodogram"}});
    } else if (cumulative) {
      draw_help({{"C", "Cumulative Periodogram"}});
    } else if (band) {
      draw_help({{"I", "95% Interval"}});
    } else if (level) {
      draw_help({{"I", "95% Coherence Level"}});
    } else {
      draw_help({});
    }
  }

  void draw_names_and_window() {
    const Array1<std::string>& names = p_.store.file_names;
    const auto name = [&](int series) { return series >= names.lo() && series <= names.hi() ? names(series) : ""; };
    p_.con.locate(2, 1);
    if (graph_ <= 4) {
      text(10, name(a_.first_series));
    } else if (graph_ <= 8) {
      text(11, name(a_.second_series));
    } else {
      text(10, name(a_.first_series));
      text(15, " w/ ");
      text(11, name(a_.second_series));
    }
    const std::vector<TextPiece> pieces = window_description_pieces(p_.settings, a_);
    int length = 0;
    for (const TextPiece& piece : pieces) length += static_cast<int>(piece.text.size());
    const int start = 81 - length;
    // At least 13 blanks, and up to the description, so no longer name of another graph stays.
    const int blanks = std::max(13, start - p_.con.cursor_col());
    text(7, std::string(static_cast<size_t>(blanks), ' '));
    p_.con.locate(2, start);
    for (const TextPiece& piece : pieces) text(piece.number ? 14 : 7, piece.text);
  }

  void draw_title_and_count() {
    text(3, 1, 7, std::string(80, ' '));
    std::string title = cumulative_ ? "Cumulative Periodogram"
                                    : spectral_title(graph_, static_cast<int>(p_.settings.window_kind) == raw_periodograms_window);
    if (log_applied_) title = "Log-10 " + title;
    if (normalised_) title = "Normalized " + title;
    text(3, 41 - static_cast<int>(title.size()) / 2, 12, title);
    text(25, 33, 7, "Graph");
    // As a number item, with its trailing blank, so "17" leaves no digit behind for "1".
    set_graph_text_colour({p_.con, p_.settings.display_mode}, 12);
    p_.con.print_text({static_cast<float>(graph_)}, End::semicolon);
    text(25, 42, 7, "of ");
    text(12, unsigned_text(static_cast<float>(graph_count_)));
  }

  void scale() {
    if (!unsigned_graph()) return;
    if (graph_ == coherence_graph || cumulative_) {
      label_value_ = 1;
      return;
    }
    const RowExtremes e = find_row_extremes(std::span<const float>(values_).subspan(1));
    smallest_ = e.smallest;
    label_value_ = std::min(scale_top(e.largest), out_of_range);
  }

  void draw_spectral_labels() {
    const ResultGeometry& g = geo_;
    if (unsigned_graph()) {
      const char* picture = label_value_ > 9999 ? "######" : label_value_ > 999 ? "####.#" : "###.##";
      number(g.top_label_row, 1, 2, picture, label_value_);
      text(g.middle_label_row, 6, 2, " ");
      text(g.bottom_label_row, 4, 2, "  0");
    } else {
      text(g.top_label_row, 1, 2, std::string(5, ' ') + pi_sign);
      text(g.middle_label_row, 6, 2, "0");
      text(g.bottom_label_row, 4, 2, std::string(" -") + pi_sign);
    }
    text(g.x_label_row, 7, 14, "0");
    text(g.x_label_row, 75, 14, unsigned_text(static_cast<float>(last_)));
  }

  void draw_options() {
    if (transformable() && !normalised_) {
      text(options_row, 47, 7, "(");
      text(14, "N");
      text(7, ") Normalize");
    } else {
      text(options_row, 47, 7, std::string(15, ' '));
    }
    if (transformable() && !normalised_ && !log_applied_) {
      text(options_row, 22, 7, "(");
      text(14, "L");
      text(7, ") Log-10 Transform");
    } else {
      text(options_row, 22, 7, std::string(21, ' '));
    }
    if (graph_ == 1) {
      text(24, 1, 7, "(");
      text(10, "-");
      text(7, ") Prev Graph");
      text(25, 1, 7, "(");
      text(10, "+");
      text(7, ") Next Graph");
    }
    draw_spectral_help();
  }

  // The working copy over 1 .. H as log10(value + offset + 1), the offset lifting the smallest
  // value of the last scale to at least 0.
  void log_transform() {
    const float offset = smallest_ >= 0 ? 1.0f : -smallest_;
    for (size_t i = 1; i < values_.size(); ++i) values_[i] = checked_log10(values_[i] + offset + 1.0f);
    // The band follows the bars; its bounds are never negative.
    for (std::vector<float>* bound : {&band_.lower, &band_.upper})
      for (size_t i = 1; i < bound->size(); ++i) (*bound)[i] = checked_log10((*bound)[i] + offset + 1.0f);
    log_applied_ = true;
  }

  void normalise() {
    float sum = 0;
    for (size_t i = 1; i < values_.size(); ++i) sum += values_[i];
    for (size_t i = 1; i < values_.size(); ++i) values_[i] = checked_div(values_[i], sum);
    for (std::vector<float>* bound : {&band_.lower, &band_.upper})
      for (size_t i = 1; i < bound->size(); ++i) (*bound)[i] = checked_div((*bound)[i], sum);
    normalised_ = true;
  }

  // ----- both kinds

  void draw_bars() {
    const bool cross = kind_ == AnalysisKind::cross_correlation;
    const float ys = static_cast<float>(geo_.ys);
    const bool is_signed = !unsigned_graph();
    const float z = is_signed ? 50.0f * ys : 0.0f;
    const float y0 = static_cast<float>(geo_.y0), top = static_cast<float>(geo_.top());
    for (int k = 0; k <= last_; ++k) {
      const float value = values_[static_cast<size_t>(k)];
      float v;
      if (!spectral()) {
        v = value * 50.0f * ys;
      } else if (is_signed) {
        v = value * 15.9155f * ys;
      } else {
        v = value * ys * 100.0f / label_value_;
      }
      float y = y0 - v - z;
      bool cut = false;
      if (!(y <= y0)) y = y0, cut = true;  // below the base, or no number at all
      if (y < top) y = top, cut = true;
      const int bar_colour = cut ? 12 : (k == 0 && !is_signed) ? 4 : 10;
      const int x = bar_column(k, range_last_, cross);
      line(x, static_cast<int>(y0 - z), x, static_cast<int>(round_half_even(y)), bar_colour);
    }
  }

  void draw_readout_line() {
    clear_test_row();
    text(readout_row, 7, 7, "(");
    text(14, std::string(1, left_arrow));
    text(7, ")  Freq:     *    ");
    text(readout_row, 33, 7, "Per:     *    ");
    text(readout_row, 52, 7, "Value:  ");
    text(7, "000000.0000");
    text(7, "  (");
    text(14, std::string(1, right_arrow));
    text(7, ")");
  }

  void draw_end_label() {
    text(25, 68, 10, "End");
    text(7, " to Return");
  }

  // ----- cursor

  void toggle_cursor() {
    const int x = bar_column(cursor_index_, range_last_, kind_ == AnalysisKind::cross_correlation);
    for (int y = geo_.y0 - geo_.cursor_height * geo_.ys + 5; y <= geo_.y0; y += 5)
      p_.con.gfx().xor_pixel(x, y, geo_.cursor_colour);
  }

  void move_cursor(int by) {
    if (!cursor_shown_) {
      cursor_index_ = 0;
      cursor_shown_ = true;
    } else {
      const int next = cursor_index_ + by;
      if (next < 0 || next > last_) return;
      toggle_cursor();
      cursor_index_ = next;
    }
    toggle_cursor();
    write_readout();
  }

  void write_readout() {
    float frequency = 0;
    std::optional<float> period;
    if (spectral()) {
      frequency = spectral_frequency(cursor_index_, fft_size_);
      period = spectral_period(cursor_index_, fft_size_);
    } else {
      const int lag = kind_ == AnalysisKind::cross_correlation ? cursor_index_ - half_block() : cursor_index_;
      frequency = checked_div(static_cast<float>(lag), static_cast<float>(block_length_));
      if (lag != 0) period = checked_div(static_cast<float>(block_length_), static_cast<float>(lag));
    }
    number(readout_row, 21, 14, "#.####", frequency);
    if (period) {
      number(readout_row, 38, 14, "####.####", *period);
    } else {
      text(readout_row, 38, 14, std::string(9, ' '));
    }
    const float value = values_[static_cast<size_t>(cursor_index_)];
    if (value > out_of_range) {
      text(readout_row, 60, 12, "Out of Rg  ");
    } else {
      number(readout_row, 60, 14, "######.####", value);
    }
    write_test_readout();
  }

  // Row 22: Q(k) and its p-value on the autocorrelogram, the bounds at the cursor under a band.
  void write_test_readout() {
    const size_t i = static_cast<size_t>(cursor_index_);
    if (autocorrelation()) {
      clear_test_row();
      test_row_written_ = true;
      text(test_row, 7, 7, "Ljung-Box Q:");
      text(test_row, 33, 7, "p-value:");
      if (i < tests_.q.size() && tests_.q[i]) number(test_row, 20, 14, "######.####", *tests_.q[i]);
      if (i < tests_.p.size() && tests_.p[i]) number(test_row, 42, 14, "#.####", *tests_.p[i]);
    } else if (band_on_screen() && graph_ == coherence_graph && !cumulative_) {
      clear_test_row();
      test_row_written_ = true;
      text(test_row, 7, 7, "95% Level:");
      if (i < band_.upper.size()) number(test_row, 20, 14, "######.####", band_.upper[i]);
    } else if (band_on_screen()) {
      clear_test_row();
      test_row_written_ = true;
      text(test_row, 7, 7, "95% Lower:");
      text(test_row, 33, 7, "Upper:");
      if (i < band_.lower.size()) number(test_row, 20, 14, "######.####", band_.lower[i]);
      if (i < band_.upper.size()) number(test_row, 40, 14, "######.####", band_.upper[i]);
    }
  }

  void clear_test_row() {
    if (!test_row_written_) return;
    text(test_row, 7, 7, std::string(48, ' '));
    test_row_written_ = false;
  }

  void clear_plot_area() {
    p_.con.gfx().set_clip_window(55, geo_.y0 + 4, 630, geo_.top() - 4);
    p_.con.clear_screen();
    p_.con.gfx().reset_clip_window();
    cursor_shown_ = false;
    cursor_index_ = 0;
  }

  // The colour display modes 1 and 3 draw these graphs on the 350-line screen: it is printed
  // as that screen, whole, rather than cut to 200 lines or padded to 480.
  void print_graph() {
    Settings& s = p_.settings;
    GraphState& g = p_.graph;
    struct Restore {
      int& mode;
      int& status_row;
      int saved_mode, saved_row;
      ~Restore() { mode = saved_mode, status_row = saved_row; }
    } restore{s.display_mode, g.status_row, s.display_mode, g.status_row};
    s.display_mode = geo_.screen_mode;
    screen_copy(p_.con, s, g.status_row);
    draw_end_label();
  }

  // ----- keys

  void keys() {
    for (;;) {
      std::string key = p_.con.wait_key();
      if (key.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
        if (spectral()) {
          letter(c);
        } else if (autocorrelation() && c == 'A') {
          switch_partial();
        }
        continue;
      }
      if (key.size() < 2) continue;
      switch (static_cast<unsigned char>(key[1])) {
        case scan::end:
          p_.con.set_text_mode();
          return;
        case scan::left: move_cursor(-1); break;
        case scan::right: move_cursor(1); break;
        case scan::ctrl_left: move_cursor(-10); break;
        case scan::ctrl_right: move_cursor(10); break;
        case alt_c: clear_plot_area(); break;
        default: break;
      }
    }
  }

  void letter(char c) {
    switch (c) {
      case '+':
      case '-':
        graph_ = c == '+' ? graph_ % graph_count_ + 1 : (graph_ + graph_count_ - 2) % graph_count_ + 1;
        clear_plot_area();
        draw_spectrum(true);
        break;
      case 'L':
      case 'N':
        if (!transformable() || normalised_ || (c == 'L' && log_applied_)) return;
        if (c == 'L') {
          log_transform();
        } else {
          normalise();
        }
        clear_plot_area();
        draw_spectrum(false);
        break;
      case 'P': print_graph(); break;
      case 'I': switch_band(); break;
      case 'C':
        if (has_cumulative_periodogram(graph_)) switch_cumulative();
        break;
      default: break;
    }
  }

  Program& p_;
  const AnalysisArrays& a_;
  const ResultGeometry geo_;
  const AnalysisKind kind_;
  int block_length_ = 0, fft_size_ = 0;
  int graph_ = 0, graph_count_ = 0;  // 0 for the correlograms
  int range_last_ = 0;               // the last index of the index range, for the bar step
  int last_ = 0;                     // the last bar
  std::vector<float> values_;        // the working copy, bar k at element k
  bool log_applied_ = false, normalised_ = false;
  bool cursor_shown_ = false;
  int cursor_index_ = 0;
  float label_value_ = 1;  // the value drawn at full height
  float smallest_ = 0;     // of the last scale
  bool band_shown_ = false;  // I: kept from graph to graph
  bool cumulative_ = false;  // C on a raw auto power graph
  bool partial_ = false;     // A on the autocorrelogram
  Band band_;                // the working copy's bounds, transformed with it
  CorrelogramTests tests_;
  bool help_written_ = false, test_row_written_ = false;
};

}  // namespace

void show_result_graph(Program& p) {
  const AnalysisKind kind = p.analysis.analysis_kind;
  if (!known_kind(kind) || !kind_row(kind).graphed) return;
  ResultGraph(p).run();
}

}  // namespace tv
