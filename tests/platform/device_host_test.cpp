// The devices both hosts share: the resident markers file, the printer file and the sound log;
// and the options that choose them.
#include "platform/device_host.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <sstream>

#include "console/basic_error.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// A test machine's host options: the markers and the printer file in dir.
HostOptions options_in(const TempDir& dir) { return host_options(MachineOptions{}, dir.path()); }

// Each case leaves the file with fewer than three readable bytes in its own way: absent, two bytes
// long, or a directory under the file's name. The answer is all zeros each time, so the two ':' of
// the short file must not come through as a part-filled result.
TEST(DeviceHost, AMissingShortOrUnreadableMarkersFileReadsAsZeros) {
  TempDir dir;
  DeviceHost host(options_in(dir));
  const std::array<uint8_t, 3> zeros{};
  EXPECT_EQ(host.read_markers(), zeros);
  dir.write("markers", "::");
  EXPECT_EQ(host.read_markers(), zeros);
  // The short file has to go first, since a directory cannot be made under a name that a file
  // still holds.
  std::filesystem::remove(dir.path() / "markers");
  std::filesystem::create_directory(dir.path() / "markers");
  EXPECT_EQ(host.read_markers(), zeros);
}

TEST(DeviceHost, MarkersSurviveFromOneRunToTheNext) {
  TempDir dir;
  DeviceHost(options_in(dir)).write_markers({1, 3, ':'});
  // The markers are stored as raw bytes with no text form: 1, 3 and ':' give a file of exactly
  // three bytes. A second DeviceHost then reads them, so nothing can come from the memory of the
  // first.
  EXPECT_EQ(dir.read("markers"), std::string("\x01\x03:", 3));
  EXPECT_EQ(DeviceHost(options_in(dir)).read_markers(), (std::array<uint8_t, 3>{1, 3, ':'}));
  // Written over in place: a longer file left by something else ends as the three bytes alone.
  dir.write("markers", "0123456789");
  DeviceHost(options_in(dir)).write_markers({2, 0, ':'});
  // The length is passed because the middle byte is zero; without it the expected string would end
  // after "\x02" and the comparison would be with one byte instead of three.
  EXPECT_EQ(dir.read("markers"), std::string("\x02\0:", 3));
}

TEST(DeviceHost, PrinterIsReadyWhenItsFileOpensAndNotWhenOffline) {
  TempDir dir;
  DeviceHost host(options_in(dir));
  ASSERT_TRUE(host.printer_ready());
  EXPECT_EQ(host.printer_write("AB\r\n"), PrinterResult::printed);
  // The second write must follow the first in the file, with the carriage return, line feed and
  // form feed passed on unchanged.
  EXPECT_EQ(host.printer_write("\x0c"), PrinterResult::printed);
  EXPECT_EQ(dir.read("TRACEVUE.PRN"), "AB\r\n\x0c");

  HostOptions offline = options_in(dir);
  offline.printer_offline = true;
  DeviceHost off(offline);
  EXPECT_FALSE(off.printer_ready());
  // An offline printer also refuses a write made without asking printer_ready first, and answers
  // device_fault, not the out_of_paper that a full device gives below.
  EXPECT_EQ(off.printer_write("x"), PrinterResult::device_fault);

  HostOptions nowhere = options_in(dir);
  // Several levels of this path do not exist, so opening the file cannot create it, and the
  // printer counts as not ready.
  nowhere.printer_file = (dir.path() / "no" / "such" / "dir" / "p.prn").string();
  EXPECT_FALSE(DeviceHost(nowhere).printer_ready());
}

TEST(DeviceHost, APrinterThatCannotTakeTheBytesSaysSoInsteadOfPrinting) {
  TempDir dir;
  HostOptions o = options_in(dir);
  // On Linux this device opens normally but fails every write with "no space left", so readiness
  // and the result of a write can be told apart without filling a disk.
  o.printer_file = "/dev/full";
  DeviceHost full(o);
  ASSERT_TRUE(full.printer_ready());  // it opens, as a printer with no paper is switched on
  EXPECT_EQ(full.printer_write("page"), PrinterResult::out_of_paper);

  // A console passes the printer's answer on as the printer's error.
  Console con(full);
  // A try block instead of EXPECT_THROW, because the number inside the error matters as well as
  // its type.
  try {
    con.printer_write("x");
    ADD_FAILURE() << "a byte the printer did not take was reported as printed";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, err::out_of_paper);
  }
}

