#include "printing/screen_printing.hpp"

#include <string>

#include "console/console.hpp"
#include "console/prompts.hpp"
#include "printing/printer_header.hpp"

namespace tv {

namespace {

constexpr int prompt_row = 24;
constexpr char carriage_return = '\r', form_feed = '\x0C';

void prompt(Console& con, int col, int fg, int bg, std::string_view text) {
  con.set_colour(fg, bg);
  con.locate(prompt_row, col);
  con.print_text({text}, End::semicolon);
}

void print_header(Console& con, std::string_view caption) {
  TextSink& out = con.printer_sink();
  out.newline();
  print_header_lines(con, caption);
  con.printer_write(std::string(9, carriage_return));
  out.newline();
}

// Rows 1-23 (24 and 25 hold the prompt and the key help); the 80-column printer width ends
// each row. Only codes 32-125 print alike on every printer; box drawings and symbols become
// dashes.
void print_rows(Console& con) {
  for (int row = 1; row <= 23; ++row) {
    std::string text = con.read_screen(row, 1, text_cols);
    for (char& ch : text) {
      const auto code = static_cast<unsigned char>(ch);
      if (code < 32 || code > 125) ch = '-';
    }
    con.printer_write(text);
  }
}

// False when the printer faulted part way.
bool send_screen(Console& con, std::string_view caption) {
  prompt(con, 29, 28, 1, "      * PRINTING *      ");
  con.delay(1);
  return printer_took([&] {
    print_header(con, caption);
    print_rows(con);
    con.set_colour(7, 0);
    con.printer_write(std::string(1, form_feed));
  });
}

}  // namespace

// The parallel port's status bits are the host's business: it says whether its printer can take
// output now.
bool printer_ready(Console& con) { return con.printer_ready(); }

void print_text_screen(Console& con, std::string_view caption) {
  con.printer_width(80);
  con.sound(1000, 2);
  prompt(con, 29, 30, 4, "  Print Screen (Y/N)?  ");
  if (wait_key_from(con, "YN") == "Y") {
    if (printer_ready(con) && send_screen(con, caption)) {
      prompt(con, 27, 7, 0, std::string(25, ' '));
      con.sound(1000, 1);
    } else {
      prompt(con, 29, 28, 1, "   * Printer Error *   ");
      alert_tone(con);
      alert_tone(con);
      con.delay(2);
    }
  }
  prompt(con, 27, 7, 0, std::string(30, ' '));
}

}  // namespace tv
