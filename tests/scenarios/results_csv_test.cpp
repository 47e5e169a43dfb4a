// The CSVs beside the results files, written through the whole program: SUNSPOT's correlogram
// tests against statsmodels (acf adjusted=False, pacf method='ldb', acorr_ljungbox) and the
// degrees of freedom of a Parzen-smoothed spectrum against the smoothing written out as a dense
// float64 matrix, all held here as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// The rows of a CSV (CR LF each), split at the commas; an empty field is "".
std::vector<std::vector<std::string>> rows_of(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& row : crlf_lines(bytes)) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t comma; (comma = row.find(',', from)) != std::string::npos; from = comma + 1)
      fields.push_back(row.substr(from, comma - from));
    fields.push_back(row.substr(from));
    rows.push_back(fields);
  }
  return rows;
}

struct CsvRun : ::testing::Test {
  TempDir dir;
  // SUNSPOT alone, N = 512 (the file holds 309), one header line, raw periodograms to start.
  void SetUp() override {
    write_start_files(dir);
    dir.write("data/SUNSPOT.DAT", example_bytes("SUNSPOT.DAT"));
  }
  std::vector<std::vector<std::string>> written(const std::string& keys, const std::string& csv) {
    EXPECT_EQ(run_tracevue(dir.path(), "I{Enter}{Enter}Gx{Alt+A}" + keys + "{Enter}B{Enter}Wx",
                           "--drive B=" + (dir.path() / "data").string()),
              0);
    return rows_of(dir.read("data/" + csv));
  }
};

double number(const std::string& field) { return std::stod(field); }

TEST_F(CsvRun, SunspotCorrelogramCarriesItsPartialAutocorrelationsAndLjungBox) {
  const auto rows = written("AW", "SUNSPOT.ACO.csv");
  ASSERT_EQ(rows.size(), 1u + 310u);  // lags 0 .. 309
  EXPECT_EQ(rows[0], (std::vector<std::string>{"lag", "acf", "pacf", "ljung_box_q", "p_value"}));
  struct Lag {
    int k;
    double acf, pacf, q;
  };
  for (const Lag l : {Lag{1, 0.8202012944, 0.8202012944, 209.89836354}, Lag{2, 0.4512684942, -0.6766944172, 273.64400804},
                      Lag{9, 0.4730975330, 0.2460471567, 487.81264368}, Lag{20, 0.2975631952, 0.0014633363, 992.36048334}}) {
    const auto& row = rows[static_cast<size_t>(l.k) + 1];
    EXPECT_EQ(row[0], std::to_string(l.k));
    EXPECT_NEAR(number(row[1]), l.acf, 1e-4) << l.k;
    EXPECT_NEAR(number(row[2]), l.pacf, 1e-4) << l.k;
    EXPECT_NEAR(number(row[3]) / l.q, 1.0, 1e-4) << l.k;
  }
  // The p-values of a series this cyclic lie below the single range: 0, as read back.
  EXPECT_EQ(number(rows[2][4]), 0.0);
  EXPECT_EQ(rows[310][3], "");  // lag N: no Ljung-Box term
}

TEST_F(CsvRun, ParzenSpectrumGetsItsOwnDegreesNearZeroAndNyquist) {
  // Parzen, span 5, two passes.
  const auto rows = written("S45{Enter}2{Enter}W", "SUNSPOT.ASP.csv");
  ASSERT_EQ(rows.size(), 1u + 257u);  // k = 0 .. 256
  EXPECT_EQ(rows[0][10], "dof");
  struct Ordinate {
    size_t k;
    double nu;
  };
  for (const Ordinate o : {Ordinate{0, 2.76923043911}, Ordinate{1, 3.41952465832}, Ordinate{2, 5.51489295959},
                           Ordinate{128, 5.70925042073}, Ordinate{255, 5.28979528777}, Ordinate{256, 4.43835563529}}) {
    const auto& row = rows[o.k + 1];
    EXPECT_NEAR(number(row[10]), o.nu, 1e-6) << o.k;
  }
  // k = 128 under scipy.stats.chi2 at nu = 5.70925042: 0.975 point 13.9854492, 0.025 point 1.11399252.
  const auto& mid = rows[129];
  const double s = number(mid[7]);
  EXPECT_NEAR(number(mid[8]) / (5.70925042073 * s / 13.9854492), 1.0, 1e-5);
  EXPECT_NEAR(number(mid[9]) / (5.70925042073 * s / 1.11399252), 1.0, 1e-5);
  EXPECT_EQ(mid[2], "4");  // period 512 / 128
  EXPECT_EQ(rows[1][2], "");  // index 0 has no period

  // The cumulative periodogram is the running share of the raw power from k = 1, with its band
  // of Stephens' half-width 1.3581 / (sqrt(n) + 0.12 + 0.11 / sqrt(n)) at n = 255 around k / 256.
  double total = 0;
  for (size_t k = 1; k <= 256; ++k) total += number(rows[k + 1][6]);
  ASSERT_GT(total, 0);
  double running = 0;
  const double band = 1.3581 / (std::sqrt(255.0) + 0.12 + 0.11 / std::sqrt(255.0));
  for (size_t k = 1; k <= 256; ++k) {
    running += number(rows[k + 1][6]);
    if (k != 1 && k != 40 && k != 128 && k != 256) continue;
    EXPECT_NEAR(number(rows[k + 1][11]), running / total, 1e-5) << k;
    EXPECT_NEAR(number(rows[k + 1][12]), static_cast<double>(k) / 256 - band, 1e-5) << k;
    EXPECT_NEAR(number(rows[k + 1][13]), static_cast<double>(k) / 256 + band, 1e-5) << k;
  }
  EXPECT_EQ(number(rows[257][11]), 1.0);
}

}  // namespace
}  // namespace tv::test
