/*
 * Draws graphs from files written for the test and checks the points, labels, markers, status row
 * and block state that result. Graph::choose() writes the files, sizes the store and sets the
 * basic settings and layout; restart() and redraw() then run restart_graph and draw_graph on the
 * test machine and keep the entry that follows. A test changes settings between choose() and the
 * drawing, and afterwards reads pixels and cells from the console and counts from the store and
 * graph state. The later tests call the status line, block text, block header and block clamping
 * directly, without drawing a graph first.
 */
#include "graph/graph_drawing.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program/graph_layout.hpp"
#include "program/error_handlers.hpp"
#include "program/sample_block.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"
#include "support/error_of.hpp"
#include "support/named_case.hpp"

namespace tv {
namespace {

using test::ascii_values;
using test::error_of;
using test::prepare_store;
using test::records;
using test::TestMachine;

// n lines holding the same value.
std::string constant_values(int n, const std::string& value) {
  std::string out;
  for (int i = 0; i < n; ++i) out += value + "\r\n";
  return out;
}

// A graph screen over ASCII series without header lines on drive B:.
struct Graph {
  explicit Graph(const std::string& script = "") : m(script) {}
  // Must stay declared before p: members are initialised in the order of their declaration, and p
  // is bound to the program inside m.
  TestMachine m;
  Program& p = *m.p;
  Entry next = Entry::exit;

