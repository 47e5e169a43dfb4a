// tracevue batch against the screens: the same block, transforms and settings typed through the
// headless program and given as options write the same files, byte for byte; bad files among
// good ones fail one by one; a bad option is a usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

namespace fs = std::filesystem;



// Runs `tracevue batch ARGS` in dir; the status, with stdout and stderr in batch_out.txt and
// batch_err.txt.
int run_batch_in(const fs::path& dir, const std::string& args) {
  // The arguments go in unquoted so that the shell splits them, while the directory and the
  // program are quoted. Both output files are replaced by the next run in the same directory, so a
  // test that runs batch twice must read them in between.
  const std::string cmd = "cd '" + dir.string() + "' && TRACEVUE_STRICT=1 '" TRACEVUE_BINARY "' batch " + args +
                          " >batch_out.txt 2>batch_err.txt";
  // std::system gives a wait status, not an exit status, so it has to be unpacked. The -1 for a
  // run without an exit status matches none of the 0, 1 and 2 the tests expect.
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Each file the screens wrote into data/, and the CSV beside it, is the same in out/, byte for byte.
void expect_same_files(const fs::path& dir, const std::vector<const char*>& written) {
  std::vector<std::string> names(written.begin(), written.end());
  for (const char* name : written) names.push_back(std::string(name) + ".csv");
  for (const std::string& name : names) {
    const std::string screens = file_bytes_of(dir / "data" / name);
    // An empty result from the screens would equal an empty one from batch and prove nothing, so
    // it stops the comparison. ASSERT returns from this helper only; the calling test goes on to
    // its next check.
    ASSERT_FALSE(screens.empty()) << name << " written by the screens";
    const std::string batch = file_bytes_of(dir / "out" / name);
    // Given both ends, mismatch stops at the end of the shorter text. The position is then within
    // or just at the end of both strings, which keeps the two substr calls below from throwing
    // when one file is a beginning of the other.
    const auto [at, _] = std::mismatch(screens.begin(), screens.end(), batch.begin(), batch.end());
    const size_t from = static_cast<size_t>(at - screens.begin());
    EXPECT_TRUE(batch == screens) << name << " differs from byte " << from << ": screens '"
                                  << screens.substr(from, 80) << "', batch '" << batch.substr(from, 80) << "'";
  }
}

// One analysis described twice, as keystrokes and as options. The two must be changed together:
// the test compares their results and cannot tell a wrong case from a wrong program.
struct SameFiles {
  const char* name;
  int files;                        // graphed: level.dat, and rain.dat for two
  const char* keys;                 // from the Analysis Menu to the files written
  const char* options;              // the same for batch
  std::vector<const char*> written;
  std::string screens_par = standard_par;  // batch reads standard_par and gives the difference
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the bytes of the struct.
void PrintTo(const SameFiles& c, std::ostream* os) { *os << c.name; }

// The screens' route: both files marked 1 .. 256, mean-detrended and standardised.
std::string screen_script(const SameFiles& c) {
  // One Enter is pressed for each file graphed. The marks set with F1 and F2 have to span the same
  // points as --block 1:256 in the test, and the two Alt keys after them apply the transforms in
  // the order of --transform detrend-mean,zscore. Alt+A then leads to the Analysis Menu, where the
  // keys of the case take over.
  std::string script = "I{Enter}";
  for (int f = 0; f < c.files; ++f) script += "{Enter}";
  script += "Gx{Right}{F1}";
  for (int i = 0; i < 253; ++i) script += "{Right}";
  return script + "{F2}{Alt+D}M{Alt+Z}{Alt+A}" + c.keys;
}

// Adjacent literals join into one script; the splits only set apart the menu choice, the prompts'
// answers and the writing of the files. In auto_spectrum, for example, 9 and 2 are typed for what
// batch gets as --span 9 --passes 2. Cross spectra write three files, and each of them is compared
// together with its CSV.
const std::vector<SameFiles> same_files_cases = {
    {"autocorrelation", 1, "A" "W{Enter}B{Enter}Wx", "--analysis acf", {"LEVEL.ACO"}},
    {"cross_correlation", 2, "C" "WLEVEL{Enter}B{Enter}Wx", "--analysis ccf", {"LEVEL.CCO"}},
    {"statistics", 1, "Gx" "WLEVEL{Enter}B{Enter}Wx", "--analysis stats", {"LEVEL.STA"}},
    {"statistics_of_a_pair", 2, "G{End}{End}" "WLEVEL{Enter}B{Enter}Wx", "--analysis stats --pairs consecutive",
     {"LEVEL.STA"}},
    {"auto_spectrum", 1, "S4" "9{Enter}2{Enter}" "W{Enter}B{Enter}Wx",
     "--analysis spectrum --window parzen --span 9 --passes 2", {"LEVEL.ASP"}},
    {"raw_periodogram", 1, "S7" "W{Enter}B{Enter}Wx", "--analysis spectrum --window 7", {"LEVEL.ASP"}},
    {"cross_spectra", 2, "SC3" "5{Enter}2{Enter}" "1{Enter}" "WLEVEL{Enter}B{Enter}Wx",
     "--analysis cross-spectrum --window hanning --span 5 --passes 2 --lead-lag 1",
     {"LEVEL1.ASP", "LEVEL2.ASP", "LEVEL.CSP"}},
    {"moments", 1, "T" "8{Enter}AX" "W{Enter}B{Enter}Wx", "--analysis moments --moments 8 --domain amplitude --pivot x",
     {"LEVEL.MOM"}},
    {"moments_about_the_midrange", 1, "T" "{Enter}AM" "W{Enter}B{Enter}Wx", "--analysis moments --pivot m",
     {"LEVEL.MOM"}},
    {"moments_about_a_value", 1, "T" "12{Enter}AV0.3{Enter}" "W{Enter}B{Enter}Wx",
     "--analysis moments --moments 12 --pivot 0.3", {"LEVEL.MOM"}},
    // N, the offset and the scaling of the settings file, given as options.
    {"spectrum_with_the_settings_as_options", 1, "S5" "7{Enter}3{Enter}" "W{Enter}B{Enter}Wx",
     "--analysis spectrum --n 256 --offset 100 --scaling bmd --window bartlett --span 7 --passes 3", {"LEVEL.ASP"},
     " 3 \r\n 256 \r\n 100 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nBMD\r\nEPS\r\n"},
};

struct BatchMatchesScreens : ::testing::TestWithParam<SameFiles> {};

TEST_P(BatchMatchesScreens, WritesTheScreensFilesByteForByte) {
  const SameFiles& c = GetParam();
  TempDir dir;
  // The screens take their settings from this file, so it has to be in place before the program
  // runs. Only the last case passes one that differs from standard_par.
  write_start_files(dir, c.screens_par);
  // The level has a period of 32 points, eight cycles in the block of 256, on a slow rise that
  // keeps the values from repeating exactly. Rain follows the same wave three points later with a
  // faster one added, so the two-file analyses have a lag to find.
  dir.write("data/LEVEL.DAT", series_text("Level", [](int i) { return 10 * std::sin(i * M_PI / 16) + 0.01 * i; }));
  dir.write("data/RAIN.DAT", series_text("Rain", [](int i) { return 5 * std::sin((i - 3) * M_PI / 16) + 2 * std::cos(i); }));
  fs::create_directories(dir.path() / "out");

  ASSERT_EQ(run_tracevue(dir.path(), screen_script(c), "--drive B=" + (dir.path() / "data").string()), 0)
      << file_bytes_of(dir.path() / "stderr.txt");
  // The standard settings are put back before batch runs. Otherwise the last case would pass on
  // the settings file alone, and its --n, --offset and --scaling options would go untested.
  dir.write("TRACEVUE.PAR", standard_par);
  std::string inputs = " data/LEVEL.DAT";
  // The order of the inputs matters for two files: level comes first, as in the screens, and gives
  // the results their name.
  if (c.files == 2) inputs += " data/RAIN.DAT";
  ASSERT_EQ(run_batch_in(dir.path(), std::string(c.options) + " --block 1:256 --transform detrend-mean,zscore --format text,csv --out out" +
                                         inputs),
            0)
      << file_bytes_of(dir.path() / "batch_err.txt");

  expect_same_files(dir.path(), c.written);
  EXPECT_EQ(file_bytes_of(dir.path() / "batch_err.txt"), "");
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(EveryKind, BatchMatchesScreens, ::testing::ValuesIn(same_files_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Sets up one good series beside files that fail for different reasons. GoogleTest builds a new
// fixture for each test, so each starts with its own directory and an empty out folder, and
// anything found there comes from that test's run.
struct BatchFailures : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir);
    dir.write("data/good.dat", series_text("Good", [](int i) { return std::cos(i * 0.1); }));
    dir.write("data/words.dat", "Words\r\n1.5\r\n2.5\r\n3.5, abc\r\n4.5\r\n");
    dir.write("data/empty.dat", "Only a title\r\n");
    fs::create_directories(dir.path() / "data" / "folder.dat");  // a folder, not a readable file
    fs::create_directories(dir.path() / "out");
  }
  std::string err() const { return file_bytes_of(dir.path() / "batch_err.txt"); }
};

TEST_F(BatchFailures, EachBadFileIsOneLineAndTheGoodOneIsWritten) {
  const int status = run_batch_in(dir.path(),
                                  "--analysis acf --out out data/gone.dat data/words.dat data/good.dat data/empty.dat "
                                  "data/folder.dat");
  // One failed job is enough for status 1, even though another job wrote its file. Status 2 is
  // kept for a command line that is refused.
  EXPECT_EQ(status, 1);
  // The jobs run side by side, so the lines come in the order they finish.
  std::vector<std::string> failures = lines(err());
  // All the lines share the same beginning, so sorting orders them by path: empty, folder, gone,
  // words. That fixes the indexes used below whatever order the jobs finished in.
  std::sort(failures.begin(), failures.end());
  // This must be an ASSERT, since the lines below index the vector up to 3 and would read past its
  // end if a failure were not reported.
  ASSERT_EQ(failures.size(), 4u) << err();
  EXPECT_EQ(failures[0], "tracevue batch: data/empty.dat: empty.dat: * No Data Points in the Sample Block *");
  EXPECT_EQ(failures[1], "tracevue batch: data/folder.dat: error 75: Path/File Access Error.");
  EXPECT_EQ(failures[2], "tracevue batch: data/gone.dat: error 53: File Not Found.");
  // The fourth item after the header, "abc", on the file's fourth line.
  EXPECT_EQ(failures[3],
            "tracevue batch: data/words.dat: error 13: TRACEVUE Irregular Error., line 4, item 4: \"abc\" is not a "
            "number; a series file holds numbers separated by commas or line ends");

  // The results file takes the input's name in capitals with the extension of the analysis, so
  // data/good.dat gives GOOD.ACO. No --block is given here, and the report covers points 1 to 512.
  const std::string written = file_bytes_of(dir.path() / "out" / "GOOD.ACO");
  EXPECT_NE(written.find("good.dat\r\n"), std::string::npos);
  EXPECT_NE(written.find("512 Pts from Pt 1 to 512"), std::string::npos) << written.substr(0, 300);
  for (const char* none : {"GONE.ACO", "WORDS.ACO", "EMPTY.ACO", "FOLDER.ACO"})
    EXPECT_FALSE(fs::exists(dir.path() / "out" / none)) << none;
  // The failed jobs must leave neither a results file nor a half-written temporary behind.
  EXPECT_TRUE(temporaries_left(dir.path() / "out").empty());
  EXPECT_NE(file_bytes_of(dir.path() / "batch_out.txt").find("5 jobs, 1 written, 4 failed"), std::string::npos)
      << file_bytes_of(dir.path() / "batch_out.txt");
}

// A table of 302 rows: a date column, then two series with missing values (NA, an empty field)
// in the middle and, for rain, at the start, which both routes fill by interpolation.
std::string station_table() {
  // The 302 rows are dpre, the 300 of the loop and d040b. Level misses one value, in d040b, which
  // is what the header's "302 values, 1 missing" counts; rain misses two, NA in dpre and the empty
  // field in d040b.
  std::string out = "# a station record\ndate,level,rain\ndpre,0.5,NA\n";
  char row[96];
  for (int i = 0; i < 300; ++i) {
    const double level = 10 * std::sin(i * M_PI / 16) + 0.01 * i, rain = 5 * std::sin((i - 3) * M_PI / 16) + 2 * std::cos(i);
    std::snprintf(row, sizeof row, "d%03d,%.4f,%.4f\n", i, level, rain);
    out += row;
    // The extra row falls between d040 and d041, so its level is interpolated halfway between
    // theirs. Rain's gap in dpre has no value before it and takes the nearest one, that of d000.
    if (i == 40) out += "d040b,NA,\n";
  }
  return out;
}

// Unlike in the cases above, the inputs stand in the options themselves, since naming a column of
// the table is what is being tested.
struct ColumnCase {
  const char* name;
  const char* choose;   // in the column list, before Esc
  const char* keys;     // from the Analysis Menu to the files written
  const char* options;  // the same for batch, with the columns
  std::vector<const char*> written;
};
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

struct BatchColumnMatchesScreens : ::testing::TestWithParam<ColumnCase> {};

TEST_P(BatchColumnMatchesScreens, WritesTheScreensFilesByteForByte) {
  const ColumnCase& c = GetParam();
  TempDir dir;
  write_start_files(dir);
  dir.write("data/station.csv", station_table());
  fs::create_directories(dir.path() / "out");
  // The second Enter opens the table's column list, the case's keys choose from it and Esc leaves
  // it. No block is marked and no transform is applied, so batch gets neither --block nor
  // --transform.
  ASSERT_EQ(run_tracevue(dir.path(), std::string("I{Enter}{Enter}") + c.choose + "{Esc}Gx{Alt+A}" + c.keys,
                         "--drive B=" + (dir.path() / "data").string()),
            0)
      << file_bytes_of(dir.path() / "stderr.txt");
  ASSERT_EQ(run_batch_in(dir.path(), std::string(c.options) + " --format text,csv --out out"), 0)
      << file_bytes_of(dir.path() / "batch_err.txt");
  expect_same_files(dir.path(), c.written);
  // The header names each column's source and the values filled in it.
  EXPECT_NE(file_bytes_of(dir.path() / "out" / c.written.front()).find("level: STATION.CSV column 2 of 3, 302 values, 1 missing\r\n"),
            std::string::npos);
  EXPECT_EQ(file_bytes_of(dir.path() / "batch_err.txt"), "");
}

// Columns are counted from 1 with the dates included, so level is 2 both by number and by name.
// The results are named after the column, not the table. The spectrum case writes the file name in
// capitals although it is in small letters on disk, so both spellings must find it.
INSTANTIATE_TEST_SUITE_P(
    Columns, BatchColumnMatchesScreens,
    ::testing::Values(
        ColumnCase{"autocorrelation_by_name", "{Enter}", "A" "W{Enter}B{Enter}Wx", "--analysis acf data/station.csv:level",
                   {"LEVEL.ACO"}},
        ColumnCase{"spectrum_by_number", "{Enter}", "S4" "9{Enter}2{Enter}" "W{Enter}B{Enter}Wx",
                   "--analysis spectrum --window parzen --span 9 --passes 2 data/STATION.CSV:2", {"LEVEL.ASP"}},
        ColumnCase{"cross_correlation_of_two_columns", "{Enter}{Enter}", "C" "WLEVEL{Enter}B{Enter}Wx",
                   "--analysis ccf data/station.csv:2 data/station.csv:rain", {"LEVEL.CCO"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BatchColumns, AColumnThatCannotBeChosenFailsItsJobWithOneLine) {
  TempDir dir;
  write_start_files(dir);
  dir.write("T.CSV", "date,gappy,value\n"
                     "d1,NA,1.5\nd2,,2.5\nd3,7,3.5\nd4,NA,4.5\nd5,9,5.5\n");
  // Seven jobs, of which only T.CSV:3 can succeed. The table has three columns, so 0 and 4 lie
  // just outside on either side. The gappy column holds 7 and 9 against NA, an empty field and NA:
  // two numbers, three missing.
  EXPECT_EQ(run_batch_in(dir.path(), "--analysis stats T.CSV:date T.CSV:gappy T.CSV:4 T.CSV:0 T.CSV:depth T.CSV:3 "
                                     "gone.tsv:1"),
            1);
  std::vector<std::string> failures = lines(file_bytes_of(dir.path() / "batch_err.txt"));
  std::sort(failures.begin(), failures.end());
  // Comparing the whole list also shows that the good column adds no line. The sort goes by byte
  // value, which puts capitals before small letters, so gone.tsv comes last.
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "tracevue batch: T.CSV:0: t.csv has 3 columns, no column 0",
                          "tracevue batch: T.CSV:4: t.csv has 3 columns, no column 4",
                          "tracevue batch: T.CSV:date: column 1 (date) of t.csv holds no numbers",
                          "tracevue batch: T.CSV:depth: t.csv has no column named \"depth\"",
                          "tracevue batch: T.CSV:gappy: column 2 (gappy) of t.csv has more missing values (3) than "
                          "numbers (2)",
                          "tracevue batch: gone.tsv:1: error 53: File Not Found.",
                      }));
  // The one column that can be chosen is written under its own name.
  const std::string written = file_bytes_of(dir.path() / "VALUE.STA");
  EXPECT_NE(written.find("value: T.CSV column 3 of 3, 5 values, 0 missing\r\n"), std::string::npos) << written;
}

struct Usage {
  const char* name;
  const char* args;
  const char* says;
};
void PrintTo(const Usage& c, std::ostream* os) { *os << c.name; }

struct BatchUsage : ::testing::TestWithParam<Usage> {};

TEST_P(BatchUsage, IsStatusTwoWithOneLineAndNothingWritten) {
  TempDir dir;
  write_start_files(dir);
  dir.write("a.dat", series_text("A", [](int i) { return 1.0 + i % 5; }));
  dir.write("b.dat", series_text("B", [](int i) { return 2.0 + i % 3; }));
  // Status 2 tells a refused command line from status 1, where the command was accepted but a job
  // failed.
  EXPECT_EQ(run_batch_in(dir.path(), GetParam().args), 2);
  const std::string err = file_bytes_of(dir.path() / "batch_err.txt");
  EXPECT_EQ(lines(err).size(), 1u) << err;
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
  // Without --out the results go to the working directory, so an acf case that got as far as
  // running its jobs would leave an .ACO file here.
  for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".ACO");
}

// Some cases need more than one option to be judged wrong. A second log is refused even with
// hanning between the two, three files cannot be paired off two by two, and one fixed --name for
// two acf jobs would have both write RUN.ACO.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchUsage,
    ::testing::Values(Usage{"no_analysis", "a.dat", "--analysis is needed"},
                      Usage{"unknown_analysis", "--analysis fourier a.dat", "unknown analysis 'fourier'"},
                      Usage{"no_files", "--analysis acf", "no series files"},
                      Usage{"second_log", "--analysis acf --transform log,hanning,log a.dat", "log is applied once"},
                      Usage{"odd_taper", "--analysis acf --transform taper:25 a.dat", "taper:P"},
                      Usage{"n_out_of_range", "--analysis acf --n 1 a.dat", "--n takes a whole number from 2"},
                      Usage{"block_backwards", "--analysis acf --block 9:3 a.dat", "LAST after FIRST"},
                      Usage{"window_for_acf", "--analysis acf --window 3 a.dat", "settings of the spectra"},
                      Usage{"pair_of_one", "--analysis ccf a.dat", "at least two files"},
                      Usage{"odd_pairs", "--analysis ccf a.dat b.dat a.dat", "even number"},
                      Usage{"same_name_twice", "--analysis acf --name RUN a.dat b.dat", "would both write RUN.ACO"},
                      Usage{"name_too_long", "--analysis acf --name LONGNAME9 a.dat", "cannot name a results file"},
                      Usage{"unknown_format", "--analysis acf --format xml a.dat", "--format takes text"},
                      Usage{"missing_out", "--analysis acf --out nowhere a.dat", "not a directory"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BatchMoments, APivotOutsideTheBlockFailsThatFile) {
  TempDir dir;
  write_start_files(dir);
  // The values run from 1 to 5 over and over, so the block's largest is 5. A pivot of 7.5 is
  // beyond it and fails the job with status 1, not 2, because the limit depends on the data; 5
  // itself is still accepted.
  dir.write("a.dat", series_text("A", [](int i) { return 1.0 + i % 5; }));
  EXPECT_EQ(run_batch_in(dir.path(), "--analysis moments --pivot 7.5 a.dat"), 1);
  EXPECT_EQ(file_bytes_of(dir.path() / "batch_err.txt"),
            "tracevue batch: a.dat: the pivot 7.5 lies outside 0 .. the block's largest value\n");
  EXPECT_EQ(run_batch_in(dir.path(), "--analysis moments --pivot 5 a.dat"), 0);
}

TEST(BatchPairs, AllPairsAndNumberedNamesWriteOneFileEach) {
  TempDir dir;
  write_start_files(dir);
  for (const char* n : {"a.dat", "b.dat", "c.dat"}) dir.write(n, series_text(n, [](int i) { return std::sin(i * 0.3); }));
  // Three files make three pairs, numbered in the order ab, ac, bc. With two jobs at a time they
  // may finish in another order, so the number in the name has to follow the pair and not the
  // finish. The shell passes {n} on unchanged, as braces around a single word are not expanded.
  ASSERT_EQ(run_batch_in(dir.path(), "--analysis ccf --pairs all --name P{n} -j 2 a.dat b.dat c.dat"), 0)
      << file_bytes_of(dir.path() / "batch_err.txt");
  EXPECT_NE(file_bytes_of(dir.path() / "P1.CCO").find("a.dat w/ b.dat"), std::string::npos);
  EXPECT_NE(file_bytes_of(dir.path() / "P2.CCO").find("a.dat w/ c.dat"), std::string::npos);
  EXPECT_NE(file_bytes_of(dir.path() / "P3.CCO").find("b.dat w/ c.dat"), std::string::npos);
}

TEST(BatchHelp, ListsEveryOptionWithAnExample) {
  TempDir dir;
  ASSERT_EQ(run_batch_in(dir.path(), "--help"), 0);
  const std::string help = file_bytes_of(dir.path() / "batch_out.txt");
  // The space after --n keeps it from being found inside --name, which would hide a missing entry.
  for (const char* option : {"--offset", "--n ", "--block", "--transform", "--analysis", "--window", "--span",
                             "--passes", "--scaling", "--lead-lag", "--moments", "--domain", "--pivot", "--out",
                             "--format", "--name", "--pairs", "-j "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// On a terminal (script(1) gives the run one) the bar counts the files done; elsewhere the
// failure tests above see nothing but the failures on stderr.
TEST(BatchProgress, ABarOnATerminalCountsTheFilesDone) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to give the run a terminal";
  TempDir dir;
  write_start_files(dir);
  for (const char* n : {"a.dat", "b.dat", "c.dat"}) dir.write(n, series_text(n, [](int i) { return std::sin(i * 0.3); }));
  // With -e, script ends with the status of the program it ran, without which the check for 0
  // would say nothing about batch. The recording goes to /dev/null and the terminal's output to
  // tty.txt, where stdout and stderr are mixed; that is why the bar and the closing summary are
  // both looked for there. One job at a time makes the count pass through 1/3.
  const std::string cmd = "cd '" + dir.path().string() + "' && script -qec \"'" TRACEVUE_BINARY
                          "' batch --analysis acf -j 1 a.dat b.dat c.dat\" /dev/null >tty.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string shown = file_bytes_of(dir.path() / "tty.txt");
  EXPECT_NE(shown.find("] 1/3 files"), std::string::npos) << shown;
  EXPECT_NE(shown.find("] 3/3 files"), std::string::npos) << shown;
  EXPECT_NE(shown.find("3 jobs, 3 written, 0 failed"), std::string::npos) << shown;
}

}  // namespace
}  // namespace tv::test
