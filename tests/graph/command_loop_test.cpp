#include "graph/command_loop.hpp"

#include <gtest/gtest.h>

#include "graph/graph_screen_fixture.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

using test::GraphScreen;
using test::points;

std::vector<float> flat(int n) { return points(n, [](int) { return 0; }); }

TEST(CommandLoop, EnterRepeatsTheCursorMoveAndTheGrid) {
  GraphScreen s("{Right}{Enter}");
  s.graph(512, {flat(512)});
  s.keys();
  EXPECT_EQ(s.p.cursor.cursor_pos, 2);

  GraphScreen plain("");
  plain.graph(512, {flat(512)});
  GraphScreen grid("{Alt+G}{Enter}");
  grid.graph(512, {flat(512)});
  grid.keys();
  EXPECT_EQ(grid.pixels(), plain.pixels());
}

struct MarkKeys {
  const char* name;
  const char* start;
  const char* end;
};
class BlockMarkKeys : public ::testing::TestWithParam<MarkKeys> {};
TEST_P(BlockMarkKeys, MarkTheSampleBlock) {
  GraphScreen s(std::string("{Right}{Right}{Right}") + GetParam().start + "{Right}" + GetParam().end);
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.graph.window_start, 3);
  EXPECT_EQ(s.p.graph.window_end, 6);
}
INSTANTIATE_TEST_SUITE_P(CommandLoop, BlockMarkKeys,
                         ::testing::Values(MarkKeys{"function_keys", "{F1}", "{F2}"},
                                           MarkKeys{"ctrl_d_and_ctrl_f", "{Ctrl+D}", "{Ctrl+F}"}),
                         test::CaseName{});

TEST(CommandLoop, KeysNotInTheTablesSoundTheToneOnlyForExtendedKeys) {
  GraphScreen s("{F5}Q");
  s.graph(512, {flat(512)});
  EXPECT_FALSE(s.keys());
  EXPECT_EQ(s.tones(), 1);
}

struct PointsCase {
  const char* name;
  const char* typed;
  float n;
  int tones;  // refused entries
};
class PointsPrompt : public ::testing::TestWithParam<PointsCase> {};
TEST_P(PointsPrompt, TypedCountBecomesAPowerOfTwo) {
  GraphScreen s(std::string("{Alt+N}") + GetParam().typed);
  s.graph(512, {flat(512)});
  const auto before = s.pixels();
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.settings.points_n, GetParam().n);
  EXPECT_EQ(s.p.store.series_values.hi2(), static_cast<int>(GetParam().n));
  EXPECT_GT(s.p.graph.reread, 0);
  EXPECT_EQ(s.tones(), GetParam().tones);
}
INSTANTIATE_TEST_SUITE_P(CommandLoop, PointsPrompt,
                         ::testing::Values(PointsCase{"five_gives_8", "5{Enter}", 8, 0},
                                           PointsCase{"three_gives_4", "3{Enter}", 4, 0},
                                           PointsCase{"too_many_gives_8192", "9999{Enter}", 8192, 0},
                                           PointsCase{"two_asks_again", "2{Enter}16{Enter}", 16, 1}),
                         test::CaseName{});

TEST(CommandLoop, EmptyEntryKeepsNAndTheGraphWithTheAreaBehindThePromptPutBack) {
  GraphScreen s("{Alt+N}{Enter}");
  s.graph(512, {points(512, [](int i) { return (i % 80) - 40; })});
  const auto before = s.pixels();
  EXPECT_FALSE(s.keys());
  EXPECT_EQ(s.p.settings.points_n, 512);
  EXPECT_EQ(s.p.graph.reread, 0);
  // Row 12 columns 30 .. 51 held the frame; only the status line's N has been written again.
  const auto after = s.pixels();
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(after[static_cast<size_t>(y * 640 + x)], before[static_cast<size_t>(y * 640 + x)]);
  EXPECT_EQ(s.cells(25, 4, 4), " 512");
}

TEST(CommandLoop, BoundPromptAsksAgainBelowOneHalf) {
  GraphScreen s("{Alt+F}.3{Enter}.75{Enter}");
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_FLOAT_EQ(s.p.settings.mark_fraction, 0.75f);
  EXPECT_EQ(s.tones(), 1);
}

