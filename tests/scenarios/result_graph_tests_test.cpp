// The tests and intervals on the result graphs through the whole program: the first 64 yearly
// sunspot numbers, their autocorrelogram with Ljung-Box and the partial autocorrelations, a
// Parzen-smoothed spectrum's interval and the raw spectrum's cumulative periodogram, each
// against statsmodels, scipy and numpy values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_reader.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode 3, N = 64, offset 0, one title line, raw periodograms.
const char* const sunspot_par =
    " 3 \r\n 64 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

struct SunspotGraphs : ::testing::Test {
  TempDir dir;
  // From the menu to the graph of SUNSPOT.DAT (past its title lines), then the keys.
  void run(const std::string& keys) {
    write_start_files(dir, sunspot_par);
    std::filesystem::create_directories(dir.path() / "data");
    std::filesystem::copy_file(std::filesystem::path(TRACEVUE_SOURCE_DIR) / "examples" / "SUNSPOT.DAT",
                               dir.path() / "data" / "SUNSPOT.DAT");
    ASSERT_EQ(run_tracevue(dir.path(), "I{Enter}{Enter}G{Enter}" + keys,
                           "--dump " + (dir.path() / "dump").string() + " --drive B=" + (dir.path() / "data").string()),
              0);
  }
  std::string row(const std::string& snap, int r) const { return dump_line(dir.path(), snap + ".txt", r); }
  double number(const std::string& snap, int r, int col, int width) const {
    return std::stod(row(snap, r).substr(static_cast<size_t>(col - 1), static_cast<size_t>(width)));
  }
  IndexedImage image(const std::string& snap) const { return read_indexed_png(dir.path() / "dump" / (snap + ".png")); }
};

// statsmodels: acf(x)[2] = 0.44330393, acorr_ljungbox(x, lags=[2]) = 57.209488 with p 3.8e-13,
// pacf(x, method='ldb')[2] = -0.60699045.
TEST_F(SunspotGraphs, TheAutocorrelogramGivesLjungBoxAtTheCursorAndSwitchesToThePartialOnes) {
  run("{Alt+A}AG{Right}{Right}{Right}{Snap acf}A{Right}{Right}{Right}{Snap pacf}{End}{Snap options}");
  EXPECT_NE(row("acf", 21).find("Value:       0.4433"), std::string::npos) << row("acf", 21);
  EXPECT_EQ(row("acf", 22).substr(6, 12), "Ljung-Box Q:");
  EXPECT_NEAR(number("acf", 22, 20, 11), 57.209488, 1e-3);
  EXPECT_EQ(row("acf", 22).substr(32, 15), "p-value: 0.0000");
  EXPECT_EQ(row("acf", 24).substr(21, 28), "(A) Partial Auto-Correlation");

  EXPECT_NE(row("pacf", 3).find("Partial Auto-Correlation"), std::string::npos) << row("pacf", 3);
  EXPECT_NE(row("pacf", 21).find("Value:      -0.6070"), std::string::npos) << row("pacf", 21);
  EXPECT_NEAR(number("pacf", 22, 20, 11), 57.209488, 1e-3);
  // Lag 2's bar (x 83) reaches down to row 146 + 60.7 as a partial autocorrelation; as an
  // autocorrelation it stands above the zero line.
  const IndexedImage acf = image("acf"), pacf = image("pacf");
  ASSERT_EQ(pacf.height, 350);
  EXPECT_EQ(pacf.at(83, 200), 10);
  EXPECT_EQ(acf.at(83, 200), 0);
  EXPECT_EQ(acf.at(83, 110), 10);
  EXPECT_NE(row("options", 8).find(" Analysis Output Options "), std::string::npos);
}

// Parzen, span 5, two passes: weights (1, 4, 1) / 6 convolved once with themselves, nu = 2 / sum
// c^2 = 5.709251; scipy.stats.chi2 for the ordinate S = 452.6955 at index 10.
TEST_F(SunspotGraphs, ASmoothedSpectrumsIntervalIsReadOutAtTheCursor) {
  run("{Alt+A}S45{Enter}2{Enter}G+I{Right}{Ctrl+Right}{Snap power}+{Snap magnitude}");
  EXPECT_NE(row("power", 2).find("Parzen Window (5) * 2 Pass"), std::string::npos) << row("power", 2);
  EXPECT_NE(row("power", 21).find("Value:     452.6955"), std::string::npos) << row("power", 21);
  EXPECT_EQ(row("power", 22).substr(6, 10), "95% Lower:");
  EXPECT_NEAR(number("power", 22, 20, 11), 184.802935, 1e-3);
  EXPECT_NEAR(number("power", 22, 40, 11), 2320.079851, 2e-3);
  // The band stays on for the magnitude graph: the square roots of the same bounds, the
  // cursor gone with the graph.
  EXPECT_NE(row("magnitude", 3).find("Auto Magnitude Spectrum"), std::string::npos);
  EXPECT_EQ(row("magnitude", 24).substr(21, 16), "(I) 95% Interval");
  // Somewhere on the graph the band's colour, dotted over the bars.
  const IndexedImage magnitude = image("magnitude");
  int dots = 0;
  for (int y = 46; y <= 246; ++y)
    for (int x = 67; x <= 591; ++x) dots += magnitude.at(x, y) == 6;
  EXPECT_GT(dots, 100);
}

// numpy: C(6) = 0.89238738 of |fft(x)|^2 over 1 .. 32; the band 6/32 -+ 0.237949.
TEST_F(SunspotGraphs, TheRawSpectrumsCumulativePeriodogramLeavesItsWhiteNoiseBand) {
  run("{Alt+A}S{Enter}GC{Right}{Ctrl+Right}{Left}{Left}{Left}{Left}{Snap cumulative}");
  EXPECT_NE(row("cumulative", 3).find("Cumulative Periodogram"), std::string::npos) << row("cumulative", 3);
  EXPECT_NE(row("cumulative", 21).find("Value:       0.8924"), std::string::npos) << row("cumulative", 21);
  EXPECT_NEAR(number("cumulative", 22, 20, 11), 0.1875 - 0.2379491924491654, 1e-4);
  EXPECT_NEAR(number("cumulative", 22, 40, 11), 0.1875 + 0.2379491924491654, 1e-4);
}

}  // namespace
}  // namespace tv::test
