#include "shell/defaults_routine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/checked_math.hpp"
#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "console/screen_text.hpp"
#include "console/half_block_frame.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"
#include "shell/settings_files.hpp"

namespace tv {

namespace {

constexpr int prompt_col = 5, field_col = 62, now_col = 68, now_number_col = 73, now_text_col = 74;
constexpr int field_fg = 14, field_bg = 4, field_attr = field_fg + 16 * field_bg, text_screen = 99;
constexpr int panel_right = 79;

constexpr const char* window_names[] = {"Tukey-Hamming", "Tukey",        "Hanning",         "Parzen",
                                        "Bartlett",      "Daniell Unit", "Raw Periodograms"};

constexpr const char* header_prompt = "Input Files have No Header (0) or 1-2 Line Header (1-2): ";
constexpr const char* record_prompt = "Number of Bytes in Random-File Record (4-512):           ";
constexpr const char* passes_prompt = "Number of Window Passes (1-10):   ";
constexpr const char* printer_prompt = "Printer type is: ";

constexpr ScreenText first_prompts[] = {
    {5, prompt_col, 31, "Choose Default Display Mode: "},
    {10, prompt_col, 31, "Number of Points (N) Graphed (Power of 2): "},
    {12, prompt_col, 31, "Offset (0-99000) at Which to Begin Plotting: "},
    {14, prompt_col, 31, "Scale (S) of Ordinate (1-1000, Auto-Scale = 0): "},
    {16, prompt_col, 31, "Graph Sign Values (0) or Absolute Values (1): "},
    {18, prompt_col, 31, "Fraction (.5 - .99) of Max and Min to Mark (Mk): "},
    {20, prompt_col, 31, "Input Files are ASCII (0) or Random Access (1): "},
};

constexpr ScreenText first_titles[] = {
    {1, 23, 14, " TRACEVUE Default Parameters Routine "},
    {2, 21, 2, "(Press the 'Enter' Key to Keep a Default)"},
};
constexpr ScreenText second_titles[] = {
    {1, 18, 14, " TRACEVUE Default Parameters Routine (Cont'd) "},
    {2, 20, 2, "(Press the 'Enter' Key to Keep a Default)"},
};

constexpr ScreenText second_prompts[] = {
    {5, prompt_col, 31, "Spectral Window: "},
    {14, prompt_col, 31, "Spectral Scaling Compatibility (see Help Screen): "},
};

struct MenuItem {
  int row, col;
  const char* text;
};
// Indexed by display mode; only the modes the adapter allows are shown.
constexpr MenuItem display_mode_items[] = {{7, 12, "(0) CGA (200 X 640)"},
                                           {8, 12, "(1) EGA (200 X 640)"},
                                           {7, 38, "(2) EGA (350 X 640)"},
                                           {8, 38, "(3) VGA (480 X 640)"}};
constexpr MenuItem scaling_items[] = {{16, 28, "(B) BMDP 2T compatible"}, {17, 28, "(S) SPSS Trends compatible"}};
constexpr MenuItem printer_items[] = {
    {20, 28, "(E) Epson-compatible"}, {21, 28, "(H) HP LaserJet + / Series II"}, {22, 28, "(I) IBM Graphics Printer"}};

void draw_items(Console& con, std::span<const MenuItem> items) {
  for (const MenuItem& i : items) draw_menu_item(con, i.row, i.col, i.text, 31, 30);
}

// Whether a field without digits (such as a lone "-") is refused with the tone or silently.
enum class Refusal { with_tone, silent };

std::string padded(std::string s, size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

void clear_row_25(Console& con) { con.print_at(25, 20, 7, std::string(40, ' ')); }

// A parameter file written by hand may hold values wider than their places on this screen.
// A number is shown in its usual text when that fits, else without its sign blank, else in
// exponent form with as many digits as fit, else as "%", the mark of a value too wide for its
// place; the value itself is kept as it is.
std::string fitted_number(float v, std::string usual, size_t width) {
  if (usual.size() <= width) return usual;
  std::string t = number_text(v);
  if (t[0] == ' ') t.erase(0, 1);
  if (t.size() <= width) return t;
  for (int digits = 6; digits >= 1; --digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, static_cast<double>(v));
    std::string e = buf;
    const size_t at = e.find('E');
    std::string mantissa = e.substr(0, at);
    if (mantissa.find('.') != std::string::npos) {
      while (mantissa.back() == '0') mantissa.pop_back();
      if (mantissa.back() == '.') mantissa.pop_back();
    }
    e = mantissa + e.substr(at);
    if (e.size() <= width) return e;
  }
  return "%";
}

// Padded to the panel's edge, so that a longer value shown before does not linger.
void show_now_at(Console& con, int row, int col, std::string text) {
  const size_t room = static_cast<size_t>(panel_right - col + 1);
  con.print_at(row, now_col, 31, "Now:");
  con.print_at(row, col, 28, padded(text.substr(0, room), room));
}

void show_now(Console& con, int row, float value) {
  const size_t room = static_cast<size_t>(panel_right - now_number_col + 1);
  show_now_at(con, row, now_number_col, fitted_number(value, number_text(value), room));
}

void show_now(Console& con, int row, std::string_view text) { show_now_at(con, row, now_text_col, std::string(text)); }

// The accepted value over the field, so that what was typed beyond it does not linger.
void show_final(Console& con, int row, int width, std::string_view text, int col = field_col) {
  con.print_at(row, col, field_attr, padded(std::string(text), static_cast<size_t>(width + field_col - col)));
  con.flush_keys();
}

// A number over its field: from its second character (a kept negative value keeps its sign).
void show_final(Console& con, int row, int width, float value) {
  const std::string usual = value < 0 ? number_text(value) : unsigned_text(value);
  show_final(con, row, width, fitted_number(value, usual, static_cast<size_t>(width)));
}

bool has_digit(std::string_view t) {
  return std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One numeric prompt: nothing for a blank field, which keeps the current value as it stands; a
// field without digits, or a value below lo, is asked again (with the tone unless the rule says
// otherwise). The field itself refuses values above hi and negatives.
std::optional<float> ask_number(Console& con, int row, int width, int decimals, float lo, float hi,
                                Refusal no_digits = Refusal::with_tone, bool zero_asked_again = false) {
  for (;;) {
    std::string text;
    float value = 0;
    numeric_field(con, width, decimals, hi, 0, text, value, field_col, row, field_fg, field_bg, text_screen);
    const std::string t = trim_text(text);
    if (t.empty()) return std::nullopt;
    if (!has_digit(t)) {
      if (no_digits == Refusal::with_tone) alert_tone(con);
      continue;
    }
    if (zero_asked_again && value == 0) continue;
    if (value < lo) {
      alert_tone(con);
      continue;
    }
    return value;
  }
}

// One letter prompt: a blank field keeps current; a letter not in letters is refused with the tone.
std::string ask_code(Console& con, int row, std::string_view letters, std::initializer_list<const char*> codes,
                     const std::string& current) {
  for (;;) {
    std::string text;
    int exit_code = 0;
    text_field(con, 1, text, field_col, row, field_fg, field_bg, 1, exit_code);
    const std::string t = trim_text(text);
    if (t.empty()) return current;
    const size_t k = letters.find(t[0]);
    if (k != std::string_view::npos) return *(codes.begin() + k);
    alert_tone(con);
  }
}

float points_power_of_two(float entered) {
  for (int k = 3; k <= 14; ++k)
    if (static_cast<float>(1 << k) > entered) return static_cast<float>(1 << (k - 1));
  return 8192;
}

void show_row_22(Console& con, const Settings& s) {
  // The record length's three cells, from an earlier pass, would otherwise trail the header field.
  con.print_at(22, field_col, 16, "   ");
  if (s.random_access_input == 1) {
    con.print_at(22, prompt_col, 31, record_prompt);
    show_now(con, 22, static_cast<float>(s.record_length));
  } else {
    con.print_at(22, prompt_col, 31, header_prompt);
    show_now(con, 22, static_cast<float>(s.header_lines));
  }
}

void proceed_prompt(Console& con) {
  draw_menu_item(con, 25, 24, "(R) Re-Enter", 7, 14);
  draw_menu_item(con, 25, 45, "(P) Proceed", 7, 142);
}

void first_screen_frame(Console& con) {
  con.set_colour(7, 0);
  con.clear_screen();
  con.draw_box(4, 1, 23, 80, 32, 16, 16);
  draw_half_block_frame(con, 3, 24);
  rule_line(con, 1);
  draw_screen_texts(con, first_titles);
}

void first_screen_fields(Console& con, Settings& s, int max_display_mode) {
  draw_screen_texts(con, first_prompts);
  show_now(con, 5, static_cast<float>(s.display_mode));
  show_now(con, 10, s.points_n);
  show_now(con, 12, static_cast<float>(s.plot_offset));
  show_now(con, 14, s.ordinate_scale);
  show_now(con, 16, static_cast<float>(s.absolute_values));
  show_now(con, 18, s.mark_fraction);
  show_now(con, 20, s.random_access_input);
  show_row_22(con, s);

  const int max_mode = std::clamp(max_display_mode, 0, 3);
  draw_items(con, std::span(display_mode_items).first(static_cast<size_t>(max_mode + 1)));

  if (const auto v = ask_number(con, 5, 1, 0, 0, static_cast<float>(max_mode))) s.display_mode = checked_int16(*v);
  con.set_marker(display_mode_marker, static_cast<uint8_t>(s.display_mode));
  show_final(con, 5, 1, static_cast<float>(s.display_mode));

  if (const auto v = ask_number(con, 10, 4, 0, 0, 9999)) s.points_n = points_power_of_two(*v);
  show_final(con, 10, 4, s.points_n);

  if (const auto v = ask_number(con, 12, 5, 0, 0, 99000)) s.plot_offset = checked_int32(*v);
  show_final(con, 12, 5, static_cast<float>(s.plot_offset));

  if (const auto v = ask_number(con, 14, 4, 0, 0, 1000)) s.ordinate_scale = *v;
  show_final(con, 14, 4, s.ordinate_scale);

  if (const auto v = ask_number(con, 16, 1, 0, 0, 1)) s.absolute_values = checked_int16(*v);
  show_final(con, 16, 1, static_cast<float>(s.absolute_values));

  if (const auto v = ask_number(con, 18, 3, 1, 0, 0.99f, Refusal::silent, true)) s.mark_fraction = *v;
  show_final(con, 18, 3, s.mark_fraction);

  if (const auto v = ask_number(con, 20, 1, 0, 0, 1)) s.random_access_input = *v;
  show_final(con, 20, 1, s.random_access_input);

  show_row_22(con, s);
  if (s.random_access_input == 1) {
    if (const auto v = ask_number(con, 22, 3, 0, 4, 512, Refusal::silent)) s.record_length = checked_int16(*v);
    const float length = static_cast<float>(s.record_length);
    show_final(con, 22, 3, fitted_number(length, number_text(length), 4), field_col - 1);
  } else {
    if (const auto v = ask_number(con, 22, 1, 0, 0, 2)) s.header_lines = checked_int16(*v);
    show_final(con, 22, 1, static_cast<float>(s.header_lines));
  }
}

const char* window_name(float kind) { return window_names[usable_window_kind(kind) - 1]; }

// The span and passes belong to windows 1-6; a kind that is no window is the raw periodograms.
bool smoothing_window(float kind) { return usable_window_kind(kind) != raw_periodograms_window; }

void show_span_lines(Console& con, const Settings& s) {
  con.print_at(11, 8, 31, std::string(window_name(s.window_kind)) + " Window Span (3 - 100):" + std::string(12, ' '));
  show_now(con, 11, s.window_span);
  con.print_at(12, 8, 31, passes_prompt);
  show_now(con, 12, static_cast<float>(s.window_passes));
}

void show_printer_prompt(Console& con) {
  con.print_at(20, prompt_col, 31, printer_prompt);
  draw_items(con, printer_items);
}

void second_screen_frame(Console& con, const Settings& s) {
  rule_line(con, 1);
  con.print_at(2, 1, 7, std::string(80, ' '));  // the first screen's heading is one column wider
  draw_screen_texts(con, second_titles);
  con.draw_box(5, 2, 22, 79, 0, 16, 16);
  clear_row_25(con);

  draw_screen_texts(con, second_prompts);
  for (int n = 1; n <= 7; ++n) {
    const int col = n <= 3 ? 8 : n <= 6 ? 28 : 45;
    draw_menu_item(con, 7 + (n - 1) % 3, col, "(" + std::to_string(n) + ") " + window_names[n - 1], 31, 30);
  }
  show_now(con, 5, s.window_kind);
  if (smoothing_window(s.window_kind)) show_span_lines(con, s);

  draw_items(con, scaling_items);
  show_now(con, 14, s.spectral_scaling);
  show_printer_prompt(con);
  show_now(con, 20, s.printer_type);
}

void second_screen_fields(Console& con, Settings& s) {
  clear_row_25(con);

  if (const auto v = ask_number(con, 5, 1, 0, 1, 7)) s.window_kind = *v;
  show_final(con, 5, 1, s.window_kind);

  if (!smoothing_window(s.window_kind)) {
    con.print_at(11, 4, 16, std::string(76, ' '));
    con.print_at(12, 4, 16, std::string(76, ' '));
  } else {
    show_span_lines(con, s);
    if (const auto v = ask_number(con, 11, 3, 0, 3, 100)) s.window_span = std::fmod(*v, 2.0f) == 0 ? *v - 1 : *v;
    show_final(con, 11, 3, s.window_span);

    con.print_at(12, field_col, field_attr, "  ");
    if (const auto v = ask_number(con, 12, 2, 0, 1, 10)) s.window_passes = checked_int16(*v);
    show_final(con, 12, 2, static_cast<float>(s.window_passes));
  }

  s.spectral_scaling = ask_code(con, 14, "BS", {"BMD", "SPS"}, s.spectral_scaling);
  show_final(con, 14, 1, s.spectral_scaling.substr(0, 1));

  show_printer_prompt(con);
  s.printer_type = ask_code(con, 20, "EHI", {"EPS", "HPL", "IBM"}, s.printer_type);
  show_final(con, 20, 1, s.printer_type.substr(0, 1));
}

// Row 25's choice: true for P (proceed), false for R (re-enter, row 25 cleared).
bool proceed(Console& con) {
  proceed_prompt(con);
  const bool go_on = wait_key_from(con, "RP") == "P";
  if (!go_on) clear_row_25(con);
  return go_on;
}

}  // namespace

void defaults_routine(Program& p) {
  Console& con = p.con;
  p.errors.error_handler_in_force = Handler::file_error;
  // An auto-scaled graph keeps its scale of 0 in the file.
  if (p.settings.auto_scale) p.settings.ordinate_scale = 0;

  first_screen_frame(con);
  do first_screen_fields(con, p.settings, p.menu.max_display_mode);
  while (!proceed(con));

  second_screen_frame(con, p.settings);
  do second_screen_fields(con, p.settings);
  while (!proceed(con));

  con.show_cursor(false);
  write_parameter_file(p.con, p.settings, p.errors);
  if (!p.errors.file_error_flag) con.flush_keys();
}

}  // namespace tv
