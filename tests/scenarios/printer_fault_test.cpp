// A printer that fails while a screen is sent to it: its error reaches the handler in force.
#include <gtest/gtest.h>

#include "program/error_handlers.hpp"
#include "support/test_machine.hpp"
#include "utils/information_screens.hpp"

namespace tv::test {
namespace {

TEST(PrinterFault, UnderTheAnalysisHandlerTheReportNamesThePrintersError) {
  HostOptions o;
  o.printer_file = "/dev/full";
  TestMachine t("{Alt+P}Y{Snap x}x", o);
  t.p->errors.error_handler_in_force = Handler::analysis;
  t.p->errors.graph_or_analysis = 1;
  t.p->menu.help_page = 2;
  Entry next = Entry::exit;
  int number = 0;
  t.run([&] {
    try {
      help_screens(*t.p);
    } catch (const BasicError& e) {
      number = e.number;
      next = handle_error(*t.p, e.number);
    }
  });
  EXPECT_EQ(number, err::out_of_paper);
  EXPECT_EQ(t.text(10, 27, 28), "TRACEVUE Analysis Error # 27");
  EXPECT_EQ(t.text(12, 28, 25), "TRACEVUE Irregular Error.");
  EXPECT_EQ(next, Entry::menu_after_settings);  // the menu, with the files kept
}

}  // namespace
}  // namespace tv::test
