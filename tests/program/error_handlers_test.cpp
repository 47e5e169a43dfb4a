// The error report screen, its messages, and where each handler continues.
#include "program/error_handlers.hpp"

#include <gtest/gtest.h>

#include "console/checked_math.hpp"
#include "program/entries.hpp"
#include "program/program.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Runs f as a screen of the trampoline under the handler, so its error is trapped as in a run.
Entry trap(TestMachine& m, Handler h, void (*f)()) {
  // trapped_step is given no handler, so it has to find this one in the program state; the line
  // must come before the run.
  m.p->errors.error_handler_in_force = h;
  // The lambda below captures nothing and reaches f through this static. The assignment stands
  // apart from the declaration because a static's initialiser runs once: with f as initialiser, a
  // second call of trap would run the first call's body again.
  static void (*screen_body)() = nullptr;
  screen_body = f;
  // The result of the run is dropped, so a run that stops early, for instance for want of a key,
  // leaves exit here and fails a test that expects another entry.
  Entry next = Entry::exit;
  m.run([&] {
    next = trapped_step(*m.p, Entry::exit, [](Program&, Entry) {
      screen_body();
      return Entry::exit;
    });
  });
  return next;
}

TEST(ErrorHandlers, DivisionByZeroInAnAnalysisShowsTheReportThenTheAnalysisMenu) {
  // The single key answers the report's "Press Any Key"; without it the run would stop at the
  // report and no entry would come back.
  TestMachine m("x");
  m.p->errors.graph_or_analysis = ErrorOrigin::analysis;
  // Starting in graphics mode gives the later graphics_mode() check its meaning: the report itself
  // has to return to text.
  m.con->set_graphics_mode(2);
  const Entry next = trap(m, Handler::analysis, [] { (void)checked_div(1, 0); });
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_FALSE(m.con->graphics_mode());
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # 11");
  EXPECT_EQ(m.attr(10, 27), 14 + 16);
  // The heading starts at column 27 and its text before the number is 26 characters long, so
  // column 53 is the first digit of 11, in light red on blue where the words are yellow on blue.
  EXPECT_EQ(m.attr(10, 53), 12 + 16);
  EXPECT_EQ(m.text(12, 30, 20), "   Division by Zero.");
  // 156 is 128 + 16 + 12, blinking light red on blue; column 33 is the D, after the three leading
  // blanks.
  EXPECT_EQ(m.attr(12, 33), 156);
  EXPECT_EQ(m.text(14, 12, 58), "Please Note Circumstances of Error and Contact the Author.");
  EXPECT_EQ(m.attr(14, 12), 30);
  EXPECT_EQ(m.text(25, 63, 18), " Press Any Key ...");
  EXPECT_FALSE(m.con->cursor_visible());
  EXPECT_EQ(m.p->errors.error_number, err::division_by_zero);
}

TEST(ErrorHandlers, OnTheGraphScreenTheMenuComesBackWithEverythingKept) {
  TestMachine m("x");
  // The handler is the same as for an analysis error; the origin alone turns the way back from the
  // analysis menu to menu_after_settings.
  m.p->errors.graph_or_analysis = ErrorOrigin::graph;
  m.p->store.file_count = 3;
  EXPECT_EQ(trap(m, Handler::analysis, [] { throw BasicError(err::overflow); }), Entry::menu_after_settings);
  EXPECT_EQ(m.text(12, 30, 20), "   Numeric Overflow.");
  EXPECT_EQ(m.p->store.file_count, 3);
}

TEST(ErrorHandlers, FilesLeftOpenByTheFailedStatementAreClosed) {
  TestMachine m("x");
  m.dir.write("SERIES.DAT", "1\r\n");
  m.con->files().open("SERIES.DAT", FileMode::input, 1);
  trap(m, Handler::analysis, [] { throw BasicError(err::input_past_end); });
  EXPECT_FALSE(m.con->files().is_open(1));
}

