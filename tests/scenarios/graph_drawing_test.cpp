// The graph screen drawn through the whole program: the directory routine's G, the drawing,
// and what the screen dumps show of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode, N and offset as given; scale 1, ASCII files without header lines.
std::string par(int mode, int n, int offset, const char* scale = "1") {
  return " " + std::to_string(mode) + " \r\n " + std::to_string(n) + " \r\n " + std::to_string(offset) + " \r\n " + scale +
         " \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";
}

std::string values(int first, int last) {
  std::string out;
  for (int v = first; v <= last; ++v) out += std::to_string(v % 50) + "\r\n";
  return out;
}

struct GraphRun : ::testing::Test {
  TempDir dir;
  std::filesystem::path data() const { return dir.path() / "data"; }
  void start(const std::string& parameters) {
    write_start_files(dir, parameters);
    std::filesystem::create_directories(data());
  }
  void series(const std::string& name, const std::string& bytes) { dir.write("data/" + name, bytes); }
  int run(const std::string& script) { return run_tracevue(dir.path(), script, "--drive B=" + data().string()); }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
  // Columns col .. col + length - 1 of a dumped row (UTF-8, one character a column).
  std::string cells(const std::string& snap, int row, int col, int length) {
    const std::string line = text(snap, row);
    std::string out;
    int c = 1;
    for (size_t i = 0; i < line.size(); ++c) {
      size_t len = 1;
      const auto b = static_cast<unsigned char>(line[i]);
      if (b >= 0xF0) len = 4; else if (b >= 0xE0) len = 3; else if (b >= 0xC0) len = 2;
      if (c >= col && c < col + length) out += line.substr(i, len);
      i += len;
    }
    return out;
  }
  IndexedImage image(const std::string& snap) { return read_indexed_png(dir.path() / "dump" / (snap + ".png")); }
};

TEST_F(GraphRun, OneFileInModeZero) {
  start(par(0, 512, 0));
  std::string v;
  for (int i = 0; i < 512; ++i) v += "10\r\n";
  series("DATA.TXT", v);
  ASSERT_EQ(run("I{Enter}{Enter}G{Snap graph}"), 0);
  EXPECT_EQ(cells("graph", 13, 1, 5), "data ");
  EXPECT_EQ(cells("graph", 14, 1, 5), ".txt ");
  EXPECT_EQ(cells("graph", 25, 1, 11), " N: 512    ");
  const IndexedImage png = image("graph");
  ASSERT_EQ(png.height, 200);
  for (int x = 72; x <= 81; ++x) EXPECT_EQ(png.at(x, 99), 1) << x;
  EXPECT_EQ(png.at(300, 190), 1);
  int lit = 0;
  for (int x = 88; x <= 620; ++x) lit += png.at(x, 89) != 0;
  EXPECT_EQ(lit, 512);
  EXPECT_EQ(png.at(105, 89), 1);
  EXPECT_EQ(png.at(616, 89), 1);
  EXPECT_EQ(png.at(617, 89), 0);
}

TEST_F(GraphRun, ModeThreeStatusRowAndZeroLine) {
  start(par(3, 256, 0));
  series("A.DAT", values(1, 300));
  ASSERT_EQ(run("I{Enter}{Enter}G{Snap graph}"), 0);
  EXPECT_EQ(cells("graph", 30, 1, 11), " N: 256    ");
  const IndexedImage png = image("graph");
  ASSERT_EQ(png.height, 480);
  EXPECT_EQ(png.at(72, 238), 10);
  EXPECT_EQ(png.at(105, 237), 10);  // value 1
  EXPECT_EQ(png.at(106, 236), 0);
  EXPECT_EQ(png.at(107, 236), 10);  // value 2, every second column
  EXPECT_EQ(cells("graph", 14, 79, 1), "\u2192");  // more data beyond the window
}

TEST_F(GraphRun, EscWhileSkippingThenEndReadsAgain) {
  start(par(0, 512, 100));
  series("A.DAT", values(1, 1000));
  ASSERT_EQ(run("I{Enter}{Enter}G{Busy {Esc}}{Snap stopped}{End}{Snap again}"), 0);
  EXPECT_EQ(cells("stopped", 12, 30, 24), "Graphing Interrupted ...");
  EXPECT_EQ(cells("stopped", 23, 13, 33), "Modify or Type 'End' to Re-Graph:");
  EXPECT_EQ(text("again", 12).find("Graphing"), std::string::npos);
  EXPECT_EQ(cells("again", 25, 1, 22), " N: 512    Offset: 100");
  const IndexedImage png = image("again");
  EXPECT_EQ(png.at(105, 99 - 1), 1);  // point 1 is value 101, shown as 101 % 50 = 1
}

TEST_F(GraphRun, EscWhileReadingShowsTheMessageHigher) {
  start(par(1, 512, 0));
  series("A.DAT", values(1, 1000));
  ASSERT_EQ(run("I{Enter}{Enter}G{Busy {Esc}}{Snap stopped}"), 0);
  EXPECT_EQ(cells("stopped", 2, 13, 24), "Graphing Interrupted ...");
  EXPECT_EQ(cells("stopped", 23, 13, 16), "Modify or Type '");
}

TEST_F(GraphRun, AutomaticScalingDrawsTheSecondTimeAtScaleTwo) {
  start(par(0, 512, 0, "0"));
  std::string v;
  for (int i = 1; i <= 512; ++i) v += i == 200 ? "7\r\n" : "0\r\n";
  series("PEAK.DAT", v);
  ASSERT_EQ(run("I{Enter}{Enter}G{Snap graph}"), 0);
  EXPECT_EQ(cells("graph", 25, 26, 10), "Scale: x2 ");
  const IndexedImage png = image("graph");
  EXPECT_EQ(png.at(304, 99 - 14), 1);
  EXPECT_EQ(png.at(304, 99 - 7), 0);
}

}  // namespace
}  // namespace tv::test
