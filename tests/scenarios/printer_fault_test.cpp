// Printing through the whole program with a printer that fails, is not ready, takes the copy or
// is not asked: the copy's end is told where it was asked for, the field it used is blank again,
// and the screen goes on under its own error handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode 3, N 512, scale 1, ASCII files without header lines, an Epson printer.
const std::string par = " 3 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

const std::string alert = "1000 3";  // the alert tone: 1000 Hz for three ticks

struct PrinterRun : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir, par);
    std::filesystem::create_directories(dir.path() / "data");
    std::string flat, wave;
    for (int i = 1; i <= 600; ++i) {
      flat += "5\r\n";
      wave += std::to_string(i % 9 - 4) + "\r\n";
    }
    dir.write("data/FLAT.DAT", flat);  // a constant series: its Z-scores divide by zero
    dir.write("data/WAVE.DAT", wave);
  }
  int run(const std::string& keys, const std::string& printer_args) {
    return run_tracevue(dir.path(), keys,
                        "--drive B=" + (dir.path() / "data").string() + " --sound-log tones.log " + printer_args);
  }
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  // Frequency and duration of each tone, from the first of the given tone on.
  std::vector<std::string> tones_from(const std::string& first) const {
    std::vector<std::string> out;
    const std::string log = dir.read("tones.log");
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
      const size_t space = log.find(' ', at);
      out.push_back(log.substr(space + 1, end - space - 1));
    }
    const auto it = std::find(out.begin(), out.end(), first);
    return {it, out.end()};
  }
};

// The graph of the constant file, Alt P, then Alt Z, whose division by zero the graph screen's
// own error handling reports.
struct CopyEnd {
  const char* name;
  const char* answer;
  const char* printer_args;
  std::vector<std::string> tones;  // from the prompt's tone to the error report's
};

void PrintTo(const CopyEnd& c, std::ostream* os) { *os << c.name; }

struct GraphCopy : PrinterRun, ::testing::WithParamInterface<CopyEnd> {};

TEST_P(GraphCopy, LeavesTheStatusFieldBlankAndTheGraphErrorsReported) {
  const CopyEnd& c = GetParam();
  ASSERT_EQ(run(std::string("I{Enter}{Enter}G{Alt+P}") + c.answer + "{Snap after}{Alt+Z}{Snap z}", c.printer_args), 0)
      << dir.read("stderr.txt");
  const std::string status = row("after", 30);
  EXPECT_EQ(status.substr(0, 9), " N: 512  ") << status;
  EXPECT_EQ(status.substr(63, 10), std::string(10, ' ')) << status;
  EXPECT_EQ(row("z", 10).substr(26, 28), "TRACEVUE Analysis Error # 11");
  EXPECT_EQ(row("z", 12).substr(29, 20), "   Division by Zero.");
  EXPECT_EQ(tones_from("500 1"), c.tones);
}

INSTANTIATE_TEST_SUITE_P(
    PrinterFault, GraphCopy,
    ::testing::Values(CopyEnd{"declined", "N", "", {"500 1", alert}},
                      CopyEnd{"printed", "Y", "", {"500 1", "1000 1", alert}},
                      CopyEnd{"printer_full", "Y", "--printer /dev/full", {"500 1", alert, alert}},
                      CopyEnd{"printer_offline", "Y", "--printer-offline", {"500 1", alert, alert}}),
    CaseName{});

// A results table printed with the printer failing: the table's prompt row tells it, the
// table stays, and End goes on to the output options as ever.
TEST_F(PrinterRun, AFailedTablePrintKeepsTheTable) {
  ASSERT_EQ(run("I{Enter}{Right}{Enter}G{Alt+A}AD{Snap table}{Alt+P}Y{Snap printed}{End}{Snap options}",
                "--printer /dev/full"),
            0)
      << dir.read("stderr.txt");
  EXPECT_EQ(row("printed", 2).substr(0, 8), "wave.dat");
  EXPECT_EQ(row("printed", 24), row("table", 24));
  EXPECT_NE(row("options", 1).find(" TRACEVUE Auto Correlation Analysis "), std::string::npos) << row("options", 1);
  const std::vector<std::string> print_tones = tones_from("1000 2");
  EXPECT_EQ(print_tones, (std::vector<std::string>{"1000 2", alert, alert}));
}

// A help page printed from the main menu with the printer failing: told on the page, which
// stays and turns on, where the main menu's handling would start the program again.
TEST_F(PrinterRun, AFailedHelpPagePrintKeepsThePage) {
  ASSERT_EQ(run("H{Alt+P}Y{Snap printed}{Right}{Snap next}", "--printer /dev/full"), 0) << dir.read("stderr.txt");
  EXPECT_NE(row("printed", 1).find(" Information about Program TRACEVUE: "), std::string::npos) << row("printed", 1);
  EXPECT_EQ(row("printed", 24), std::string(80, ' '));
  EXPECT_NE(row("next", 1).find(" TRACEVUE Main Graph Commands: "), std::string::npos) << row("next", 1);
  EXPECT_EQ(tones_from("1000 2"), (std::vector<std::string>{"1000 2", alert, alert}));
}

}  // namespace
}  // namespace tv::test
