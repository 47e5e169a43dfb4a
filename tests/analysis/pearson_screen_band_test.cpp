// The Pearson screen of the general statistics stands on a blue band from row 8 to the row
// below the last file's correlations, on the grey screen.
#include <gtest/gtest.h>

#include "analysis/general_statistics.hpp"
#include "analysis/analysis_screen.hpp"
#include "support/loaded_block.hpp"

namespace tv::test {
namespace {

TEST(PearsonScreenBand, RunsFromRow8ToTheRowBelowTheLastFile) {
  for (const int files : {2, 3}) {
    std::vector<std::vector<float>> blocks;
    for (int f = 1; f <= files; ++f) blocks.push_back({3, 1, 4, 1, 5, 9.0f + static_cast<float>(f), 2, 6});
    AnalysisOf a(blocks, "{End}");
    a.p().analysis.analysis_kind = AnalysisKind::statistics;
    a.m.run([&] { general_statistics(a.p()); });
    ASSERT_EQ(a.text(8, 26, 22), " Pearson Correlations:") << files;
    for (int row = 8; row <= files + 11; ++row) EXPECT_EQ(a.attr(row, 78), 30) << files << " files, row " << row;
    EXPECT_EQ(a.attr(files + 12, 78), 7) << files;
  }
}

}  // namespace
}  // namespace tv::test
