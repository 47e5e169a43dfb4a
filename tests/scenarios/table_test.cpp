// Tables through the whole program: a .CSV, .TSV or .TAB listed as a file, its column list, the
// columns chosen as series, their title lines, their graph and their analyses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Monthly CO2 and temperature with a date column, a comment, a blank line, NA and empty fields.
constexpr const char* co2_csv =
    "# Mauna Loa CO2 and a temperature, monthly\n"
    "date,co2,temp\n"
    "1958-03,315.70,14.1\n"
    "\n"
    "1958-04,317.45,NA\n"
    "1958-05,,14.3\n"
    "# a gap in the record\n"
    "1958-06,317.10,14.6\n"
    "1958-07,315.86,\n"
    "1958-08,314.93,14.9\n"
    "1958-09,313.20,14.2\n"
    "1958-10,NA,13.8\n"
    "1958-11,313.33,13.1\n"
    "1958-12,314.67,12.9\n";

std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) lines.push_back(bytes.substr(at, end - at));
  return lines;
}

struct TableRun : ::testing::Test {
  TempDir dir;
  std::filesystem::path data() const { return dir.path() / "data"; }
  void SetUp() override {
    write_start_files(dir);
    std::filesystem::create_directories(data());
  }
  void file(const std::string& name, const std::string& bytes) { dir.write("data/" + name, bytes); }
  int run(const std::string& script) { return run_tracevue(dir.path(), script, "--drive B=" + data().string()); }
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  std::string attr(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".attr", r); }
  std::string trimmed(const std::string& snap, int r) {
    const std::string s = row(snap, r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The attribute of the cell at (r, c), 1-based.
  std::string cell_attr(const std::string& snap, int r, int c) {
    return attr(snap, r).substr(static_cast<size_t>(2 * (c - 1)), 2);
  }
  bool shows(const std::string& snap, int r, const std::string& text) { return row(snap, r).find(text) != std::string::npos; }
};

TEST_F(TableRun, TwoColumnsOfAHeaderTableAreChosenGraphedAndAnalysedOverTheirFilledValues) {
  file("co2.csv", co2_csv);
  ASSERT_EQ(run("I{Enter}{Snap list}{Enter}{Snap box}{Enter}{Snap one}{Enter}{Esc}{Snap back}G{Snap titles}x{Snap graph}"
                "{Alt+A}G{Snap screen_1}{End}{Snap screen_2}{End}WST{Enter}B{Enter}Wx"),
            0);
  EXPECT_TRUE(shows("list", 1, " 1 Files on Drive B: With Prefix *.*")) << row("list", 1);
  EXPECT_TRUE(shows("list", 4, " co2.csv ")) << row("list", 4);

  // The column list: a line per column; the dates hold no number and are dimmed, the pointer is
  // on co2, the first column that can be chosen.
  EXPECT_TRUE(shows("box", 4, " co2.csv: 3 Columns ")) << row("box", 4);
  EXPECT_TRUE(shows("box", 7, "date                                10        10  no numbers  ")) << row("box", 7);
  EXPECT_TRUE(shows("box", 8, "co2                                 10         2")) << row("box", 8);
  EXPECT_TRUE(shows("box", 9, "temp                                10         2")) << row("box", 9);
  EXPECT_EQ(cell_attr("box", 7, 11), "18");  // dark grey on blue
  EXPECT_EQ(cell_attr("box", 8, 11), "CE");  // the pointer
  EXPECT_EQ(cell_attr("box", 9, 11), "1F");
  // Enter chose co2 and moved the pointer down to temp.
  EXPECT_EQ(cell_attr("one", 8, 11), "1F");
  EXPECT_EQ(cell_attr("one", 9, 11), "CE");
  EXPECT_EQ(row("one", 25).substr(0, 6), "1 File");

  // Esc: the listing again, the columns counted as chosen files.
  EXPECT_TRUE(shows("back", 4, " co2.csv ")) << row("back", 4);
  EXPECT_TRUE(shows("back", 24, "co2──────────temp")) << row("back", 24);
  EXPECT_EQ(row("back", 25).substr(0, 7), "2 Files");

  // The title lines: the column's name, then its table, place and counts.
  EXPECT_EQ(trimmed("titles", 9), "B:co2.csv");
  EXPECT_EQ(trimmed("titles", 10), "co2");
  EXPECT_EQ(trimmed("titles", 11), "CO2.CSV column 2 of 3, 10 values, 2 missing");
  EXPECT_EQ(trimmed("titles", 16), "temp");
  EXPECT_EQ(trimmed("titles", 17), "CO2.CSV column 3 of 3, 10 values, 2 missing");
  EXPECT_EQ(trimmed("graph", 10).substr(0, 3), "co2");
  EXPECT_EQ(trimmed("graph", 20).substr(0, 4), "temp");

  // The statistics over the columns with their gaps filled, as numpy gives them for
  // np.interp over the values read as float32:
  // co2 mean 315.278006, sd 1.673251, max 317.45, min 313.2, slope -0.429031, intercept 317.637679;
  // temp mean 14.085000, sd 0.658302, max 14.9, min 12.9, slope -0.133636, intercept 14.820001;
  // r 0.474220.
  EXPECT_TRUE(shows("screen_1", 7, "Mean =  +315.2780   Max =  +317.4500   Slope=    -0.4290")) << row("screen_1", 7);
  EXPECT_TRUE(shows("screen_1", 8, "SD   =    +1.6732   Min =  +313.2000   Int  =  +317.6377")) << row("screen_1", 8);
  EXPECT_TRUE(shows("screen_1", 10, "Mean =   +14.0850   Max =   +14.9000   Slope=    -0.1336")) << row("screen_1", 10);
  EXPECT_TRUE(shows("screen_1", 11, "SD   =    +0.6583   Min =   +12.9000   Int  =   +14.8200")) << row("screen_1", 11);
  EXPECT_EQ(row("screen_2", 11).substr(0, 31), "co2         +1.0000     +0.4742");

  // The results file's head names each column's source and the values filled.
  const std::vector<std::string> sta = lines_of(dir.read("data/ST.STA"));
  ASSERT_GE(sta.size(), 5u);
  EXPECT_EQ(sta[2], "co2: CO2.CSV column 2 of 3, 10 values, 2 missing");
  EXPECT_EQ(sta[3], "temp: CO2.CSV column 3 of 3, 10 values, 2 missing");
  EXPECT_EQ(sta[4], "");
}

TEST_F(TableRun, ASemicolonTableReadsDecimalCommas) {
  file("de.csv", "Jahr;Wert\r\n1901;3,14\r\n1902;-0,5\r\n1903;2,25\r\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Snap box}{Down}{Enter}{Esc}Gx{Alt+A}G{Snap stats}"), 0);
  EXPECT_TRUE(shows("box", 8, "Wert                                 3         0")) << row("box", 8);
  // (3.14 - 0.5 + 2.25) / 3 in float64: 1.63.
  EXPECT_TRUE(shows("stats", 7, "Mean =    +1.6300   Max =    +3.1400")) << row("stats", 7);
}

