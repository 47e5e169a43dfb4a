#include "console/dos_files.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/error_of.hpp"

#include "console/number_text.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "console/basic_error.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

using test::error_of;

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dos_files_test_XXXXXX";
    root_ = mkdtemp(tmpl);
    fs::create_directory(root_ / "b");
    files_.set_start_directory(root_);
    files_.map_drive('B', root_ / "b");
  }
  void TearDown() override {
    files_.close_all();
    fs::remove_all(root_);
  }
  void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every item until at_end, then checks that one more read is past the end.
  std::vector<std::string> items_of(const std::string& bytes) {
    write(root_ / "b" / "items.dat", bytes);
    files_.open("B:ITEMS.DAT", FileMode::input, 1);
    std::vector<std::string> items;
    while (!files_.at_end(1)) items.push_back(files_.read_item(1));
    EXPECT_EQ(error_of([&] { files_.read_item(1); }), err::input_past_end);
    files_.close(1);
    return items;
  }

  fs::path root_;
  DosFiles files_;
};

TEST_F(DosFilesTest, ItemsAreSplitAtCommasAndLineEnds) {
  using V = std::vector<std::string>;
  const std::string longest(255, 'x');
  const struct {
    std::string bytes;
    V items;
  } cases[] = {
      {"1\r\n2\r\n", {"1", "2"}},
      {"1,2,3\n4", {"1", "2", "3", "4"}},
      {"1\r2\r", {"1", "2"}},
      {"  5 ,\t 6  \r\n", {"5", "6"}},
      {"1\r\n2\r\n\x1a", {"1", "2"}},
      {"1\r\n\x1a" "3\r\n", {"1"}},
      {"\"a,b\" x,c\r\n", {"a,b", "c"}},
      {"1\r\n\r\n2\r\n\r\n  \r\n", {"1", "2"}},
      {"1,,2", {"1", "", "2"}},
      {std::string("a\0b,\xff\xfe\n", 7), {std::string("a\0b", 3), "\xff\xfe"}},
      {longest + ",y", {longest, "y"}},
      {"", {}},
      {"\x1a" "1\r\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(items_of(c.bytes), c.items) << c.bytes;
}

TEST_F(DosFilesTest, HeaderLinesWithCommasAreReadWhole) {
  write(root_ / "b" / "h.dat", "Title, first\r\nSecond, line\n1.5,-2E3\r\n1E39\r\nlast");
  files_.open("B:\\H.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.read_line(1), "Title, first");
  EXPECT_EQ(files_.read_line(1), "Second, line");
  EXPECT_EQ(files_.read_number_item(1), 1.5f);
  EXPECT_EQ(files_.read_number_item(1), -2000.0f);
  EXPECT_EQ(error_of([&] { files_.read_number_item(1); }), err::overflow);
  EXPECT_EQ(files_.read_line(1), "last");
  EXPECT_TRUE(files_.at_end(1));
  EXPECT_EQ(error_of([&] { files_.read_line(1); }), err::input_past_end);
}

TEST_F(DosFilesTest, ReadLineStopsAtCtrlZAndKeepsBlankLines) {
  write(root_ / "h.dat", "a\r\n\r\n  b\r\x1a" "c");
  files_.open("H.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.read_line(1), "a");
  EXPECT_FALSE(files_.at_end(1));  // looking ahead leaves the blank line in place
  EXPECT_EQ(files_.read_line(1), "");
  EXPECT_EQ(files_.read_line(1), "  b");
  EXPECT_EQ(error_of([&] { files_.read_line(1); }), err::input_past_end);
}

TEST_F(DosFilesTest, LongFilesAreStreamedAcrossBufferBoundaries) {
  std::string bytes;
  for (int i = 1; i <= 200000; ++i) bytes += std::to_string(i % 1000) + (i % 3 ? "," : "\r\n");
  bytes += std::string(100000, ' ') + "\r\n" + std::string(70000, '\n');
  write(root_ / "long.dat", bytes);
  files_.open("LONG.DAT", FileMode::input, 1);
  int count = 0;
  bool right = true;
  while (!files_.at_end(1)) right = right && files_.read_number_item(1) == static_cast<float>(++count % 1000);
  EXPECT_EQ(count, 200000);
  EXPECT_TRUE(right);

  write(root_ / "late.dat", std::string(150000, ' ') + "\n\n7");
  files_.open("LATE.DAT", FileMode::input, 2);
  EXPECT_FALSE(files_.at_end(2));
  EXPECT_EQ(files_.read_item(2), "7");
  EXPECT_TRUE(files_.at_end(2));
}

TEST_F(DosFilesTest, RecordsLieWhollyInsideTheFile) {
  std::string bytes(1000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  write(root_ / "r.dat", bytes);
  std::string rec;
  files_.open("R.DAT", FileMode::random, 1, 12);
  EXPECT_EQ(files_.record_count(1), 83);
  EXPECT_TRUE(files_.read_record(1, 83, rec));
  EXPECT_EQ(rec, bytes.substr(984, 12));
  EXPECT_FALSE(files_.read_record(1, 84, rec));
  EXPECT_FALSE(files_.read_record(1, 0, rec));
  files_.close(1);
  files_.open("R.DAT", FileMode::random, 1, 8);
  EXPECT_EQ(files_.record_count(1), 125);
  EXPECT_TRUE(files_.read_record(1, 125, rec));
  EXPECT_FALSE(files_.read_record(1, 126, rec));
  EXPECT_FALSE(files_.read_record(1, INT32_MAX, rec));
  files_.close(1);
  files_.open("R.DAT", FileMode::random, 1, 512);
  EXPECT_FALSE(files_.read_record(1, INT32_MAX / 256, rec));  // 512 * n beyond 32 bits
  EXPECT_EQ(error_of([&] { files_.read_item(1); }), err::bad_file_number);
}

TEST_F(DosFilesTest, HostFailuresBecomeErrorNumbers) {
  write(root_ / "plain", "x");
  fs::create_directory(root_ / "dir");
  const struct {
    std::string name;
    FileMode mode;
    int number;
  } cases[] = {
      {"MISSING.DAT", FileMode::input, err::file_not_found},
      {"MISSING.DAT", FileMode::random, err::file_not_found},
      {"NODIR\\X.DAT", FileMode::input, err::path_not_found},
      {"NODIR\\X.DAT", FileMode::output, err::path_not_found},
      {"PLAIN\\X.DAT", FileMode::output, err::path_not_found},
      {"DIR", FileMode::input, err::path_file_access},
      {"DIR", FileMode::output, err::path_file_access},
      {"DIR", FileMode::replace, err::path_file_access},
      {"NODIR\\X.DAT", FileMode::replace, err::path_not_found},
      {"PLAIN\\X.DAT", FileMode::replace, err::path_not_found},
      {"A*B.DAT", FileMode::input, err::bad_file_name},
      {"A?B.DAT", FileMode::output, err::bad_file_name},
      {"A|B", FileMode::output, err::bad_file_name},
      {std::string("A\x01" "B"), FileMode::output, err::bad_file_name},
      {"G:X.DAT", FileMode::output, err::bad_file_name},
      {"B:\\..\\PLAIN", FileMode::input, err::bad_file_name},
      {"..\\X", FileMode::output, err::bad_file_name},
      {"B:\\", FileMode::output, err::bad_file_name},
      {"", FileMode::input, err::bad_file_name},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_of([&] { files_.open(c.name, c.mode, 1); }), c.number) << c.name;
    files_.close_all();
  }
  EXPECT_FALSE(fs::exists(root_ / "MISSING.DAT"));  // random mode reads only
  EXPECT_EQ(error_of([&] { files_.read_item(3); }), err::bad_file_number);
  EXPECT_EQ(error_of([&] { files_.open("PLAIN", FileMode::input, 0); }), err::bad_file_number);
  files_.open("PLAIN", FileMode::input, 1);
  EXPECT_EQ(error_of([&] { files_.open("PLAIN", FileMode::input, 1); }), err::file_already_open);
  EXPECT_EQ(error_of([&] { files_.write_items(1, {"x"}); }), err::bad_file_number);

  const std::pair<int, int> reading[] = {{ENOENT, err::file_not_found},   {ENOTDIR, err::path_not_found},
                                         {EACCES, err::path_file_access}, {EROFS, err::path_file_access},
                                         {ENOSPC, err::disk_full},        {EMFILE, err::too_many_files},
                                         {EIO, err::device_io},           {EISDIR, err::path_file_access}};
  for (auto [e, n] : reading) EXPECT_EQ(error_number_for_errno(e, false), n) << e;
  EXPECT_EQ(error_number_for_errno(EACCES, true), err::permission_denied);
  EXPECT_EQ(error_number_for_errno(EROFS, true), err::permission_denied);
}

TEST_F(DosFilesTest, NamesAreMatchedWhateverTheirCase) {
  write(root_ / "b" / "Series" / "Data.Dat", "42\r\n");
  files_.open("b:\\SERIES\\DATA.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.read_item(1), "42");
  EXPECT_EQ(files_.host_path("B:\\series\\..\\SERIES\\.\\data.dat"), root_ / "b" / "Series" / "Data.Dat");
  files_.open("B:\\SERIES\\NEW.DAT", FileMode::output, 2);
  files_.close(2);
  EXPECT_TRUE(fs::exists(root_ / "b" / "Series" / "NEW.DAT"));
  EXPECT_TRUE(files_.file_exists("B:\\series\\new.dat"));
  EXPECT_FALSE(files_.file_exists("B:\\SERIES"));
  EXPECT_FALSE(files_.file_exists("B:\\SERIES\\NONE.DAT"));
  EXPECT_FALSE(files_.file_exists("B:\\*.*"));
  EXPECT_EQ(files_.host_path("C:NAME.DAT"), root_ / "NAME.DAT");  // unmapped letter
}

TEST_F(DosFilesTest, FindFilesMatchesDosPatterns) {
  for (const char* n : {"ab1.dat", "AB2.TXT", "abc", "xy.dat", ".hidden", "sub/inner.dat"})
    write(root_ / "b" / n, "1");
  fs::create_directory(root_ / "b" / "abdir");
  auto found = [&](std::string_view pattern) {
    std::vector<std::string> v = files_.find_files(pattern);
    std::sort(v.begin(), v.end());
    return v;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(found("B:\\*.*"), (V{"AB2.TXT", "ab1.dat", "abc", "xy.dat"}));
  EXPECT_EQ(found("B:AB*.*"), (V{"AB2.TXT", "ab1.dat", "abc"}));
  EXPECT_EQ(found("b:\\*.DAT"), (V{"ab1.dat", "xy.dat"}));
  EXPECT_EQ(found("B:\\A?1.DAT"), (V{"ab1.dat"}));
  EXPECT_EQ(found("B:\\SUB\\*.*"), (V{"inner.dat"}));
  EXPECT_EQ(found("B:\\NOPE\\*.*"), V{});
  EXPECT_EQ(error_of([&] { files_.find_files("Z:\\*.*"); }), err::bad_file_name);
}

TEST_F(DosFilesTest, WrittenTextEndsLinesWithCrLf) {
  files_.open("B:\\OUT.DAT", FileMode::output, 1);
  files_.write_items(1, {"A", 3.0f});
  files_.write_items(1, {-3.0f}, End::semicolon);
  files_.write_using(1, "##.#", {2.5});
  files_.write_items(1, {"x"}, End::comma);
  files_.write_items(1, {"y"});
  EXPECT_EQ(contents(root_ / "b" / "OUT.DAT"), "");  // buffered until closed
  files_.close(1);
  EXPECT_EQ(contents(root_ / "b" / "OUT.DAT"), "A 3 \r\n-3  2.5\r\nx             y\r\n");

  write(root_ / "dos.dat", "1\r\n\x1a");
  files_.open("DOS.DAT", FileMode::append, 1);
  files_.write_items(1, {"2"});
  files_.close(1);
  EXPECT_EQ(contents(root_ / "dos.dat"), "1\r\n2\r\n");
}

TEST_F(DosFilesTest, DeleteAndFreeSpace) {
  write(root_ / "b" / "Gone.dat", "1");
  files_.delete_file("B:\\GONE.DAT");
  EXPECT_FALSE(fs::exists(root_ / "b" / "Gone.dat"));
  EXPECT_EQ(error_of([&] { files_.delete_file("B:\\GONE.DAT"); }), err::file_not_found);
  EXPECT_EQ(error_of([&] { files_.delete_file("B:\\NODIR\\X"); }), err::path_not_found);

  EXPECT_EQ(files_.free_disk_space(7).error, err::invalid_drive);
  EXPECT_EQ(files_.free_disk_space(-1).error, err::invalid_drive);
  const FreeSpace b = files_.free_disk_space(2);
  EXPECT_EQ(b.error, 0);
  EXPECT_GT(b.bytes, 0);
  files_.map_drive('D', root_ / "absent");
  EXPECT_NE(files_.free_disk_space(4).error, 0);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(DosFilesTest, NumberTextWrittenAsItemsReadsBackExactly) {
  const float values[] = {0.0f, 3.0f, -3.0f, 512.0f, 0.5f, -0.25f, 3.141593f, 1.0e-7f, 1.234567e-5f, -6.02e23f,
                          1.0e7f, 16384.0f, 9999999.0f, 1.5e-38f, 3.0e38f};
  files_.open("B:ROUND.DAT", FileMode::output, 1);
  for (float v : values) files_.write_items(1, {v});
  files_.close(1);
  files_.open("B:ROUND.DAT", FileMode::input, 1);
  for (float v : values) EXPECT_EQ(files_.read_number_item(1), v) << number_text(v);
  EXPECT_TRUE(files_.at_end(1));
}

TEST_F(DosFilesTest, BlanksEndANumberItemAsCommasDo) {
  write(root_ / "b" / "cols.dat", "1 2   3,4\r\n  5\r\n");
  files_.open("B:COLS.DAT", FileMode::input, 1);
  std::vector<float> got;
  while (!files_.at_end(1)) got.push_back(files_.read_number_item(1));
  EXPECT_EQ(got, (std::vector<float>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(DosFilesTest, AFileIsFoundBesideADirectoryOfTheSameNameInAnotherCase) {
  write(root_ / "b" / "RAIN.DAT", "3\r\n");
  fs::create_directory(root_ / "b" / "rain.dat");
  write(root_ / "b" / "sub" / "X.DAT", "4\r\n");
  write(root_ / "b" / "SUB", "not a directory");
  EXPECT_EQ(files_.host_path("B:rain.dat"), root_ / "b" / "RAIN.DAT");
  EXPECT_EQ(files_.host_path("B:\\SUB\\x.dat"), root_ / "b" / "sub" / "X.DAT");
  EXPECT_EQ(files_.host_path("B:new.dat"), root_ / "b" / "new.dat");
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(DosFilesTest, AnItemWithoutANumberIsATypeMismatch) {
  const struct {
    const char* item;
    int number;  // 0: read as the value
    float value;
  } cases[] = {
      {"12", 0, 12},       {"-.5", 0, -0.5f},   {"+1.5E+2", 0, 150}, {"2D3", 0, 2000}, {"\"7\"", 0, 7},
      {"NaN", err::type_mismatch, 0},   {"Inf", err::type_mismatch, 0}, {"-inf", err::type_mismatch, 0},
      {"abc", err::type_mismatch, 0},   {"12abc", err::type_mismatch, 0}, {"1.2.3", err::type_mismatch, 0},
      {"-", err::type_mismatch, 0},     {".", err::type_mismatch, 0},   {"1E", err::type_mismatch, 0},
      {"0x1A", err::type_mismatch, 0},
      {"\xEF\xBB\xBF" "5", err::type_mismatch, 0},  // a byte-order mark is skipped only at the start of a file
      {"1E39", err::overflow, 0},
  };
  for (const auto& c : cases) {
    write(root_ / "n.dat", std::string("0,") + c.item + ",9\r\n");
    files_.open("N.DAT", FileMode::input, 1);
    EXPECT_EQ(files_.read_number_item(1), 0.0f);
    float v = 0;
    EXPECT_EQ(error_of([&] { v = files_.read_number_item(1); }), c.number) << c.item;
    if (c.number == 0) {
      EXPECT_EQ(v, c.value) << c.item;
    }
    EXPECT_EQ(files_.read_number_item(1), 9.0f) << c.item;  // the item is passed over either way
    files_.close(1);
  }
}

TEST_F(DosFilesTest, AByteOrderMarkAtTheStartIsNotData) {
  write(root_ / "bom.dat", "\xEF\xBB\xBF" "Title\r\n4\r\n");
  files_.open("BOM.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.read_line(1), "Title");
  EXPECT_EQ(files_.read_number_item(1), 4.0f);
  files_.close(1);
  write(root_ / "bom.dat", "\xEF\xBB\xBF" "3,4");
  files_.open("BOM.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.read_number_item(1), 3.0f);
}

TEST_F(DosFilesTest, SkippingPassesOverNumberItemsAsReadingSplitsThem) {
  write(root_ / "s.dat", "1 2   3,4\r\n\r\n\"5, x\",  6\r\n7\x1a" "8");
  files_.open("S.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.skip_number_items(1, 5), 5);
  EXPECT_EQ(files_.read_number_item(1), 6.0f);
  EXPECT_EQ(files_.skip_number_items(1, 3), 1);  // the Ctrl-Z ends the data after 7
  EXPECT_TRUE(files_.at_end(1));
  files_.close(1);

  std::string long_file;
  for (int i = 0; i < 120000; ++i) long_file += std::to_string(i) + (i % 5 ? " " : "\r\n");
  write(root_ / "l.dat", long_file);
  files_.open("L.DAT", FileMode::input, 1);
  EXPECT_EQ(files_.skip_number_items(1, 99000), 99000);
  EXPECT_EQ(files_.read_number_item(1), 99000.0f);
}

TEST_F(DosFilesTest, LongNamesAndCaseTwinsAreListedUnderNamesThatOpenThem) {
  write(root_ / "b" / "sunspots_monthly.dat", "1\r\n");
  write(root_ / "b" / "sunspots_yearly.dat", "2\r\n");
  write(root_ / "b" / "rain.dat", "3\r\n");
  write(root_ / "b" / "RAIN.DAT", "4\r\n");
  std::vector<std::string> found = files_.find_files("B:*.*");
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"RAIN~1.DAT", "SUNSPO~1.DAT", "SUNSPO~2.DAT", "rain.dat"}));
  const std::pair<const char*, const char*> opened[] = {
      {"B:sunspo~1.dat", "1"}, {"B:SUNSPO~2.DAT", "2"}, {"B:rain.dat", "3"}, {"B:rain~1.dat", "4"},
      {"B:sunspots_yearly.dat", "2"},  // a long name typed in full
  };
  for (auto [name, value] : opened) {
    files_.open(name, FileMode::input, 1);
    EXPECT_EQ(files_.read_item(1), value) << name;
    files_.close(1);
  }
  EXPECT_EQ(files_.find_files("B:SUN*.*").size(), 2u);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(DosFilesTest, AnItemOrALineOfMoreThan255CharactersIsATypeMismatch) {
  const auto text_of = [](size_t n) { return std::string(n, 'x'); };
  const auto quoted = [](size_t n) { return "\"" + std::string(n, 'x') + "\""; };  // the quotes do not count
  const auto digits = [](size_t n) { return std::string(n - 1, '0') + "5"; };
  const struct {
    const char* reader;
    std::function<std::string(size_t)> item;  // an item (or line) of n characters
    std::function<void(DosFiles&)> read;
  } cases[] = {
      {"read_item", text_of, [](DosFiles& f) { f.read_item(1); }},
      {"read_item, quoted", quoted, [](DosFiles& f) { f.read_item(1); }},
      {"read_item, dropped after its quotes", [](size_t n) { return "\"ab\"" + std::string(n - 2, 'x'); },
       [](DosFiles& f) { EXPECT_EQ(f.read_item(1), "ab"); }},
      {"read_number_item", digits, [](DosFiles& f) { EXPECT_EQ(f.read_number_item(1), 5.0f); }},
      {"read_number_item, quoted", [&](size_t n) { return "\"" + digits(n) + "\""; },
       [](DosFiles& f) { EXPECT_EQ(f.read_number_item(1), 5.0f); }},
      {"skip_number_items", digits, [](DosFiles& f) { EXPECT_EQ(f.skip_number_items(1, 1), 1); }},
      {"read_line", [](size_t n) { return std::string(n - 3, 'x') + ", x"; }, [](DosFiles& f) { f.read_line(1); }},
  };
  for (const auto& c : cases) {
    for (const size_t n : {size_t{255}, size_t{256}}) {
      write(root_ / "long.dat", c.item(n) + "\r\n9\r\n");
      files_.open("LONG.DAT", FileMode::input, 1);
      EXPECT_EQ(error_of([&] { c.read(files_); }), n == 255 ? 0 : err::type_mismatch) << c.reader << " of " << n;
      if (n == 255) {
        EXPECT_EQ(files_.read_number_item(1), 9.0f) << c.reader;
      }
      files_.close(1);
    }
  }
}

TEST_F(DosFilesTest, AFileWithoutLineEndsFailsAtItsTwoHundredAndFiftySixthCharacter) {
  // 2 GB of NULs that take no disk: read to their end, they took seconds.
  const fs::path huge = root_ / "huge.dat";
  write(huge, "");
  ASSERT_EQ(::truncate(huge.c_str(), off_t{2} << 30), 0);
  const std::function<void()> reads[] = {
      [&] { files_.read_line(1); },
      [&] { files_.read_item(1); },
      [&] { files_.read_number_item(1); },
      [&] { files_.skip_number_items(1, 10); },
  };
  for (const auto& read : reads) {
    files_.open("HUGE.DAT", FileMode::input, 1);
    EXPECT_FALSE(files_.at_end(1));
    EXPECT_EQ(error_of(read), err::type_mismatch);
    files_.close(1);
  }
}

// The files of a directory whose names start with a dot: what a replacement leaves behind.
std::vector<std::string> hidden_in(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') found.push_back(e.path().filename().string());
  return found;
}

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(DosFilesTest, WritingOverAFileKeepsItsModeAndAReadOnlyOneIsRefusedWithSeventyFive) {
  const fs::path old = root_ / "b" / "OLD.DAT";
  for (const FileMode mode : {FileMode::output, FileMode::replace}) {
    write(old, "old\r\n");
    ::chmod(old.c_str(), 0640);
    files_.open("B:OLD.DAT", mode, 1);
    files_.write_items(1, {"new"});
    files_.flush(1);
    EXPECT_EQ(contents(old), "old\r\n");  // until the new one is whole
    files_.close(1);
    EXPECT_EQ(contents(old), "new\r\n");
    EXPECT_EQ(mode_of(old), 0640u);
  }
  ::chmod(old.c_str(), 0444);
  for (const FileMode mode : {FileMode::output, FileMode::replace, FileMode::append}) {
    EXPECT_EQ(error_of([&] { files_.open("B:OLD.DAT", mode, 1); }), err::path_file_access);
    EXPECT_FALSE(files_.is_open(1));
  }
  EXPECT_EQ(contents(old), "new\r\n");
  EXPECT_EQ(mode_of(old), 0444u);
  EXPECT_EQ(hidden_in(root_ / "b"), std::vector<std::string>{});
}

TEST_F(DosFilesTest, ASignalThatEndsTheProgramDuringAWriteTakesTheTemporaryWithIt) {
  const fs::path old = root_ / "b" / "OLD.DAT";
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    write(old, "old\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      files_.open("B:OLD.DAT", FileMode::output, 1);
      files_.write_items(1, {"new"});
      files_.flush(1);
      ::raise(sig);
      ::_exit(hidden_in(root_ / "b").size() == 1 ? 0 : 1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status << " for signal " << sig;
    EXPECT_EQ(contents(old), "old\r\n");
    EXPECT_EQ(hidden_in(root_ / "b"), std::vector<std::string>{}) << "signal " << sig;
  }
  // The handlers stand only while a temporary exists.
  files_.open("B:OLD.DAT", FileMode::output, 1);
  struct sigaction during {};
  ::sigaction(SIGTERM, nullptr, &during);
  files_.close(1);
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_NE(during.sa_handler, SIG_DFL);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace tv
