#include "shell/settings_files.hpp"

#include <cmath>
#include <functional>
#include <optional>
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

// The items are taken as they stand, without any range: each routine that uses a parameter holds
// it to what it can use (program/usable_values.hpp). Only an item that is no number where a
// number is due, or a number its store cannot hold, makes the file unreadable.
double read_numeric(Console& con) {
  const std::string item = con.files().read_item(settings_channel);
  if (trim_text(item).empty()) unreadable();
  const std::optional<double> v = read_whole_number(item);
  if (!v) unreadable();
  if (!std::isfinite(*v)) throw BasicError(err::overflow);
  return *v;
}

int read_whole(Console& con) { return checked_int32(read_numeric(con)); }

float read_single(Console& con) { return checked_single(read_numeric(con)); }

std::string read_text(Console& con) {
  std::string item = trim_text(con.files().read_item(settings_channel));
  if (item.empty()) unreadable();
  return item;
}

void show_notice(Console& con, std::span<const ScreenText> notice) {
  con.set_colour(0, 1);
  con.clear_screen();
  alert_tone(con);
  draw_screen_texts(con, notice);
  con.flush_keys();
  wait_any_key(con);
  close_all_quietly(con.files());
}

void read_data_drive(Console& con, std::string& data_drive) {
  con.files().open(data_drive_file, FileMode::input, settings_channel);
  std::string line = con.files().read_line(settings_channel);
  con.files().close(settings_channel);
  if (line.size() > longest_data_drive) unreadable();
  for (char c : line)
    if (static_cast<unsigned char>(c) < 32) unreadable();
  data_drive = line;
}

void read_parameters(Console& con, Settings& s) {
  con.files().open(parameter_file, FileMode::input, settings_channel);
  // The adapter check lowers a mode this adapter does not offer.
  s.display_mode = read_whole(con);
  con.set_marker(display_mode_marker, static_cast<uint8_t>(s.display_mode));
  s.points_n = read_single(con);
  s.plot_offset = read_whole(con);
  s.ordinate_scale = read_single(con);
  if (s.ordinate_scale == 0) {
    s.ordinate_scale = 1;
    s.auto_scale = true;
  }
  s.absolute_values = read_whole(con);
  s.mark_fraction = read_single(con);
  s.random_access_input = read_single(con);
  s.header_lines = read_whole(con);
  s.record_length = read_whole(con);
  s.window_kind = read_single(con);
  s.window_span = read_single(con);
  s.window_passes = read_whole(con);
  s.spectral_scaling = read_text(con);
  s.printer_type = read_text(con);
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

void read_settings_files(Console& con, Settings& s, std::string& data_drive, ErrorState& errors) {
  errors.error_handler_in_force = Handler::data_drive;
  try {
    read_data_drive(con, data_drive);
  } catch (const BasicError&) {
    show_notice(con, data_drive_notice);
    data_drive = builtin_data_drive;
  }

  errors.error_handler_in_force = Handler::parameter;
  try {
    read_parameters(con, s);
  } catch (const BasicError&) {
    show_notice(con, parameter_notice);
    s = builtin_settings();  // auto_scale back to false as well
    con.set_marker(display_mode_marker, 0);
  }
}

void write_parameter_file(Console& con, const Settings& s, ErrorState& errors) {
  DosFiles& files = con.files();
  errors.file_error_flag = false;
  under_file_error_handler(con, errors, [&] {
    replace_file(files, parameter_file, [&](int ch) {
      const auto single = [&](float v) { files.write_items(ch, {v}); };
      // Whole numbers in all their digits, so that every value read is saved as it was.
      const auto whole = [&](int v) {
        const std::string text = number_text_double(v) + " ";
        files.write_items(ch, {std::string_view(text)});
      };
      whole(s.display_mode);
      single(s.points_n);
      whole(s.plot_offset);
      single(s.ordinate_scale);
      whole(s.absolute_values);
      single(s.mark_fraction);
      single(s.random_access_input);
      whole(s.header_lines);
      whole(s.record_length);
      single(s.window_kind);
      single(s.window_span);
      whole(s.window_passes);
      files.write_items(ch, {std::string_view(s.spectral_scaling)});
      files.write_items(ch, {std::string_view(s.printer_type)});
    });
  });
}

void write_data_drive_file(DosFiles& files, const std::string& data_drive) {
  replace_file(files, data_drive_file, [&](int ch) { files.write_items(ch, {std::string_view(data_drive)}); });
}

}  // namespace tv
