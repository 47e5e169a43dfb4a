/*
 * Writes the heading shared by text-screen printouts and graphics copies to the console's printer
 * sink.
 */
#include "printing/printer_header.hpp"

#include <string>

#include "console/console.hpp"
#include "program/credit.hpp"

namespace tv {

// Callers first end any unfinished line, since the tabs count from its start; the 74-character
// rule then spans columns 5 to 78, within 80.
void print_header_lines(Console& con, std::string_view caption) {
  TextSink& out = con.printer_sink();
  print_items(out, {Tab{5}, "Program TRACEVUE", Tab{56}, credit_text});
  print_items(out, {Tab{5}, "Graphical Analysis of Time Series Data", Tab{65}, "Ver 1.0 - 5/88"});
  print_items(out, {});
  print_items(out, {Tab{5}, caption});
  print_items(out, {Tab{5}, std::string(74, '_')});
}

}  // namespace tv