// A FIFO that nobody reads (or writes) in place of each device file: the program goes on at once.
struct FifoCase {
  // The name labels the case, use points one host option at the FIFO, and check asks the host
  // about that device. Both are plain function pointers, so the lambdas in the table must capture
  // nothing.
  const char* name;
  void (*use)(HostOptions& o, const std::string& fifo);
  void (*check)(DeviceHost& host);
};

void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class FifoDevice : public testing::TestWithParam<FifoCase> {};

// Opening a FIFO in the ordinary way blocks until another process opens its other end, and here
// nobody does. A host that waited would show up as a test that hangs, not as a failed expectation.
TEST_P(FifoDevice, NeverWaitsForTheOtherEnd) {
  TempDir dir;
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  HostOptions o = options_in(dir);
  GetParam().use(o, fifo);
  DeviceHost host(o);
  // The speaker call needs a console, and one over a NullHost is enough; the host under test is
  // called directly.
  NullHost null;
  Console con(null);
  GetParam().check(host);
  // Both calls run in every case. For the sound log case they are the whole test, since its own
  // check is empty: returning from them is what passes.
  host.speaker(con, 440);
  host.speaker(con, 0);
}

const FifoCase fifo_cases[] = {
    {"printer_is_not_ready", [](HostOptions& o, const std::string& f) { o.printer_file = f; },
     [](DeviceHost& h) {
       EXPECT_FALSE(h.printer_ready());
       EXPECT_EQ(h.printer_write("x"), PrinterResult::device_fault);
     }},
    {"markers_read_as_zeros", [](HostOptions& o, const std::string& f) { o.markers_file = f; },
     [](DeviceHost& h) {
       EXPECT_EQ(h.read_markers(), (std::array<uint8_t, 3>{}));
       h.write_markers({1, 2, 3});
     }},
    {"sound_log_is_not_written", [](HostOptions& o, const std::string& f) { o.sound_log = f; },
     [](DeviceHost&) {}},
};
INSTANTIATE_TEST_SUITE_P(DeviceHost, FifoDevice, testing::ValuesIn(fifo_cases), CaseName());

TEST(HostOptions, ValuesAreParsedAndBadOnesRefused) {
  // One command line holds several options, and the count given to the parser is its ten strings.
  // The drive letter is typed in lower case and must come out as 'C'.
  const char* argv[] = {"tracevue", "--headless", "--drive", "c=/tmp", "--adapter", "ega-mono", "--timeout", "5",
                        "--clock", "1999-12-31 23:59:59"};
  const HostOptions o = parse_host_options(10, argv);
  EXPECT_TRUE(o.headless);
  ASSERT_EQ(o.drives.size(), 1u);
  EXPECT_EQ(o.drives[0].first, 'C');
  EXPECT_EQ(o.adapter_code, 134);
  EXPECT_EQ(o.timeout_seconds, 5);
  // The time of day is held in seconds since midnight: 23 * 3600 + 59 * 60 + 59 = 86399, the last
  // second of the day.
  EXPECT_EQ(o.clock->seconds, 86399);
  // A --keys file that cannot be read is refused when it is opened (see the key script tests).
  const char* bad[][3] = {{"tracevue", "--drive", "G=/tmp"}, {"tracevue", "--clock", "yesterday"},
                          {"tracevue", "--timeout", "-1"},   {"tracevue", "--examples", ""}};
  // Each row is a whole command line of three strings with one bad value, so a refusal can only be
  // due to that value.
  for (auto& b : bad) EXPECT_THROW(parse_host_options(3, b), OptionError) << b[1] << " " << b[2];
}

// The lines of the binary's --help under "options:" that start with the option itself.
std::vector<std::string> option_lines(const std::string& help) {
  std::vector<std::string> lines;
  std::istringstream in(help);
  // True from the "options:" heading until the section ends. Lines indented by four or more spaces
  // carry on an option's description and are passed over; any other line that is not an option, a
  // blank one included, closes the section.
  bool in_options = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "options:") in_options = true;
    else if (in_options && line.rfind("  --", 0) == 0) lines.push_back(line);
    else if (in_options && line.rfind("    ", 0) != 0) in_options = false;
  }
  return lines;
}

