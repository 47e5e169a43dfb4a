#include "program/error_handlers.hpp"

#include "console/host.hpp"
#include "console/number_text.hpp"
#include "program/program.hpp"

namespace tv {

namespace {

struct ErrorMessage {
  int number;
  const char* text;
};

constexpr ErrorMessage error_messages[] = {
    {5, "Illegal Function Call."},
    {6, "   Numeric Overflow."},
    {11, "   Division by Zero."},
    {25, "    Device Fault."},
    {61, "     Disk Full."},
    {64, "    Bad File Name."},
    {67, "Too Many Files on Disk."},
    {68, "  Device Unavailable."},
    {70, " Disk Write-Protected."},
    {71, "    Disk Not Ready."},
    {72, "   Disk Media Error."},
    {75, "Path/File Access Error."},
    {76, "   Path Not Found."},
};

constexpr const char* irregular_error = "TRACEVUE Irregular Error.";
constexpr int irregular_column = 28, message_column = 30;

}  // namespace

// After a failure: a file being replaced keeps its old contents.
void close_all_quietly(DosFiles& files) { files.discard_all(); }

const char* error_message(int error_number) {
  for (const ErrorMessage& m : error_messages)
    if (m.number == error_number) return m.text;
  return irregular_error;
}

void show_error_report(Console& con, int error_number, bool analysis_handler) {
  if (analysis_handler) con.set_text_mode();
  con.set_colour(14, 1);
  con.clear_screen();
  if (!analysis_handler) con.flush_keys();
  alert_tone(con);

  con.locate(10, 27, 0);
  con.print_text({"TRACEVUE Analysis Error #"}, End::semicolon);
  con.set_colour(12, 1);
  const std::string number = number_text(static_cast<float>(error_number));
  con.print_text({std::string_view(number)}, End::semicolon);

  const char* message = error_message(error_number);
  con.print_at(12, message == irregular_error ? irregular_column : message_column, 156, message);
  con.print_at(14, 12, 30, "Please Note Circumstances of Error and Contact the Author.");
  con.host().error_shown(error_number, message);

  if (analysis_handler) {
    wait_any_key(con);
  } else {
    con.print_at(25, 63, 10, " Press Any Key ...");
    con.set_colour(7, 0);
    con.wait_key();
  }
}

void file_error_report(Console& con, ErrorState& errors, int error_number) {
  errors.error_number = error_number;
  show_error_report(con, error_number, false);
  errors.file_error_flag = true;
}

Entry handle_error(Program& p, int error_number) {
  p.errors.error_number = error_number;
  switch (p.errors.error_handler_in_force) {
    case Handler::analysis:
      show_error_report(p.con, error_number, true);
      close_all_quietly(p.con.files());
      return p.errors.graph_or_analysis == ErrorOrigin::graph ? Entry::menu_after_settings : Entry::analysis_menu;
    case Handler::file_error:
      // The screens under this handler run each file statement through under_file_error_handler;
      // an error that still reaches here cannot resume its statement, so the menu comes back with
      // everything loaded kept.
      file_error_report(p.con, p.errors, error_number);
      close_all_quietly(p.con.files());
      return Entry::menu_after_settings;
    case Handler::restart:
    case Handler::data_drive:
    case Handler::parameter:
    case Handler::title_line:
      // The settings and title-line handlers catch their own statements; anything else under
      // them, like everything under the restart handler, starts the program again silently.
      break;
  }
  return Entry::program_start;
}

}  // namespace tv
