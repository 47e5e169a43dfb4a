// Files the program writes over, and series files without line ends, through the whole program
// on the real disk: a read-only file is refused with error 75 and stays as it was, a replaced
// file keeps its mode, a user's own files beside it are never touched, and a file with no line
// end fails at once with error 13.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

const std::string nine_enters = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
// Every first-screen field kept, then P; window 7 leaves three fields on the second screen.
const std::string keep_all_defaults = "S{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}P{Enter}{Enter}{Enter}P";
// From the menu into the graph of the one file on drive B (the title lines shown first).
const std::string to_graph = "I{Enter}{Enter}G{Space}";

struct KeptFiles : ::testing::Test {
  TempDir dir;
  fs::path data() const { return dir.path() / "data"; }
  void SetUp() override {
    write_start_files(dir);
    fs::create_directories(data());
    dir.write("data/LEVEL.DAT", "Level\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
  }
  int run(const std::string& script) { return run_tracevue(dir.path(), script, "--drive B=" + data().string()); }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
  static unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // What the program may have left in the two directories beyond the user's files.
  std::vector<std::string> hidden_files() const {
    std::vector<std::string> found;
    for (const fs::path& d : {dir.path(), data()})
      for (const auto& e : fs::directory_iterator(d))
        if (e.path().filename().string()[0] == '.') found.push_back(e.path().string());
    return found;
  }
};

TEST_F(KeptFiles, AReadOnlyFileIsErrorSeventyFiveAndStaysByteForByteAndModeForMode) {
  const struct {
    const char* file;  // under the start directory
    const char* bytes;
    std::string script;  // reaches the write, snaps "report" if the screen has one, then goes on
    bool report;
  } cases[] = {
      {"data/RUN.DAT", "old results\r\n", to_graph + "{Alt+W}RUN{Enter}B{Enter}YW{Snap report}{Space}{Esc}", true},
      {"TRACEVUE.PAR", nullptr, keep_all_defaults + "{Snap report}{Space}", true},
      {"data/TEST.GEN", "old series\r\n", "G" + nine_enters + "WTEST{Enter}{Snap report}{Space}", true},
      // The data-drive choice runs under the restart handler, which starts again silently.
      {"TRACEVUE.DSK", nullptr, "DCseries{Enter}{Snap menu}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir.path() / c.file;
    if (c.bytes) dir.write(c.file, c.bytes);
    const std::string before = dir.read(c.file);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(run(c.script), 0);
    if (c.report) {
      EXPECT_EQ(text("report", 10).substr(26, 28), "TRACEVUE Analysis Error # 75");
      EXPECT_EQ(text("report", 12).substr(29, 23), "Path/File Access Error.");
    } else {
      EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
    }
    EXPECT_EQ(dir.read(c.file), before);
    EXPECT_EQ(mode_of(path), 0444u);
    EXPECT_EQ(hidden_files(), std::vector<std::string>{});
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST_F(KeptFiles, AReplacedFileKeepsItsModeAndTheUsersOwnFilesOfTemporaryNamesSurvive) {
  const std::string mine = "the user's own\r\n";
  for (const char* name : {"TRACEVUE.$$$", "TRACEVUE.TMP"}) {
    dir.write(name, mine);
    dir.write(std::string("data/") + name, mine);
  }
  dir.write("data/RUN.DAT", "old results\r\n");
  fs::permissions(data() / "RUN.DAT", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(dir.path() / "TRACEVUE.PAR",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Saved with display mode 2 in place of 3.
  const std::string par = " 2 " + dir.read("TRACEVUE.PAR").substr(3);
  ASSERT_EQ(run(to_graph + "{Alt+W}RUN{Enter}B{Enter}YW{Snap written}{Space}{Esc}{F1}S2" +
                keep_all_defaults.substr(1) + "{Snap menu}"),
            0);
  EXPECT_NE(text("written", 25).find("Press Any Key ..."), std::string::npos);
  EXPECT_EQ(dir.read("data/RUN.DAT").rfind("Program TRACEVUE", 0), 0u);
  EXPECT_EQ(mode_of(data() / "RUN.DAT"), 0600u);
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
  EXPECT_EQ(dir.read("TRACEVUE.PAR"), par);
  EXPECT_EQ(mode_of(dir.path() / "TRACEVUE.PAR"), 0640u);
  for (const char* name : {"TRACEVUE.$$$", "TRACEVUE.TMP"}) {
    EXPECT_EQ(dir.read(name), mine) << name;
    EXPECT_EQ(dir.read(std::string("data/") + name), mine) << name;
  }
  EXPECT_EQ(hidden_files(), std::vector<std::string>{});
}

TEST_F(KeptFiles, ASeriesFileWithoutLineEndsIsErrorThirteenAtOnce) {
  fs::remove(data() / "LEVEL.DAT");
  const struct {
    const char* what;
    off_t sparse_bytes;  // 0: the bytes below
    std::string bytes;
  } cases[] = {
      {"300 characters", 0, std::string(300, '7')},
      {"a 2 GB sparse file", off_t{2} << 30, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = data() / "HUGE.DAT";
    dir.write("data/HUGE.DAT", c.bytes);
    if (c.sparse_bytes) {
      ASSERT_EQ(::truncate(path.c_str(), c.sparse_bytes), 0);
    }
    ASSERT_EQ(run("I{Enter}{Enter}G{Snap titles}{Space}{Snap graph}"), 0);
    // The title line is refused by the title-line handler, the first header line (code 2) ...
    EXPECT_NE(text("titles", 1).find("Error # 13   Code # 2"), std::string::npos) << text("titles", 1);
    EXPECT_EQ(text("titles", 11).substr(0, 10), "B:huge.dat");
    EXPECT_EQ(text("titles", 12).substr(0, 60), " * File Input Error - Check File for Non-ASCII Characters * ");
    // ... and again when the graph reads the file.
    EXPECT_EQ(text("graph", 10).substr(26, 28), "TRACEVUE Analysis Error # 13");
  }
}

TEST_F(KeptFiles, ADataDriveFileWithoutALineEndGivesItsNoticeAtOnce) {
  for (const off_t sparse_bytes : {off_t{0}, off_t{2} << 30}) {
    SCOPED_TRACE(sparse_bytes);
    const fs::path dsk = dir.write("TRACEVUE.DSK", std::string(300, 'B'));
    if (sparse_bytes) {
      ASSERT_EQ(::truncate(dsk.c_str(), sparse_bytes), 0);
    }
    ASSERT_EQ(run("{Snap notice}{Space}{Snap menu}"), 0);
    EXPECT_EQ(text("notice", 11).substr(4, 39), "Cannot find Data Drive file TRACEVUE.DS");
    EXPECT_NE(text("menu", 25).find("Data Drive B:"), std::string::npos) << text("menu", 25);
  }
}

}  // namespace
}  // namespace tv::test