  // Prepares everything a drawing needs but draws nothing. It sets mode, scale, header lines and
  // mark fraction itself, so a test that wants other values has to set them after this call.
  void choose(const std::vector<std::pair<std::string, std::string>>& files, int n, int mode = 0) {
    prepare_store(p, static_cast<int>(files.size()), n);
    int f = 0;
    for (const auto& [name, bytes] : files) {
      m.dir.write(name, bytes);
      // File numbers count from 1, so f is raised before it is used.
      p.store.file_names(++f) = name;
    }
    Settings& s = p.settings;
    s.display_mode = mode;
    s.header_lines = 0;
    s.ordinate_scale = 1;
    s.mark_fraction = 0.75f;
    p.store.header_row.dim(0, 10);
    // Comes after the mode is set, because the layout is chosen by file count and display mode
    // together.
    store_graph_layout(graph_layout(p.store.file_count, p.settings.display_mode), p.store, p.graph);
  }
  bool restart() {
    // next is assigned only when restart_graph returns. If the call ends in an error it keeps its
    // old value, so tests assert the result before they look at it.
    return m.run([&] { next = restart_graph(p); });
  }
  bool redraw() {
    return m.run([&] { next = draw_graph(p); });
  }
  int pixel(int x, int y) const { return m.con->get_pixel(x, y); }
  // The columns points can take with a lit pixel on row y (the markers stand right of them).
  std::vector<int> lit_columns(int y) const {
    std::vector<int> xs;
    // Points lie in columns 104 to 616. Starting at 88 leaves out the zero-line marker (72 to 81)
    // and the tick at 85; ending at 620 leaves out text column 79, whose cell begins at 624.
    for (int x = 88; x <= 620; ++x)
      if (pixel(x, y) != 0) xs.push_back(x);
    return xs;
  }
  // A screen row as the text dump shows it (UTF-8).
  std::string line(int row) const {
    std::istringstream in(m.con->dump_text());
    std::string l;
    // Rows count from 1, but positions in the returned string count bytes from 0: screen column 76
    // is substr(75), provided no multi-byte character stands before it.
    for (int r = 1; r <= row; ++r) std::getline(in, l);
    return l;
  }
  // The glyph of one cell as CP437 code, -1 when none.
  int cell(int row, int col) const { return m.con->gfx().read_cell(row, col).ch; }
  int cell_colour(int row, int col) const { return m.con->gfx().read_cell(row, col).colour; }
  std::string cells(int row, int col, int length) const {
    std::string s;
    // A cell without a known glyph gives -1, which becomes the character 0xFF and so cannot match
    // the plain text a test expects.
    for (int c = col; c < col + length; ++c) s += static_cast<char>(cell(row, c));
    return s;
  }
};

// Both ends are included when the step meets them: every(105, 615, 2) has 256 columns, as 105 + 2
// * 255 = 615.
std::vector<int> every(int first, int last, int by) {
  std::vector<int> xs;
  for (int x = first; x <= last; x += by) xs.push_back(x);
  return xs;
}

// Up to 512 points start at column 105 and stand 512 / n apart, so 4 points are 128 apart. With
// more, n / 512 points share a column and the first column is 104.
struct ColumnCase {
  const char* name;
  int n;
  std::vector<int> columns;
};

struct Columns : ::testing::TestWithParam<ColumnCase> {};

TEST_P(Columns, EachGroupOfPointsHasItsColumn) {
  const ColumnCase& c = GetParam();
  Graph g;
  g.choose({{"FLAT.DAT", constant_values(c.n, "10")}}, c.n);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.next, Entry::graph_command_loop);
  // The value 10 at scale 1 is ten rows above the zero line at 99.
  EXPECT_EQ(g.lit_columns(89), c.columns);
  EXPECT_EQ(g.p.store.points_read(1), c.n);
  EXPECT_EQ(point_column(g.p.graph, 1), c.columns.front());
  EXPECT_EQ(point_column(g.p.graph, c.n), c.columns.back());
}

INSTANTIATE_TEST_SUITE_P(GraphDrawing, Columns,
                         ::testing::Values(ColumnCase{"N512_one_column_each", 512, every(105, 616, 1)},
                                           ColumnCase{"N256_every_second", 256, every(105, 615, 2)},
                                           ColumnCase{"N4", 4, {105, 233, 361, 489}},
                                           ColumnCase{"N1024_two_per_column", 1024, every(104, 615, 1)},
                                           ColumnCase{"N8192_sixteen_per_column", 8192, every(104, 615, 1)}),
                         test::CaseName{});

TEST(GraphDrawing, TheSecondPointOfAPairIsOneRowLowerAndTheLabelIsMarked) {
  Graph g;
  std::string values;
  for (int i = 0; i < 512; ++i) values += "10\r\n10\r\n";
  g.choose({{"PAIRS.DAT", values}}, 1024);
  ASSERT_TRUE(g.restart());
  // The value 10 belongs on row 89. The second point of the pair goes to 90 so that it does not
  // hide behind the first, and row 91 shows that it is lowered just once.
  EXPECT_EQ(g.lit_columns(90), every(104, 615, 1));
  EXPECT_TRUE(g.lit_columns(91).empty());
  EXPECT_EQ(g.cell(11, 79), 0xD7);  // ╫ two rows above the label
  EXPECT_NE(g.line(11).find("\u256B"), std::string::npos);
}

TEST(GraphDrawing, OneFileInModeZero) {
  Graph g;
  g.choose({{"DATA.TXT", ascii_values(1, 512)}}, 512);
  ASSERT_TRUE(g.restart());
  // The label is split at the dot: the name on one row, the extension on the next.
  EXPECT_EQ(g.cells(13, 1, 5), "DATA ");
  EXPECT_EQ(g.cells(14, 1, 5), ".TXT ");
  for (int x = 72; x <= 81; ++x) EXPECT_EQ(g.pixel(x, 99), 1) << x;  // zero-line marker
  EXPECT_EQ(g.pixel(80, 98), 1);
  EXPECT_EQ(g.pixel(80, 100), 1);
  for (const int x : {0, 84, 300, 638}) EXPECT_EQ(g.pixel(x, 190), 1) << x;  // frame bottom
  EXPECT_EQ(g.pixel(300, 191), 0);
  EXPECT_EQ(g.pixel(85, 9), 1);  // ticks at 9, 19, ..., 179
  EXPECT_EQ(g.pixel(638, 179), 1);
  EXPECT_EQ(g.pixel(86, 10), 0);
  EXPECT_EQ(g.line(25).substr(0, 34), " N: 512    Offset: 0     Scale: x1");
  EXPECT_EQ(g.line(25).substr(53, 7), std::string(7, ' '));  // no Hanning passes, no "Han"
  EXPECT_EQ(g.line(25).substr(75), "H/Esc");
  EXPECT_EQ(g.cell(11, 79), ' ');  // 512 points have a column each: no pair mark
  EXPECT_EQ(g.m.con->gfx().height(), 200);
  EXPECT_EQ(g.m.con->marker(graph_active_marker), 1);
}

TEST(GraphDrawing, ModeThreeStatusRowAndZeroLine) {
  Graph g;
  g.choose({{"A.DAT", constant_values(512, "0")}}, 512, 3);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.m.con->gfx().height(), 480);
  EXPECT_EQ(g.line(30).substr(0, 10), " N: 512   ");
  EXPECT_EQ(g.pixel(72, 238), 10);
  // The values are 0, so the points lie on the zero line itself, at row 238 in this mode.
  EXPECT_EQ(g.lit_columns(238), every(105, 616, 1));
  EXPECT_EQ(g.cell_colour(30, 2), 7);
  EXPECT_EQ(g.cell_colour(30, 5), 14);   // N in yellow
  EXPECT_EQ(g.cell_colour(30, 76), 2);   // "H"
  EXPECT_EQ(g.cell_colour(30, 78), 4);   // "Esc"
  EXPECT_EQ(g.cell_colour(15, 1), 10);   // file 1's label in colour 10
}

