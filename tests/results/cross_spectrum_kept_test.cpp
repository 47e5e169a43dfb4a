// Writing cross spectra where a .CSP of the name is already on the disk: the writer asks, and
// "N" keeps the old file byte for byte while the two auto spectra are written.
#include <gtest/gtest.h>

#include <string>

#include "results/results_file.hpp"
#include "support/spectral_arrays.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

TEST(CrossSpectrumKept, NoAtTheQuestionKeepsTheOldCrossSpectrum) {
  TestMachine m(InMemory{}, "EEG{Enter}C{Enter}Wnx");
  Program& p = *m.p;
  p.analysis.analysis_kind = AnalysisKind::cross_spectra;
  p.store.file_count = 2;
  p.store.file_names.dim(0, 10);
  p.store.file_names(1) = "EEG.DAT";
  p.store.file_names(2) = "EMG.DAT";
  p.graph.window_start = 1;
  p.graph.window_end = p.graph.block_length = 4;
  p.graph.block_text = "4 Pts from Pt 1 to 4";
  AnalysisArrays& a = p.analysis;
  a.first_series = 1;
  a.second_series = 2;
  dim_spectral_arrays(a, 4);
  a.smoothed_power(1, 1) = 1;
  const std::string dir = TestMachine::memory_start;
  m.memory->write_file(dir + "/EEG.CSP", "old cross spectrum\r\n");
  ASSERT_TRUE(m.run([&] { write_results_file(p); }));
  EXPECT_EQ(m.memory->read_file(dir + "/EEG.CSP").value_or("<none>"), "old cross spectrum\r\n");
  EXPECT_TRUE(m.memory->read_file(dir + "/EEG1.ASP").has_value());
  EXPECT_TRUE(m.memory->read_file(dir + "/EEG2.ASP").has_value());
}

}  // namespace
}  // namespace tv::test