TEST(CommandLoop, BoundPromptTakesOneHalfItself) {
  GraphScreen s("{Alt+F}.5{Enter}");
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_FLOAT_EQ(s.p.settings.mark_fraction, 0.5f);
  EXPECT_EQ(s.tones(), 0);
}

TEST(CommandLoop, OffsetPromptEmptyChangesNothingTypedRestartsTheGraph) {
  GraphScreen empty("{Alt+O}{Enter}");
  empty.graph(512, {flat(512)});
  empty.p.settings.plot_offset = 20;
  EXPECT_FALSE(empty.keys());
  EXPECT_EQ(empty.p.settings.plot_offset, 20);

  GraphScreen typed("{Alt+O}100{Enter}");
  typed.graph(512, {flat(512)});
  ASSERT_TRUE(typed.keys());
  EXPECT_EQ(typed.next, Entry::restart_graph);
  EXPECT_EQ(typed.p.settings.plot_offset, 100);
}

TEST(CommandLoop, ScalePromptRedrawsWithTheNewScale) {
  GraphScreen s("{Alt+S}4{Enter}");
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.settings.ordinate_scale, 4);
}

struct PageCase {
  const char* name;
  int from;
  const char* key;
  int to;
};
class Paging : public ::testing::TestWithParam<PageCase> {};
TEST_P(Paging, MovesTheOffsetByAnEighthOfN) {
  GraphScreen s(GetParam().key);
  s.graph(512, {flat(512)});
  s.p.settings.plot_offset = GetParam().from;
  EXPECT_FALSE(s.keys());
  EXPECT_EQ(s.p.settings.plot_offset, GetParam().to);
  EXPECT_EQ(s.p.graph.reread, 1);
  EXPECT_EQ(s.cells(25, 19, 7), " " + std::to_string(GetParam().to) + std::string(6 - std::to_string(GetParam().to).size(), ' '));
}
INSTANTIATE_TEST_SUITE_P(CommandLoop, Paging,
                         ::testing::Values(PageCase{"up_from_100", 100, "{PgUp}", 128},
                                           PageCase{"down_from_100", 100, "{PgDn}", 0},
                                           PageCase{"down_from_0_stays_at_0", 0, "{PgDn}", 0},
                                           PageCase{"up_near_the_top_stops", 98990, "{PgUp}", 99000}),
                         test::CaseName{});

TEST(CommandLoop, PagingAddsUpAndEndThenReadsTheFilesAgain) {
  GraphScreen s("{PgUp}{PgUp}{End}");
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.p.settings.plot_offset, 128);
  EXPECT_EQ(s.next, Entry::restart_graph);

  GraphScreen plain("{End}");
  plain.graph(512, {flat(512)});
  ASSERT_TRUE(plain.keys());
  EXPECT_EQ(plain.next, Entry::draw_graph);
}

TEST(CommandLoop, AltEqualsReadsFromTheNextPointAndSilencesTheTone) {
  GraphScreen s("{Alt+=}");
  s.graph(512, {flat(512)});
  s.p.settings.plot_offset = 100;
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.settings.plot_offset, 101);
  EXPECT_EQ(s.p.graph.reread, 1);
  EXPECT_EQ(s.p.graph.beep_off, 1);
}

TEST(CommandLoop, AltCInDisplayMode0CyclesTheForegroundThroughFifteenValues) {
  std::string keys;
  for (int i = 0; i < 15; ++i) keys += "{Alt+C}";
  for (int presses = 1; presses <= 15; presses += 7) {
    GraphScreen s(keys.substr(0, 7 * static_cast<size_t>(presses)));
    s.graph(512, {flat(512)});
    s.keys();
    EXPECT_EQ(s.p.con.gfx().colour_select(), (1 + presses) % 15) << presses;
  }
}

