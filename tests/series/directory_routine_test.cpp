/*
 * Types scripted keys into the directory routine and checks the screen it leaves and the choice it
 * stores. The Directory helper writes the files first, then runs the routine on drive B until it
 * returns or the keys run out, and the tests read the machine's screen and store afterwards. An
 * Enter at the start of a script usually accepts the empty prefix, and the keys after it act on
 * the list. Some tests go on to read the chosen files or to draw their title lines, which shows
 * that a listed name still leads to its file, or to a notice when the file has gone.
 */
#include "series/directory_routine.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "series/graph_start.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"

namespace tv {
namespace {

using test::TestMachine;

// A machine whose data drive holds the given files; the routine runs until the script ends.
struct Directory {
  TestMachine m;
  // True when the routine came back by itself; false when it was still waiting for a key as the
  // script ended.
  bool returned = false;

  Directory(const std::string& script, std::initializer_list<std::string> files) : m(script) { add(files); }
  void add(std::initializer_list<std::string> files) {
    for (const std::string& f : files) m.dir.write(f, "1\r\n");
  }
  void numbered(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      // The zero padding makes name order equal number order, so the name at place k of the list,
      // counted from 1, is F(k-1): the seventh is f006.dat.
      std::snprintf(name, sizeof name, "F%03d.DAT", i);
      m.dir.write(name, "1\r\n");
    }
  }
  // The drive must be set before the routine starts, and files added after the constructor must be
  // written before this call to be in the listing.
  void run() {
    m.p->store.data_drive = "B:";
    returned = m.run([&] { directory_routine(*m.p); });
  }
  // A cell is 12 characters, the length of a full 8.3 name, and cells start 13 columns apart. For
  // a blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  std::string cell(int row, int col) {
    std::string s = m.text(row, col, 12);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string trimmed_row(int r) {
    std::string s = m.row(r);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // Where the blinking pointer is.
  std::pair<int, int> pointer() {
    // The list area has 20 rows of 6 cells, 120 names in all. Attribute 206 is 128 + 4 * 16 + 14:
    // blinking yellow on red.
    for (int r = 4; r <= 23; ++r)
      for (int c = 3; c <= 68; c += 13)
        if (m.attr(r, c) == 206) return {r, c};
    // Screen positions count from 1, so (0, 0) matches no expected cell and a missing pointer
    // fails the comparison.
    return {0, 0};
  }
  const SeriesStore& store() { return m.p->store; }
  // The title-lines screen for the chosen files, as the menu starts it after G.
  bool start_graph(int header_lines) {
    Program& p = *m.p;
    p.settings.header_lines = header_lines;
    // These arrays are dimensioned here because the graph start is called directly, without the
    // menu before it.
    for (Array1<int>* a : {&p.store.label_row, &p.store.baseline_y}) a->dim(1, 10);
    for (Array1<std::string>* a : {&p.store.title_line_1, &p.store.title_line_2}) a->dim(1, 10);
    Entry next = Entry::exit;
    // The start value exit keeps an unfinished run from passing: next becomes restart_graph only
    // if graph_start returned it. The run stands left of && because it sets next.
    return m.run([&] { next = graph_start(p); }) && next == Entry::restart_graph;
  }
};

TEST(DirectoryRoutine, PrefixPromptScreen) {
  Directory d("", {});
  d.run();
  EXPECT_FALSE(d.returned);
  EXPECT_EQ(d.m.text(1, 26, 28), " TRACEVUE Directory Routine ");
  EXPECT_EQ(d.m.text(11, 7, 54), "Prefix of Acceptable Files (Optional, Up to 7 Chars): ");
  EXPECT_EQ(d.m.attr(11, 7), 30);
  // The prompt fills columns 7 to 60 and the 7-character field 61 to 67, so the fixed *.* follows
  // directly and reads as the end of the pattern.
  EXPECT_EQ(d.m.text(11, 68, 3), "*.*");
  EXPECT_EQ(d.m.attr(11, 61), 14 + 16 * 4);  // the field, yellow on red
  EXPECT_EQ(d.m.text(15, 13, 55), "Press the 'F1' key to return to the TRACEVUE Main Menu.");
  EXPECT_EQ(d.m.text(12, 4, 1), "\xDD");
  EXPECT_EQ(d.m.text(12, 75, 1), "\xDE");
  EXPECT_EQ(d.m.attr(12, 4), 20);
  EXPECT_EQ(d.m.text(9, 4, 72), std::string(72, '\xDC'));
  // Caps Lock is on while the prefix is typed; the next test finds it off once the list is shown.
  EXPECT_TRUE(d.m.con->keyboard_flags() & caps_lock_bit);
}

// The host names mix upper and lower case, so a plain byte order would put AB1.DAT before a.dat.
// The expected order ignores case, and a.dat comes before ab1.dat because the dot sorts before b.
TEST(DirectoryRoutine, EmptyPrefixListsAllFilesSortedInLowerCase) {
  Directory d("{Enter}", {"X.TXT", "b.dat", "AB1.DAT", "a.dat", "Ab2.Dat"});
  d.run();
  EXPECT_FALSE(d.returned);
  const std::string header = " 5 Files on Drive B: With Prefix *.*";
  // The heading is centred: its 36 characters start at column 41 - 18 = 23.
  EXPECT_EQ(d.m.text(1, 41 - static_cast<int>(header.size()) / 2, static_cast<int>(header.size())), header);
  EXPECT_EQ(d.m.attr(1, 30), 14);
  const char* const want[] = {"a.dat", "ab1.dat", "ab2.dat", "b.dat", "x.txt", ""};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(d.cell(4, 3 + 13 * c), want[c]) << c;
  EXPECT_EQ(d.m.attr(4, 16), 10);
  EXPECT_EQ(d.pointer(), std::make_pair(4, 3));
  EXPECT_EQ(d.trimmed_row(2), "  Point (\x1B\x12\x1A) to File(s) and Press Enter after each, then Press G to Graph Data");
  // Pairs of column and attribute: the arrows in columns 10 to 12 and the word Enter from 36 are
  // yellow, the G in 65 is light green and the words around them are grey.
  const std::pair<int, int> row_2_attrs[] = {{3, 7}, {10, 14}, {12, 14}, {13, 7}, {36, 14}, {42, 7}, {65, 10}, {66, 7}};
  for (const auto& [col, attr] : row_2_attrs) EXPECT_EQ(d.m.attr(2, col), attr) << col;
  EXPECT_EQ(d.m.attr(25, 68), 12);
  EXPECT_EQ(d.m.attr(25, 72), 7);
  EXPECT_EQ(d.m.text(25, 68, 13), "Esc to Return");
  EXPECT_FALSE(d.m.con->keyboard_flags() & (caps_lock_bit | num_lock_bit));
}

TEST(DirectoryRoutine, APrefixListsOnlyTheNamesThatBeginWithIt) {
  Directory d("ab{Enter}", {"AB1.DAT", "abc.txt", "A.DAT", "BAB.DAT"});
  d.run();
  const std::string header = " 2 Files on Drive B: With Prefix AB*.*";
  // The string counts from 0 and the screen from 1, hence 40 here where a column would need 41.
  // The prefix was typed in lower case and is shown in capitals.
  EXPECT_EQ(d.trimmed_row(1).substr(static_cast<size_t>(40 - header.size() / 2)), header);
  EXPECT_EQ(d.cell(4, 3), "ab1.dat");
  EXPECT_EQ(d.cell(4, 16), "abc.txt");
  EXPECT_EQ(d.cell(4, 29), "");
}

TEST(DirectoryRoutine, F1ReturnsWithNoFile) {
  for (const char* script : {"{F1}", "ab{F1}"}) {
    Directory d(script, {"A.DAT"});
    d.run();
    EXPECT_TRUE(d.returned) << script;
    EXPECT_EQ(d.store().file_count, 0);
    EXPECT_EQ(d.store().graph_requested, 0);
    // The text held for the F1 key must be empty again once the routine has returned.
    EXPECT_EQ(d.m.con->keyboard().soft_keys[0], "");
  }
}

TEST(DirectoryRoutine, PrefixesThatCannotBeginAFileNameAreRefused) {
  for (const char* script : {"a.b{Enter}", "\\{Enter}", "c:{Enter}"}) {
    Directory d(script, {"A.DAT"});
    d.run();
    EXPECT_FALSE(d.returned);
    EXPECT_EQ(d.m.text(11, 61, 7), "       ") << script;  // the field again, empty
    EXPECT_EQ(d.m.text(11, 7, 6), "Prefix");
  }
}

TEST(DirectoryRoutine, ThreeChosenNamesShowInTheirFileColours) {
  // The first Enter accepts the empty prefix; the other three choose a name each and move the
  // pointer on, so it ends on the fourth cell, column 3 + 3 * 13 = 42.
  Directory d("{Enter}{Enter}{Enter}{Enter}", {"A.DAT", "B.DAT", "C.DAT", "D.DAT"});
  d.run();
  EXPECT_EQ(d.store().file_count, 3);
  const char* const names[] = {"a.dat", "b.dat", "c.dat"};
  for (int f = 1; f <= 3; ++f) {
    EXPECT_EQ(d.store().file_names(f), names[f - 1]);
    EXPECT_EQ(d.m.text(24, 13 * f - 10, 5), names[f - 1]);
    // File f has colour 9 + f, so the three names are in 10, 11 and 12.
    EXPECT_EQ(d.m.attr(24, 13 * f - 10), 9 + f);
  }
  EXPECT_EQ(d.m.text(25, 1, 7), "3 Files");
  EXPECT_EQ(d.m.attr(25, 1), 14);
  EXPECT_EQ(d.m.attr(25, 3), 7);
  EXPECT_EQ(d.pointer(), std::make_pair(4, 42));
}

TEST(DirectoryRoutine, GGraphsTheChosenFilesAndDoesNothingWithoutThem) {
  {
    Directory d("{Enter}G", {"A.DAT"});
    d.run();
    EXPECT_FALSE(d.returned);
    EXPECT_EQ(d.store().graph_requested, 0);
  }
  {
    Directory d("{Enter}{Right}{Enter}g", {"A.DAT", "B.DAT"});
    d.run();
    EXPECT_TRUE(d.returned);
    EXPECT_EQ(d.store().graph_requested, 1);
    EXPECT_EQ(d.store().file_count, 1);
    EXPECT_EQ(d.store().file_names(1), "b.dat");
    EXPECT_EQ(d.m.text(25, 1, 6), "1 File");
  }
}

TEST(DirectoryRoutine, EscapeForgetsTheChoice) {
  // Esc leads back to the prefix prompt, so the Enter after it accepts an empty prefix and chooses
  // nothing. Right then skips a.dat, and only b.dat is chosen.
  Directory d("{Enter}{Enter}{Enter}{Esc}{Enter}{Right}{Enter}G", {"A.DAT", "B.DAT", "C.DAT"});
  d.run();
  EXPECT_TRUE(d.returned);
  EXPECT_EQ(d.store().file_count, 1);
  EXPECT_EQ(d.store().file_names(1), "b.dat");
  EXPECT_EQ(d.m.text(24, 16, 5), std::string(5, '\xC4'));  // the frame again where b.dat stood
}

TEST(DirectoryRoutine, EnterOnABlankNameChoosesNothing) {
  // PgUp puts the pointer on the blank cell at column 68, where Enter has no effect. Three steps
  // left reach column 68 - 39 = 29, the third cell, which is still past the two names.
  Directory d("{Enter}{PgUp}{Enter}{Left}{Left}{Left}{Enter}", {"A.DAT", "B.DAT"});
  d.run();
  EXPECT_EQ(d.store().file_count, 0);
}

TEST(DirectoryRoutine, ASeventhFileIsRefused) {
  std::string script = "{Enter}";
  for (int i = 0; i < 7; ++i) script += "{Enter}";
  Directory d(script, {});
  d.numbered(8);
  d.run();
  EXPECT_EQ(d.store().file_count, 6);
  EXPECT_EQ(d.store().file_names(6), "f005.dat");
  // The sixth choice had moved the pointer from the end of row 4 to the start of row 5.
  EXPECT_EQ(d.pointer(), std::make_pair(5, 3));  // the refused Enter leaves the pointer where it was
}

TEST(DirectoryRoutine, PointerKeysStayInsideTheList) {
  struct Case {
    const char* keys;
    int row, col;
  };
  // 14 names: rows 4-6, the last one holding two names and four blank ones.
  const Case cases[] = {
      {"{Right}", 4, 16},          {"{Left}", 4, 3},           {"{Right}{Left}", 4, 3},
      {"{Up}", 4, 3},              {"{Down}{Down}{Down}", 6, 3}, {"{PgUp}", 4, 68},
      {"{PgDn}", 6, 68},           {"{End}", 6, 3},            {"{End}{Home}", 4, 3},
      {"{PgUp}{Right}", 4, 68},    {"+", 6, 3},                {"+-", 4, 3},
      {"{PgUp}{Enter}", 5, 3},     {"{PgDn}{Enter}", 6, 68},   {"{End}{Right}{Enter}", 6, 29},
      {"HKMPGIOQ", 4, 3},  // letters whose codes are the arrow keys' scan codes
  };
  for (const Case& c : cases) {
    // The added Enter accepts the empty prefix, so the keys of each case start with the pointer on
    // (4, 3).
    Directory d(std::string("{Enter}") + c.keys, {});
    d.numbered(14);
    d.run();
    EXPECT_EQ(d.pointer(), std::make_pair(c.row, c.col)) << c.keys;
  }
}

TEST(DirectoryRoutine, EnterOnTheLastNameOfTheLastRowWrapsToTheTop) {
  // Twelve names fill two rows, so PgDn lands on the last name, f011.dat. With a name under it
  // Enter wraps to the top, while on a blank last cell the pointer stays.
  Directory d("{Enter}{PgDn}{Enter}", {});
  d.numbered(12);
  d.run();
  EXPECT_EQ(d.store().file_names(1), "f011.dat");
  EXPECT_EQ(d.pointer(), std::make_pair(4, 3));
}

TEST(DirectoryRoutine, MoreThan120NamesScrollWithPlusAndMinus) {
  // End puts the pointer on the lowest row, where + has to scroll: the view moves by one row,
  // which is six names.
  Directory d("{Enter}{End}+{Snap one}", {});
  d.numbered(130);
  d.run();
  EXPECT_NE(d.m.row(1).find(" 130 Files on Drive B: With Prefix *.* (Use +/- Keys to Scroll \x12)"), std::string::npos);
  EXPECT_EQ(d.cell(4, 3), "f006.dat");  // the view starts at name 7
  EXPECT_EQ(d.cell(23, 68), "f125.dat");
  EXPECT_EQ(d.pointer(), std::make_pair(23, 3));
  EXPECT_EQ(d.m.attr(22, 3), 10);  // the highlight went with the pointer, not with the text

  // Names 121-130 need two more rows: two scrolls, and + scrolls no further.
  Directory end("{Enter}{End}++++", {});
  end.numbered(130);
  end.run();
  EXPECT_EQ(end.cell(4, 3), "f012.dat");
  // With 12 names scrolled off, f129 is 117 places into the view: 117 = 19 * 6 + 3, so row 4 + 19
  // = 23 and column 3 + 3 * 13 = 42.
  EXPECT_EQ(end.cell(23, 42), "f129.dat");
  EXPECT_EQ(end.cell(23, 55), "");
  EXPECT_EQ(end.pointer(), std::make_pair(23, 3));

  // - on a lower row moves to row 4; on row 4 it scrolls back.
  Directory back("{Enter}{End}++++-{Home}-", {});
  back.numbered(130);
  back.run();
  EXPECT_EQ(back.cell(4, 3), "f006.dat");
  // One row back from the end, the view starts at f006, and place 19 * 6 + 2 = 116 after it is
  // f122.
  EXPECT_EQ(back.cell(23, 29), "f122.dat");
  EXPECT_EQ(back.pointer(), std::make_pair(4, 3));
}

TEST(DirectoryRoutine, A100NameListDoesNotScroll) {
  // Since 17 rows fit on the screen, + goes to the last row and - to the first, and repeating
  // either changes nothing.
  Directory d("{Enter}+++{Home}--", {});
  d.numbered(100);
  d.run();
  EXPECT_EQ(d.m.row(1).find("Scroll"), std::string::npos);
  EXPECT_EQ(d.cell(4, 3), "f000.dat");
  EXPECT_EQ(d.cell(20, 3), "f096.dat");  // 17 rows: the last one is row 20
  EXPECT_EQ(d.pointer(), std::make_pair(4, 3));
  Directory down("{Enter}+", {});
  down.numbered(100);
  down.run();
  EXPECT_EQ(down.pointer(), std::make_pair(20, 3));
}

TEST(DirectoryRoutine, At480NamesCollectionStops) {
  Directory d("{Enter}", {});
  // More files than the limit of 480, which is four full screens of 120.
  d.numbered(500);
  d.run();
  EXPECT_NE(d.m.row(1).find(" 480 Files on Drive"), std::string::npos);
}

TEST(DirectoryRoutine, NoMatchingFileWaitsForEscape) {
  // Neither x, G nor Enter ends the wait on an empty list. The second run leaves out the Esc to
  // show that the routine is still waiting after them.
  Directory d("zz{Enter}xG{Enter}{Esc}", {"A.DAT"});
  d.run();
  EXPECT_TRUE(d.returned);
  EXPECT_EQ(d.store().graph_requested, 0);
  Directory waiting("zz{Enter}xG{Enter}", {"A.DAT"});
  waiting.run();
  EXPECT_FALSE(waiting.returned);
  EXPECT_NE(waiting.m.row(1).find(" 0 Files on Drive B: With Prefix ZZ*.*"), std::string::npos);
  EXPECT_EQ(waiting.m.text(2, 3, 5), "     ");
}

TEST(DirectoryRoutine, DirectoriesAreNotListed) {
  Directory d("{Enter}", {"A.DAT"});
  // The directory is made before run, so it is on the drive when the names are collected, yet the
  // count stays at 1.
  std::filesystem::create_directory(d.m.dir.path() / "SUB");
  d.run();
  EXPECT_NE(d.m.row(1).find(" 1 Files on Drive"), std::string::npos);
}

// Names too long for DOS (or for their cell) are listed under short aliases, and two names that
// differ only in case each under a name of its own; each opens its own file.
TEST(DirectoryRoutine, LongNamesAndCaseTwinsAreListedUnderNamesThatOpenThem) {
  Directory d("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}G", {});
  d.m.dir.write("sunspots_monthly.dat", "1\r\n");
  d.m.dir.write("sunspots yearly.dat", "2\r\n");
  d.m.dir.write("a-very-long-name.txt", "3\r\n");
  d.m.dir.write("rain.dat", "4\r\n");
  // This needs a host file system that tells upper from lower case; elsewhere it would overwrite
  // rain.dat.
  d.m.dir.write("RAIN.DAT", "5\r\n");
  d.run();
  ASSERT_TRUE(d.returned);
  EXPECT_NE(d.m.row(1).find(" 5 Files on Drive"), std::string::npos);
  // A long name keeps its first six characters, then ~ and a number that parts equal beginnings.
  // Of the case twins, the file already in lower case keeps the plain name.
  const char* const listed[] = {"a-very~1.txt", "rain.dat", "rain~1.dat", "sunspo~1.dat", "sunspo~2.dat"};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(d.cell(4, 13 * c - 10), listed[c - 1]);
  Program& p = *d.m.p;
  // Five series of four points: the second bound must agree with points_n below, as the arrays are
  // dimensioned here before the reader fills them.
  p.store.series_values.dim(1, 5, 1, 4);
  for (Array1<int>* a : {&p.store.points_read, &p.store.more_points}) a->dim(1, 10);
  p.settings.points_n = 4;
  const float values[] = {3, 4, 5, 2, 1};  // "sunspots yearly" sorts before "sunspots_monthly"
  const SeriesFormat format = series_format(p.settings, p.store.data_drive);
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(p.store.file_names(f), listed[f - 1]);
    ASSERT_EQ(read_series_points(p.con.files(), format, p.store, f), ReadOutcome::read) << f;
    // Each file holds a different number, so the value tells which host file the listed name
    // opened.
    EXPECT_EQ(p.store.series_values(f, 1), values[f - 1]) << listed[f - 1];
  }
}

TEST(DirectoryRoutine, UpperAndMixedCaseHostFilesAreListedInLowerCaseAndOpen) {
  Directory d("{Enter}{Enter}{Enter}G", {});
  d.m.dir.write("DATA.TXT", "10\r\n20\r\n");
  d.m.dir.write("MiXeD.Dat", "30\r\n");
  d.run();
  ASSERT_TRUE(d.returned);
  Program& p = *d.m.p;
  EXPECT_EQ(p.store.file_names(1), "data.txt");
  EXPECT_EQ(p.store.file_names(2), "mixed.dat");
  p.store.series_values.dim(1, 2, 1, 4);
  for (Array1<int>* a : {&p.store.points_read, &p.store.more_points}) a->dim(1, 10);
  p.settings.points_n = 4;
  const SeriesFormat format = series_format(p.settings, p.store.data_drive);
  ASSERT_EQ(read_series_points(p.con.files(), format, p.store, 1), ReadOutcome::read);
  ASSERT_EQ(read_series_points(p.con.files(), format, p.store, 2), ReadOutcome::read);
  // A file with fewer numbers than points_n still counts as read, and points_read gives how many
  // there were.
  EXPECT_EQ(p.store.points_read(1), 2);
  EXPECT_EQ(p.store.series_values(1, 2), 20);
  EXPECT_EQ(p.store.series_values(2, 1), 30);
}

TEST(DirectoryRoutine, FilesGoneOrReplacedAfterTheListingGetTheNotice) {
  // The routine returns at G; the x is left over for the title-lines screen that start_graph
  // brings up.
  Directory d("{Enter}{Enter}{Enter}{Enter}Gx", {"A.DAT", "B.DAT", "C.DAT"});
  // Written again with a title line, because the graph start below reads one header line per file.
  d.m.dir.write("C.DAT", "Kept\r\n1\r\n");
  d.run();
  ASSERT_TRUE(d.returned);
  // The files may go only after run, or they would not be listed and chosen. A.DAT is simply
  // missing and gives error 53; B.DAT is now a directory and gives 75.
  std::filesystem::remove(d.m.dir.path() / "A.DAT");
  std::filesystem::remove(d.m.dir.path() / "B.DAT");
  std::filesystem::create_directory(d.m.dir.path() / "B.DAT");
  ASSERT_TRUE(d.start_graph(1));
  EXPECT_EQ(d.m.text(1, 1, 22), "Error # 53   Code # 1 ");
  EXPECT_EQ(d.m.text(2, 1, 22), "Error # 75   Code # 1 ");
  EXPECT_EQ(d.m.text(8, 4, 10), "File Input");
  EXPECT_EQ(d.m.text(13, 4, 10), "File Input");
  EXPECT_EQ(d.m.text(18, 1, 4), "Kept");
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Over a disk in memory: a file listed, then gone when the title lines are read.
TEST(DirectoryRoutine, AFileThatVanishesAfterTheListingGetsTheNotice) {
  test::TestMachine m(test::InMemory{}, "{Enter}{Enter}{Enter}Gx");
  const std::string start = test::TestMachine::memory_start;
  m.memory->write_file(start + "/GONE.DAT", "Gone\r\n1\r\n");
  m.memory->write_file(start + "/KEPT.DAT", "Kept\r\n2\r\n");
  // The name still appears in the listing but the file is gone when it is opened, so the loss
  // falls between the two without a step in the test.
  m.memory->vanish_on_open(start + "/GONE.DAT");
  Program& p = *m.p;
  p.store.data_drive = "B:";
  ASSERT_TRUE(m.run([&] { directory_routine(p); }));
  EXPECT_EQ(m.text(4, 3, 8), "gone.dat");
  ASSERT_EQ(p.store.file_count, 2);
  p.settings.header_lines = 1;
  for (Array1<int>* a : {&p.store.label_row, &p.store.baseline_y}) a->dim(1, 10);
  for (Array1<std::string>* a : {&p.store.title_line_1, &p.store.title_line_2}) a->dim(1, 10);
  Entry next = Entry::exit;
  // Both runs draw on the one script: the first stops at G, and the x answers the screen here.
  ASSERT_TRUE(m.run([&] { next = graph_start(p); }));
  EXPECT_EQ(next, Entry::restart_graph);
  EXPECT_EQ(m.text(1, 1, 22), "Error # 53   Code # 1 ");
  EXPECT_EQ(m.text(10, 4, 10), "File Input");
  EXPECT_EQ(m.text(16, 1, 4), "Kept");
}

}  // namespace
}  // namespace tv