TEST(GraphDrawing, SixFilesInModeZero) {
  Graph g;
  std::vector<std::pair<std::string, std::string>> files;
  for (int f = 1; f <= 6; ++f) files.push_back({"S" + std::to_string(f), constant_values(512, "0")});
  g.choose(files, 512);
  ASSERT_TRUE(g.restart());
  // The zero lines are 30 pixels apart, which is 3.75 text rows of 8 pixels. The label rows
  // therefore come in uneven steps of 3 and 4 and are listed instead of calculated.
  const int rows[] = {5, 8, 12, 15, 19, 22};
  for (int f = 1; f <= 6; ++f) {
    EXPECT_EQ(g.cells(rows[f - 1], 1, 3), "S" + std::to_string(f) + " ");
    EXPECT_EQ(g.pixel(72, 29 + 30 * (f - 1)), 1) << f;
    EXPECT_EQ(g.lit_columns(29 + 30 * (f - 1)).size(), 512u) << f;
  }
}

TEST(GraphDrawing, MarkersForFewerAndMorePoints) {
  Graph g;
  g.choose({{"SHORT.DAT", ascii_values(1, 100)}, {"LONG.DAT", ascii_values(1, 600)}}, 512);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.cell(7, 79), 0x1B);  // ← file 1 (label row 8)
  EXPECT_EQ(g.cell(16, 79), 0x1A);  // → file 2 (label row 17)
  EXPECT_EQ(g.p.store.points_read(1), 100);
  EXPECT_EQ(g.p.store.points_read(2), 512);
  // The first file has 100 points, and the second has 600, of which 512 fit the page. The block's
  // end follows the larger count, not the length the files have in common.
  EXPECT_EQ(g.p.graph.last_read_max, 512);
  EXPECT_EQ(g.p.graph.last_read_min, 100);
  EXPECT_EQ(g.p.graph.window_end, 512);
}

TEST(GraphDrawing, ASeriesThatEndsInsideAGroupCountsOnlyItsPoints) {
  Graph g;
  g.choose({{"ODD.DAT", ascii_values(1, 5)}}, 1024);
  ASSERT_TRUE(g.restart());
  // Two points share a column, so the third group gets one point only. Counting whole groups would
  // give 6.
  EXPECT_EQ(g.p.store.points_read(1), 5);
}

TEST(GraphDrawing, AutomaticScalingDrawsAgainAtTheScaleThatFits) {
  Graph g;
  // The peak is point 101, in column 105 + 100 = 205. At scale 1 it lies 7 rows above the zero
  // line, at scale 2 it lies 14.
  std::string values = constant_values(100, "0") + "7\r\n" + constant_values(411, "0");
  g.choose({{"PEAK.DAT", values}}, 512);
  g.p.settings.auto_scale = true;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.settings.ordinate_scale, 2);
  EXPECT_EQ(g.p.graph.autoscale_done, 1);
  EXPECT_EQ(g.pixel(205, 99 - 14), 1);
  EXPECT_EQ(g.pixel(205, 99 - 7), 0);  // the first drawing's point is gone
  EXPECT_EQ(g.line(25).substr(25, 10), "Scale: x2 ");
}

