/*
 * Runs graph_start on a test machine and checks what it leaves on the screen, in the store and in
 * the settings. In the fixture, choose sets the file names and header line count, start makes the
 * call and keeps the entry it returns, and the text helpers read the screen back. A test has to
 * write its files before start, because the title lines are read during that call.
 */
#include "series/graph_start.hpp"

#include <gtest/gtest.h>

#include "series/series_test_support.hpp"

namespace tv {
namespace {

using test::prepare_store;
using test::records;
using test::TestMachine;

// The blanks at both ends belong to the text, so it is compared over its full length and not
// through trimmed_row, which would drop the last one.
const std::string notice = " * File Input Error - Check File for Non-ASCII Characters * ";

struct GraphStart : ::testing::Test {
  // The string is the keyboard input: one key, enough to end the wait after the title lines.
  TestMachine m{"x"};
  Program& p = *m.p;
  // Starts as a value the tests do not expect, so restart_graph can only come from graph_start
  // itself.
  Entry next = Entry::exit;

  void choose(std::initializer_list<const char*> names, int header_lines) {
    prepare_store(p, static_cast<int>(names.size()), 8);
    int f = 0;
    for (const char* n : names) p.store.file_names(++f) = n;
    p.settings.header_lines = header_lines;
  }
  bool start() {
    return m.run([&] { next = graph_start(p); });
  }
  std::string text(int row, int col, int length) { return m.text(row, col, length); }
  std::string trimmed_row(int r) {
    std::string s = m.row(r);
    // On a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(GraphStart, TitleLinesOfEveryFileInTheirColours) {
  m.dir.write("A.DAT", "Lake level, daily\r\nmetres\r\n1\r\n");
  m.dir.write("B.DAT", "Rainfall\r\nmm\r\n2\r\n");
  m.dir.write("C.DAT", "Wind\r\nkm/h\r\n3\r\n");
  choose({"A.DAT", "B.DAT", "C.DAT"}, 2);
  ASSERT_TRUE(start());
  EXPECT_EQ(next, Entry::restart_graph);
  EXPECT_EQ(text(1, 29, 23), " Title Lines in Files: ");
  EXPECT_EQ(m.attr(1, 29), 14);
  EXPECT_EQ(std::string(80, '\xDF'), m.row(3));
  EXPECT_EQ(m.attr(3, 40), 20);
  EXPECT_EQ(std::string(80, '\xDC'), m.row(23));
  const char* const names[] = {"B:A.DAT", "B:B.DAT", "B:C.DAT"};
  const char* const first[] = {"Lake level, daily", "Rainfall", "Wind"};
  const char* const second[] = {"metres", "mm", "km/h"};
  for (int f = 1; f <= 3; ++f) {
    // Each file takes a block of five rows: with three files the names stand on rows 7, 12 and 17,
    // with the title lines below each.
    const int row = 7 + 5 * (f - 1);
    EXPECT_EQ(trimmed_row(row), names[f - 1]);
    EXPECT_EQ(m.attr(row, 1), 25 + f);
    EXPECT_EQ(trimmed_row(row + 1), first[f - 1]);
    EXPECT_EQ(m.attr(row + 1, 1), 31);
    EXPECT_EQ(trimmed_row(row + 2), second[f - 1]);
    EXPECT_EQ(p.store.title_line_1(f), first[f - 1]);
  }
  EXPECT_EQ(text(25, 63, 18), " Press Any Key ...");
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(p.graph.palette_table(i), i);
  EXPECT_EQ(p.graph.plot_max_y, 189);
}

// No key is supplied, so the run cannot finish and returns false; the title on the screen shows
// that drawing comes before the wait.
TEST(GraphStartWait, TheTitleLinesWaitForAKey) {
  TestMachine m{""};
  m.dir.write("A.DAT", "Title\r\n1\r\n");
  prepare_store(*m.p, 1, 8);
  m.p->store.file_names(1) = "A.DAT";
  m.p->settings.header_lines = 1;
  EXPECT_FALSE(m.run([&] { graph_start(*m.p); }));
  EXPECT_EQ(m.text(12, 1, 5), "Title");
}

// Of the 88 characters the first 80 fill row 12 and the other 8 must not wrap to row 13, while the
// store keeps the whole title.
TEST_F(GraphStart, ATitleLongerThanTheScreenIsCut) {
  const std::string title = std::string(80, 'T') + "OVERFLOW";
  m.dir.write("LONG.DAT", title + "\r\n1\r\n");
  choose({"LONG.DAT"}, 1);
  ASSERT_TRUE(start());
  EXPECT_EQ(m.row(12), std::string(80, 'T'));
  EXPECT_EQ(text(13, 1, 8), "        ");
  EXPECT_EQ(p.store.title_line_1(1), title);
}

TEST_F(GraphStart, FilesThatCannotBeReadGetTheNoticeAndTheOthersGoOn) {
  m.dir.write("GOOD.DAT", "Good title\r\nsecond\r\n1\r\n");
  m.dir.write("BIN.DAT", records({1.0f, 2.0f, 0.5f, 1e-3f}, 4));
  m.dir.write("EOF.DAT", "\x1AHidden title\r\n");
  choose({"GOOD.DAT", "GONE.DAT", "BIN.DAT", "EOF.DAT"}, 2);
  // Puts an old second title in the slot of the missing file; its row must come out blank below.
  p.store.title_line_2(2) = "left from an earlier file set";
  ASSERT_TRUE(start());
  EXPECT_EQ(next, Entry::restart_graph);
  // One error line per failing file from the top of the screen.
  EXPECT_EQ(text(1, 1, 22), "Error # 53   Code # 1 ");
  EXPECT_EQ(text(2, 1, 22), "Error # 62   Code # 2 ");  // the text ends where the binary data begin
  EXPECT_EQ(text(3, 1, 22), "Error # 62   Code # 2 ");
  EXPECT_EQ(text(4, 1, 8), "        ");
  EXPECT_EQ(trimmed_row(5), "B:GOOD.DAT");
  EXPECT_EQ(trimmed_row(6), "Good title");
  for (int f = 2; f <= 4; ++f) {
    const int row = 5 + 5 * (f - 1);
    EXPECT_EQ(m.attr(row, 1), 25 + f);
    EXPECT_EQ(text(row + 1, 1, static_cast<int>(notice.size())), notice) << f;
    EXPECT_EQ(trimmed_row(row + 2), "") << f;
    EXPECT_EQ(p.store.title_line_1(f), notice);
  }
  EXPECT_FALSE(p.con.files().is_open(1));
}

// Form feed, bell, escape and tab must not act on the screen: the cells keep the raw codes, and
// only dump_text turns them into glyphs.
TEST_F(GraphStart, ControlCharactersInATitleShowAsTheirGlyphs) {
  m.dir.write("FF.DAT", "\fLake\a level \x1B[1mdaily\x1B[0m\r\n\tmetres\x7F\r\n1\r\n");
  choose({"FF.DAT"}, 2);
  ASSERT_TRUE(start());
  EXPECT_EQ(m.row(1).find("Error"), std::string::npos);
  EXPECT_EQ(trimmed_row(12), "\fLake\a level \x1B[1mdaily\x1B[0m");  // the cells hold the codes as they are
  EXPECT_EQ(trimmed_row(13), "\tmetres\x7F");
  EXPECT_EQ(m.attr(12, 1), 31);
  EXPECT_NE(m.con->dump_text().find("\u2640Lake\u2022 level \u2190[1mdaily\u2190[0m"), std::string::npos);
  EXPECT_NE(m.con->dump_text().find("\u25CBmetres\u2302"), std::string::npos);
  EXPECT_EQ(p.store.title_line_1(1), "\fLake\a level \x1B[1mdaily\x1B[0m");
}

TEST_F(GraphStart, RandomAccessFilesAndHeaderlessFilesGoStraightToTheGraph) {
  struct Case {
    float random_access;
    int header_lines;
  };
  for (const Case c : {Case{1, 2}, Case{0, 0}}) {
    // Without a key the run can finish only if nothing waits. The scale staying at 4 with
    // auto_scale on shows that the reset made along with the title lines is passed over too.
    TestMachine quiet{""};
    Program& q = *quiet.p;
    prepare_store(q, 1, 8);
    q.store.file_names(1) = "GONE.DAT";
    q.settings.random_access_input = c.random_access;
    q.settings.header_lines = c.header_lines;
    q.settings.auto_scale = true;
    q.settings.ordinate_scale = 4;
    Entry e = Entry::exit;
    ASSERT_TRUE(quiet.run([&] { e = graph_start(q); }));
    EXPECT_EQ(e, Entry::restart_graph);
    EXPECT_EQ(q.settings.ordinate_scale, 4);
  }
}

TEST_F(GraphStart, TheTitleLinesRestartAutomaticScaling) {
  m.dir.write("A.DAT", "Title\r\n1\r\n");
  choose({"A.DAT"}, 1);
  p.settings.auto_scale = true;
  p.settings.ordinate_scale = 8;
  p.graph.autoscale_done = true;
  ASSERT_TRUE(start());
  EXPECT_EQ(p.settings.ordinate_scale, 1);
  EXPECT_EQ(p.graph.autoscale_done, 0);
}

}  // namespace
}  // namespace tv
