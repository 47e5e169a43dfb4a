#include "analysis/spectral_dialogue.hpp"

#include <string>

#include "analysis/analysis_screen.hpp"
#include "kernels/smoothing_windows.hpp"
#include "console/checked_math.hpp"
#include "console/fields.hpp"
#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"

namespace tv {

namespace {

constexpr char double_line = '\xCD', pointer = '\x10', vertical = '\xB3';
constexpr int text_screen = 99;
constexpr int field_fg = 14, field_bg = 4, field_attr = field_fg + 16 * field_bg;

std::string line_of(int n) { return std::string(static_cast<size_t>(n), double_line); }

// The window options: rows 11-13 in columns 10, 32 and 51.
int option_row(int n) { return 11 + (n - 1) % 3; }
int option_col(int n) { return n <= 3 ? 10 : n <= 6 ? 32 : 51; }

// Writes texts one after another from a column.
struct LineWriter {
  Console& con;
  int row, col;
  void put(int attr, const std::string& text) {
    con.print_at(row, col, attr, text);
    col += static_cast<int>(text.size());
  }
};

// A value the field kept or took, written where the field stood.
void show_at_field(Console& con, int row, int col, int width, float value) {
  std::string text = unsigned_text(value);
  text.resize(static_cast<size_t>(width), ' ');
  con.print_at(row, col, field_attr, text);
}

void blank_inside(Console& con) {
  for (int row = 10; row <= 14; ++row) con.print_at(row, 6, 31, std::string(68, ' '));
}

enum class WindowChoice { abandoned, windowed, unwindowed };

WindowChoice window_screen(Console& con, Settings& s, int lead_lag, int points) {
  con.draw_box(9, 1, 15, 80, 2, 31, 16);
  con.print_at(9, 16, 30, " Specify New Spectral Window ('Enter' to Retain) ");
  for (int n = 1; n <= raw_periodograms_window; ++n)
    draw_menu_item(con, option_row(n), option_col(n), "(" + std::to_string(n) + ") " + std::string(window_name(n)),
                   31, 30);
  window_description_line(con, s, lead_lag, 31, 30);
  for (;;) {
    const std::string key = con.wait_key();
    if (key == extended_key(scan::end)) return WindowChoice::abandoned;
    const bool digit = key.size() == 1 && key[0] >= '1' && key[0] <= '7';
    if (!digit && key != "\r") {
      alert_tone(con);
      continue;
    }
    if (digit) s.window_kind = static_cast<float>(key[0] - '0');
    if (s.window_kind < raw_periodograms_window && static_cast<float>(points / 3) < s.window_span) {
      con.print_at(15, 4, 158, " Series Too Short for Span - Raw Periodograms Only ");
      alert_tone(con);
      alert_tone(con);
      con.delay(2);
      window_description_line(con, s, lead_lag, 31, 30);
      continue;
    }
    if (digit) {
      const int n = key[0] - '0';
      con.print_at(option_row(n), option_col(n) - 1, 28, std::string(1, pointer));
      wait_ticks(con, 6);
      if (n < raw_periodograms_window) return WindowChoice::windowed;
    }
    wait_ticks(con, 6);
    return WindowChoice::unwindowed;
  }
}

void span_screen(Console& con, Settings& s, int lead_lag, int points) {
  con.print_at(9, 12, 31, line_of(55));
  con.print_at(9, 10, 30, " Specify Window Span and Number of Passes ('Enter' to Retain) ");
  blank_inside(con);
  const std::string name = std::string(window_name(static_cast<int>(s.window_kind))) + " Window";
  con.print_at(12, 14, 31, name);
  con.print_at(12, 14 + static_cast<int>(name.size()) + 1, 28, line_of(3) + pointer);
  for (const int row : {11, 12}) con.print_at(row, 40, 76, std::string(1, vertical));

  LineWriter span_line{con, 11, 43};
  span_line.put(31, "Specify New Span (Now");
  span_line.put(30, number_text(s.window_span));
  span_line.put(31, "): ");
  const int span_col = span_line.col;
  std::string text;
  float value = 0;
  const float longest = static_cast<float>((points - 1) / 3);
  numeric_field(con, 4, 0, longest, 0, text, value, span_col, 11, field_fg, field_bg, text_screen);
  if (value != 0) s.window_span = static_cast<float>(round_half_even(value));
  if (static_cast<int>(s.window_span) % 2 == 0) s.window_span -= 1;
  if (s.window_span < 3) s.window_span = 3;
  show_at_field(con, 11, span_col, 4, s.window_span);

  LineWriter passes_line{con, 13, 43};
  passes_line.put(31, "Number of Passes (Now ");
  passes_line.put(30, unsigned_text(static_cast<float>(s.window_passes)));
  passes_line.put(30, "): ");
  const int passes_col = passes_line.col;
  text.clear();
  value = 0;
  numeric_field(con, 2, 0, 10, 0, text, value, passes_col, 13, field_fg, field_bg, text_screen);
  if (value != 0)
    s.window_passes = checked_int16(value);
  else
    show_at_field(con, 13, passes_col, 2, static_cast<float>(s.window_passes));
  wait_ticks(con, 6);
  window_description_line(con, s, lead_lag, 31, 30);
}

void lead_lag_screen(Console& con, const Settings& s, AnalysisArrays& a, const SeriesStore& store) {
  con.locate(25, 1);
  con.clear_to_end_of_line(' ', 7);
  con.print_at(9, 5, 31, line_of(70));
  const std::string& first = store.file_names(a.first_series);
  const std::string& second = store.file_names(a.second_series);
  const std::string head = " Specify Lead/Lag of ", re = " re: ", tail = " ('Enter' to Retain) ";
  const int length = static_cast<int>(head.size() + first.size() + re.size() + second.size() + tail.size());
  LineWriter title{con, 9, 40 - length / 2};
  title.put(30, head);
  title.put(26, first);
  title.put(30, re);
  title.put(27, second);
  title.put(30, tail);
  blank_inside(con);

  LineWriter line{con, 12, 18};
  line.put(31, "Specify Lead/Lag from +10 to -10 ");
  line.put(31, " (Now ");
  line.put(30, number_text(static_cast<float>(a.lead_lag)));
  line.put(31, "): ");
  const int field_col = line.col;
  std::string text;
  float value = 0;
  numeric_field(con, 3, 0, 10, -10, text, value, field_col, 12, field_fg, field_bg, text_screen);
  if (value != 0) {
    a.lead_lag = checked_int16(value);
    window_description_line(con, s, a.lead_lag, 31, 30);
  } else {
    // The field shows a lead/lag with its sign, so -3 reads as -3.
    std::string kept = number_text(static_cast<float>(a.lead_lag));
    if (kept[0] == ' ') kept.erase(0, 1);
    kept.resize(3, ' ');
    con.print_at(12, field_col, field_attr, kept);
  }
}

// A parameter file may hold any window, span or number of passes; the dialogue offers, and the
// computation and its results show, the ones they can use.
void hold_spectral_settings(Settings& s) {
  s.window_kind = static_cast<float>(usable_window_kind(s.window_kind));
  s.window_span = static_cast<float>(usable_window_span(s.window_span));
  s.window_passes = usable_window_passes(s.window_passes);
}

}  // namespace

void window_description_line(Console& con, const Settings& s, int lead_lag, int frame_attr, int value_attr) {
  const int kind = static_cast<int>(s.window_kind);
  LineWriter line{con, 15, 4};
  if (kind >= raw_periodograms_window) {
    line.put(frame_attr, " Raw Periodograms " + line_of(20));
    return;
  }
  line.put(frame_attr, " " + std::string(window_name(kind)) + " Window (");
  line.put(value_attr, unsigned_text(s.window_span));
  line.put(frame_attr, ") * ");
  line.put(value_attr, unsigned_text(static_cast<float>(s.window_passes)));
  line.put(frame_attr, " Pass");
  line.put(frame_attr, s.window_passes > 1 ? "es " : " ");
  line.put(frame_attr, line_of(25));
  con.print_at(15, 70, frame_attr, " Lag ");
  con.print_at(15, 74, value_attr, (lead_lag < 0 ? " " : "") + number_text(static_cast<float>(lead_lag)) + " ");
}

bool spectral_dialogue(Console& con, Settings& s, AnalysisArrays& a, const SeriesStore& store, int points) {
  hold_spectral_settings(s);
  const WindowChoice choice = window_screen(con, s, a.lead_lag, points);
  if (choice == WindowChoice::abandoned) return true;
  if (choice == WindowChoice::windowed) span_screen(con, s, a.lead_lag, points);
  if (a.second_series != 0) lead_lag_screen(con, s, a, store);
  return false;
}

}  // namespace tv
