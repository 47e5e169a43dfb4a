// The main menu through the whole program, driven by key scripts and read from its dumps.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/host_options.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// A start directory with both settings files and markers that say the title was shown.
struct MenuRun : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir);
  }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
  std::string attr(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".attr", row); }
  // The attribute byte of a cell in a dump, as hex.
  std::string attr_at(const std::string& snap, int row, int col) { return attr(snap, row).substr(static_cast<size_t>(2 * (col - 1)), 2); }
  // A dump row's text from a column (dumps are UTF-8, so compare with UTF-8 texts).
  std::string markers() { return dir.read("markers"); }
};

TEST_F(MenuRun, MenuScreenMatchesItsTable) {
  ASSERT_EQ(run_tracevue(dir.path(), "{Snap menu}"), 0);
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
  EXPECT_EQ(text("menu", 2).substr(0, 33), "Graphical Analysis of Time Series");
  EXPECT_EQ(text("menu", 2).substr(66, 14), "Ver 1.0 - 5/88");
  EXPECT_EQ(attr_at("menu", 1, 1), "0E");
  // The rule line: 80 double horizontals in red.
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2550";
  EXPECT_EQ(text("menu", 3), rule);
  EXPECT_EQ(attr_at("menu", 3, 40), "04");
  // The double-line box from row 5 to 22 in red on blue, with the title over its top edge.
  EXPECT_EQ(text("menu", 5).substr(0, 3), "\u2554");
  EXPECT_NE(text("menu", 5).find(" TRACEVUE Main Menu "), std::string::npos);
  EXPECT_EQ(attr_at("menu", 5, 1), "14");
  EXPECT_EQ(attr_at("menu", 10, 2), "10");
  EXPECT_EQ(text("menu", 22).substr(0, 3), "\u255A");
  // Items with their key letters in yellow on blue; the H blinks until help was seen.
  const std::string row9 = text("menu", 9);
  EXPECT_NE(row9.find("(I) Name Input Files and Begin Graphing."), std::string::npos);
  EXPECT_EQ(attr_at("menu", 9, 20), "1F");
  EXPECT_EQ(attr_at("menu", 9, 21), "1E");
  EXPECT_EQ(attr_at("menu", 12, 9), "1E");
  EXPECT_EQ(attr_at("menu", 14, 51), "9E");
  EXPECT_EQ(attr_at("menu", 16, 51), "1E");
  EXPECT_EQ(attr_at("menu", 19, 31), "1C");
  EXPECT_NE(text("menu", 10).find("(Sequential ASCII Files w/ Headers)"), std::string::npos);
  // Date on row 21 from column 2, time at column 72.
  EXPECT_EQ(text("menu", 21).substr(3, 10), "05-01-1988");  // after the 3-byte frame character
  EXPECT_EQ(attr_at("menu", 21, 2), "0A");
  // Row 25: the display-mode label and the data drive ending in column 80.
  const std::string row25 = text("menu", 25);
  EXPECT_EQ(row25.substr(0, 3), "VGA");
  EXPECT_EQ(row25.substr(4, 22), "Graphics (480 X 640)  ");
  EXPECT_EQ(row25.substr(67, 13), "Data Drive B:");
  EXPECT_EQ(attr_at("menu", 25, 80), "0E");
}

TEST_F(MenuRun, ClockMovesOnWhileTheMenuWaits) {
  ASSERT_EQ(run_tracevue(dir.path(), "{Snap before}{Wait 20}{Snap after}"), 0);
  // Box characters are three bytes each in the dumps; the time sits just inside the right edge.
  auto time_of = [&](const std::string& snap) {
    const std::string row = text(snap, 21);
    return row.substr(row.size() - 3 - 8 - 3 * 0, 8);
  };
  EXPECT_EQ(time_of("before"), "10:00:00");
  EXPECT_EQ(time_of("after"), "10:00:01");
}

struct CycleCase {
  const char* adapter;
  std::vector<const char*> labels;  // after each C
};

TEST_F(MenuRun, DisplayModeCyclesWithinWhatTheAdapterAllows) {
  const CycleCase cases[] = {
      {"vga", {"CGA Graphics (200", "EGA Graphics (200", "EGA Graphics (350", "VGA Graphics (480", "CGA Graphics (200"}},
      {"ega", {"CGA Graphics (200", "EGA Graphics (200", "EGA Graphics (350", "CGA Graphics (200"}},
      {"cga", {"CGA Graphics (200", "CGA Graphics (200"}},
  };
  for (const CycleCase& c : cases) {
    std::string script;
    for (size_t i = 0; i < c.labels.size(); ++i) script += "C{Snap c" + std::to_string(i) + "}";
    ASSERT_EQ(run_tracevue(dir.path(), script, std::string("--adapter ") + c.adapter), 0) << c.adapter;
    for (size_t i = 0; i < c.labels.size(); ++i)
      EXPECT_EQ(text("c" + std::to_string(i), 25).substr(0, 17), c.labels[i]) << c.adapter << " press " << i + 1;
  }
}

TEST_F(MenuRun, MonochromeDisplayEndsTheProgramWithItsOwnStatus) {
  ASSERT_EQ(run_tracevue(dir.path(), "", "--adapter mono"), no_graphics_adapter_status);
  EXPECT_EQ(text("final", 1).substr(0, 26), "Graphics Adapter Required.");
  EXPECT_EQ(attr_at("final", 1, 1), "8C");
}

TEST_F(MenuRun, EscapeShowsTheNoticeAndClearsTheMarkers) {
  ASSERT_EQ(run_tracevue(dir.path(), "{Esc}{Snap notice}x"), 0);
  int lines = 0;
  for (int r = 1; r <= 25; ++r)
    if (text("notice", r).find_first_not_of(' ') != std::string::npos) ++lines;
  EXPECT_EQ(lines, 11);  // the ten lines and " Press Any Key ..."
  EXPECT_EQ(attr_at("notice", 8, 10), "1F");
  EXPECT_EQ(text("notice", 25).substr(62, 18), " Press Any Key ...");
  EXPECT_EQ(markers(), std::string(3, '\0'));
}

TEST_F(MenuRun, UnknownKeysSoundTheAlertAndLowerCaseWorks) {
  ASSERT_EQ(run_tracevue(dir.path(), "{F1}q{Snap m}c{Snap c}", "--sound-log sound.log"), 0);
  const std::string log = dir.read("sound.log");
  EXPECT_NE(log.find(" 1000 3\n"), std::string::npos) << log;
  EXPECT_EQ(text("c", 25).substr(0, 3), "CGA");
}

}  // namespace
}  // namespace tv::test