TEST(GraphDrawing, AutomaticScalingLeavesTheScaleWithoutAPositiveMaximum) {
  Graph g;
  g.choose({{"NEG.DAT", constant_values(512, "-3")}}, 512);
  g.p.settings.auto_scale = true;
  g.p.settings.ordinate_scale = 4;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.settings.ordinate_scale, 4);
  // The attempt counts as done even though the scale 4 was left alone.
  EXPECT_EQ(g.p.graph.autoscale_done, 1);
}

TEST(GraphDrawing, EndOfReadingToneOnlyAfterAReading) {
  Graph g;
  g.choose({{"A.DAT", ascii_values(1, 10)}}, 512);
  // The tone is noticed by the time it takes: sounding it moves the tick count on by at least one.
  const uint32_t before = g.m.con->tick_count();
  ASSERT_TRUE(g.restart());
  const uint32_t after_reading = g.m.con->tick_count();
  EXPECT_GE(after_reading - before, 1u);
  ASSERT_TRUE(g.redraw());
  EXPECT_EQ(g.m.con->tick_count(), after_reading);
  // Now the files are read again but the tone is switched off, so a tick count that stands still
  // shows that reading alone does not move it.
  g.p.graph.beep_off = true;
  g.p.graph.reread = 1;
  ASSERT_TRUE(g.redraw());
  EXPECT_EQ(g.m.con->tick_count(), after_reading);
}

// The middle of three points is off the scale. With the zero line at 99, the value 99 falls on the
// frame's top row 0 and -91 on its bottom row 190. 40000, and 20000 at scale 2, exceed the largest
// signed 16-bit number, 32767; 3E+38 is near the limit of a float.
struct OffScaleCase {
  const char* name;
  const char* value;
  float scale;
};

struct OffScale : ::testing::TestWithParam<OffScaleCase> {};

TEST_P(OffScale, PointsOutsideTheFrameOrSixteenBitsAreMarkedNotDrawn) {
  Graph g;
  g.choose({{"BIG.DAT", std::string("5\r\n") + GetParam().value + "\r\n5\r\n"}}, 4);
  g.p.settings.ordinate_scale = GetParam().scale;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.cell(13, 12), 0x12);  // ↕
  EXPECT_EQ(g.cell(13, 79), 0x12);
  EXPECT_EQ(g.p.graph.frame_drawn, 0);
  // With n = 4 the points stand at 105, 233 and 361. The two values of 5 are still drawn and the
  // one between them leaves no dot on their row.
  EXPECT_EQ(g.lit_columns(99 - 5 * static_cast<int>(GetParam().scale)), (std::vector<int>{105, 361}));
}

INSTANTIATE_TEST_SUITE_P(GraphDrawing, OffScale,
                         ::testing::Values(OffScaleCase{"above_the_frame", "99", 1},
                                           OffScaleCase{"below_the_frame", "-91", 1},
                                           OffScaleCase{"beyond_16_bits", "40000", 1},
                                           OffScaleCase{"scaled_beyond_16_bits", "20000", 2},
                                           OffScaleCase{"single_range_edge", "3E+38", 1}),
                         test::CaseName{});

// A point on the first or the last row inside the frame (y 1 and 189 in mode 0) is drawn.
TEST(GraphDrawing, PointsOnTheFramesFirstAndLastRowsAreDrawnNotMarked) {
  for (const int value : {98, -90}) {
    Graph g;
    g.choose({{"EDGE.DAT", "5\r\n" + std::to_string(value) + "\r\n5\r\n"}}, 4);
    ASSERT_TRUE(g.restart());
    EXPECT_NE(g.cell(13, 12), 0x12) << value;
    // The value 98 gives row 1 and -90 gives row 189; the point in question is the second, at
    // column 233.
    EXPECT_EQ(g.lit_columns(99 - value), (std::vector<int>{233})) << value;
  }
}

TEST(GraphDrawing, EmptyFileAndFileEndingInTheOffset) {
  Graph g;
  g.choose({{"EMPTY.DAT", ""}, {"FULL.DAT", ascii_values(1, 600)}}, 512);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.store.points_read(1), 0);
  EXPECT_EQ(g.cell(7, 79), 0x1B);
  // A new offset beyond the first file: it is left out and keeps what it held.
  g.m.dir.write("EMPTY.DAT", ascii_values(1, 50));
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.store.points_read(1), 50);
  // Skipping 100 values uses up the first file's 50, so its count and values stay from the drawing
  // before. The second file starts at its value 101 and has 600 - 100 = 500 points left.
  g.p.settings.plot_offset = 100;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.store.points_read(1), 50);
  EXPECT_EQ(g.p.store.series_values(1, 50), 50);
  EXPECT_EQ(g.p.store.series_values(2, 1), 101);
  EXPECT_EQ(g.p.store.points_read(2), 500);
  EXPECT_EQ(g.p.store.file_count, 2);
}

