/*
 * Checks how read_series_points fills the store from text and random-access files, and how
 * series_format turns settings into limits the readers can use. The Reading fixture writes a file
 * to a disk in memory, sets the format, reads the file as number 1 and hands back the stored
 * points. Besides the values, the tests check the outcome, the point counts and, after several
 * early endings, that the channel is closed. Format and store live as long as the fixture, so a
 * second read in one test starts from what the first one left there.
 */
#include "series/series_readers.hpp"

#include <gtest/gtest.h>

#include "support/error_of.hpp"

#include <limits>
#include <memory>
#include <vector>

#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"
#include "series/series_test_support.hpp"

namespace tv {
namespace {

using test::ascii_values;
using test::prepare_store;
using test::records;

// The readers over a disk in memory whose data drive (unmapped, so the start directory) holds
// the test's files.
struct Reading : ::testing::Test {
  // Shared with files, so a test can add or inspect files here while the readers work on the same
  // disk.
  std::shared_ptr<MemoryFileSystem> disk = std::make_shared<MemoryFileSystem>();
  DosFiles files;
  SeriesStore store;
  SeriesFormat format;

  Reading() {
    disk->make_directory("/data");
    files.use_file_system(disk);
    files.set_start_directory("/data");
    prepare_store(store, 1, 8);
    format.data_drive = store.data_drive;
  }
  void write(const std::string& name, const std::string& bytes) { disk->write_file("/data/" + name, bytes); }
  // Uses the format and store as they stand, without preparing them, so a test can set counts
  // beforehand and see whether a read changes them.
  ReadOutcome read_file(const std::string& name, const StopCheck& stop = {}) {
    store.file_names(1) = name;
    return read_series_points(files, format, store, 1, stop);
  }
  // Writes S.DAT and reads it as file 1 of one.
  ReadOutcome read(const std::string& bytes, int n, int64_t offset, int header_lines = 0) {
    write("S.DAT", bytes);
    // The store and format.points_n must get the same n: one gives the room for points, the other
    // how many are asked for.
    prepare_store(store, 1, n);
    format.points_n = n;
    format.offset = offset;
    format.header_lines = header_lines;
    return read_file("S.DAT");
  }
  ReadOutcome read_random(const std::string& bytes, int record_length, int n, int64_t offset) {
    // The flag stays set in the fixture's format, so a later plain read in the same test would
    // still read records.
    format.random_access = true;
    format.record_length = record_length;
    return read(bytes, n, offset);
  }
  std::vector<float> points() {
    std::vector<float> v;
    // Point numbers start at 1 and stop at the count read, so slots past the end of the data are
    // not looked at.
    for (int i = 1; i <= store.points_read(1); ++i) v.push_back(store.series_values(1, i));
    return v;
  }
};

// Read as items, the first header line would give three of them; header lines are skipped by line
// end, not by comma.
TEST_F(Reading, HeaderLinesWithCommasArePassedOverWhole) {
  ASSERT_EQ(read("Station 4, Lake Ontario, 1987\r\nunits: m, daily\r\n2.5\r\n-1.25\r\n", 8, 0, 2), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{2.5f, -1.25f}));
  EXPECT_EQ(store.more_points(1), 0);
}

TEST_F(Reading, OneHeaderLineAndCommaSeparatedItemsOnOneLine) {
  ASSERT_EQ(read("Title\r\n1,2, 3\r\n4\r\n", 8, 0, 1), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(Reading, LineFeedsAndAFinalCtrlZEndTheData) {
  ASSERT_EQ(read("7\n8\n9\n\x1A", 8, 0), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{7, 8, 9}));
  EXPECT_EQ(store.more_points(1), 0);
}

// Ten values are skipped and the five left do not fill the window of 8, so no more points are
// reported.
TEST_F(Reading, OffsetTenOnFifteenValuesGivesValuesElevenToFifteen) {
  ASSERT_EQ(read(ascii_values(1, 15), 8, 10), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{11, 12, 13, 14, 15}));
  EXPECT_EQ(store.points_read(1), 5);
  EXPECT_EQ(store.more_points(1), 0);
}

// The window of 4 takes 11 to 14; the 15 still unread is what sets more_points.
TEST_F(Reading, DataBeyondTheWindowSetMorePoints) {
  ASSERT_EQ(read(ascii_values(1, 15), 4, 10), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{11, 12, 13, 14}));
  EXPECT_EQ(store.more_points(1), 1);
}

