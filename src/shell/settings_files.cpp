#include "shell/settings_files.hpp"

#include <cmath>
#include <functional>
#include <span>
#include <string_view>

#include "console/checked_math.hpp"
#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "console/screen_text.hpp"
#include "program/error_handlers.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr int settings_channel = 1;
constexpr const char* data_drive_file = "TRACEVUE.DSK";
constexpr const char* parameter_file = "TRACEVUE.PAR";
constexpr const char* builtin_data_drive = "B:";
// The data drive is a DOS path; a longer line, or one with control characters, is not one.
constexpr size_t longest_data_drive = 64;

constexpr ScreenText data_drive_notice[] = {
    {11, 5, 28, "Cannot find Data Drive file TRACEVUE.DSK on default drive; TRACEVUE will"},
    {12, 5, 28, "  use Drive B: as the Data Drive. You can make TRACEVUE.DSK using the D"},
    {13, 5, 28, "  option on the TRACEVUE Main Menu."},
};

constexpr ScreenText parameter_notice[] = {
    {11, 5, 28, "Cannot find Parameter file TRACEVUE.PAR on default drive; TRACEVUE will"},
    {12, 5, 28, "  use default parameters. You can make TRACEVUE.PAR using the S option"},
    {13, 5, 28, "  on the TRACEVUE Main Menu."},
};

// An item that cannot be what it must be makes the file unreadable, like a missing item.
[[noreturn]] void unreadable() { throw BasicError(err::input_past_end); }

// Whether the number read from an item has a digit: blanks are skipped wherever they stand.
bool has_number(std::string_view item) {
  std::string s;
  for (char c : item)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
  size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

double read_numeric(Console& con, double lo, double hi) {
  const std::string item = con.files().read_item(settings_channel);
  if (item.empty() || !has_number(item)) unreadable();
  const double v = read_number(item);
  if (!std::isfinite(v)) throw BasicError(err::overflow);
  // Values the program's own prompts could not have stored would upset the screens that use them.
  if (v < lo || v > hi) unreadable();
  return v;
}

int read_int16(Console& con, double lo, double hi) {
  // Out of the 16-bit range is an overflow before it is out of the item's own range.
  const int16_t v = checked_int16(read_numeric(con, -HUGE_VAL, HUGE_VAL));
  if (v < lo || v > hi) unreadable();
  return v;
}

float read_single(Console& con, double lo, double hi) {
  return checked_single(read_numeric(con, lo, hi));
}

// A code kept in single precision (a choice among whole numbers).
float read_code_number(Console& con, double lo, double hi) {
  const float v = read_single(con, lo, hi);
  if (v != std::floor(v)) unreadable();
  return v;
}

std::string read_code(Console& con, std::initializer_list<std::string_view> codes) {
  const std::string item = trim_text(con.files().read_item(settings_channel));
  for (std::string_view c : codes)
    if (item == c) return item;
  unreadable();
}

bool power_of_two_points(float n) {
  for (int k = 2; k <= 13; ++k)
    if (n == static_cast<float>(1 << k)) return true;
  return false;
}

void show_notice(Program& p, std::span<const ScreenText> notice) {
  Console& con = p.con;
  con.set_colour(0, 1);
  con.clear_screen();
  alert_tone(con);
  draw_screen_texts(con, notice);
  con.flush_keys();
  wait_any_key(con);
  close_all_quietly(con.files());
}

void read_data_drive(Program& p) {
  Console& con = p.con;
  con.files().open(data_drive_file, FileMode::input, settings_channel);
  std::string line = con.files().read_line(settings_channel);
  con.files().close(settings_channel);
  if (line.size() > longest_data_drive) unreadable();
  for (char c : line)
    if (static_cast<unsigned char>(c) < 32) unreadable();
  p.store.data_drive = line;
}

void read_parameters(Program& p) {
  Console& con = p.con;
  Settings& s = p.settings;
  con.files().open(parameter_file, FileMode::input, settings_channel);
  // Not limited to what this adapter offers: the adapter check lowers it.
  s.display_mode = read_int16(con, 0, HUGE_VAL);
  con.set_marker(display_mode_marker, static_cast<uint8_t>(s.display_mode));
  s.points_n = read_single(con, 4, 8192);
  if (!power_of_two_points(s.points_n)) unreadable();
  s.plot_offset = checked_int32(read_numeric(con, 0, 99000));
  s.ordinate_scale = read_single(con, 0, 1000);
  if (s.ordinate_scale == 0) {
    s.ordinate_scale = 1;
    s.auto_scale = 1;
  }
  s.absolute_values = read_int16(con, 0, 1);
  s.mark_fraction = read_single(con, 0, 1);
  s.random_access_input = read_code_number(con, 0, 1);
  s.header_lines = read_int16(con, 0, 2);
  s.record_length = read_int16(con, 4, 512);
  s.window_kind = read_code_number(con, 1, 7);
  s.window_span = read_single(con, 3, 100);
  s.window_passes = read_int16(con, 1, 10);
  s.spectral_scaling = read_code(con, {"BMD", "SPS"});
  s.printer_type = read_code(con, {"EPS", "HPL", "IBM"});
  con.files().close_all();
}

// The file appears, or replaces the old one, only once it is written whole.
void replace_file(DosFiles& files, const char* name, const std::function<void(int channel)>& write) {
  files.open(name, FileMode::replace, settings_channel);
  try {
    write(settings_channel);
    files.close(settings_channel);
  } catch (const BasicError&) {
    files.discard(settings_channel);
    throw;
  }
}

}  // namespace

