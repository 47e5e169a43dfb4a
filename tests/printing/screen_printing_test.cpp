#include "printing/screen_printing.hpp"

#include <gtest/gtest.h>

#include "program/credit.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv {
namespace {

using test::MachineOptions;
using test::TempDir;
using test::TestMachine;
using test::with_host;

// A headless host that notes row 24 whenever the program lets time pass, so messages that
// stand only during a delay can be seen.
struct WatchingHost : HeadlessHost {
  using HeadlessHost::HeadlessHost;
  void sleep(Console& con, double ticks) override {
    const std::string row = con.read_screen(24, 1, 80);
    if (seen.empty() || seen.back() != row) seen.push_back(row);
    HeadlessHost::sleep(con, ticks);
  }
  bool showed(const std::string& text, int col) const {
    for (const std::string& row : seen)
      if (row.substr(static_cast<size_t>(col - 1), text.size()) == text) return true;
    return false;
  }
  std::vector<std::string> seen;
};

struct Printing {
  explicit Printing(const std::string& script, bool offline = false, const std::string& printer = "")
      : m(with_host<WatchingHost>(
            MachineOptions{.script = script, .tone_log = true, .printer_offline = offline, .printer_file = printer})),
        host(&m.host_as<WatchingHost>()),
        con(m.con.get()),
        p(m.p.get()) {
    p->print_caption = "Caption Text";
  }
  bool print() {
    return m.run([&] { print_text_screen(*con, p->print_caption); });
  }
  std::string printed() const { return m.dir.read("TRACEVUE.PRN"); }
  // The lines of the sound log without their ticks: frequency and duration.
  std::vector<std::string> tones() const { return m.tones(); }
  TestMachine m;
  WatchingHost* host;
  Console* con;
  Program* p;
};

// The header: each line from column 5, the credit at 56 and the version at 65.
std::string expected_header(const std::string& caption) {
  const std::string tab5(4, ' ');
  return "\r\n" + tab5 + "Program TRACEVUE" + std::string(35, ' ') + credit_text + "\r\n" + tab5 +
         "Graphical Analysis of Time Series Data" + std::string(22, ' ') + "Ver 1.0 - 5/88\r\n" + "\r\n" + tab5 +
         caption + "\r\n" + tab5 + std::string(74, '_') + "\r\n" + std::string(9, '\r') + "\r\n";
}

TEST(PrintTextScreen, YesPrintsTheHeaderAndRows1To23WithOtherCodesAsDashes) {
  Printing t("y");
  Console& con = *t.con;
  con.print_at(1, 1, 7, "Hello");
  con.print_at(2, 1, 7, "\xC9\xCD\xBB");         // box drawing
  con.print_at(3, 1, 7, " }~\x7F\x01");           // 125 is kept, 126 and above and control codes are not
  con.print_at(23, 80, 7, "Z");
  con.print_at(25, 1, 7, "Row 25 is never printed");
  const std::string row_25 = con.read_screen(25, 1, 80);
  ASSERT_TRUE(t.print());

  std::string rows;
  for (int r = 1; r <= 23; ++r) {
    std::string row = con.read_screen(r, 1, 80);
    if (r == 1) row = "Hello" + std::string(75, ' ');
    if (r == 2) row = "---" + std::string(77, ' ');
    if (r == 3) row = " }---" + std::string(75, ' ');
    if (r == 23) row = std::string(79, ' ') + "Z";
    rows += row + "\r\n";  // the 80-column width ends each row; the last before the form feed
  }
  EXPECT_EQ(t.printed(), expected_header("Caption Text") + rows + "\x0C");
  EXPECT_TRUE(t.host->showed("      * PRINTING *      ", 29));
  // The prompt is gone and the rest of the screen is as it was.
  EXPECT_EQ(con.read_screen(24, 27, 30), std::string(30, ' '));
  EXPECT_EQ(con.cell_attribute(24, 29), 7);
  EXPECT_EQ(con.read_screen(25, 1, 80), row_25);
  EXPECT_EQ(con.read_screen(1, 1, 5), "Hello");
}

TEST(PrintTextScreen, NoPrintsNothingAndOtherKeysAreIgnored) {
  Printing t("x{F1}n");
  ASSERT_TRUE(t.print());
  EXPECT_EQ(t.printed(), "");
  EXPECT_EQ(t.con->read_screen(24, 27, 30), std::string(30, ' '));
}

TEST(PrintTextScreen, PromptBlinksYellowOnRed) {
  Printing t("");
  EXPECT_FALSE(t.print());  // waits for Y or N
  EXPECT_EQ(t.con->read_screen(24, 29, 23), "  Print Screen (Y/N)?  ");
  EXPECT_EQ(t.con->cell_attribute(24, 29), 128 + 14 + 16 * 4);
}

TEST(PrintTextScreen, PrinterNotReadyShowsTheErrorAndPrintsNothing) {
  Printing t("Y", true);
  EXPECT_FALSE(printer_ready(*t.con));
  ASSERT_TRUE(t.print());
  EXPECT_TRUE(t.host->showed("   * Printer Error *   ", 29));
  EXPECT_FALSE(t.host->showed("      * PRINTING *      ", 29));
  EXPECT_FALSE(std::filesystem::exists(t.m.dir.path() / "TRACEVUE.PRN") && !t.printed().empty());
  EXPECT_EQ(t.con->read_screen(24, 27, 30), std::string(30, ' '));
}

// A printer that takes no byte (a full disk as the printer file): told as a printer that is not
// ready, with both alert tones, and the caller's screen goes on.
TEST(PrintTextScreen, APrinterFaultWhilePrintingShowsThePrinterError) {
  Printing t("Y", false, "/dev/full");
  t.con->print_at(5, 1, 7, "kept");
  ASSERT_TRUE(t.print());
  EXPECT_TRUE(t.host->showed("      * PRINTING *      ", 29));
  EXPECT_TRUE(t.host->showed("   * Printer Error *   ", 29));
  EXPECT_EQ(t.tones(), (std::vector<std::string>{"1000 2", "1000 3", "1000 3"}));
  EXPECT_EQ(t.con->read_screen(24, 27, 30), std::string(30, ' '));
  EXPECT_EQ(t.con->read_screen(5, 1, 4), "kept");
  EXPECT_EQ(t.con->printer_sink().width(), 80);
}

TEST(PrintTextScreen, APrintedScreenEndsWithTheDoneTone) {
  Printing t("Y");
  ASSERT_TRUE(t.print());
  EXPECT_EQ(t.tones(), (std::vector<std::string>{"1000 2", "1000 1"}));
}

TEST(PrintTextScreen, PrinterIsReadyWhenItsFileCanBeOpened) {
  Printing t("");
  EXPECT_TRUE(printer_ready(*t.con));
}

}  // namespace
}  // namespace tv
