#include "utils/test_data_generator.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "series/series_readers.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv {
namespace {

using test::MachineOptions;
using test::TestMachine;
using test::with_script;

std::string enters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "{Enter}";
  return s;
}

// Enter at each of the nine prompts asked while B keeps its default of 0 (w2 is not asked).
const std::string all_defaults = enters(9);
const std::string write_test = "WTEST{Enter}";

struct Generator {
  explicit Generator(const std::string& script, MachineOptions o = {}) : m(with_script(std::move(o), script)) {
    m.p->store.data_drive = "B:";
  }
  bool run() {
    return m.run([&] { generate_test_data(*m.p); });
  }
  bool exists(const std::string& name = "TEST.GEN") const { return std::filesystem::exists(m.dir.path() / name); }
  // The file's lines; a last line without its CR LF is marked.
  std::vector<std::string> lines(const std::string& name = "TEST.GEN") const {
    std::vector<std::string> out;
    const std::string bytes = m.dir.read(name);
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) {
        out.push_back(bytes.substr(at) + "<no line end>");
        break;
      }
      out.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  // The values as the series reader takes them from an ASCII file with one header line.
  std::vector<float> read_back(const std::string& name = "TEST.GEN") {
    Program& p = *m.p;
    p.settings.random_access_input = 0;
    p.settings.header_lines = 1;
    p.settings.plot_offset = 0;
    const SeriesFormat format = series_format(p.settings, p.store.data_drive);
    DosFiles& files = p.con.files();
    std::vector<float> values;
    open_series(files, format, name);
    for (int i = 1;; ++i) {
      const std::optional<float> v = read_point(files, format, i);
      if (!v) break;
      values.push_back(*v);
    }
    close_series(files);
    return values;
  }
  TestMachine m;
};

TEST(TestDataGenerator, DefaultsWriteTheCosineOf512Points) {
  Generator g(all_defaults + write_test + "{Space}");
  ASSERT_TRUE(g.run());
  const std::vector<std::string> lines = g.lines();
  ASSERT_EQ(lines.size(), 513u);  // no empty last line, every line ended by CR LF
  EXPECT_EQ(lines[0], " 0 + 50*COS[ 0.012272*(I- 0)] + 0*SIN[ 0.000000*(I- 0)] + 0*RAND - 0*RAND");
  EXPECT_EQ(lines[1], " 50 ");
  EXPECT_EQ(lines[512].back(), ' ');

  const std::vector<float> v = g.read_back();
  ASSERT_EQ(v.size(), 512u);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], 50 * std::cos(2 * M_PI * double(i) / 512), 1e-4) << i;
  EXPECT_NEAR(v[128], 0, 1e-4);
  EXPECT_EQ(g.m.row(24).substr(22, 27), "Writing File B:TEST    .GEN");
}

TEST(TestDataGenerator, ScreenShowsTheFormulaAndTheValuesTaken) {
  Generator g(all_defaults);
  EXPECT_FALSE(g.run());  // waits at the confirmation
  const TestMachine& m = g.m;
  EXPECT_EQ(m.text(1, 25, 31), " TRACEVUE Test Data Generation ");
  EXPECT_EQ(m.text(1, 1, 1), "\xC9");
  EXPECT_EQ(m.attr(1, 1), 4);
  // The formula's pieces: names light green on blue, the rest white on blue.
  EXPECT_EQ(m.text(7, 11, 60), "MEAN + A\xF9" "COS[w1\xF9(I-X1)] + B\xF9SIN[w2\xF9(I-X2)] + C\xF9RAND - D\xF9RAND");
  EXPECT_EQ(m.attr(7, 11), 26);
  EXPECT_EQ(m.attr(7, 19), 31);
  EXPECT_EQ(m.attr(7, 65), 26);
  EXPECT_EQ(m.text(7, 7, 1), "\xDE");
  EXPECT_EQ(m.text(21, 74, 1), "\xDD");
  EXPECT_EQ(m.text(9, 39, 1), "N");
  EXPECT_EQ(m.attr(9, 39), 10);
  // Values taken, yellow on red: N and A by their text, w1 by its picture.
  EXPECT_EQ(m.text(14, 11, 27), "N    (Default 512):   512  ");
  EXPECT_EQ(m.attr(14, 33), 14 + 16 * 4);
  EXPECT_EQ(m.text(16, 33, 2), "50");
  EXPECT_EQ(m.text(16, 41, 28), "w1 (Default 2\xE3/N):  0.012272");
  EXPECT_EQ(m.attr(16, 60), 14 + 16 * 4);
  // B = 0 skips w2.
  EXPECT_EQ(m.text(18, 41, 2), "  ");
  // The confirmation on row 25.
  EXPECT_EQ(m.text(25, 6, 19), " (R) Re-enter Data ");
  EXPECT_EQ(m.attr(25, 8), 14);
  EXPECT_EQ(m.text(25, 31, 3), "Esc");
  EXPECT_EQ(m.attr(25, 31), 12);
  EXPECT_EQ(m.attr(25, 57), 142);
}