TEST(GraphDrawing, RandomAccessPartialLastRecordIsNeverRead) {
  Graph g;
  // Ten whole records of 8 bytes are followed by 4 bytes, half a record, which must not count as
  // an eleventh point.
  g.choose({{"REC.BIN", records({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 8) + "\x01\x02\x03\x04"}}, 16);
  g.p.settings.random_access_input = 1;
  g.p.settings.record_length = 8;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.store.points_read(1), 10);
  EXPECT_EQ(g.p.store.series_values(1, 10), 10);
  EXPECT_EQ(g.cell(12, 79), 0x1B);  // ← replaces → (random-access files always have more)
}

// A random-access drawing fills its columns from one read of the window and ends where the
// window or the file does: never a point past the count the columns take, every point in place.
TEST(GraphDrawing, RandomAccessWindowFillsItsColumnsAndNoMore) {
  struct Case {
    int records, n, read;  // n = 1100: columns of two points, 1024 in all
  };
  // In turn, the window ends before the file, the file ends with a full pair, the file ends inside
  // a pair, and the columns are full before either ends: 512 * 2 = 1024 of the 1100 asked for.
  for (const Case c : {Case{40, 16, 16}, Case{1000, 1100, 1000}, Case{1023, 1100, 1023}, Case{3000, 1100, 1024}}) {
    std::vector<float> values(static_cast<size_t>(c.records));
    // Each value is its own point number, so a point that was shifted, skipped or stored twice
    // shows up in the comparison below.
    for (size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k + 1);
    Graph g;
    g.choose({{"REC.BIN", records(values, 4)}}, c.n);
    g.p.settings.random_access_input = 1;
    g.p.settings.record_length = 4;
    ASSERT_TRUE(g.restart()) << c.records;
    EXPECT_EQ(g.p.store.points_read(1), c.read) << c.records;
    for (int k = 1; k <= c.read; ++k) ASSERT_EQ(g.p.store.series_values(1, k), k) << c.records;
    // The place after the last point must still hold 0. With 16 points read of 16 there is no such
    // place within the window, so that case is left out.
    if (c.read < c.n) {
      EXPECT_EQ(g.p.store.series_values(1, c.read + 1), 0) << c.records;
    }
  }
}

TEST(GraphDrawing, AFileThatDisappearsGoesToTheErrorScreenAndStaysChosen) {
  Graph g("x");
  g.choose({{"GONE.DAT", ascii_values(1, 10)}}, 512);
  ASSERT_TRUE(g.restart());
  std::filesystem::remove(g.m.dir.path() / "GONE.DAT");
  // Makes draw_graph read the files again. Without it the drawing would use the values in the
  // store and never miss the file.
  g.p.graph.reread = 1;
  EXPECT_EQ(error_of([&] { draw_graph(g.p); }), err::file_not_found);
  Entry next = Entry::exit;
  ASSERT_TRUE(g.m.run([&] { next = handle_error(g.p, err::file_not_found); }));
  EXPECT_EQ(next, Entry::menu_after_settings);
  EXPECT_EQ(g.p.store.file_count, 1);
  EXPECT_EQ(g.p.store.file_names(1), "GONE.DAT");
  EXPECT_FALSE(g.m.con->files().is_open(series_channel));
}

TEST(GraphDrawing, AFileThatShrinksBetweenDrawingsIsMarked) {
  Graph g;
  g.choose({{"A.DAT", ascii_values(1, 512)}}, 512);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.cell(12, 79), ' ');
  g.m.dir.write("A.DAT", ascii_values(1, 20));
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.p.store.points_read(1), 20);
  EXPECT_EQ(g.cell(12, 79), 0x1B);
  // The block's end comes down with the count, from 512 to 20, so the block does not reach past
  // the points read.
  EXPECT_EQ(g.p.graph.window_end, 20);
}

