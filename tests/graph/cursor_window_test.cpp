/*
 * Plays scripted keys on the graph screen and checks where the vertical and horizontal cursors
 * land, what their read-outs say and how F1 and F2 mark the block. A screen test builds a
 * GraphScreen from its key script, hands it the series with graph(), changes settings if it needs
 * to, and then lets keys() play the script. Settings have to be in place before keys(), as the
 * read-outs are made while it runs. The results are read from the program state in s.p, from
 * single pixels and from text cells. Several tests compare the whole picture with that of a
 * shorter script, which shows that moving a cursor leaves nothing behind.
 */
#include "graph/cursor_window.hpp"

#include <gtest/gtest.h>

#include "graph/graph_screen_fixture.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

using test::GraphScreen;
using test::points;

// The columns holding the vertical cursor's dots on the first dot row (y = 9 in display mode 0).
std::vector<int> cursor_columns(const GraphScreen& s) {
  std::vector<int> xs;
  // The range leaves out the frame's ticks, which stand on the same row at columns 85 and 638 and
  // would otherwise count as cursor columns.
  for (int x = 88; x <= 635; ++x)
    if (s.pixel(x, 9) != 0) xs.push_back(x);
  return xs;
}

TEST(CursorWindow, FirstRightPutsTheCursorOnPointOneAtColumn105ThenOneColumnAMove) {
  GraphScreen s("{Right}");
  s.graph(512, {points(512, [](int) { return 0; })});
  s.keys();
  EXPECT_EQ(s.p.cursor.cursor_pos, 1);
  EXPECT_EQ(cursor_columns(s), std::vector<int>{105});
  // Over the zero line's point the dot is drawn by exclusive-or and so shows as a gap.
  for (int y = 9; y <= 179; y += 10) EXPECT_EQ(s.pixel(105, y), y == 99 ? 0 : 1) << y;
  EXPECT_EQ(s.pixel(105, 14), 0);  // dots 10 pixels apart

  GraphScreen t("{Right}{Right}{Right}");
  t.graph(512, {points(512, [](int) { return 0; })});
  t.keys();
  // Point 3 lies at 104 + 3 = 107. A single column in the result also shows that the lines at 105
  // and 106 were taken away again.
  EXPECT_EQ(cursor_columns(t), std::vector<int>{107});
}

TEST(CursorWindow, With256PointsEachMoveIsTwoColumns) {
  GraphScreen s("{Right}{Right}{Right}");
  s.graph(256, {points(256, [](int) { return 0; })});
  s.keys();
  EXPECT_EQ(s.p.cursor.cursor_pos, 3);
  // With 256 points the columns are 105, 107, 109, so point 3 is at 105 + 2 * 2.
  EXPECT_EQ(cursor_columns(s), std::vector<int>{109});
}

TEST(CursorWindow, With1024PointsTheColumnChangesEverySecondMoveAndEveryPointIsReadOut) {
  // Two points share a column: points 1 and 2 are at 104, points 3 and 4 at 105, point 5 at 106.
  // Each value equals its point number, so the read-out proves which of the two the cursor is on.
  const std::vector<int> expected_columns = {104, 104, 105, 105, 106};
  std::string keys;
  for (size_t move = 1; move <= expected_columns.size(); ++move) {
    keys += "{Right}";
    // A script is played as a whole, so each length of it gets a fresh screen.
    GraphScreen s(keys);
    s.graph(1024, {points(1024, [](int i) { return i; })});
    s.keys();
    EXPECT_EQ(cursor_columns(s), std::vector<int>{expected_columns[move - 1]}) << move;
    EXPECT_EQ(s.cells(11, 2, 7), "  +" + std::to_string(move) + ".00") << move;
  }
}

TEST(CursorWindow, ReadOutShowsThePointNumberInTheFileAndTheF1MarkTheIndex) {
  GraphScreen s("{Right}{Right}{Right}{Right}{Right}{F1}");
  s.graph(512, {points(512, [](int i) { return i / 4.0; })});
  s.p.settings.plot_offset = 1000;
  s.keys();
  // The mark is the index within the page and takes no account of the offset, while the point
  // number below adds it: 1000 + 7.
  EXPECT_EQ(s.p.graph.window_start, 5);
  EXPECT_EQ(s.cells(2, 1, 6), "5    \x1A");
  // After F1 the cursor stands on point 7.
  EXPECT_EQ(s.cells(25, 64, 10), "Pt 1007   ");
  // Point 7 holds 7 / 4 = 1.75.
  EXPECT_EQ(s.cells(11, 2, 7), "  +1.75");
}

// A file shorter than the page reads out its own points and nothing past its last one.
TEST(CursorWindow, ReadOutOfAShorterFileIsBlankPastItsLastPoint) {
  // Point 3 is the second file's last and reads -3. At point 4 the first file still has a value,
  // but the second has none, and its blanks must replace the text.
  for (const int moves : {3, 4}) {
    std::string keys;
    for (int i = 0; i < moves; ++i) keys += "{Right}";
    GraphScreen s(keys);
    s.graph(8, {points(8, [](int i) { return i; }), points(3, [](int i) { return -i; })});
    s.keys();
    // Both files' read-outs share the fixture's one label row; the shorter one is drawn last.
    EXPECT_EQ(s.cells(11, 2, 7), moves == 3 ? "  -3.00" : "       ") << moves;
  }
}

