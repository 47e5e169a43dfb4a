// The graph screen's keys through the whole program: the prompts, paging, the cursor window,
// the help screens and the way back to the directory routine, as the screen dumps show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/png_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode and N as given, offset 0, scale 1, ASCII files without header lines.
std::string par(int mode, int n) {
  return " " + std::to_string(mode) + " \r\n " + std::to_string(n) +
         " \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";
}

// Point i holds i / 100, so a read-out tells which point of the file it shows.
std::string numbered_points(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += std::to_string(i / 100.0) + "\r\n";
  return out;
}

struct GraphCommands : ::testing::Test {
  TempDir dir;
  void start(int mode, int n, int count = 1024) {
    write_start_files(dir, par(mode, n));
    std::filesystem::create_directories(dir.path() / "data");
    dir.write("data/LEVEL.DAT", numbered_points(count));
  }
  // From the menu into the graph of LEVEL.DAT, then the keys.
  int run(const std::string& keys) {
    return run_tracevue(dir.path(), "I{Enter}{Enter}G" + keys,
                        "--drive B=" + (dir.path() / "data").string() + " --sound-log tones.log");
  }
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  bool shows(const std::string& snap, int r, const std::string& text) { return row(snap, r).find(text) != std::string::npos; }
  int tones() {
    std::ifstream in(dir.path() / "tones.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  IndexedImage image(const std::string& snap) { return read_indexed_png(dir.path() / "dump" / (snap + ".png")); }
};

TEST_F(GraphCommands, BoundPromptRefusesPointThreeAndTakesPointSevenFive) {
  start(3, 512);
  ASSERT_EQ(run("{Alt+F}.3{Enter}{Snap again}.75{Enter}{Snap drawn}"), 0);
  EXPECT_TRUE(shows("again", 15, "HighLt Bound:")) << row("again", 15);
  EXPECT_TRUE(shows("drawn", 30, "Bd:.75")) << row("drawn", 30);
  EXPECT_FALSE(shows("drawn", 15, "HighLt Bound:"));
}

TEST_F(GraphCommands, NewOffsetReadsFromTheNextPointAndResetsTheBlock) {
  start(3, 512);
  ASSERT_EQ(run("{Right}{Right}{Right}{F1}{Right}{F2}{Snap marked}{Alt+O}100{Enter}{Right}{Snap moved}"), 0);
  EXPECT_TRUE(shows("marked", 2, "3    → 6")) << row("marked", 2);
  EXPECT_TRUE(shows("moved", 30, "Offset: 100")) << row("moved", 30);
  EXPECT_TRUE(shows("moved", 30, "Pt 101")) << row("moved", 30);
  EXPECT_TRUE(shows("moved", 13, "  +1.01")) << row("moved", 13);
  EXPECT_EQ(row("moved", 2).substr(0, 10), std::string(10, ' '));
}

TEST_F(GraphCommands, PagingShowsTheOffsetAtOnceAndEndDrawsFromThere) {
  start(3, 512);
  ASSERT_EQ(run("{PgUp}{PgUp}{Snap paged}{End}{Right}{Snap drawn}"), 0);
  EXPECT_TRUE(shows("paged", 30, "Offset: 128")) << row("paged", 30);
  EXPECT_TRUE(shows("drawn", 30, "Pt 129")) << row("drawn", 30);
  EXPECT_TRUE(shows("drawn", 13, "  +1.29")) << row("drawn", 13);
}

TEST_F(GraphCommands, PointsPromptRedrawsWithTheNewN) {
  start(3, 512);
  ASSERT_EQ(run("{Alt+N}5{Enter}{Snap drawn}"), 0);
  EXPECT_TRUE(shows("drawn", 30, "N: 8 ")) << row("drawn", 30);
}

TEST_F(GraphCommands, AfterAltEqualsNoToneEndsAReading) {
  start(3, 512);
  ASSERT_EQ(run("{Alt+=}{Snap drawn}"), 0);
  EXPECT_TRUE(shows("drawn", 30, "Offset: 1 ")) << row("drawn", 30);
  EXPECT_EQ(tones(), 1);  // the first reading's only
}

TEST_F(GraphCommands, F2RedrawsWithThePointsOutsideTheBlockInGrey) {
  start(3, 512);
  ASSERT_EQ(run("{Right}{Right}{Right}{Right}{Right}{F1}{Right}{Right}{Right}{Right}{F2}{Snap block}"), 0);
  const IndexedImage png = image("block");
  // Point i is drawn at column 104 + i, rows 238 - round(i / 100).
  EXPECT_EQ(png.at(104 + 2, 238), 7);
  EXPECT_EQ(png.at(104 + 6, 238), 10);
  EXPECT_EQ(png.at(104 + 200, 236), 7);
}

TEST_F(GraphCommands, HelpFromTheGraphStartsAtPageTwoAndEndReturnsToTheGraph) {
  start(3, 512);
  ASSERT_EQ(run("H{Snap help}{End}{Snap back}"), 0);
  EXPECT_TRUE(shows("help", 25, "Prev (1)")) << row("help", 25);
  EXPECT_TRUE(shows("back", 30, "N: 512")) << row("back", 30);
}

TEST_F(GraphCommands, EscLeadsToTheDirectoryAndBackToANewGraphOrToTheMenu) {
  start(3, 512);
  ASSERT_EQ(run("{Esc}{Snap directory}{Enter}{Enter}G{Snap graph}{Esc}{F1}{Snap menu}"), 0);
  EXPECT_TRUE(shows("directory", 1, "TRACEVUE Directory Routine")) << row("directory", 1);
  EXPECT_TRUE(shows("graph", 30, "N: 512")) << row("graph", 30);
  EXPECT_EQ(row("menu", 1).substr(0, 16), "Program TRACEVUE");
}

TEST_F(GraphCommands, AltPPrintsTheGraphAndTheScreenStaysForTheNextKey) {
  start(3, 512);
  ASSERT_EQ(run("{Alt+P}Y{Snap printed}"), 0);
  EXPECT_GT(std::filesystem::file_size(dir.path() / "printer.prn"), 1000u);
  EXPECT_TRUE(shows("printed", 30, "N: 512")) << row("printed", 30);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Alt A opens the Analysis Menu over the block and End there draws the graph again; Alt W asks
// for the sample blocks' file name and, written, reads the files again for a new graph run.
TEST_F(GraphCommands, AltAOpensTheAnalysisMenuAndAltWWritesTheBlock) {
  start(3, 512, 600);
  ASSERT_EQ(run("{Alt+A}{Snap menu}{End}{Snap graph}{Alt+W}{Snap writer}RUN{Enter}B{Enter}W{Wait 30}{Space}{Snap after}"), 0);
  EXPECT_TRUE(shows("menu", 1, " TRACEVUE Analysis Menu ")) << row("menu", 1);
  EXPECT_TRUE(shows("graph", 30, " N: 512")) << row("graph", 30);
  EXPECT_TRUE(shows("writer", 1, " Write the Sample Block Selected with the Cursor Window to Disk ")) << row("writer", 1);
  const std::string written = dir.read("data/RUN.DAT");
  EXPECT_NE(written.find("\r\n"), std::string::npos);
  EXPECT_TRUE(shows("after", 30, " N: 512")) << row("after", 30);
}

}  // namespace
}  // namespace tv::test