// The script delivers its Esc while the program is at work, not at a prompt. It does so once,
// which is why a second drawing in the same test runs to its end.
struct Interruption : ::testing::Test {
  Graph g{"{Busy {Esc}}"};
};

TEST_F(Interruption, EscWhileSkippingTheOffset) {
  g.choose({{"A.DAT", ascii_values(1, 1000)}}, 512);
  g.p.settings.plot_offset = 100;
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.next, Entry::graph_command_loop);
  EXPECT_EQ(g.cells(12, 30, 24), "Graphing Interrupted ...");
  EXPECT_EQ(g.cells(23, 13, 33), "Modify or Type 'End' to Re-Graph:");
  EXPECT_EQ(g.p.graph.interrupted, 1);
  // An interrupted reading leaves the store incomplete, so reread stays set and the next drawing
  // goes back to the files.
  EXPECT_EQ(g.p.graph.reread, 1);
  EXPECT_EQ(g.p.graph.frame_drawn, 0);
  EXPECT_EQ(g.p.graph.window_start, 1);
  EXPECT_EQ(g.p.graph.window_end, 512);  // never the 640 of the restart
  EXPECT_FALSE(g.m.con->files().is_open(series_channel));
}

TEST_F(Interruption, EscWhileReadingThenEndDrawsAgainReadingTheFiles) {
  g.choose({{"A.DAT", ascii_values(1, 300)}}, 256, 3);
  ASSERT_TRUE(g.restart());
  EXPECT_EQ(g.cells(2, 13, 24), "Graphing Interrupted ...");
  EXPECT_EQ(g.cell_colour(2, 13), 12);
  EXPECT_EQ(g.cells(28, 13, 16), "Modify or Type '");
  EXPECT_EQ(g.cell_colour(28, 30), 10);  // "End"
  EXPECT_EQ(g.p.graph.window_end, 256);
  // Point 1 has the value 1 and would stand on row 237, one above this mode's zero line. The row
  // is empty here and lit after the second drawing.
  EXPECT_TRUE(g.lit_columns(237).empty());
  ASSERT_TRUE(g.redraw());  // what End does while reread > 0
  EXPECT_EQ(g.p.store.points_read(1), 256);
  EXPECT_EQ(g.p.graph.interrupted, 0);
  EXPECT_EQ(g.p.graph.reread, 0);
  EXPECT_EQ(g.cells(2, 13, 24), std::string(24, ' '));
  EXPECT_EQ(g.pixel(105, 237), 10);
}

TEST(GraphDrawing, ANarrowedBlockGreysTheRestAndDrawsTheBands) {
  Graph g;
  g.choose({{"A.DAT", constant_values(512, "10")}}, 512, 1);
  ASSERT_TRUE(g.restart());
  g.p.graph.window_start = 101;
  g.p.graph.window_end = 200;
  // The block was set by hand and is drawn with redraw(), which keeps it. Points 50 and 300 lie
  // outside 101 .. 200 and turn grey (7), while point 150 keeps the file's colour 10.
  ASSERT_TRUE(g.redraw());
  EXPECT_EQ(g.pixel(104 + 50, 89), 7);
  EXPECT_EQ(g.pixel(104 + 150, 89), 10);
  EXPECT_EQ(g.pixel(104 + 300, 89), 7);
  // The bands fill rows 1 to 5 and 185 to 189 and cover exactly the block's columns, 204 to 303.
  // The check on row 6 below shows that they go no further into the graph.
  for (const int y : {1, 5, 185, 189}) {
    EXPECT_EQ(g.pixel(204, y), 9) << y;  // x(101) = 100 + 104
    EXPECT_EQ(g.pixel(303, y), 9) << y;
    EXPECT_EQ(g.pixel(203, y), 0) << y;
    EXPECT_EQ(g.pixel(304, y), 0) << y;
  }
  EXPECT_EQ(g.pixel(250, 6), 0);
}

TEST(GraphDrawing, EraseModeClearsTheSeriesPoints) {
  Graph g;
  g.choose({{"A.DAT", constant_values(512, "10")}}, 512);
  ASSERT_TRUE(g.restart());
  // Called directly, so the points are cleared and then drawn again from the values in the store,
  // without reading the file.
  plot_series(g.p.con, g.p.graph, g.p.store, g.p.settings, 1, Pen::erase);
  EXPECT_TRUE(g.lit_columns(89).empty());
  plot_series(g.p.con, g.p.graph, g.p.store, g.p.settings, 1, Pen::draw);
  EXPECT_EQ(g.lit_columns(89).size(), 512u);
}