TEST_F(TableRun, ATabTableWithoutAHeaderNumbersItsColumns) {
  file("plain.tsv", "1.5\t2\n\t4\n5\t6e2\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Snap box}{Enter}{Esc}G{Snap titles}"), 0);
  EXPECT_TRUE(shows("box", 7, "column 1                             3         1")) << row("box", 7);
  EXPECT_TRUE(shows("box", 8, "column 2                             3         0")) << row("box", 8);
  EXPECT_EQ(trimmed("titles", 12), "column 1");
  EXPECT_EQ(trimmed("titles", 13), "PLAIN.TSV column 1 of 2, 3 values, 1 missing");
}

TEST_F(TableRun, QuotedFieldsWithCommasAndLineEndsAndARaggedRow) {
  file("sites.csv",
       "\"site, name\",level,flow\r\n"
       "\"Lake \"\"A\"\"\",1.5,10\r\n"
       "\"two\r\nlines\",2.5\r\n"
       "C,3.5,30,99\r\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Snap box}"), 0);
  EXPECT_TRUE(shows("box", 4, " sites.csv: 4 Columns ")) << row("box", 4);
  EXPECT_TRUE(shows("box", 7, "site, name                           3         3  no numbers  ")) << row("box", 7);
  EXPECT_TRUE(shows("box", 8, "level                                3         0")) << row("box", 8);
  EXPECT_TRUE(shows("box", 9, "flow                                 3         1")) << row("box", 9);
  EXPECT_TRUE(shows("box", 10, "column 4                             3         2")) << row("box", 10);
  EXPECT_EQ(cell_attr("box", 10, 11), "18");  // 1 value, 2 missing: cannot be chosen
}

