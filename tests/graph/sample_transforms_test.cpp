// The sample-block transforms on the graph screen: the values they leave, their refusals, and
// the marks they put on the status line; and the block line they are shown with.
#include "graph/sample_transforms.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graph/graph_drawing.hpp"
#include "support/error_of.hpp"
#include "support/loaded_block.hpp"
#include "support/named_case.hpp"

namespace tv::test {
namespace {

// The graph screen in display mode 3 over a loaded block, read back as values and cells.
struct GraphOf : AnalysisOf {
  explicit GraphOf(const std::vector<std::vector<float>>& files, const std::string& keys = "x",
                   MachineOptions options = {})
      : AnalysisOf(files, keys, options) {
    m.con->set_graphics_mode(3);
  }
  std::vector<float> values(int f) const {
    std::vector<float> v;
    for (int i = 1; i <= m.p->graph.window_end; ++i) v.push_back(m.p->store.series_values(f, i));
    return v;
  }
  // Text on the graphics screen as the dumps read it.
  std::string cells(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length; ++c) {
      const int ch = m.con->gfx().read_cell(row, c).ch;
      s += ch < 0 ? '?' : static_cast<char>(ch);
    }
    return s;
  }
};

// A transform over the parts of the program it works on, as the command loop calls it.
template <void (*transform)(Console&, const Settings&, GraphState&, SeriesStore&)>
void on(Program& p) {
  transform(p.con, p.settings, p.graph, p.store);
}
void standardise(Program& p) { z_scores(p.con, p.settings, p.graph, p.store, p.analysis); }

void expect_near(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "point " << i + 1;
}

TEST(SampleTransforms, MeanDetrendChangesEveryFileOfTheBlock) {
  GraphOf g({{2, 4, 6, 8}, {1, 4, 9, 16}}, "M");
  ASSERT_TRUE(g.m.run([&] { on<detrend>(*g.m.p); }));
  expect_near(g.values(1), {-3, -1, 1, 3});
  expect_near(g.values(2), {-6.5f, -3.5f, 1.5f, 8.5f});
  EXPECT_EQ(g.m.p->graph.transforms.mean_detrended, 1);
}

TEST(SampleTransforms, DetrendPromptThenASecondLinearDetrendOnlyBeeps) {
  GraphOf waiting({{2, 4, 6, 8}}, "");
  EXPECT_FALSE(waiting.m.run([&] { on<detrend>(*waiting.m.p); }));
  EXPECT_EQ(waiting.cells(15, 32, 18), "(L)in (M)n (P)reWh");
  EXPECT_EQ(waiting.cells(14, 30, 1), "\xC9");

  GraphOf g({{2, 4, 6, 8}}, "LL", MachineOptions{.tone_log = true});
  ASSERT_TRUE(g.m.run([&] { on<detrend>(*g.m.p); }));
  expect_near(g.values(1), {5, 5, 5, 5});
  EXPECT_EQ(g.cells(15, 32, 18), std::string(18, ' '));  // the area behind the prompt is back
  EXPECT_EQ(g.m.tones().size(), 0u);
  g.m.p->store.series_values(1, 2) = 9;
  ASSERT_TRUE(g.m.run([&] { on<detrend>(*g.m.p); }));
  EXPECT_EQ(g.values(1)[1], 9);
  EXPECT_EQ(g.m.tones().size(), 1u);
}

TEST(SampleTransforms, LinearDetrendOfOnePointFailsWithTheBlockUnchanged) {
  GraphOf g({{2, 4, 6, 8}}, "L");
  g.m.p->graph.window_start = g.m.p->graph.window_end = 3;
  int error = 0;
  ASSERT_TRUE(g.m.run([&] { error = error_of([&] { on<detrend>(*g.m.p); }); }));
  EXPECT_EQ(error, err::division_by_zero);
  EXPECT_EQ(g.m.p->store.series_values(1, 3), 6);
  EXPECT_EQ(g.m.p->graph.transforms.linear_detrended, 0);
}

TEST(SampleTransforms, HanningPassesShowOnTheStatusLine) {
  GraphOf g({{1, 2, 4, 8}});
  g.m.p->graph.transforms.hanning_passes = 1;
  ASSERT_TRUE(g.m.run([&] { on<hanning>(*g.m.p); }));
  expect_near(g.values(1), {1.5f, 2.25f, 4.5f, 6});
  g.m.p->graph.transforms.hanning_passes = 3;
  ASSERT_TRUE(g.m.run([&] { on<hanning>(*g.m.p); }));
  EXPECT_EQ(g.cells(30, 54, 5), "Han 3");
  EXPECT_EQ(g.cells(30, 64, 10), std::string(10, ' '));

  GraphOf interrupted({{1, 2, 4, 8}});
  interrupted.m.p->graph.interrupted = true;
  ASSERT_TRUE(interrupted.m.run([&] { on<hanning>(*interrupted.m.p); }));
  expect_near(interrupted.values(1), {1, 2, 4, 8});
}

TEST(SampleTransforms, TaperKeysGiveTheirFractionAndText) {
  GraphOf g(std::vector<std::vector<float>>{std::vector<float>(20, 1.0f)}, "2");
  ASSERT_TRUE(g.m.run([&] { on<taper>(*g.m.p); }));
  const std::vector<float> v = g.values(1);
  EXPECT_NEAR(v[0], 0.376f, 5e-4f);
  EXPECT_NEAR(v[1], 0.984f, 5e-4f);
  EXPECT_EQ(v[19], v[0]);
  EXPECT_EQ(v[18], v[1]);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_EQ(g.m.p->graph.transforms.taper_text, "20");
  EXPECT_EQ(g.m.p->graph.transforms.taper_applied, 1);

  GraphOf whole(std::vector<std::vector<float>>{std::vector<float>(5, 1.0f)}, "0");
  ASSERT_TRUE(whole.m.run([&] { on<taper>(*whole.m.p); }));
  EXPECT_EQ(whole.m.p->graph.transforms.taper_text, "100");
  EXPECT_EQ(whole.m.p->graph.transforms.taper_fraction, 1.0f);

  GraphOf waiting(std::vector<std::vector<float>>{std::vector<float>(5, 1.0f)}, "");
  EXPECT_FALSE(waiting.m.run([&] { on<taper>(*waiting.m.p); }));
  EXPECT_EQ(waiting.cells(15, 32, 16), "% Taper (1..0): ");
}

TEST(SampleTransforms, LogMarksTheStatusLineAfterTheScale) {
  GraphOf g({{100, 0.01f, 0, -5}});
  ASSERT_TRUE(g.m.run([&] { on<log_transform>(*g.m.p); }));
  expect_near(g.values(1), {2, -2, 0, 0});
  EXPECT_EQ(g.cells(30, 35, 1), "L");
  EXPECT_EQ(g.m.p->graph.transforms.log_applied, 1);
}

TEST(SampleTransforms, ZScoresOnceGiveMeanZeroAndDeviationOne) {
  GraphOf g({{2, 4, 4, 4, 5, 5, 7, 9}});
  ASSERT_TRUE(g.m.run([&] { standardise(*g.m.p); }));
  std::vector<float> v = g.values(1);
  float sum = 0, sum_sq = 0;
  for (const float x : v) sum += x, sum_sq += x * x;
  EXPECT_NEAR(sum / 8, 0, 1e-6);
  EXPECT_NEAR((sum_sq - sum * sum / 8) / 7, 1, 1e-5);
  EXPECT_EQ(g.cells(30, 36, 1), "Z");
  ASSERT_TRUE(g.m.run([&] { standardise(*g.m.p); }));
  EXPECT_EQ(g.values(1), v);  // once only
}

TEST(SampleTransforms, ZScoresOfAConstantFileFailWithItsValuesKept) {
  GraphOf g({{1, 2, 3}, {5, 5, 5}});
  int error = 0;
  ASSERT_TRUE(g.m.run([&] { error = error_of([&] { standardise(*g.m.p); }); }));
  EXPECT_EQ(error, err::division_by_zero);
  expect_near(g.values(1), {-1, 0, 1});
  expect_near(g.values(2), {5, 5, 5});
  EXPECT_EQ(g.m.p->graph.transforms.zscored, 0);
}

// ---- a file shorter than the block

// The block is 8 points; file 2 holds 5 (1, 4, 9, 16, 25), its points 6-8 being values the
// reading left behind (7). Each transform acts on the points a file holds: file 1 on all 8,
// file 2 on its 5, and file 2's last three stay 7. Expected values from numpy (float64).
struct ShortFileCase {
  const char* name;
  const char* keys;
  void (*transform)(Program&);
  std::vector<float> whole, held;
};
void PrintTo(const ShortFileCase& c, std::ostream* os) { *os << c.name; }

void one_hanning_pass(Program& p) {
  p.graph.transforms.hanning_passes = 1;
  on<hanning>(p);
}

class ShortFileTransform : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortFileTransform, ChangesOnlyThePointsEachFileHolds) {
  const ShortFileCase& c = GetParam();
  GraphOf g({ramp(8), {1, 4, 9, 16, 25, 7, 7, 7}}, c.keys);
  g.m.p->store.points_read(2) = 5;
  ASSERT_TRUE(g.m.run([&] { c.transform(*g.m.p); }));
  expect_near(g.values(1), c.whole);
  std::vector<float> held = c.held;
  held.insert(held.end(), {7, 7, 7});
  expect_near(g.values(2), held);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, ShortFileTransform,
    testing::Values(
        ShortFileCase{"log", "", on<log_transform>,
                      {0, 0.30103f, 0.477121f, 0.60206f, 0.69897f, 0.778151f, 0.845098f, 0.90309f},
                      {0, 0.60206f, 0.954243f, 1.20412f, 1.39794f}},
        ShortFileCase{"hanning", "", one_hanning_pass, {1.5f, 2, 3, 4, 5, 6, 7, 7.5f}, {2.5f, 4.5f, 9.5f, 16.5f, 20.5f}},
        ShortFileCase{"mean_detrend", "M", on<detrend>, {-3.5f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f, 3.5f}, {-10, -7, -2, 5, 14}},
        ShortFileCase{"linear_detrend", "L", on<detrend>, std::vector<float>(8, 4.5f), {13, 10, 9, 10, 13}},
        ShortFileCase{"prewhitening", "P", on<detrend>, std::vector<float>(8, 1), {3, 5, 7, 9, 9}},
        ShortFileCase{"whole_taper", "0", on<taper>,
                      {0.105126f, 0.875324f, 2.42014f, 3.98439f, 4.98049f, 4.84029f, 3.06363f, 0.841006f},
                      {0.376297f, 3.93782f, 9, 15.7513f, 9.40743f}},
        ShortFileCase{"z_scores", "", standardise,
                      {-1.42887f, -1.02062f, -0.612372f, -0.204124f, 0.204124f, 0.612372f, 1.02062f, 1.42887f},
                      {-1.03418f, -0.723923f, -0.206835f, 0.517088f, 1.44785f}}),
    CaseName());