// Nine values cannot cover an offset of 10. The file is then left out, and the counts set
// beforehand must survive, which tells this case from a read that found no points.
TEST_F(Reading, AFileEndingBeforeTheOffsetIsLeftOutAndKeepsItsCounts) {
  store.points_read(1) = 77;
  store.more_points(1) = 1;
  write("S.DAT", ascii_values(1, 9));
  format.offset = 10;
  EXPECT_EQ(read_file("S.DAT"), ReadOutcome::left_out);
  EXPECT_EQ(store.points_read(1), 77);
  EXPECT_EQ(store.more_points(1), 1);
  EXPECT_FALSE(files.is_open(series_channel));
}

// The boundary to the case above: with all ten values skipped the outcome is read, and the counts
// are set to 0.
TEST_F(Reading, ExactlyTheOffsetOfValuesReadsNoPoint) {
  ASSERT_EQ(read(ascii_values(1, 10), 8, 10), ReadOutcome::read);
  EXPECT_EQ(store.points_read(1), 0);
  EXPECT_EQ(store.more_points(1), 0);
}

TEST_F(Reading, TrailingBlankLinesEndTheDataQuietly) {
  ASSERT_EQ(read("1\r\n2\r\n\r\n\r\n", 8, 0), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{1, 2}));
}

TEST_F(Reading, RandomRecordsIncludeTheOffset) {
  std::vector<float> v;
  // Record k holds k + 0.5, so a start one record off would show: after an offset of 90 the first
  // point must be 91.5.
  for (int k = 1; k <= 100; ++k) v.push_back(static_cast<float>(k) + 0.5f);
  ASSERT_EQ(read_random(records(v, 8), 8, 16, 90), ReadOutcome::read);
  std::vector<float> want;
  for (int k = 91; k <= 100; ++k) want.push_back(static_cast<float>(k) + 0.5f);
  EXPECT_EQ(points(), want);
  EXPECT_EQ(store.more_points(1), 1);
}

// The count is the file size divided by the record length, rounded down: 1000 / 12 gives 83
// records with 4 bytes over, and 1000 / 512 gives one with 488 over. The window of 256 is larger
// than the highest count, 250, so it does not limit the result.
TEST_F(Reading, OnlyWholeRecordsExist) {
  struct Case {
    int record_length;
    int records;
  };
  for (const Case c : {Case{8, 125}, Case{12, 83}, Case{4, 250}, Case{512, 1}}) {
    std::string bytes = records(std::vector<float>(1000 / static_cast<size_t>(c.record_length), 1.0f), c.record_length);
    bytes.resize(1000, '\x7F');  // the partial last record: never a point
    ASSERT_EQ(read_random(bytes, c.record_length, 256, 0), ReadOutcome::read) << c.record_length;
    EXPECT_EQ(store.points_read(1), c.records) << c.record_length;
  }
}

// The window is read at once, but a record without a finite value fails only when its point is
// reached: the points before it are in the store, as one record at a time left them.
TEST_F(Reading, ANonFiniteRecordFailsAtItsPointWithTheEarlierPointsKept) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(test::error_of([&] { read_random(records({1.5f, 2.5f, inf, 4.5f}, 4), 4, 8, 0); }), err::overflow);
  EXPECT_EQ(store.series_values(1, 1), 1.5f);
  EXPECT_EQ(store.series_values(1, 2), 2.5f);
  // The slot of the infinite record keeps its 0: the failure comes before the value is stored.
  EXPECT_EQ(store.series_values(1, 3), 0.0f);
  // Past the window the same value is no failure.
  ASSERT_EQ(read_random(records({1.5f, 2.5f, 3.5f, 4.5f, inf}, 4), 4, 4, 0), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
}

TEST_F(Reading, ARandomFileShorterThanOneRecordYieldsNoPoints) {
  ASSERT_EQ(read_random("\x01\x02\x03", 4, 8, 0), ReadOutcome::read);
  EXPECT_EQ(store.points_read(1), 0);
}

TEST_F(Reading, RecordValuesAreLittleEndianSingles) {
  // The length is passed because the bytes contain zeros, which would otherwise end the string
  // early. Read from the last byte back, 00 00 80 3F is 0x3F800000, which is 1.
  EXPECT_EQ(record_value(std::string("\x00\x00\x80\x3F", 4)), 1.0f);
  // Only the first four bytes count; the rest of a longer record is ignored.
  EXPECT_EQ(record_value(std::string("\x00\x00\x20\xC1xyz", 7)), -10.0f);
  EXPECT_EQ(test::error_of([] { record_value(std::string("\x00\x00\x80\x7F", 4)); }), err::overflow);  // infinity
}