TEST(TestDataGenerator, ZeroAmplitudeSkipsItsFrequencyWhichKeepsItsLastValue) {
  // A first pass of defaults, then R and a pass with A = 0: w1 is not asked again.
  Generator g(all_defaults + "R" + "{Enter}{Enter}0{Enter}" + enters(5) + write_test + "{Space}");
  ASSERT_TRUE(g.run());
  const std::vector<std::string> lines = g.lines();
  ASSERT_EQ(lines.size(), 513u);
  EXPECT_EQ(lines[0], " 0 + 0*COS[ 0.012272*(I- 0)] + 0*SIN[ 0.000000*(I- 0)] + 0*RAND - 0*RAND");
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], " 0 ") << i;
}

TEST(TestDataGenerator, ZeroAmplitudeOnTheFirstPassShowsFrequencyZero) {
  Generator g("{Enter}{Enter}0{Enter}");
  EXPECT_FALSE(g.run());  // waits in the X1 field
  EXPECT_EQ(g.m.text(16, 41, 2), "  ");
  EXPECT_EQ(g.m.text(17, 11, 2), "X1");
}

struct PointsCase {
  const char* name;
  const char* typed;
  size_t points;
};
void PrintTo(const PointsCase& c, std::ostream* os) { *os << c.name << ": typed " << c.typed << ", " << c.points << " points"; }

class GeneratorPoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(GeneratorPoints, NAbove4IsRoundedAndOthersAreAskedAgain) {
  Generator g(std::string(GetParam().typed) + enters(8) + write_test + "{Space}");
  ASSERT_TRUE(g.run());
  const std::vector<float> v = g.read_back();
  ASSERT_EQ(v.size(), GetParam().points);
  EXPECT_EQ(g.lines().size(), v.size() + 1);
  const double n = static_cast<double>(v.size());
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], 50 * std::cos(2 * M_PI * double(i) / n), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(TestDataGenerator, GeneratorPoints,
                         ::testing::Values(PointsCase{"FourAskedAgain", "4{Enter}5{Enter}", 5},
                                           PointsCase{"ZeroAndTwoAskedAgain", "0{Enter}2{Enter}6{Enter}", 6},
                                           PointsCase{"FractionRounded", "7.6{Enter}", 8},
                                           PointsCase{"TooManyAskedAgain", "20000{Enter}16{Enter}", 16}),
                         tv::test::CaseName{});

// A = 0 (so w1 is not asked), then C and D.
std::string random_terms(int c, int d) {
  return "16{Enter}{Enter}0{Enter}" + enters(3) + std::to_string(c) + "{Enter}" + std::to_string(d) + "{Enter}" +
         write_test + "{Space}";
}

TEST(TestDataGenerator, TwoDrawsPerPointFirstForCThenForD) {
  for (const auto& [c, d] : {std::pair{1, 0}, std::pair{0, 1}}) {
    Generator g(random_terms(c, d));
    ASSERT_TRUE(g.run());
    const std::vector<float> v = g.read_back();
    ASSERT_EQ(v.size(), 16u);
    // The clock starts at 10:00:00, so the seed is 0.
    g.m.con->randomize(0);
    for (size_t i = 0; i < v.size(); ++i) {
      const float r1 = g.m.con->rnd();
      const float r2 = g.m.con->rnd();
      EXPECT_NEAR(v[i], static_cast<float>(c) * r1 - static_cast<float>(d) * r2, 1e-6) << "C=" << c << " D=" << d << " I=" << i;
    }
  }
}