// A file holding one point of the block has no line to remove and one holding none nothing to
// standardise: both are left as they are, the other files transformed and the flag set.
TEST(SampleTransforms, FilesHoldingOneOrNoPointOfTheBlockAreLeftAsTheyAre) {
  GraphOf lines({ramp(4), {9, 7, 7, 7}}, "L");
  lines.m.p->store.points_read(2) = 1;
  ASSERT_TRUE(lines.m.run([&] { on<detrend>(*lines.m.p); }));
  expect_near(lines.values(1), {2.5f, 2.5f, 2.5f, 2.5f});
  expect_near(lines.values(2), {9, 7, 7, 7});
  EXPECT_EQ(lines.m.p->graph.transforms.linear_detrended, 1);

  GraphOf scores({{1, 2, 3}, {7, 7, 7}});
  scores.m.p->store.points_read(2) = 0;
  ASSERT_TRUE(scores.m.run([&] { standardise(*scores.m.p); }));
  expect_near(scores.values(1), {-1, 0, 1});
  expect_near(scores.values(2), {7, 7, 7});
  EXPECT_EQ(scores.m.p->graph.transforms.zscored, 1);
}

// The block line's warning for fewer than three points reaches the graphics screen as well
// (a result graph's row 1), not only the text screen.
TEST(BlockHeader, TooFewPointsShowsOnTheGraphicsScreenToo) {
  GraphOf g({{1, 2, 3, 4}});
  g.m.p->graph.window_start = 2;
  g.m.p->graph.window_end = 3;
  g.m.p->graph.block_header_row = 1;
  ASSERT_TRUE(g.m.run([&] { show_block_header(g.m.p->con, g.m.p->settings, g.m.p->graph, g.m.p->store); }));
  EXPECT_EQ(g.cells(1, 14, 52), "Too Few Data Points To Calculate Reliable Statistics");
  EXPECT_EQ(g.m.con->gfx().read_cell(1, 14).colour, 12);
}

// The block line names each file holding fewer of its points, as many as fit in the row.
TEST(BlockHeader, NamesTheFilesHoldingFewerPointsWhileTheRowHasRoom) {
  GraphOf g(std::vector<std::vector<float>>(6, ramp(8)));
  for (int f = 1; f <= 6; ++f) {
    g.m.p->store.file_names(f) = "LONGNAM" + std::to_string(f) + ".DAT";
    g.m.p->store.points_read(f) = f + 1;
  }
  g.m.p->store.points_read(4) = 8;  // holds the whole block: not named
  g.m.p->graph.block_header_row = 1;
  ASSERT_TRUE(g.m.run([&] { show_block_header(g.m.p->con, g.m.p->settings, g.m.p->graph, g.m.p->store); }));
  EXPECT_EQ(g.cells(1, 1, 80), "8 Pts from Pt 1\x1A 8\xF9LONGNAM1 2 Pts\xF9LONGNAM2 3 Pts\xF9LONGNAM3 4 Pts"
                               "\xF9LONGNAM5 6 Pts  ");
}

}  // namespace
}  // namespace tv::test