// A parameter file may hold any record length; the format holds it to 4 .. 512 and the
// settings keep it as read.
TEST_F(Reading, RecordLengthsOutsideTheFormatAreHeldWithinIt) {
  const std::string short_records = records({1.0f, 2.0f, 3.0f}, 4);
  // Two full records and 100 bytes over, so a length of 513 or 1000000 gives two points only if it
  // is brought down to 512.
  const std::string long_records = records({1.5f, 2.5f}, 512) + std::string(100, '\x01');
  const struct {
    int length;
    const std::string& file;
    std::vector<float> points;
  } cases[] = {{0, short_records, {1.0f, 2.0f, 3.0f}},       {3, short_records, {1.0f, 2.0f, 3.0f}},
               {-7, short_records, {1.0f, 2.0f, 3.0f}},      {513, long_records, {1.5f, 2.5f}},
               {1000000, long_records, {1.5f, 2.5f}}};
  for (const auto& c : cases) {
    Settings settings;
    settings.random_access_input = 1;
    settings.record_length = c.length;
    // Matches the 8 points the fixture prepared the store for, since this test does not prepare it
    // again.
    settings.points_n = 8;
    format = series_format(settings, "B:");
    write("S.DAT", c.file);
    ASSERT_EQ(read_file("S.DAT"), ReadOutcome::read) << c.length;
    EXPECT_EQ(points(), c.points) << c.length;
  }
}

// A parameter file may hold any value; the format takes each as the readers can use it.
TEST(SeriesFormat, TakesTheSettingsAsTheReadersCanUseThem) {
  struct Case {
    float random_access_input;
    int header_lines;
    float points_n;
    int32_t plot_offset;
    bool random_access;
    int lines;
    int64_t n, offset;
  };
  // Only 1 turns random access on; 0.5 and 2 do not. The point count is rounded to a whole number,
  // 1000.6 to 1001 and 100.5 to 100, and held to 2 .. 16384. A negative offset becomes 0, while
  // the largest 32-bit offset is kept as it is.
  const Case cases[] = {
      {1, 2, 512, 10, true, 2, 512, 10},     {0, 1, 100.5f, 0, false, 1, 100, 0},
      {2, 5, 0, -5, false, 1, 2, 0},         {0.5f, -3, 99999, 7, false, 0, 16384, 7},
      {0, 0, 1000.6f, 2147483647, false, 0, 1001, 2147483647},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.random_access_input = c.random_access_input;
    settings.header_lines = c.header_lines;
    settings.points_n = c.points_n;
    settings.plot_offset = c.plot_offset;
    const SeriesFormat f = series_format(settings, "B:");
    EXPECT_EQ(f.data_drive, "B:");
    EXPECT_EQ(f.random_access, c.random_access) << c.random_access_input;
    EXPECT_EQ(f.header_lines, c.lines) << c.header_lines;
    EXPECT_EQ(f.points_n, c.n) << c.points_n;
    EXPECT_EQ(f.offset, c.offset) << c.plot_offset;
    EXPECT_EQ(series_path(f, "SUN.DAT"), "B:SUN.DAT");
  }
}

// A failed read must leave no trace: neither an empty file on the disk nor an open channel.
TEST_F(Reading, AMissingRandomFileIsNotFoundAndNotCreated) {
  format.random_access = true;
  EXPECT_EQ(test::error_of([&] { read_file("GONE.DAT"); }), err::file_not_found);
  EXPECT_FALSE(disk->read_file("/data/GONE.DAT"));
  EXPECT_FALSE(files.is_open(series_channel));
}

TEST_F(Reading, StopCheckEndsSkippingAndReading) {
  write("S.DAT", ascii_values(1, 100));
  prepare_store(store, 1, 16);
  format.points_n = 16;
  format.offset = 50;
  int calls = 0;
  // Call 20 falls among the 50 skipped values, and the count staying at 20 shows that no check
  // follows the one that said stop.
  EXPECT_EQ(read_file("S.DAT", [&] { return ++calls == 20; }), ReadOutcome::stopped);
  EXPECT_EQ(calls, 20);
  calls = 0;
  // The 50 skipped values use up the first 50 calls, so call 55 comes before the fifth point of
  // the window.
  EXPECT_EQ(read_file("S.DAT", [&] { return ++calls == 55; }), ReadOutcome::stopped);
  EXPECT_FALSE(files.is_open(series_channel));
}

