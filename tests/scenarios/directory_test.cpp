// Naming input files through the whole program: the directory routine from the main menu,
// and the title-lines screen that follows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Display mode 3, N 512, offset 0, ASCII files with one header line.
// The series live on drive B:, a directory of their own.
struct DirectoryRun : ::testing::Test {
  TempDir dir;
  std::filesystem::path data() const { return dir.path() / "data"; }
  void SetUp() override {
    write_start_files(dir);
    std::filesystem::create_directories(data());
  }
  void series(const std::string& name, const std::string& bytes) { dir.write("data/" + name, bytes); }
  int run(const std::string& script) { return run_tracevue(dir.path(), script, "--drive B=" + data().string()); }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
  std::string trimmed(const std::string& snap, int row) {
    const std::string s = text(snap, row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(DirectoryRun, F1AtThePrefixReturnsToTheMainMenu) {
  series("A.DAT", "Title\r\n1\r\n");
  ASSERT_EQ(run("I{Snap prefix}{F1}{Snap menu}"), 0);
  EXPECT_NE(text("prefix", 1).find(" TRACEVUE Directory Routine "), std::string::npos);
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
}

TEST_F(DirectoryRun, ChosenFilesShowTheirTitleLinesThenTheGraphStarts) {
  series("LEVEL.DAT", "Lake level, daily means\r\n1\r\n2\r\n");
  series("RAIN.DAT", "Rainfall\r\n3\r\n");
  series("WIND.DAT", "Wind\r\n4\r\n");
  ASSERT_EQ(run("I{Enter}{Snap list}{Enter}{Right}{Enter}{Snap chosen}G{Snap titles}x{Snap after}"), 0);
  EXPECT_NE(text("list", 1).find(" 3 Files on Drive B: With Prefix *.*"), std::string::npos);
  EXPECT_EQ(trimmed("chosen", 25).substr(0, 7), "2 Files");
  EXPECT_NE(text("titles", 1).find(" Title Lines in Files: "), std::string::npos);
  EXPECT_EQ(trimmed("titles", 9), "B:level.dat");
  EXPECT_EQ(trimmed("titles", 10), "Lake level, daily means");
  EXPECT_EQ(trimmed("titles", 15), "B:wind.dat");
  EXPECT_EQ(trimmed("titles", 16), "Wind");
  EXPECT_EQ(text("titles", 25).substr(62), " Press Any Key ...");
  // Then the graph screen (display mode 3: 30 rows) with the two files chosen.
  EXPECT_EQ(trimmed("after", 10).substr(0, 5), "level");
  EXPECT_EQ(trimmed("after", 20).substr(0, 4), "wind");
  EXPECT_EQ(text("after", 30).substr(0, 7), " N: 512");
}

TEST_F(DirectoryRun, UpperAndMixedCaseHostFilesAreListedInLowerCaseAndOpen) {
  series("UPPER.DAT", "Upper case title\r\n1\r\n");
  series("MiXeD.Dat", "Mixed case title\r\n2\r\n");
  ASSERT_EQ(run("I{Enter}{Snap list}{Enter}{Enter}G{Snap titles}"), 0);
  EXPECT_NE(text("list", 4).find("mixed.dat    upper.dat"), std::string::npos);
  EXPECT_EQ(trimmed("titles", 9), "B:mixed.dat");
  EXPECT_EQ(trimmed("titles", 10), "Mixed case title");
  EXPECT_EQ(trimmed("titles", 15), "B:upper.dat");
  EXPECT_EQ(trimmed("titles", 16), "Upper case title");
}

// A host that tells case apart: two names folding to one are listed each under a name of its
// own and each opens its own file, and a listed file opens even beside a directory whose name
// differs from it only in case.
TEST_F(DirectoryRun, NamesFoldingToOneAndADirectoryNamedLikeAFile) {
  series("DATA.DAT", "Upper\r\n1\r\n");
  series("data.dat", "Lower\r\n2\r\n");
  series("RAIN.DAT", "Rain\r\n3\r\n");
  std::filesystem::create_directory(data() / "rain.dat");
  ASSERT_EQ(run("I{Enter}{Snap list}{Enter}{Enter}{Enter}G{Snap titles}x{Snap after}"), 0);
  EXPECT_NE(text("list", 1).find(" 3 Files on Drive B: With Prefix *.*"), std::string::npos);
  EXPECT_NE(text("list", 4).find("data.dat     data~1.dat   rain.dat"), std::string::npos);
  EXPECT_EQ(trimmed("titles", 8), "Lower");
  EXPECT_EQ(trimmed("titles", 12), "B:data~1.dat");
  EXPECT_EQ(trimmed("titles", 13), "Upper");
  EXPECT_EQ(trimmed("titles", 17), "B:rain.dat");
  EXPECT_EQ(trimmed("titles", 18), "Rain");
  EXPECT_EQ(text("after", 8).substr(0, 4), "data");
  EXPECT_EQ(text("after", 16).substr(0, 6), "data~1");
  EXPECT_EQ(text("after", 24).substr(0, 4), "rain");
}

TEST_F(DirectoryRun, BadFilesGetTheInputErrorNoticeAndTheOthersTheirTitles) {
  series("BIN.DAT", std::string("\x00\x00\x80\x3F\x00\x00\x00\x40", 8));
  series("GOOD.DAT", "Good title\r\n1\r\n");
  series("ZEOF.DAT", "\x1A" "Title after the end mark\r\n");
  ASSERT_EQ(run("I{Enter}{Enter}{Enter}{Enter}G{Snap titles}"), 0);
  EXPECT_EQ(text("titles", 1).substr(0, 21), "Error # 62   Code # 2");
  EXPECT_EQ(text("titles", 2).substr(0, 21), "Error # 62   Code # 2");
  const std::string notice = " * File Input Error - Check File for Non-ASCII Characters * ";
  EXPECT_EQ(trimmed("titles", 7), "B:bin.dat");
  EXPECT_EQ(text("titles", 8).substr(0, notice.size()), notice);
  EXPECT_EQ(trimmed("titles", 13), "Good title");
  EXPECT_EQ(text("titles", 18).substr(0, notice.size()), notice);
}

}  // namespace
}  // namespace tv::test
