// A headless run as a script sees it: one stderr line for each error report the screen showed,
// and with --error-status a status that says a report was shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/host_options.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

const std::string nine_enters = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
// The generator's defaults written to TEST.GEN on drive B, then a key past the report, if any,
// back to the menu.
const std::string generate = "G" + nine_enters + "WTEST{Enter}{Space}{Snap after}";
const std::string write_protected = "tracevue: error 70 (Disk Write-Protected)\n";

struct StatusCase {
  const char* name;
  std::string script, args;
  int status;
  std::string stderr_text;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class ErrorStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ErrorStatus, IsWhatTheScreenShowed) {
  const StatusCase& c = GetParam();
  TempDir dir;
  write_start_files(dir);
  ASSERT_EQ(run_tracevue(dir.path(), c.script, c.args), c.status) << dir.read("stderr.txt");
  EXPECT_EQ(dir.read("stderr.txt"), c.stderr_text);
  // The run went on past each report to the menu, as it does without the option.
  EXPECT_EQ(dump_line(dir.path(), "after.txt", 1).substr(0, 16), "Program TRACEVUE");
}

const StatusCase status_cases[] = {
    {"report_without_the_option", generate, "--drive B=/sys", 0, write_protected},
    {"report_with_the_option", generate, "--drive B=/sys --error-status", error_report_status, write_protected},
    {"two_reports_two_lines", generate + generate, "--drive B=/sys --error-status", error_report_status,
     write_protected + write_protected},
    {"no_report_with_the_option", generate, "--error-status", 0, ""},
    // The program ends itself (Esc and a key) rather than the script running out.
    {"report_then_escape_to_dos", generate + "{Esc}x", "--drive B=/sys --error-status", error_report_status,
     write_protected},
};
INSTANTIATE_TEST_SUITE_P(Headless, ErrorStatus, testing::ValuesIn(status_cases), CaseName());

}  // namespace
}  // namespace tv::test