TEST_F(Reading, LargeWindowsReadEveryPointOfEachColumn) {
  ASSERT_EQ(read(ascii_values(1, 2000), 1024, 0), ReadOutcome::read);
  EXPECT_EQ(store.points_read(1), 1024);
  EXPECT_EQ(store.series_values(1, 1024), 1024);
  // A short file after a full window: the count must drop to 5 and not stay at 1024.
  ASSERT_EQ(read(ascii_values(1, 5), 1024, 0), ReadOutcome::read);
  EXPECT_EQ(store.points_read(1), 5);  // no invented point to fill the last column
}

// Bad input ends in a number or in the program's error numbers, never in a crash or a hang.
TEST_F(Reading, BadInputGivesNumbersOrErrorNumbers) {
  // The explicit length of 11 keeps the zero bytes in the string; without it the text would end
  // after the first line.
  const std::string nul_bytes("1\r\n\0\0\0\r\n2\r\n", 11);
  const std::string cases[] = {
      "abc\r\n5\r\n",
      nul_bytes,
      std::string(300000, '7') + "\r\n1\r\n",
      std::string(300000, 'x') + "\r\n1\r\n",
      "1e999\r\n",
      std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
  };
  for (const std::string& c : cases) {
    try {
      read(c, 8, 0);
      EXPECT_LE(store.points_read(1), 8);
    } catch (const BasicError& e) {
      // Which of the three numbers a case gives is left open; any other number, or an exception of
      // another type, fails the test.
      EXPECT_TRUE(e.number == err::overflow || e.number == err::input_past_end || e.number == err::type_mismatch)
          << e.number;
    }
    EXPECT_FALSE(files.is_open(series_channel));
  }
}

// Reading on as 0 would move every later value one place on the graph.
TEST_F(Reading, AnItemWithoutANumberIsATypeMismatchNeverAZero) {
  // 12abc shows that leading digits are not enough, and the last item that a byte order mark
  // counts as data once it is not at the start of the file. That literal is in two parts because
  // the hex escape would otherwise take in the 3.
  for (const char* bad : {"abc", "NaN", "Inf", "12abc", "-", "\xEF\xBB\xBF" "3"}) {
    EXPECT_EQ(test::error_of([&] { read(std::string("1\r\n") + bad + "\r\n5\r\n", 8, 0); }), err::type_mismatch) << bad;
    EXPECT_FALSE(files.is_open(series_channel));
  }
}

TEST_F(Reading, AFileEndingInItsHeaderLinesIsInputPastEndAndLeftClosed) {
  EXPECT_EQ(test::error_of([&] { read("only one line\r\n", 8, 0, 2); }), err::input_past_end);
  EXPECT_FALSE(files.is_open(series_channel));
  // Reading again after the error shows that the channel can be opened anew.
  ASSERT_EQ(read("Title\r\n1\r\n", 8, 0, 1), ReadOutcome::read);
}

TEST_F(Reading, AByteOrderMarkAtTheStartOfTheFileIsPassedOver) {
  ASSERT_EQ(read("\xEF\xBB\xBF" "1\r\n2\r\n", 8, 0), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{1, 2}));
  ASSERT_EQ(read("\xEF\xBB\xBF" "Title\r\n5\r\n", 8, 0, 1), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{5}));
}

// The offset counts values, not lines: 2 skips the 1 and the 2 and starts in the middle of the
// first row.
TEST_F(Reading, AnOffsetCountsValuesAsReadingDoes) {
  const std::string rows = "1 2 3\r\n4 5 6\r\n";
  ASSERT_EQ(read(rows, 8, 0), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(read(rows, 8, 2), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{3, 4, 5, 6}));
  int polls = 0;
  // The check is never true, so it only counts. S.DAT and the offset of 2 are still in place from
  // the read before.
  EXPECT_EQ(read_file("S.DAT", [&] { return ++polls < 0; }), ReadOutcome::read);
  EXPECT_EQ(points(), (std::vector<float>{3, 4, 5, 6}));
  // The five are four checks for the points 3 to 6 and one more before the attempt that finds the
  // end of the data.
  EXPECT_EQ(polls, 2 + 5);  // one per skipped item, one before each point asked for
}

TEST_F(Reading, ADirectoryOrAVanishedFileIsAnErrorNumber) {
  disk->make_directory("/data/SUB.DAT");
  write("VANISH.DAT", "1\r\n");
  disk->vanish_on_open("/data/VANISH.DAT");
  for (const char* name : {"SUB.DAT", "GONE.DAT", "VANISH.DAT"}) {
    try {
      read_file(name);
      // Reached only if the read raised no error, which is wrong for each of these names.
      FAIL() << name;
    } catch (const BasicError& e) {
      EXPECT_TRUE(e.number == err::file_not_found || e.number == err::path_file_access) << name << " " << e.number;
    }
  }
}

}  // namespace
}  // namespace tv
