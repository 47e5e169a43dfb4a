// The spectral analysis through the whole program: from the graph's Alt A and the menu's S to
// the options screen, End during the transform, and a division by zero reported by the analysis
// handler.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode 3, N = 64, offset 0, scale 1, ASCII without headers, raw periodograms.
const char* const spectral_par =
    " 3 \r\n 64 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

std::string cosine_points(float level) {
  std::string out;
  for (int t = 0; t < 64; ++t) out += std::to_string(level + 2 * std::cos(2 * M_PI * 4 * t / 64)) + "\r\n";
  return out;
}

struct SpectralRun : ::testing::Test {
  TempDir dir;
  // Graphs the files (in directory order) and types the keys on the graph screen.
  int run(const std::vector<std::string>& files, const std::string& keys) {
    write_start_files(dir, spectral_par);
    std::filesystem::create_directories(dir.path() / "data");
    std::string pick;
    for (size_t i = 0; i < files.size(); ++i) {
      dir.write("data/S" + std::to_string(i + 1) + ".DAT", files[i]);
      pick += "{Enter}";
    }
    return run_tracevue(dir.path(), "I{Enter}" + pick + "G" + keys, "--drive B=" + (dir.path() / "data").string());
  }
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  bool shows(const std::string& snap, int r, const std::string& text) { return row(snap, r).find(text) != std::string::npos; }
};

TEST_F(SpectralRun, OneFileGoesFromTheMenuThroughTheDialogueToTheOptions) {
  ASSERT_EQ(run({cosine_points(0)}, "{Alt+A}S{Snap dialogue}{Enter}{Snap options}{End}{Snap menu}"), 0);
  EXPECT_TRUE(shows("dialogue", 1, " TRACEVUE Spectral Analysis ")) << row("dialogue", 1);
  EXPECT_TRUE(shows("dialogue", 9, " Specify New Spectral Window ('Enter' to Retain) ")) << row("dialogue", 9);
  EXPECT_TRUE(shows("dialogue", 15, " Raw Periodograms ")) << row("dialogue", 15);
  EXPECT_TRUE(shows("options", 8, " Analysis Output Options ")) << row("options", 8);
  EXPECT_TRUE(shows("options", 10, "(D) Display Spectra On-Screen")) << row("options", 10);
  EXPECT_TRUE(shows("menu", 1, " TRACEVUE Analysis Menu ")) << row("menu", 1);
}

TEST_F(SpectralRun, EndDuringTheTransformStartsAgainFromTheKindChoice) {
  ASSERT_EQ(run({cosine_points(0), cosine_points(1)}, "{Alt+A}SA1{Enter}{Busy {End}}{Snap again}"), 0);
  EXPECT_TRUE(shows("again", 9, " Select Auto- or Cross-Spectral Analysis ")) << row("again", 9);
  EXPECT_TRUE(shows("again", 12, "(A) Auto-Spectra")) << row("again", 12);
}

TEST_F(SpectralRun, ConstantSecondSeriesIsReportedAsADivisionByZero) {
  std::string constant;
  for (int t = 0; t < 64; ++t) constant += "5\r\n";
  ASSERT_EQ(run({cosine_points(0), constant}, "{Alt+A}SC{Enter}{Enter}{Snap report}x{Snap menu}"), 0);
  EXPECT_TRUE(shows("report", 10, "TRACEVUE Analysis Error # 11")) << row("report", 10);
  EXPECT_TRUE(shows("report", 12, "   Division by Zero.")) << row("report", 12);
  EXPECT_TRUE(shows("menu", 1, " TRACEVUE Analysis Menu ")) << row("menu", 1);
}

}  // namespace
}  // namespace tv::test