TEST(CursorWindow, PointNumbersPastFiveDigitsAreShownWhole) {
  GraphScreen s("{Right}");
  s.graph(512, {points(512, [](int) { return 0; })});
  s.p.settings.plot_offset = 99000 + 1000;
  s.keys();
  EXPECT_EQ(s.cells(25, 64, 11), "Pt 100001  ");
}

// The picture is seven characters wide, with the sign directly before the digits and two decimals.
// A value that does not fit gives stars of the same width, so it covers an earlier read-out
// completely.
struct ValueCase {
  const char* name;
  float value;
  const char* shown;
};
class SampleValue : public ::testing::TestWithParam<ValueCase> {};
TEST_P(SampleValue, ReadOutPicture) {
  EXPECT_EQ(sample_value_text(GetParam().value), GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(CursorWindow, SampleValue,
                         ::testing::Values(ValueCase{"negative_pi", -3.14159f, "  -3.14"},
                                           ValueCase{"positive_gets_plus", 12.5f, " +12.50"},
                                           ValueCase{"largest_shown", 999.99f, "+999.99"},
                                           ValueCase{"too_large", 1234.5f, "  * * *"},
                                           ValueCase{"too_small", -1000, "  * * *"}),
                         test::CaseName{});

TEST(CursorWindow, ValueTooLargeForThePictureShowsStarsOnTheLabelRowsAbove) {
  GraphScreen s("{Right}");
  s.graph(512, {points(512, [](int) { return 1234.5; })});
  s.keys();
  EXPECT_EQ(s.cells(11, 2, 7), "  * * *");
}

// F1 leaves the mark where it was set and moves the cursor to the next odd point: from 7 that is
// two further, from 8 one.
struct MarkCase {
  const char* name;
  int marked_at, cursor_after;
};
class MarkStart : public ::testing::TestWithParam<MarkCase> {};
TEST_P(MarkStart, F1MovesTheCursorOnToAnOddPoint) {
  std::string keys;
  for (int i = 0; i < GetParam().marked_at; ++i) keys += "{Right}";
  GraphScreen s(keys + "{F1}");
  s.graph(512, {points(512, [](int) { return 0; })});
  s.keys();
  EXPECT_EQ(s.p.graph.window_start, GetParam().marked_at);
  EXPECT_EQ(s.p.cursor.cursor_pos, GetParam().cursor_after);
  // The start stays marked by the old cursor line.
  EXPECT_EQ(cursor_columns(s), (std::vector<int>{104 + GetParam().marked_at, 104 + GetParam().cursor_after}));
}
INSTANTIATE_TEST_SUITE_P(CursorWindow, MarkStart,
                         ::testing::Values(MarkCase{"at_7", 7, 9}, MarkCase{"at_8", 8, 9}), test::CaseName{});

TEST(CursorWindow, F1BeforeAnyMoveAndF2AtTheStartAreRefused) {
  GraphScreen before("{F1}");
  before.graph(512, {points(512, [](int) { return 0; })});
  before.keys();
  EXPECT_EQ(before.p.cursor.window_start_marked, 0);
  EXPECT_EQ(before.p.graph.window_start, 1);

  // F1 at 3 moves to 5; back to 3 and F2 there is refused, as is F2 before the start.
  GraphScreen at_start("{Right}{Right}{Right}{F1}{Left}{Left}{F2}{Left}{F2}");
  at_start.graph(512, {points(512, [](int) { return 0; })});
  // Both F2 presses are refused, so nothing hands over to another entry and keys() returns false;
  // in the next test an accepted F2 makes it true.
  EXPECT_FALSE(at_start.keys());
  EXPECT_EQ(at_start.p.cursor.window_end_marked, 0);
  EXPECT_EQ(at_start.p.graph.window_end, 512);
}

TEST(CursorWindow, F2EndsTheBlockAndTheGraphIsDrawnAgain) {
  GraphScreen s("{Right}{Right}{Right}{F1}{Right}{Right}{F2}");
  s.graph(512, {points(512, [](int) { return 0; })});
  // F1 at point 3 moves the cursor to 5, two moves bring it to 7, and F2 ends the block there.
  ASSERT_TRUE(s.keys());
  EXPECT_EQ(s.next, Entry::draw_graph);
  EXPECT_EQ(s.p.graph.window_start, 3);
  EXPECT_EQ(s.p.graph.window_end, 7);
  EXPECT_EQ(s.cells(2, 1, 8), "3    \x1A 7");
}

TEST(CursorWindow, F1OnTheLastPointsIsRefusedSoTheCursorStaysOnPointsRead) {
  GraphScreen s("{Right}{Right}{Right}{F1}");
  s.graph(4, {points(4, [](int i) { return i; })});
  s.keys();
  // F1 at 3 would move the cursor to 5, but there are 4 points. The whole command is refused:
  // neither the mark nor the cursor changes.
  EXPECT_EQ(s.p.cursor.window_start_marked, 0);
  EXPECT_EQ(s.p.cursor.cursor_pos, 3);
}

TEST(CursorWindow, CtrlArrowsMoveStepPointsFurtherEachPressAndStartAgainOnTurning) {
  GraphScreen s("{Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Left}");
  s.graph(512, {points(512, [](int) { return 0; })});
  s.keys();
  // The steps grow 1, 2, 3 and bring the cursor from 1 to 7; turning starts again at 1 and gives
  // 6.
  EXPECT_EQ(s.p.cursor.cursor_pos, 1 + 1 + 2 + 3 - 1);
  EXPECT_EQ(cursor_columns(s), std::vector<int>{104 + 6});
}

TEST(CursorWindow, CtrlRightWithManyPointsToAColumnStopsShortOfTheLastPoint) {
  // With 16 points to a column each press goes 16 further: 1, 17, 49, 97, 161, ...
  std::string keys = "{Right}";
  // Without a limit the 40 presses would add 16 * (1 + 2 + ... + 40) = 13120 points, well past
  // 8192, so the limit is sure to be reached.
  for (int i = 0; i < 40; ++i) keys += "{Ctrl+Right}";
  GraphScreen s(keys);
  s.graph(8192, {points(8192, [](int) { return 0; })});
  s.keys();
  EXPECT_LE(s.p.cursor.cursor_pos, 8192);
  // The longest step possible is the 40th, 40 * 16 = 640 points, so a cursor stopped by the limit
  // is no further than that from the end.
  EXPECT_GE(s.p.cursor.cursor_pos, 8192 - 40 * 16);
}

TEST(CursorWindow, MovingThereAndBackLeavesThePixelsAsBefore) {
  GraphScreen once("{Right}{Right}");
  once.graph(512, {points(512, [](int i) { return i % 50; })});
  once.keys();
  GraphScreen there_and_back("{Right}{Right}{Right}{Left}");
  there_and_back.graph(512, {points(512, [](int i) { return i % 50; })});
  there_and_back.keys();
  // Both scripts end on point 2. The values vary so that the line crosses lit points, which a
  // careless removal would change.
  EXPECT_EQ(once.pixels(), there_and_back.pixels());
}

TEST(HorizontalCursor, FirstUpShowsItOnTheZeroLineEachFurtherPressMovesAPixel) {
  GraphScreen s("{Up}");
  // The points are kept off row 99: at scale 2 the value 30 lies 60 rows higher, so the dots found
  // on the zero line belong to the cursor.
  s.graph(512, {points(512, [](int) { return 30; })});
  s.p.settings.ordinate_scale = 2;
  s.keys();
  for (int x = 95; x <= 625; x += 10) EXPECT_EQ(s.pixel(x, 99), 1) << x;
  EXPECT_EQ(s.cells(23, 1, 9), "Hor   0.0");

  GraphScreen five("{Up}{Up}{Up}{Up}{Up}{Up}");
  five.graph(512, {points(512, [](int) { return 0; })});
  five.p.settings.ordinate_scale = 2;
  five.keys();
  // The first of the six presses shows the cursor and the other five move it: row 99 - 5 = 94, and
  // the value is 5 / 2 = 2.5. Column 95 is left of the first point, so the old dot must leave it
  // dark.
  EXPECT_EQ(five.p.cursor.hcursor_offset, 5);
  EXPECT_EQ(five.pixel(95, 94), 1);
  EXPECT_EQ(five.pixel(95, 99), 0);
  EXPECT_EQ(five.cells(23, 1, 9), "Hor   2.5");
}

TEST(HorizontalCursor, LeavingThePlottingAreaJumpsBackToTheZeroLines) {
  GraphScreen once("{Up}");
  once.graph(512, {points(512, [](int) { return 0; })});
  once.keys();
  // Zero line 99: offsets 1 .. 98 stay in rows 1 .. 98, the next press jumps back.
  std::string keys;
  // Press 1 shows the cursor at offset 0, presses 2 to 99 give offsets 1 to 98, and press 100
  // jumps back to 0.
  for (int i = 0; i < 100; ++i) keys += "{Up}";
  GraphScreen s(keys);
  s.graph(512, {points(512, [](int) { return 0; })});
  s.keys();
  EXPECT_EQ(s.p.cursor.hcursor_offset, 0);
  EXPECT_EQ(s.pixels(), once.pixels());
}

TEST(HorizontalCursor, UpThenDownLeavesThePixelsAsBefore) {
  GraphScreen once("{Down}");
  once.graph(512, {points(512, [](int) { return 0; })});
  once.keys();
  // The first Down shows the cursor at 0; then the offsets are 1, 2, 1, 0.
  GraphScreen back("{Down}{Up}{Up}{Down}{Down}");
  back.graph(512, {points(512, [](int) { return 0; })});
  back.keys();
  EXPECT_EQ(back.p.cursor.hcursor_offset, 0);
  EXPECT_EQ(back.pixels(), once.pixels());
}

}  // namespace
}  // namespace tv
