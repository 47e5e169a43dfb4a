// The largest block a parameter file can ask for: N = 16384 points a file, drawn 32 to a
// column, and every analysis run on the whole block, with its files written in full.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/png_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

constexpr int n = 16384;

// Display mode 3, N = 16384, offset 0, scale 1, ASCII files without header lines, raw periodograms.
const char* const largest_par =
    " 3 \r\n 16384 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

// A fixed noise in [-1, 1), so the spectra have no empty frequency.
struct Noise {
  uint32_t state = 12345;
  double next() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
  }
};

std::string values(double (*value)(int, Noise&)) {
  Noise noise;
  std::string out;
  char line[32];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%.4f\r\n", value(i, noise));
    out += line;
  }
  return out;
}

// 50 with noise too small to move a pixel, and 100 at the last point; then a slow cosine about 20.
double first_series(int i, Noise& noise) { return i == n ? 100 : 50 + 0.3 * noise.next(); }
double second_series(int i, Noise& noise) { return 20 + 0.4 * std::cos(2 * M_PI * i / 64) + 0.05 * noise.next(); }

struct LargestBlock : ::testing::Test {
  TempDir dir;
  std::filesystem::path data() const { return dir.path() / "data"; }
  void SetUp() override {
    write_start_files(dir, largest_par);
    std::filesystem::create_directories(data());
    dir.write("data/BIGA.DAT", values(first_series));
    dir.write("data/BIGB.DAT", values(second_series));
  }
  // Both files graphed, then keys on the graph screen.
  int run(const std::string& keys) {
    return run_tracevue(dir.path(), "I{Enter}{Enter}{Enter}G" + keys, "--drive B=" + data().string());
  }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
  bool shows(const std::string& snap, int row, const std::string& t) { return text(snap, row).find(t) != std::string::npos; }
  IndexedImage image_of(const std::string& snap) { return read_indexed_png(dir.path() / "dump" / (snap + ".png")); }
  // The one results file with this extension in the data directory.
  std::string written(const std::string& extension) {
    std::string found;
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(data()))
      if (e.path().extension() == extension) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        found = s.str();
        ++count;
      }
    EXPECT_EQ(count, 1) << extension;
    return found;
  }
};

// The row of each index 0 .. 8192 and none beyond, in a spectral results file.
void expect_every_frequency(const std::string& file) {
  EXPECT_NE(file.find("16384 Pts from Pt 1 to 16384\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n0     0.0000"), std::string::npos);
  EXPECT_NE(file.find("\r\n4096  0.2500     4.0000"), std::string::npos);
  EXPECT_NE(file.find("\r\n8192  0.5000     2.0000"), std::string::npos);
  EXPECT_EQ(file.find("\r\n8193 "), std::string::npos);
}

TEST_F(LargestBlock, TheGraphDrawsEverySixteenThousandPoints) {
  ASSERT_EQ(run("{Snap graph}{Alt+A}{Snap menu}"), 0);
  EXPECT_EQ(text("graph", 30).substr(0, 10), " N: 16384 ");
  EXPECT_TRUE(shows("graph", 8, "\u256B"));  // points share columns
  const IndexedImage png = image_of("graph");
  ASSERT_EQ(png.height, 480);
  // 512 columns of 32 points from x = 104; a point k of its group is drawn k rows lower, so the
  // 50s of file 1 (zero line 158) fill rows 108 .. 139 of every column.
  int lit = 0;
  for (int x = 88; x <= 623; ++x) lit += png.at(x, 120) == 10;  // left of the marks in column 79
  EXPECT_EQ(lit, 512);
  EXPECT_EQ(png.at(104, 108), 10);
  EXPECT_EQ(png.at(104, 139), 10);
  // The last column: point 16383 (k = 30) at row 138, point 16384 = 100 (k = 31) at row 89.
  EXPECT_EQ(png.at(615, 138), 10);
  EXPECT_EQ(png.at(615, 139), 0);
  EXPECT_EQ(png.at(615, 89), 10);
  EXPECT_EQ(png.at(616, 120), 0);
  EXPECT_TRUE(shows("menu", 2, "16384 Pts from Pt 1\u2192 16384")) << text("menu", 2);
}

TEST_F(LargestBlock, AutoSpectraTransformSixteenThousandPointsAndWriteEveryFrequency) {
  ASSERT_EQ(run("{Alt+A}SA1{Enter}{Snap options}W{Enter}B{Enter}W{Snap written}"), 0);
  EXPECT_TRUE(shows("options", 10, "(D) Display Spectra On-Screen")) << text("options", 10);
  EXPECT_TRUE(shows("written", 25, "Press Any Key")) << text("written", 25);
  expect_every_frequency(written(".ASP"));
}

TEST_F(LargestBlock, CrossSpectraRunOnBothBlocksAndWriteEveryFrequency) {
  ASSERT_EQ(run("{Alt+A}SC{Enter}{Enter}{Snap options}WCS{Enter}B{Enter}W{Snap written}"), 0);
  EXPECT_TRUE(shows("options", 10, "(D) Display Spectra On-Screen")) << text("options", 10);
  const std::string cross = written(".CSP");
  EXPECT_NE(cross.find("biga.dat w/ bigb.dat\r\n"), std::string::npos);
  expect_every_frequency(cross);
  for (const char* name : {"CS1.ASP", "CS2.ASP"}) EXPECT_TRUE(std::filesystem::exists(data() / name)) << name;
}

TEST_F(LargestBlock, CorrelationsRunOverEveryLag) {
  ASSERT_EQ(run("{Alt+A}C{Snap cross}WXCOR{Enter}B{Enter}W{Snap written}"), 0);
  EXPECT_TRUE(shows("cross", 10, "(D) Display Correlations On-Screen")) << text("cross", 10);
  const std::string cross = written(".CCO");
  EXPECT_NE(cross.find("\r\n-8192 "), std::string::npos);
  EXPECT_NE(cross.find("\r\n 8192 "), std::string::npos);
  EXPECT_EQ(cross.find("\r\n 8193 "), std::string::npos);

  ASSERT_EQ(run("{Alt+A}A1{Snap auto}"), 0);
  EXPECT_TRUE(shows("auto", 10, "(D) Display Correlations On-Screen")) << text("auto", 10);
}

TEST_F(LargestBlock, StatisticsAndMomentsRunOnTheWholeBlock) {
  ASSERT_EQ(run("{Alt+A}G{Snap stats}{End}{Snap pearson}"), 0);
  EXPECT_TRUE(shows("stats", 2, "16384 Pts from Pt 1")) << text("stats", 2);
  EXPECT_TRUE(shows("stats", 7, "Mean =")) << text("stats", 7);
  EXPECT_TRUE(shows("pearson", 8, " Pearson Correlations: r (16384) ")) << text("pearson", 8);

  ASSERT_EQ(run("{Alt+A}T1{Enter}AX{Snap moments}"), 0);
  EXPECT_TRUE(shows("moments", 11, "(D) Display Moments On-Screen")) << text("moments", 11);
}

}  // namespace
}  // namespace tv::test