TEST(TestDataGenerator, AnotherSecondOfTheClockGivesOtherRandomTerms) {
  auto values_at = [](double seconds) {
    Generator g(random_terms(1, 1), MachineOptions{.clock = HostTime{1988, 5, 1, 10 * 3600.0 + seconds}});
    EXPECT_TRUE(g.run());
    return g.read_back();
  };
  const std::vector<float> at_0 = values_at(0), again_at_0 = values_at(0), at_7 = values_at(7);
  EXPECT_EQ(at_0, again_at_0);
  EXPECT_NE(at_0, at_7);
}

TEST(TestDataGenerator, EscapeLeavesWithoutWritingAndOtherKeysAreRefused) {
  Generator g(all_defaults + "X{Esc}");
  ASSERT_TRUE(g.run());
  EXPECT_FALSE(g.exists());
  EXPECT_TRUE(g.m.con->files().find_files("B:*.GEN").empty());
}

TEST(TestDataGenerator, ItsFileErrorHandlerStaysInForceUntilAnotherScreenInstallsOne) {
  Generator g(all_defaults + "{Esc}");
  g.m.p->errors.error_handler_in_force = Handler::restart;
  ASSERT_TRUE(g.run());
  EXPECT_EQ(g.m.p->errors.error_handler_in_force, Handler::file_error);
}

TEST(TestDataGenerator, EmptyNamesAndNamesWithAPointAreAskedAgain) {
  Generator g(all_defaults + "W{Enter}A.B{Enter}good{Enter}{Space}");
  ASSERT_TRUE(g.run());
  EXPECT_TRUE(g.m.con->files().find_files("B:A*.*").empty());
  EXPECT_TRUE(g.exists("GOOD.GEN"));
  EXPECT_EQ(g.lines("GOOD.GEN").size(), 513u);
  EXPECT_FALSE(g.m.con->keyboard_flags() & 0x40);  // Caps Lock off again
}

TEST(TestDataGenerator, ReadOnlyDriveShowsTheErrorAndEndsTheGenerator) {
  Generator g(all_defaults + write_test + "{Space}");
  g.m.con->files().map_drive('B', "/sys");  // no file can be created there, not even by root
  ASSERT_TRUE(g.run());                    // one key for the report, none for a "Press Any Key"
  EXPECT_EQ(g.m.p->errors.file_error_flag, 1);
  EXPECT_NE(g.m.row(12).find("Disk Write-Protected."), std::string::npos);
}

TEST(TestDataGenerator, NameTheDiskCannotTakeIsReportedAndNothingWritten) {
  Generator g(all_defaults + "WA*B{Enter}{Space}");
  ASSERT_TRUE(g.run());
  EXPECT_EQ(g.m.p->errors.file_error_flag, 1);
  EXPECT_NE(g.m.row(12).find("Bad File Name."), std::string::npos);
  EXPECT_TRUE(g.m.con->files().find_files("B:*.GEN").empty());
}

// Limits the size of files this process writes, as a full disk would.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit l = old;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
  }
  rlimit old{};
  void (*old_handler)(int) = nullptr;
};

TEST(TestDataGenerator, FullDiskReportsOnceAndLeavesNoPartFile) {
  Generator g(all_defaults + write_test + "{Space}");
  bool returned = false;
  {
    const FileSizeLimit limit(1000);
    returned = g.run();
  }
  ASSERT_TRUE(returned);  // one report, not one per value
  EXPECT_EQ(g.m.p->errors.file_error_flag, 1);
  EXPECT_NE(g.m.row(12).find("Disk Full."), std::string::npos);
  EXPECT_FALSE(g.exists());
}

}  // namespace
}  // namespace tv