TEST(GraphDrawing, OverlayDrawsAroundTheCommonZeroLine) {
  Graph g;
  g.choose({{"A.DAT", constant_values(512, "10")}, {"B.DAT", constant_values(512, "10")}}, 512);
  ASSERT_TRUE(g.restart());
  g.p.graph.overlay = true;
  ASSERT_TRUE(g.redraw());
  // Both files hold 10, so around the common zero line at 99 their points fall together on row 89.
  // Row 49 is where the first file's points stand without the overlay, ten above its own line at
  // 59.
  EXPECT_EQ(g.lit_columns(89).size(), 512u);
  EXPECT_TRUE(g.lit_columns(49).empty());
  EXPECT_EQ(g.pixel(72, 59), 1);  // the zero-line markers stay at each file's own line
}

TEST(GraphDrawing, AbsoluteValuesPlotAboveTheZeroLine) {
  Graph g;
  g.choose({{"A.DAT", constant_values(4, "-10")}}, 4);
  g.p.settings.absolute_values = 1;
  ASSERT_TRUE(g.restart());
  // -10 is drawn as 10, on row 89 instead of 109, and the status row says Ab where signed values
  // show Sn.
  EXPECT_EQ(g.lit_columns(89).size(), 4u);
  EXPECT_NE(g.line(25).find("Ab  Bd:"), std::string::npos);
}

struct StatusLine : ::testing::Test {
  Graph g;
  void SetUp() override {
    g.choose({{"A.DAT", ""}}, 1024, 2);
    // No graph is drawn in these tests, so the status row and the graphics mode are set here by
    // hand.
    g.p.graph.status_row = 25;
    g.m.con->set_graphics_mode(2);
  }
};

TEST_F(StatusLine, TextsAndFlags) {
  Settings& s = g.p.settings;
  s.plot_offset = 99000;
  s.ordinate_scale = 0.125f;
  s.absolute_values = 0;
  g.p.graph.transforms.log_applied = true;
  g.p.graph.transforms.zscored = true;
  g.p.graph.transforms.hanning_passes = 3;
  show_status_line(g.p.con, g.p.settings, g.p.graph);
  // The scale loses its leading zero and .125 fills its field, so the flag L follows at once. L
  // and Z stand for the logarithm and the z-scores, and .75 is the mark fraction set by choose().
  EXPECT_EQ(g.line(25).substr(0, 60), " N: 1024   Offset: 99000 Scale: x.125LZ Sn  Bd:.75   Han 3  ");
  EXPECT_EQ(g.cell_colour(25, 38), 12);  // L
  EXPECT_EQ(g.cell_colour(25, 41), 14);
  EXPECT_EQ(g.cell_colour(25, 54), 7);
  // The flags are written in colours of their own, and the normal colour 7 has to be back for
  // whatever is written next.
  EXPECT_EQ(g.m.con->foreground(), 7);
}

TEST_F(StatusLine, AShorterNumberLeavesNoDigitsBehind) {
  g.p.settings.plot_offset = 123456;
  show_status_line(g.p.con, g.p.settings, g.p.graph);
  // The second text goes over the first on the same row, so five of the six digits of 123456 have
  // to be blanked.
  g.p.settings.plot_offset = 5;
  g.p.settings.ordinate_scale = 2;
  show_status_line(g.p.con, g.p.settings, g.p.graph);
  EXPECT_EQ(g.line(25).substr(0, 45), " N: 1024   Offset: 5     Scale: x2      Sn  B");
}

TEST(BlockText, OffsetBlockAndMeanDetrend) {
  GraphState g;
  g.window_start = 1;
  g.window_end = 512;
  g.transforms.mean_detrended = true;
  // The block's ends are shown as point numbers in the file, 1000 + 1 and 1000 + 512, while the
  // length comes from the indices alone: 512 - 1 + 1.
  build_block_text(g, 1000);
  EXPECT_EQ(g.block_length, 512);
  EXPECT_EQ(g.block_text, "512 Pts from Pt 1001 to 1512* MDt ");
}

