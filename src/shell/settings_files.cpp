#include "shell/settings_files.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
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
#include "series/file_bytes.hpp"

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
constexpr const char* parameter_names[] = {
    "display mode",  "N",           "plot offset", "ordinate scale", "absolute values",
    "mark fraction", "input kind",  "header lines", "record length", "window kind",
    "window span",   "window passes", "spectral scaling", "printer type"};
constexpr int parameter_count = 14;
constexpr int notice_detail_row = 16;

// Where item k (1-based) of a settings file starts, as read_item splits the items: its line and
// its text, or nothing when the file ends before it.
struct ItemPlace {
  int64_t line = 1;
  std::string text;
};
std::optional<ItemPlace> item_place(std::string_view bytes, int k) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\x1A'));
  ItemPlace place;
  size_t at = 0;
  auto line_end = [&] {
    if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    ++at;
    ++place.line;
  };
  for (int item = 1;; ++item) {
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) {
      if (bytes[at] == ' ' || bytes[at] == '\t') {
        ++at;
      } else {
        line_end();
      }
    }
    if (at >= bytes.size()) return std::nullopt;
    const size_t end = bytes.find_first_of(bytes[at] == '"' ? "\"\r\n" : ",\r\n", at + (bytes[at] == '"' ? 1 : 0));
    const size_t stop = end == std::string_view::npos ? bytes.size() : end;
    if (item == k) {
      place.text = std::string(trim_text(std::string(bytes.substr(at, std::min<size_t>(stop - at, 24)))));
      return place;
    }
    at = bytes.find_first_of(",\r\n", stop);
    if (at == std::string_view::npos) return std::nullopt;
    if (bytes[at] == ',') {
      ++at;
    } else {
      line_end();
    }
  }
}

// The line of TRACEVUE.PAR that could not be read, for the notice: parameter k was due there.
std::string parameter_detail(DosFiles& files, int k) {
  if (k < 1 || k > parameter_count) return {};
  std::string bytes;
  try {
    bytes = file_bytes(files, parameter_file, 1 << 20);
  } catch (const BasicError&) {
    return {};  // no file: the notice says so
  }
  const std::string what = " where the " + std::string(parameter_names[k - 1]) + " (parameter " + std::to_string(k) +
                           " of 14) is due";
  const std::optional<ItemPlace> place = item_place(bytes, k);
  if (!place) return std::string(parameter_file) + ": the file ends" + what;
  return std::string(parameter_file) + " line " + std::to_string(place->line) + ": \"" + place->text + "\"" + what;
}

// The items are taken as they stand, without any range: each routine that uses a parameter holds
// it to what it can use (program/usable_values.hpp). Only an item that is no number where a
// number is due, or a number its store cannot hold, makes the file unreadable.
// The parameter file's items in order, counted, so that a notice can name the one that could
// not be read.
struct ParameterItems {
  Console& con;
  int read = 0;
};

double read_numeric(ParameterItems& in) {
  ++in.read;
  const std::string item = in.con.files().read_item(settings_channel);
  if (trim_text(item).empty()) unreadable();
  const std::optional<double> v = read_whole_number(item);
  if (!v) unreadable();
  if (!std::isfinite(*v)) throw BasicError(err::overflow);
  return *v;
}

int read_whole(ParameterItems& in) { return checked_int32(read_numeric(in)); }

float read_single(ParameterItems& in) { return checked_single(read_numeric(in)); }

std::string read_text(ParameterItems& in) {
  ++in.read;
  std::string item = trim_text(in.con.files().read_item(settings_channel));
  if (item.empty()) unreadable();
  return item;
}

void show_notice(Console& con, std::span<const ScreenText> notice, const std::string& detail = {}) {
  con.set_colour(0, 1);
  con.clear_screen();
  alert_tone(con);
  draw_screen_texts(con, notice);
  if (!detail.empty())
    con.print_at(notice_detail_row, std::max(1, 41 - static_cast<int>(std::min<size_t>(detail.size(), 80)) / 2), 31,
                 detail.substr(0, 80));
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

void read_parameters(Console& con, Settings& s, ParameterItems& in) {
  con.files().open(parameter_file, FileMode::input, settings_channel);
  // The adapter check lowers a mode this adapter does not offer.
  s.display_mode = read_whole(in);
  con.set_marker(display_mode_marker, static_cast<uint8_t>(s.display_mode));
  s.points_n = read_single(in);
  s.plot_offset = read_whole(in);
  s.ordinate_scale = read_single(in);
  if (s.ordinate_scale == 0) {
    s.ordinate_scale = 1;
    s.auto_scale = true;
  }
  s.absolute_values = read_whole(in);
  s.mark_fraction = read_single(in);
  s.random_access_input = read_single(in);
  s.header_lines = read_whole(in);
  s.record_length = read_whole(in);
  s.window_kind = read_single(in);
  s.window_span = read_single(in);
  s.window_passes = read_whole(in);
  s.spectral_scaling = read_text(in);
  s.printer_type = read_text(in);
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
  } catch (const BasicError& e) {
    // A file that is there but holds no usable line: say which.
    const bool there = e.number != err::file_not_found && con.files().file_exists(data_drive_file);
    show_notice(con, data_drive_notice,
                there ? std::string(data_drive_file) + " line 1: a data drive is a DOS path of at most 64 characters" : "");
    data_drive = builtin_data_drive;
  }

  errors.error_handler_in_force = Handler::parameter;
  ParameterItems items{con};
  try {
    read_parameters(con, s, items);
  } catch (const BasicError&) {
    show_notice(con, parameter_notice, parameter_detail(con.files(), items.read));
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
