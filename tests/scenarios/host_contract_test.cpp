// The host contract through the whole binary: options, key scripts, dumps, the timeout and the
// device files, as an outside check drives them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Runs the binary headless in dir with exactly these arguments; its exit status.
int run_exactly(const std::filesystem::path& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.string() + "' && TRACEVUE_STRICT=1 '" TRACEVUE_BINARY "' --headless " + args +
                          " >stdout.txt 2>stderr.txt </dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

int lines_in(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(HostContract, BadOptionsAndScriptsGiveStatusTwo) {
  TempDir dir;
  EXPECT_EQ(run_tracevue(dir.path(), "", "--no-such-option"), 2);
  EXPECT_EQ(run_tracevue(dir.path(), "{Bogus}"), 2);
  EXPECT_EQ(run_tracevue(dir.path(), "{Enter"), 2);
  EXPECT_EQ(run_tracevue(dir.path(), "", "--adapter plasma"), 2);
  EXPECT_NE(dir.read("stderr.txt").find("--adapter"), std::string::npos);
  EXPECT_EQ(run_tracevue(dir.path(), "", "--version"), 0);
  EXPECT_EQ(dir.read("stdout.txt"), "tracevue 1.0.0\n");
  EXPECT_EQ(run_tracevue(dir.path(), "", "--help"), 0);
  EXPECT_NE(dir.read("stdout.txt").find("key script"), std::string::npos);
}

TEST(HostContract, AnUnknownTokenIsNamedAsUnknown) {
  TempDir dir;
  write_start_files(dir);
  EXPECT_EQ(run_tracevue(dir.path(), "I{Foo}"), 2);
  EXPECT_EQ(dir.read("stderr.txt"), "tracevue: unknown key script token {Foo}\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "dump" / "final.txt"));  // refused before the run
}

TEST(HostContract, KeysThatNameADirectoryAreRefusedLikeAMissingFile) {
  TempDir dir;
  write_start_files(dir);
  std::filesystem::create_directory(dir.path() / "scripts");
  for (const char* keys : {"scripts", "no-such-file"}) {
    EXPECT_EQ(run_exactly(dir.path(), std::string("--keys ") + keys + " --dump dump --markers markers"), 2) << keys;
    EXPECT_EQ(lines_in(dir.read("stderr.txt")), 1) << keys;
    EXPECT_NE(dir.read("stderr.txt").find(keys), std::string::npos) << dir.read("stderr.txt");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "dump"));
}

struct DumpCase {
  const char* name;
  const char* dump_dir;
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class UnwritableDump : public testing::TestWithParam<DumpCase> {};

TEST_P(UnwritableDump, IsAOneLineErrorAndStatusTwoBeforeTheRun) {
  TempDir dir;
  write_start_files(dir);
  dir.write("a_file", "not a directory");
  EXPECT_EQ(run_exactly(dir.path(), std::string("--type '{Snap s}' --markers markers --dump ") + GetParam().dump_dir), 2);
  const std::string error = dir.read("stderr.txt");
  EXPECT_EQ(lines_in(error), 1) << error;
  EXPECT_NE(error.find(GetParam().dump_dir), std::string::npos) << error;
  EXPECT_EQ(dir.read("markers"), std::string("\0\0:", 3));  // the program did not start
}

const DumpCase unwritable_dumps[] = {
    {"cannot_be_made", "/proc/x"},
    {"is_a_file", "a_file"},
    {"under_a_file", "a_file/dump"},
};
INSTANTIATE_TEST_SUITE_P(HostContract, UnwritableDump, testing::ValuesIn(unwritable_dumps), CaseName());

TEST(HostContract, TimeoutEndsARunThatNeverWaitsOutWithStatusThree) {
  TempDir dir;
  write_start_files(dir);
  // The menu clock keeps the run alive while a long wait passes in virtual time; the timeout is
  // wall-clock, so a script that waits for ever ends with status 3 and the final dumps.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_tracevue(dir.path(), "{Wait 100000000}", "--timeout 2"), 3);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 2);
  EXPECT_LT(seconds, 6);
  EXPECT_NE(dump_line(dir.path(), "final.txt", 1).find("Program TRACEVUE"), std::string::npos);
}

// Pipes that nobody reads in place of the device files: the run goes on and ends as usual.
TEST(HostContract, FifosAsDeviceFilesNeverHoldTheRunUp) {
  TempDir dir;
  write_start_files(dir);
  for (const char* fifo : {"printer.fifo", "markers.fifo", "sound.fifo"})
    ASSERT_EQ(mkfifo((dir.path() / fifo).c_str(), 0600), 0) << fifo;
  const auto start = std::chrono::steady_clock::now();
  // The markers read as zeros, so the title screens come first; then help, Alt+P and Y: the
  // printer is not ready.
  EXPECT_EQ(run_exactly(dir.path(), "--type ' {Wait 40} {Wait 40} H{Alt+P}Y' --dump dump --timeout 20 "
                                    "--printer printer.fifo --markers markers.fifo --sound-log sound.fifo"),
            0)
      << dir.read("stderr.txt");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "dump" / "final.txt"));
}

// Printing the first help page from the main menu (Alt+P, then Y) with a printer file that
// takes the bytes and with one that cannot (a full disk).
struct PrintCase {
  const char* name;
  const char* printer;
  bool menu_again;  // the screen once the printing has ended: the main menu, or the page still
};

void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class HelpPagePrint : public testing::TestWithParam<PrintCase> {};

TEST_P(HelpPagePrint, AFailedWriteIsTheProgramsErrorNotAPrintedPage) {
  TempDir dir;
  write_start_files(dir);
  ASSERT_EQ(run_tracevue(dir.path(), "H{Alt+P}Y{Snap after}", std::string("--printer ") + GetParam().printer), 0)
      << dir.read("stderr.txt");
  const std::string row_1 = dump_line(dir.path(), "after.txt", 1);
  if (GetParam().menu_again) {
    EXPECT_EQ(row_1.rfind("Program TRACEVUE", 0), 0u) << row_1;
  } else {
    EXPECT_NE(row_1.find(" Information about Program TRACEVUE: "), std::string::npos) << row_1;
  }
}

const PrintCase print_cases[] = {
    // The page is printed and stays on the screen.
    {"printed", "printer.prn", false},
    // The printer's error is told on the page's prompt row, and the page stays.
    {"disk_full", "/dev/full", false},
};
INSTANTIATE_TEST_SUITE_P(HostContract, HelpPagePrint, testing::ValuesIn(print_cases), CaseName());

TEST(HostContract, APrintedHelpPageReachesThePrinterFile) {
  TempDir dir;
  write_start_files(dir);
  ASSERT_EQ(run_tracevue(dir.path(), "H{Alt+P}Y"), 0);
  const std::string printed = dir.read("printer.prn");
  EXPECT_NE(printed.find("TRACEVUE Help Screen 1:"), std::string::npos);
  EXPECT_EQ(printed.back(), '\x0C');
}

}  // namespace
}  // namespace tv::test