TEST(BlockText, EveryTransformAndA32BitPointNumber) {
  GraphState g;
  g.window_start = 3;
  g.window_end = 10;
  TransformFlags& t = g.transforms;
  t.log_applied = t.mean_detrended = t.linear_detrended = true;
  t.taper_text = "10";
  // The offset is close to the largest signed 32-bit number, 2147483647, and the last digits must
  // survive: a float could not tell 2000000003 from 2000000000. The transforms follow in a fixed
  // order, whichever was applied first.
  build_block_text(g, 2000000000);
  EXPECT_EQ(g.block_text, "8 Pts from Pt 2000000003 to 2000000010* Log * MDt * LDt * 10% Cos");
}

// F1 after F2 further on marks the block backwards: it holds no points, and says so.
TEST(BlockText, ABlockEndingBeforeItStartsCountsNoPoints) {
  Graph g;
  g.p.graph.window_start = 300;
  g.p.graph.window_end = 200;
  build_block_text(g.p.graph, g.p.settings.plot_offset);
  // 200 - 300 + 1 would be -99; the length is held at 0, and the header below then takes the block
  // for one with too few points.
  EXPECT_EQ(g.p.graph.block_length, 0);
  EXPECT_EQ(g.p.graph.block_text, "0 Pts from Pt 300 to 200");
  show_block_header(g.p.con, g.p.settings, g.p.graph, g.p.store);
  EXPECT_EQ(g.p.graph.block_length, 0);
  EXPECT_EQ(g.m.text(1, 14, 52), "Too Few Data Points To Calculate Reliable Statistics");
}

TEST(BlockHeader, TooFewPoints) {
  Graph g;
  g.p.graph.window_start = 5;
  g.p.graph.window_end = 6;
  // With 0 here the message still lands on row 1. The next test sets 4 and finds its line on row
  // 4.
  g.p.graph.block_header_row = 0;
  show_block_header(g.p.con, g.p.settings, g.p.graph, g.p.store);
  EXPECT_EQ(g.m.text(1, 14, 52), "Too Few Data Points To Calculate Reliable Statistics");
  EXPECT_EQ(g.m.attr(1, 14), 12);
}

TEST(BlockHeader, TheBlockLineInItsColours) {
  Graph g;
  g.p.settings.display_mode = 3;
  g.p.settings.plot_offset = 100;
  g.p.graph.window_start = 1;
  g.p.graph.window_end = 256;
  g.p.graph.block_header_row = 4;
  TransformFlags& t = g.p.graph.transforms;
  t.log_applied = true;
  t.hanning_passes = 2;
  t.taper_text = "10";
  g.m.con->set_colour(7, 0);
  show_block_header(g.p.con, g.p.settings, g.p.graph, g.p.store);
  // The last literal is split because a hex escape takes in all the hex digits that follow:
  // written together, \xF910 would be read as one number too large for a char. Log and Han need no
  // split, as L and H are not hex digits.
  EXPECT_EQ(g.m.text(4, 1, 42), "256 Pts from Pt 101\x1A 356\xF9Log\xF9Han 2\xF9" "10% Cos");
  EXPECT_EQ(g.m.attr(4, 1), 10);
  EXPECT_EQ(g.m.attr(4, 4), 7);
  EXPECT_EQ(g.m.attr(4, 20), 7);   // →
  EXPECT_EQ(g.m.attr(4, 34), 10);  // the pass count
  EXPECT_EQ(g.m.attr(4, 36), 10);  // the taper
  EXPECT_EQ(g.m.attr(4, 39), 7);
  // The cursor is left on the row below the line, ready for further text.
  EXPECT_EQ(g.m.con->cursor_row(), 5);
}

TEST(SampleBlock, RestartKeepsTheBlockWithinN) {
  Graph g;
  g.choose({{"A.DAT", ""}}, 256);
  g.p.graph.window_end = 900;
  // Called directly, without a drawing. An end of 900 is cut to N = 256, and below a start of 0 is
  // raised to 1, the first point's index.
  clamp_sample_block(g.p.graph, g.p.settings);
  EXPECT_EQ(g.p.graph.window_end, 256);
  g.p.graph.window_start = 0;
  clamp_sample_block(g.p.graph, g.p.settings);
  EXPECT_EQ(g.p.graph.window_start, 1);
}

}  // namespace
}  // namespace tv