TEST(ErrorHandlers, MessagesByNumber) {
  // col is where text starts, with the padding blanks counted as part of text. Numbers without a
  // message of their own share the irregular error, which starts two columns further left.
  const struct {
    int number, col;
    const char* text;
  } cases[] = {{err::illegal_function_call, 30, "Illegal Function Call."},
               {err::device_fault, 30, "    Device Fault."},
               {err::disk_full, 30, "     Disk Full."},
               {err::input_past_end, 28, "TRACEVUE Irregular Error."},
               {err::bad_file_name, 30, "    Bad File Name."},
               {err::too_many_files, 30, "Too Many Files on Disk."},
               {err::device_unavailable, 30, "  Device Unavailable."},
               {err::permission_denied, 30, " Disk Write-Protected."},
               {err::disk_not_ready, 30, "    Disk Not Ready."},
               {err::disk_media, 30, "   Disk Media Error."},
               {err::path_file_access, 30, "Path/File Access Error."},
               {err::path_not_found, 30, "   Path Not Found."},
               {err::out_of_memory, 28, "TRACEVUE Irregular Error."},
               {err::internal_error, 28, "TRACEVUE Irregular Error."},
               {err::file_not_found, 28, "TRACEVUE Irregular Error."}};
  for (const auto& c : cases) {
    // A new machine for each number brings a fresh key and an empty screen, so no earlier report
    // can satisfy the checks.
    TestMachine m("x");
    m.run([&] { show_error_report(*m.con, c.number, true); });
    EXPECT_EQ(m.row(12).substr(static_cast<size_t>(c.col - 1), std::string(c.text).size()), c.text) << c.number;
    // Blanks up to the message prove its column: for col 30, the 29 cells before it.
    EXPECT_EQ(m.row(12).substr(0, static_cast<size_t>(c.col - 1)), std::string(static_cast<size_t>(c.col - 1), ' '))
        << c.number;
    const std::string heading = "TRACEVUE Analysis Error # " + std::to_string(c.number);
    EXPECT_EQ(m.row(10).substr(26, heading.size()), heading);
  }
}

TEST(ErrorHandlers, TheFileErrorHandlerGoesOnWithTheNextStatement) {
  TestMachine m("x");
  m.con->keyboard().push("a");  // waiting keys are discarded before the report
  m.p->errors.error_handler_in_force = Handler::file_error;
  int after = 0;
  ASSERT_TRUE(m.run([&] {
    under_file_error_handler(*m.con, m.p->errors, [] { throw BasicError(err::disk_full); });
    // Reached only when under_file_error_handler returns normally after the error instead of
    // passing it on.
    after = 1;
  }));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(m.p->errors.file_error_flag, 1);
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # 61");
  EXPECT_EQ(m.text(12, 30, 15), "     Disk Full.");
  EXPECT_EQ(m.text(25, 63, 18), " Press Any Key ...");
  EXPECT_EQ(m.attr(25, 63), 10);
  EXPECT_TRUE(m.con->keyboard().empty());
}

TEST(ErrorHandlers, RestartIsSilent) {
  // No key is scripted: a report would wait for one, the run would stop, and trap would give exit
  // instead of program_start.
  TestMachine m;
  m.con->print_at(1, 1, 7, "unchanged");
  EXPECT_EQ(trap(m, Handler::restart, [] { throw BasicError(err::file_not_found); }), Entry::program_start);
  EXPECT_EQ(m.text(1, 1, 9), "unchanged");
}

TEST(ErrorHandlers, AnErrorReachingTheTrampolineUnderTheFileHandlerReportsAndKeepsTheState) {
  TestMachine m("x");
  m.p->store.file_count = 2;
  // The throw is not wrapped in under_file_error_handler, so there is no next statement to go on
  // with and trapped_step has to choose the entry.
  EXPECT_EQ(trap(m, Handler::file_error, [] { throw BasicError(err::disk_not_ready); }), Entry::menu_after_settings);
  EXPECT_EQ(m.text(12, 30, 19), "    Disk Not Ready.");
  EXPECT_EQ(m.p->errors.file_error_flag, 1);
  EXPECT_EQ(m.p->store.file_count, 2);
}

}  // namespace
}  // namespace tv::test