Settings builtin_settings() {
  Settings s;
  s.display_mode = 0;
  s.points_n = 512;
  s.plot_offset = 0;
  s.ordinate_scale = 1;
  s.absolute_values = 0;
  s.mark_fraction = 0.9f;
  s.random_access_input = 0;
  s.header_lines = 1;
  s.record_length = 4;
  s.window_kind = 7;
  s.window_span = 3;
  s.window_passes = 1;
  s.spectral_scaling = "SPS";
  s.printer_type = "EPS";
  return s;
}

void read_settings_files(Program& p) {
  p.errors.error_handler_in_force = Handler::data_drive;
  try {
    read_data_drive(p);
  } catch (const BasicError&) {
    show_notice(p, data_drive_notice);
    p.store.data_drive = builtin_data_drive;
  }

  p.errors.error_handler_in_force = Handler::parameter;
  try {
    read_parameters(p);
  } catch (const BasicError&) {
    show_notice(p, parameter_notice);
    p.settings = builtin_settings();  // auto_scale back to 0 as well
    p.con.set_marker(display_mode_marker, 0);
  }
}

void write_parameter_file(Program& p) {
  const Settings& s = p.settings;
  const float numbers[] = {static_cast<float>(s.display_mode), s.points_n, static_cast<float>(s.plot_offset),
                           s.ordinate_scale, static_cast<float>(s.absolute_values), s.mark_fraction,
                           s.random_access_input, static_cast<float>(s.header_lines),
                           static_cast<float>(s.record_length), s.window_kind, s.window_span,
                           static_cast<float>(s.window_passes)};
  DosFiles& files = p.con.files();
  p.errors.file_error_flag = 0;
  under_file_error_handler(p, [&] {
    replace_file(files, parameter_file, [&](int ch) {
      for (float v : numbers) files.write_items(ch, {v});
      files.write_items(ch, {std::string_view(s.spectral_scaling)});
      files.write_items(ch, {std::string_view(s.printer_type)});
    });
  });
}

void write_data_drive_file(Program& p) {
  DosFiles& files = p.con.files();
  replace_file(files, data_drive_file,
               [&](int ch) { files.write_items(ch, {std::string_view(p.store.data_drive)}); });
}

}  // namespace tv