TEST_F(TableRun, ATableOfTextOnlySaysThereIsNothingToChoose) {
  file("names.tab", "name\tplace\nA\tx\nB\ty\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Snap box}{Enter}{Esc}{Snap back}G{Snap still}"), 0);
  EXPECT_TRUE(shows("box", 21, "No column of this table holds numbers: nothing to choose.")) << row("box", 21);
  EXPECT_EQ(cell_attr("box", 7, 11), "18");
  EXPECT_EQ(cell_attr("box", 8, 11), "18");
  // Nothing was chosen, so G does nothing.
  EXPECT_EQ(row("back", 25).substr(0, 7), "       ");
  EXPECT_TRUE(shows("still", 1, " 1 Files on Drive B: With Prefix *.*")) << row("still", 1);
}

TEST_F(TableRun, SixColumnsOfOneTableAtOnceAndASeventhRefused) {
  std::string t = "a,b,c,d,e,f,g\n";
  for (int r = 1; r <= 20; ++r) {
    for (int c = 1; c <= 7; ++c) t += std::to_string(r * c) + (c < 7 ? "," : "\n");
  }
  file("wide.csv", t);
  ASSERT_EQ(run("I{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Snap six}{Enter}{Esc}G{Snap titles}x{Snap graph}"),
            0);
  EXPECT_EQ(row("six", 25).substr(0, 7), "6 Files");
  EXPECT_EQ(cell_attr("six", 13, 11), "CE");  // the pointer stayed on g
  EXPECT_EQ(trimmed("titles", 5), "B:wide.csv");
  EXPECT_EQ(trimmed("titles", 6), "a");
  EXPECT_EQ(trimmed("titles", 21), "f");
  EXPECT_EQ(trimmed("titles", 22), "WIDE.CSV column 6 of 7, 20 values, 0 missing");
}

TEST_F(TableRun, TableColumnsAndSeriesFilesAreChosenTogether) {
  file("co2.csv", co2_csv);
  file("rain.dat", "Rainfall\r\n3\r\n4\r\n5\r\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Enter}{Esc}{Right}{Enter}G{Snap titles}x{Alt+A}G{Snap stats}"), 0);
  EXPECT_EQ(trimmed("titles", 10), "co2");
  EXPECT_EQ(trimmed("titles", 15), "B:rain.dat");
  EXPECT_EQ(trimmed("titles", 16), "Rainfall");
  EXPECT_TRUE(shows("stats", 6, " co2:")) << row("stats", 6);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A series file that fails on an item: the report keeps its text and names the file, the line
// and the item below it; the stderr line of --error-status carries the same.
TEST_F(TableRun, AnItemThatIsNoNumberIsReportedWithItsFileLineAndItem) {
  file("co2.dat", "CO2 weekly\r\n315.7\r\n316.1, 316.4\r\n\r\nNA\r\n317\r\n");
  ASSERT_EQ(run_tracevue(dir.path(), "I{Enter}{Enter}Gx{Snap report}", "--error-status --drive B=" + data().string()), 5);
  EXPECT_TRUE(shows("report", 10, "TRACEVUE Analysis Error # 13")) << row("report", 10);
  EXPECT_EQ(row("report", 12).substr(27, 25), "TRACEVUE Irregular Error.");
  EXPECT_TRUE(shows("report", 14, "Please Note Circumstances of Error and Contact the Author.")) << row("report", 14);
  EXPECT_EQ(trimmed("report", 17), "   B:CO2.DAT line 5: \"NA\" is not a number; a .CSV file may hold missing values");
  EXPECT_EQ(cell_attr("report", 17, 10), "1F");
  EXPECT_EQ(dir.read("stderr.txt"),
            "tracevue: error 13 (Irregular Error): B:CO2.DAT line 5: \"NA\" is not a number; a .CSV file may hold "
            "missing values\n");
}

// Past the offset the reading fails on the item it reaches, not on an earlier one it skipped.
TEST_F(TableRun, AnItemBeyondSingleRangeAfterTheOffsetIsNamed) {
  const std::string par = " 3 \r\n 4 \r\n 2 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";
  write_start_files(dir, par);
  file("big.dat", "x\n1\n2\n3\n4e39\n");
  ASSERT_EQ(run("I{Enter}{Enter}G{Snap report}"), 0);
  EXPECT_TRUE(shows("report", 10, "TRACEVUE Analysis Error # 6")) << row("report", 10);
  EXPECT_TRUE(shows("report", 17, "B:BIG.DAT line 5: \"4e39\" is beyond the single-precision range of 3.4E+38"))
      << row("report", 17);
}

}  // namespace
}  // namespace tv::test
