// Files shorter than the sample block through the whole program: the weekly CO2 series (512 of
// its 2284 values shown) with the 309 yearly sunspot numbers. A file is analysed over the points
// it holds, a pair over the points both hold; a file that ended before the offset holds none of
// the block and gets a notice in place of its results.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/test_machine.hpp"
#include "support/text_columns.hpp"

namespace tv::test {
namespace {

// Reference values, float64 (numpy) over the values as single-precision numbers: the 309
// sunspot numbers on their own, and paired with CO2's first 309 weekly values. Over the 512
// points with zeros in sunspot's place the mean was 30.0262 and r -0.398.
struct Figure {
  const char* label;
  int row;  // of the file's two figure rows, 1 or 2
  int label_col, value_col;
  double value;
};
constexpr Figure sunspot_figures[] = {
    {"Mean =", 1, 4, 10, 49.752104}, {"Max =", 1, 24, 29, 190.2}, {"Slope=", 1, 43, 49, 0.098799},
    {"Slew =", 1, 63, 69, -0.006840}, {"SD   =", 2, 4, 10, 40.452595}, {"Min =", 2, 24, 29, 0.0},
    {"Int  =", 2, 43, 49, 34.438335}, {"Lab  =", 2, 63, 69, 18.258958},
};
constexpr double sunspot_r_with_co2 = -0.036121;
// The screen and the file cut the value to four decimals: within one unit of the last digit.
constexpr double drift = 0.0001;

// The number in a field of a line, columns col .. col + width - 1 (1-based).
double field(const std::string& line, int col, int width) {
  const std::string text = line.substr(static_cast<size_t>(col - 1), static_cast<size_t>(width));
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  EXPECT_NE(end, text.c_str()) << "no number in \"" << text << "\" of: " << line;
  return v;
}

struct ShortFile : ::testing::Test {
  TempDir dir;
  // Graphs CO2.DAT and SUNSPOT.DAT (display mode 3, N = 512, one header line) and types keys.
  int run(const std::string& keys) {
    write_start_files(dir);
    std::filesystem::create_directories(dir.path() / "data");
    dir.write("data/CO2.DAT", example_bytes("CO2.DAT"));
    dir.write("data/SUNSPOT.DAT", example_bytes("SUNSPOT.DAT"));
    return run_tracevue(dir.path(), "I{Enter}{Enter}{Enter}Gx" + keys, "--drive B=" + (dir.path() / "data").string());
  }
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  bool shows(const std::string& snap, int r, const std::string& text) { return row(snap, r).find(text) != std::string::npos; }
  // The number shown right after a label on a row.
  double number_after(const std::string& snap, int r, const std::string& label) {
    const std::string line = row(snap, r);
    const size_t at = line.find(label);
    EXPECT_NE(at, std::string::npos) << r << ": " << line;
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + label.size(), nullptr);
  }
};

TEST_F(ShortFile, StatisticsCountOnlyThePointsEachFileHolds) {
  ASSERT_EQ(run("{Alt+A}{Snap menu}G{Snap screen_1}{End}{Snap screen_2}{End}WST{Enter}B{Enter}Wx{Snap written}"), 0);

  // The block is CO2's 512 points; the block line says sunspot holds 309 of them.
  EXPECT_TRUE(shows("menu", 2, "512 Pts from Pt 1\u2192 512\u2219sunspot 309 Pts")) << row("menu", 2);

  // Screen 1: sunspot's figures over its own 309 points.
  EXPECT_TRUE(shows("screen_1", 9, "sunspot.dat: 309 Pts from Pt 1 to 309")) << row("screen_1", 9);
  for (const Figure& fig : sunspot_figures) {
    const std::string line = row("screen_1", 9 + fig.row);
    EXPECT_EQ(line.substr(static_cast<size_t>(fig.label_col - 1), std::string(fig.label).size()), fig.label) << line;
    EXPECT_NEAR(field(line, fig.value_col, 11), fig.value, drift) << fig.label << ": " << line;
  }
  // CO2 holds the whole block: its row carries no count of its own.
  EXPECT_EQ(row("screen_1", 6).substr(0, 12), " co2.dat:   ") << row("screen_1", 6);
  EXPECT_TRUE(shows("screen_1", 7, "Mean =  +318.6901")) << row("screen_1", 7);

  // Screen 2: r over the 309 points both hold, and the note saying so.
  EXPECT_TRUE(shows("screen_2", 8, " Pearson Correlations: r (512) ")) << row("screen_2", 8);
  EXPECT_EQ(row("screen_2", 11).substr(11, 8), " +1.0000") << row("screen_2", 11);
  EXPECT_NEAR(field(row("screen_2", 11), 24, 8), sunspot_r_with_co2, drift) << row("screen_2", 11);
  EXPECT_EQ(row("screen_2", 12).substr(23, 8), " +1.0000") << row("screen_2", 12);
  EXPECT_TRUE(shows("screen_2", 14, "sunspot.dat: r over the 309 Pts it holds")) << row("screen_2", 14);

  // The .STA: sunspot's own count on its name line, its figures, and r in both cells of the pair.
  const std::vector<std::string> sta = crlf_lines(dir.read("data/ST.STA"));
  ASSERT_EQ(sta.size(), 4u + 6u + 4u);
  EXPECT_EQ(sta[4], "co2.dat");
  EXPECT_EQ(sta[7], "sunspot.dat  309 Pts from Pt 1 to 309");
  for (const Figure& fig : sunspot_figures) {
    const std::string& line = sta[static_cast<size_t>(7 + fig.row)];
    EXPECT_EQ(line.substr(static_cast<size_t>(fig.label_col - 1), std::string(fig.label).size()), fig.label) << line;
    EXPECT_NEAR(field(line, fig.value_col, 11), fig.value, drift) << fig.label << ": " << line;
  }
  EXPECT_EQ(sta[10], "");
  EXPECT_EQ(sta[11], columns({{13, "co2.dat"}, {21, "sunspot.dat"}}));
  const std::string upper = sta[12].substr(24, 7), lower = sta[13].substr(12, 7);
  EXPECT_EQ(sta[12], columns({{1, "co2.dat"}, {13, "+1.0000"}, {25, upper}}));
  EXPECT_EQ(sta[13], columns({{1, "sunspot.dat"}, {13, lower}, {25, "+1.0000"}}));
  EXPECT_EQ(lower, upper) << "r(sunspot, co2) is r(co2, sunspot)";
  EXPECT_NEAR(std::strtod(upper.c_str(), nullptr), sunspot_r_with_co2, drift) << upper;
}

// Seven pages on (offset 448) the sunspot file ends while its offset is skipped: it keeps the
// points of the first page, which are none of the block now shown.
TEST_F(ShortFile, AFileThatEndedBeforeTheOffsetHoldsNoneOfTheBlock) {
  const std::string to_file_2 = "{Right}{Right}{Right}{Right}{Right}{Right}{Right}";  // CO2's 512 points, 80 a page
  ASSERT_EQ(run("{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{End}{Alt+A}{Snap menu}"
                "G{Snap screen_1}{End}{Snap screen_2}{End}WST{Enter}B{Enter}Wx"
                "A2{Snap autocorrelation}x{Snap menu_again}"
                "D" + to_file_2 + "{Snap table}{End}"
                "WRUN{Enter}B{Enter}Wx"),
            0);
  EXPECT_TRUE(shows("menu", 2, "512 Pts from Pt 449\u2192 960\u2219sunspot 0 Pts")) << row("menu", 2);

  // The statistics: CO2's figures, the notice in place of sunspot's, no correlation with it.
  EXPECT_TRUE(shows("screen_1", 7, "Mean =  +326.9681")) << row("screen_1", 7);  // CO2 points 449 .. 960
  EXPECT_EQ(row("screen_1", 9), columns({{2, "sunspot.dat:"}, {81, ""}}));
  EXPECT_EQ(row("screen_1", 10), columns({{4, "* No Data Points in the Sample Block *"}, {81, ""}}));
  EXPECT_EQ(row("screen_1", 11).find_first_not_of(' '), std::string::npos) << row("screen_1", 11);
  EXPECT_EQ(row("screen_2", 11), columns({{1, "co2.dat"}, {13, "+1.0000"}, {81, ""}}));
  EXPECT_EQ(row("screen_2", 12), columns({{1, "sunspot.dat"}, {13, "* No Data Points in the Sample Block *"}, {81, ""}}));
  const std::vector<std::string> sta = crlf_lines(dir.read("data/ST.STA"));
  ASSERT_EQ(sta.size(), 4u + 5u + 4u);
  EXPECT_EQ(sta[7], "sunspot.dat");
  EXPECT_EQ(sta[8], columns({{4, "* No Data Points in the Sample Block *"}}));
  EXPECT_EQ(sta[11], columns({{1, "co2.dat"}, {13, "+1.0000"}}));
  EXPECT_EQ(sta[12], columns({{1, "sunspot.dat"}, {13, "* No Data Points in the Sample Block *"}}));

  // An autocorrelation of it: the notice, and after a key the menu, with nothing computed.
  EXPECT_TRUE(shows("autocorrelation", 9, " sunspot.dat ")) << row("autocorrelation", 9);
  EXPECT_TRUE(shows("autocorrelation", 12, " * No Data Points in the Sample Block * ")) << row("autocorrelation", 12);
  EXPECT_TRUE(shows("autocorrelation", 25, "Press Any Key ...")) << row("autocorrelation", 25);
  EXPECT_TRUE(shows("menu_again", 1, " TRACEVUE Analysis Menu ")) << row("menu_again", 1);

  // Its table of block values, and its .DAT, hold the notice in place of values.
  EXPECT_EQ(row("table", 2).substr(0, 11), "sunspot.dat");
  EXPECT_EQ(row("table", 4), columns({{1, "* No Data Points in the Sample Block *"}, {81, ""}}));
  const std::vector<std::string> dat = crlf_lines(dir.read("data/RUN2.DAT"));
  ASSERT_EQ(dat.size(), 3u + 4u);
  EXPECT_EQ(dat[3], "512 Pts from Pt 449 to 960");
  EXPECT_EQ(dat[4], "sunspot.dat");
  EXPECT_EQ(dat[5], "* No Data Points in the Sample Block *");
  EXPECT_EQ(dat[6], "");
  EXPECT_EQ(crlf_lines(dir.read("data/RUN1.DAT")).size(), 3u + 3u + 512u + 1u);
}

// A reading stopped by Esc part-way through sunspot's file (CO2's 512 points and 100 of
// sunspot's read, the polls before each point taking the keys) leaves sunspot holding those 100:
// not the 309 of the reading before, whose values the new reading's matrix no longer has.
TEST_F(ShortFile, AReadingStoppedByEscHoldsOnlyWhatItRead) {
  std::string polls;
  for (int i = 0; i < 512 + 100; ++i) polls += "{Busy x}";
  ASSERT_EQ(run("{PgUp}{PgDn}{End}" + polls + "{Busy {Esc}}{Snap stopped}{Alt+A}{Snap menu}G{Snap screen_1}"), 0);
  EXPECT_TRUE(shows("stopped", 2, "Graphing Interrupted ...")) << row("stopped", 2);
  EXPECT_TRUE(shows("menu", 2, "512 Pts from Pt 1\u2192 512\u2219sunspot 100 Pts")) << row("menu", 2);
  EXPECT_TRUE(shows("screen_1", 9, "sunspot.dat: 100 Pts from Pt 1 to 100")) << row("screen_1", 9);
  // numpy over sunspot's first 100 values.
  EXPECT_NEAR(field(row("screen_1", 10), 10, 11), 45.693000, drift) << row("screen_1", 10);
  EXPECT_NEAR(field(row("screen_1", 11), 10, 11), 36.055740, drift) << row("screen_1", 11);
  EXPECT_NEAR(field(row("screen_1", 10), 29, 11), 154.4, drift) << row("screen_1", 10);
}

}  // namespace
}  // namespace tv::test