TEST(HostOptions, HelpNamesEveryOptionWithItsArgument) {
  TempDir dir;
  ASSERT_EQ(run_tracevue(dir.path(), "", "--help"), 0);
  const std::string help = dir.read("stdout.txt");
  const std::vector<std::string> lines = option_lines(help);
  const char* const contract[] = {"--headless",
                                  "--keys FILE",
                                  "--type SCRIPT",
                                  "--dump DIR",
                                  "--drive L=DIR",
                                  "--adapter vga|ega|ega-mono|cga|mono|herc",
                                  "--markers FILE",
                                  "--printer FILE",
                                  "--printer-offline",
                                  "--clock \"YYYY-MM-DD HH:MM:SS\"",
                                  "--sound-log FILE",
                                  "--timeout SECONDS",
                                  "--examples DIR",
                                  "--error-status",
                                  "--fullscreen",
                                  "--help",
                                  "--version"};
  for (const std::string option : contract) {
    int found = 0;
    // The space after the option makes the match end at a whole word, so "--printer FILE" cannot
    // be met by a longer argument name, and the line must go on after it.
    for (const std::string& line : lines)
      if (line.rfind("  " + option + " ", 0) == 0) ++found;
    EXPECT_EQ(found, 1) << "no one line for " << option << " in\n" << help;
  }
  // With each contract entry found on one line, equal counts mean that the help lists no option
  // the contract lacks. A new option therefore has to be added to both.
  EXPECT_EQ(lines.size(), std::size(contract)) << help;
  EXPECT_NE(help.find("TRACEVUE_STRICT=1"), std::string::npos);
  // Each status a script can see is named.
  for (const char* status : {"0 done", "1 no window", "2 bad options", "3 timeout", "4 programming error",
                             "5 an error report was shown", "6 no graphics adapter"})
    EXPECT_NE(help.find(status), std::string::npos) << status;
  for (const char* word : {"{Snap NAME}", "{Busy KEY}", "{Alt+=}", "{Code N}", "{Wait N}"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(HostOptions, VersionIsTheProgramsNameAndThreeNumbers) {
  TempDir dir;
  ASSERT_EQ(run_tracevue(dir.path(), "", "--version"), 0);
  // The expression must match the whole output, its newline included, so an extra line or a suffix
  // after the third number fails.
  EXPECT_TRUE(std::regex_match(dir.read("stdout.txt"), std::regex("tracevue [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << dir.read("stdout.txt");
  EXPECT_EQ(dir.read("stderr.txt"), "");
}

struct ReportLineCase {
  const char* name;
  int number;
  const char* message;  // as the report shows it
  const char* line;
};

void PrintTo(const ReportLineCase& c, std::ostream* os) { *os << c.name; }

class ErrorReportLine : public testing::TestWithParam<ReportLineCase> {};

// The cases fix what is taken off a message: leading spaces, the program's name at its front and
// the full stop at its end. "     Disk Full." becomes "Disk Full", while the slash in "Path/File"
// stays, and an empty message still gets its brackets.
TEST_P(ErrorReportLine, IsTheNumberAndTheMessageWithoutItsPadding) {
  const ReportLineCase& c = GetParam();
  EXPECT_EQ(error_report_line(c.number, c.message), c.line);
}

const ReportLineCase report_line_cases[] = {
    {"padded", err::disk_full, "     Disk Full.", "tracevue: error 61 (Disk Full)"},
    {"unpadded", err::too_many_files, "Too Many Files on Disk.", "tracevue: error 67 (Too Many Files on Disk)"},
    {"program_name_dropped", err::type_mismatch, "TRACEVUE Irregular Error.", "tracevue: error 13 (Irregular Error)"},
    {"inner_punctuation_kept", err::path_file_access, "Path/File Access Error.",
     "tracevue: error 75 (Path/File Access Error)"},
    {"no_message", err::internal_error, "", "tracevue: error 51 ()"},
};
INSTANTIATE_TEST_SUITE_P(DeviceHost, ErrorReportLine, testing::ValuesIn(report_line_cases), CaseName());

}  // namespace
}  // namespace tv::test
