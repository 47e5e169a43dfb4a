// The Analysis Menu: its screen, its keys and their conditions, and the way back to the graph.
#include "analysis/analysis_menu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analysis/analysis_screen.hpp"
#include "analysis/output_options.hpp"
#include "analysis/select_series.hpp"
#include "support/named_case.hpp"
#include "support/loaded_block.hpp"

namespace tv::test {
namespace {

TEST(AnalysisMenu, ShowsItsTableWithTheKeyLettersHighlighted) {
  AnalysisOf a({ramp(8)}, "");
  a.p().store.help_seen = false;
  a.m.run([&] { analysis_menu(a.p()); });
  EXPECT_EQ(a.text(1, 28, 24), " TRACEVUE Analysis Menu ");
  EXPECT_EQ(a.attr(1, 28), 14);
  EXPECT_EQ(a.text(7, 28, 24), "Press a Highlighted Key:");
  EXPECT_EQ(a.text(10, 14, 19), "(A) Autocorrelation");
  EXPECT_EQ(a.attr(10, 15), 30);
  EXPECT_EQ(a.attr(10, 17), 31);
  EXPECT_EQ(a.text(12, 44, 21), "(S) Spectral Analysis");
  EXPECT_EQ(a.text(14, 23, 33), "(T) Topographic (Moment) Analysis");
  EXPECT_EQ(a.text(19, 24, 31), "(W) Write Sample Values to Disk");
  EXPECT_EQ(a.text(23, 21, 18), " Analysis Memory: ");
  EXPECT_EQ(a.attr(23, 39), 14);
  EXPECT_GT(std::stod(a.text(23, 39, 9)), 0);
  EXPECT_EQ(a.text(23, 39, 9).find('E'), std::string::npos);
  EXPECT_EQ(a.text(23, 48, 12), "Free Bytes \xDF");
  EXPECT_EQ(a.text(25, 66, 15), "End to Re-Graph");
  EXPECT_EQ(a.text(5, 6, 3), "\xDC\xDC\xDC");
  EXPECT_EQ(a.text(12, 5, 1), "\xDD");
  EXPECT_EQ(a.text(12, 75, 1), "\xDE");
  EXPECT_EQ(a.text(3, 1, 2), "\xCD\xCD");
  EXPECT_EQ(a.text(2, 1, 16), "8 Pts from Pt 1\x1A");
  // help_seen 0: the H of "(H) Help" blinks, yellow on blue.
  EXPECT_EQ(a.attr(21, 36), 158);
}

TEST(AnalysisMenu, ClearsEveryResultFlagAndTheGraphMarker) {
  AnalysisOf a({ramp(8)}, "");
  AnalysisArrays& r = a.p().analysis;
  r.acf_done = r.ccf_done = r.auto_spectra_done = r.cross_spectra_done = 1;
  r.moments_done = 1;
  a.m.con->set_marker(graph_active_marker, 1);
  a.m.run([&] { analysis_menu(a.p()); });
  EXPECT_EQ(r.acf_done + r.ccf_done + r.auto_spectra_done + r.cross_spectra_done, 0);
  EXPECT_EQ(r.moments_done, 0);
  EXPECT_EQ(a.m.con->marker(graph_active_marker), 0);
  EXPECT_EQ(a.attr(21, 36), 30);  // help already seen: no blinking
  EXPECT_EQ(a.p().errors.error_handler_in_force, Handler::analysis);
  EXPECT_EQ(a.p().errors.graph_or_analysis, ErrorOrigin::analysis);
}

TEST(AnalysisMenu, EndGoesBackToTheGraphDrawnWithItsFrame) {
  AnalysisOf a({ramp(8)}, "{End}");
  a.p().cursor.keep_mark = true;
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = analysis_menu(a.p()); }));
  EXPECT_EQ(next, Entry::draw_graph);
  EXPECT_TRUE(a.m.con->graphics_mode());
  EXPECT_EQ(a.p().graph.interrupted, 1);
  EXPECT_EQ(a.p().cursor.keep_mark, 0);
  EXPECT_EQ(a.p().errors.graph_or_analysis, ErrorOrigin::graph);
}

// A value no key of the menu sets, to show which keys leave the kind to their analysis.
constexpr auto untouched = static_cast<AnalysisKind>(-1);

struct MenuKeyCase {
  const char* name;
  int files;
  const char* keys;
  Entry next;
  AnalysisKind analysis_kind;
  size_t tones;
};

class MenuKeys : public ::testing::TestWithParam<MenuKeyCase> {};

TEST_P(MenuKeys, LeadWhereTheirConditionsAllow) {
  const MenuKeyCase& c = GetParam();
  std::vector<std::vector<float>> files(static_cast<size_t>(c.files), ramp(8));
  AnalysisOf a(files, c.keys, MachineOptions{.tone_log = true});
  a.p().analysis.analysis_kind = untouched;
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = analysis_menu(a.p()); }));
  EXPECT_EQ(next, c.next);
  EXPECT_EQ(a.p().analysis.analysis_kind, c.analysis_kind);
  EXPECT_EQ(a.m.tones().size(), c.tones);
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisMenu, MenuKeys,
    ::testing::Values(MenuKeyCase{"A_autocorrelation", 1, "A", Entry::autocorrelation, AnalysisKind::autocorrelation, 0},
                      MenuKeyCase{"lower_case_a", 1, "a", Entry::autocorrelation, AnalysisKind::autocorrelation, 0},
                      MenuKeyCase{"C_with_one_file_beeps", 1, "CT", Entry::moment_analysis, AnalysisKind::moments, 1},
                      MenuKeyCase{"C_with_two_files", 2, "c", Entry::cross_correlation, AnalysisKind::cross_correlation, 0},
                      MenuKeyCase{"G_statistics", 1, "G", Entry::general_statistics, AnalysisKind::statistics, 0},
                      MenuKeyCase{"S_spectra_set_their_own_kind", 1, "s", Entry::spectral_analysis, untouched, 0},
                      MenuKeyCase{"D_block_values", 1, "D{End}", Entry::analysis_menu, AnalysisKind::block_values, 0},
                      MenuKeyCase{"W_block_values", 1, "wRUN{Enter}B{Enter}{Esc}", Entry::analysis_menu, AnalysisKind::block_values, 0},
                      MenuKeyCase{"other_keys_beep_extended_ones_do_not", 1, "x1{F1}A", Entry::autocorrelation,
                                  AnalysisKind::autocorrelation, 2}),
    CaseName{});

TEST(AnalysisMenu, WriteBuildsTheBlockText) {
  AnalysisOf a({ramp(8)}, "W");
  a.m.run([&] { analysis_menu(a.p()); });
  EXPECT_EQ(a.p().graph.block_text, "8 Pts from Pt 1 to 8");
}

TEST(AnalysisMenu, HelpStartsAtHelpScreenFourAndBuildsTheMenuAgain) {
  AnalysisOf a({ramp(8)}, "H{Snap help}{End}");
  Entry next{};
  ASSERT_TRUE(a.m.run([&] { next = analysis_menu(a.p()); }));
  EXPECT_EQ(next, Entry::analysis_menu);
  EXPECT_EQ(a.p().menu.help_page, 4);
}

TEST(WaitTicks, EndsAcrossMidnight) {
  AnalysisOf a({ramp(8)}, "", MachineOptions{.clock = HostTime{1988, 5, 1, 86399.9}});
  const uint32_t before = a.m.con->tick_count();
  wait_ticks(*a.m.con, 6);
  EXPECT_LT(a.m.con->tick_count(), before);
}

}  // namespace
}  // namespace tv::test