TEST(CommandLoop, AltCInDisplayMode2ShiftsTheUpperColours) {
  GraphScreen s("{Alt+C}", 2);
  s.graph(512, {flat(512)});
  const auto before = s.p.con.gfx().rgb_palette();
  s.keys();
  const auto after = s.p.con.gfx().rgb_palette();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(after[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
  for (int i = 8; i < 15; ++i) EXPECT_EQ(after[static_cast<size_t>(i)], standard_colours[static_cast<size_t>(i + 1)]);
  EXPECT_EQ(after[15], standard_colours[1]);
}

TEST(CommandLoop, AltCInDisplayMode3ChangesNothing) {
  GraphScreen s("{Alt+C}", 3);
  s.graph(512, {flat(512)});
  const auto before = s.p.con.gfx().rgb_palette();
  s.keys();
  EXPECT_EQ(s.p.con.gfx().rgb_palette(), before);
}

TEST(CommandLoop, AltVShowsAbsoluteValuesAndTwiceTheSignedPictureAgain) {
  const auto wave = points(512, [](int i) { return (i % 40) - 20; });
  GraphScreen plain("");
  plain.graph(512, {wave});
  GraphScreen once("{Alt+V}");
  once.graph(512, {wave});
  once.keys();
  EXPECT_EQ(once.p.settings.absolute_values, 1);
  EXPECT_EQ(once.cells(25, 41, 2), "Ab");
  EXPECT_EQ(once.pixel(105, 99 + 19), 0);  // point 1 is -19
  EXPECT_EQ(once.pixel(105, 99 - 19), 1);
  GraphScreen twice("{Alt+V}{Alt+V}");
  twice.graph(512, {wave});
  twice.keys();
  EXPECT_EQ(twice.p.settings.absolute_values, 0);
  EXPECT_EQ(twice.cells(25, 41, 2), "Sn");
  auto a = twice.pixels(), b = plain.pixels();
  a.resize(640 * 180), b.resize(640 * 180);  // above the status line
  EXPECT_EQ(a, b);
}

TEST(CommandLoop, AltBMarksThePointsBeyondNinetyPercentOfTheBlockRange) {
  const std::vector<float> values = {100, 95, 90, 89, 0, -89, -90, -100};
  GraphScreen s("{Alt+B}", 3);
  s.graph(8, {values});
  s.p.graph.step = 1, s.p.graph.x_ratio = 1;  // one column a point: 105 .. 112
  const auto before = s.pixels();
  s.keys();
  EXPECT_EQ(s.p.cursor.maxmin_shown, 1);
  EXPECT_EQ(s.p.cursor.bounds_shown, 1);
  for (int i = 1; i <= 8; ++i) {
    const int x = 104 + i, y = 238 - static_cast<int>(values[static_cast<size_t>(i - 1)]);
    const bool above = i <= 3, below = i >= 7;
    EXPECT_EQ(s.pixel(x, y - 1) != before[static_cast<size_t>((y - 1) * 640 + x)], above) << i;
    EXPECT_EQ(s.pixel(x, y + 1) != before[static_cast<size_t>((y + 1) * 640 + x)], below) << i;
  }
}

// A parameter file may hold any fraction; the marks take it within 0 .. 1.
TEST(CommandLoop, AltBHoldsAFractionOutsideZeroToOneWithinIt) {
  const std::vector<float> values = {100, 95, 90, 89, 0, -89, -90, -100};
  const auto marked = [&](float fraction) {
    GraphScreen s("{Alt+B}", 3);
    s.graph(8, {values});
    s.p.settings.mark_fraction = fraction;
    s.keys();
    EXPECT_EQ(s.p.settings.mark_fraction, fraction);  // the stored value stays as read
    return s.pixels();
  };
  const auto at_one = marked(1), at_zero = marked(0);
  EXPECT_NE(at_one, at_zero);
  for (const float above : {7.0f, 1e30f}) EXPECT_EQ(marked(above), at_one) << above;
  for (const float below : {-5.0f, -1e30f}) EXPECT_EQ(marked(below), at_zero) << below;
}

TEST(CommandLoop, TheGridDotsAreColourOneInModeZeroAndThreeInTheColourModes) {
  for (const auto& [mode, colour] : {std::pair{0, 1}, std::pair{2, 3}}) {
    GraphScreen plain("", mode);
    plain.graph(512, {flat(512)});
    GraphScreen s("{Alt+G}", mode);
    s.graph(512, {flat(512)});
    s.keys();
    const GraphState& g = s.p.graph;
    const int y = 10 * static_cast<int>(g.tick_first) + g.tick_base;
    for (const int x : {105, 305, 615}) EXPECT_EQ(s.pixel(x, y) ^ plain.pixel(x, y), colour) << mode << " " << x;
  }
}

TEST(CommandLoop, GridExtremesAndBoundsDrawnTwiceLeaveThePixelsAsBefore) {
  for (const char* twice : {"{Alt+G}{Alt+G}", "{Alt+M}{Alt+M}", "{Alt+B}{Alt+B}"}) {
    const auto wave = points(512, [](int i) { return (i % 60) - 25; });
    GraphScreen plain("", 2);
    plain.graph(512, {wave});
    GraphScreen s(twice, 2);
    s.graph(512, {wave});
    GraphScreen once(std::string(twice).substr(0, 7), 2);
    once.graph(512, {wave});
    s.keys();
    once.keys();
    auto a = s.pixels(), b = plain.pixels(), c = once.pixels();
    a.resize(640 * 300), b.resize(640 * 300), c.resize(640 * 300);
    EXPECT_EQ(a, b) << twice;
    EXPECT_NE(c, b) << twice;
  }
}

TEST(CommandLoop, AltMMarksTheBlockMaximumAndMinimum) {
  GraphScreen s("{Alt+M}", 3);
  s.graph(512, {points(512, [](int i) { return i == 10 ? 50 : i == 20 ? -30 : 0; })});
  s.keys();
  const int colour = 10;
  for (int d = 3; d <= 7; ++d) {
    EXPECT_EQ(s.pixel(114, 238 - 50 - d), colour) << d;
    EXPECT_EQ(s.pixel(124, 238 + 30 + d), colour) << d;
  }
  EXPECT_EQ(s.pixel(113, 238 - 50 - 4), colour);
  EXPECT_EQ(s.pixel(115, 238 - 50 - 4), colour);
  EXPECT_EQ(s.pixel(113, 238 - 50 - 5), 0);
}

// A maximum near the top has its mark cut off at the plot's first row: row 0 is the frame's.
TEST(CommandLoop, AltMMarksStopAtThePlotsTopRow) {
  GraphScreen s("{Alt+M}", 3);
  s.graph(512, {points(512, [](int i) { return i == 10 ? 233 : 0; })});
  s.keys();
  EXPECT_EQ(s.pixel(114, 2), 10);
  EXPECT_EQ(s.pixel(114, 1), 10);
  EXPECT_EQ(s.pixel(113, 1), 10);
  EXPECT_EQ(s.pixel(114, 0), 0);
}

// A file shorter than the block has its extremes among its own points: the zeros past its last
// point are none of its values (its largest here is -3, at point 3).
TEST(CommandLoop, AltMMarksAShorterFilesExtremesAmongItsOwnPoints) {
  GraphScreen s("{Alt+M}", 3);
  s.graph(512, {points(512, [](int i) { return i % 7; }), points(300, [](int i) { return i < 3 ? -10 - i : -3; })});
  s.keys();
  EXPECT_EQ(s.p.graph.scaled_max(1, 2), -3);
  EXPECT_EQ(s.p.graph.scaled_min(1, 2), -12);
  EXPECT_EQ(s.p.graph.scaled_max(1, 1), 6);
}

TEST(CommandLoop, AltLOverlaysAndRedraws) {
  GraphScreen s("{Alt+L}");
  s.graph(512, {flat(512)});
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.graph.overlay, 1);
}

TEST(CommandLoop, EscLeavesForTheDirectoryAndHForTheHelpScreens) {
  for (const auto& [key, entry] : {std::pair{"{Esc}", Entry::graph_directory}, std::pair{"h", Entry::graph_help},
                                   std::pair{"H", Entry::graph_help}}) {
    GraphScreen s(key);
    s.graph(512, {flat(512)});
    ASSERT_TRUE(s.keys()) << key;
    EXPECT_EQ(s.next, entry) << key;
  }
}

}  // namespace
}  // namespace tv
