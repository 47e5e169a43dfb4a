/*
 * Builds the path that data files are read from or results are written to, by dialogue on the
 * screen. A key picks the drive, whose free space is shown at once, and a field then takes a
 * subdirectory name until it is usable. The path grows in the caller's string as the answers come
 * in, so it is complete only on return.
 */
#include "results/ask_output_path.hpp"

#include <string>

#include "console/fields.hpp"
#include "console/number_text.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

constexpr const char* drive_items[2][3] = {{"(A) Drive A", "(B) Drive B", "(C) Drive C"},
                                           {"(D) Drive D", "(E) Drive E", "(F) Drive F"}};
constexpr int subdirectory_width = 8;

void show_free_space(Console& con, int row, char drive) {
  // Drives are numbered from 1, so 'C' asks for drive 3; a drive that gives an error shows 0
  // bytes.
  const FreeSpace f = con.free_disk_space(drive - 'A' + 1);
  const std::string bytes = number_text_double(f.error == 0 ? static_cast<double>(f.bytes) : 0.0);
  int col = 45;
  for (const auto& [attr, text] : {std::pair{31, std::string("Free Space: ")}, std::pair{28, bytes},
                                   std::pair{31, std::string(" Bytes")}}) {
    con.print_at(row, col, attr, text);
    // Each piece starts where the last ended: the 12 characters of the label put the digits at
    // column 57.
    col += static_cast<int>(text.size());
  }
}

}  // namespace

bool usable_subdirectory(std::string_view name) {
  // An empty name passes, which is how "no subdirectory" is accepted.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < ' ' || std::string_view(".\\/:*?\"<>|").find(c) != std::string_view::npos)
      return false;
  return true;
}

void ask_output_path(Console& con, std::string& data_drive, PathForm form) {
  const bool for_writing = form == PathForm::results;
  const int r0 = for_writing ? 12 : 9;
  const int c0 = for_writing ? 15 : 0;

  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) draw_menu_item(con, r0 + r, 19 + 16 * c + c0, drive_items[r][c], 31, 30);

  const std::string drive = wait_key_from(con, "ABCDEF");
  show_free_space(con, r0 + 3, drive[0]);
  // The old path is gone from here on; the closing backslash is added only after the name is
  // accepted.
  data_drive = drive + ":";

  con.print_at(r0 + 3, 6, 31, "Optional Subdirectory ");
  con.print_at(r0 + 5, 6, 31,
               std::string("Type in name (up to 8 letters) of subdirectory ") +
                   (for_writing ? "in which to write file(s)" : "containing data file(s)"));
  con.print_at(r0 + 6, 8, 31, "(don't type the slashes). Otherwise, just press the 'Enter' key.");

  con.print_at(r0 + 3, 29, 14 + 16, data_drive);
  con.print_at(r0 + 3, 31, 7 + 16, "\\");
  con.print_at(r0 + 3, 32, 0 + 16 * 7, std::string(subdirectory_width, ' '));
  con.print_at(r0 + 3, 32 + subdirectory_width, 7 + 16, "\\");

  con.set_caps_lock(true);
  std::string name;
  for (;;) {
    int exit_code = 0;
    text_field(con, subdirectory_width, name, 32, r0 + 3, 14, 4, 1, exit_code);
    name = trim_blanks(name);
    if (usable_subdirectory(name)) break;
    // ".." or a path of its own would leave the data drive pointing somewhere every later
    // listing fails on; it is refused like any other unusable entry.
    alert_tone(con);
    // The refused text must leave both the string and the screen before the field is asked again.
    name.clear();
    con.print_at(r0 + 3, 32, 0 + 16 * 7, std::string(subdirectory_width, ' '));
  }
  con.set_caps_lock(false);

  data_drive += "\\";
  // Without the test, an empty name would end the path in two backslashes.
  if (!name.empty()) data_drive += name.substr(0, subdirectory_width) + "\\";
}

void ask_output_path(Program& p, int for_writing) {
  p.errors.file_error_flag = false;
  ask_output_path(p.con, p.store.data_drive, for_writing == 0 ? PathForm::data_files : PathForm::results);
}

}  // namespace tv
