// A researcher's typical run from start to end through the whole program: the title screen,
// three series graphed, a 256-point block marked and mean-detrended, the cross spectra of two of
// them with the coherence graph, the spectra written to disk, and the way back out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_bytes.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {


// A fresh directory for the run, with three series under data, which becomes drive B. The names
// sort as LEVEL, RAIN, WIND, so three Enters in the listing choose them in that order, and the
// keys 1 and 2 later mean level and rain.
struct TypicalRun : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir);
    dir.write("markers", std::string(3, '\0'));  // a fresh machine: the title screen is shown
    // LEVEL and RAIN share a period of 32 points, since i * pi / 16 reaches 2 pi at i = 32, and
    // RAIN runs 3 points behind. LEVEL also drifts by 0.01 per point, which gives the detrending
    // something to remove.
    dir.write("data/LEVEL.DAT", series_text("Level series, hourly", [](int i) { return 10 * std::sin(i * M_PI / 16) + 0.01 * i; }));
    dir.write("data/RAIN.DAT", series_text("Rain series, hourly", [](int i) { return 5 * std::sin((i - 3) * M_PI / 16) + 2 * std::cos(i); }));
    dir.write("data/WIND.DAT", series_text("Wind series, hourly", [](int i) { return double(i % 7 - 3); }));
  }
  // The dumps are read from disk after the program has ended, so one run serves all the checks on
  // its screens.
  std::string row(const std::string& snap, int r) { return dump_line(dir.path(), snap + ".txt", r); }
  bool shows(const std::string& snap, int r, const std::string& text) { return row(snap, r).find(text) != std::string::npos; }
};

TEST_F(TypicalRun, FromTheTitleScreenToTheNoticeAtTheEnd) {
  std::string to_block_end;  // F1 on point 1 moves the cursor on to point 3; 253 more reach 256
  for (int i = 0; i < 253; ++i) to_block_end += "{Right}";
  // The keys form one session, so each group relies on the screen the one before it left. After S
  // and C, 12 picks level and rain and 3 the Hanning window; then come a span of 5, 2 passes and a
  // bare Enter that keeps lag 0. W takes the name EEG and drive B, and a second W confirms the
  // writing.
  const std::string script =
      "{Snap title}{Wait 100}xxx{Snap menu}"
      "I{Enter}{Snap listing}{Enter}{Enter}{Enter}G{Snap titles}x{Snap drawn}"
      "{Right}{F1}" + to_block_end + "{F2}{Snap block}{Alt+D}M{Snap detrended}"
      "{Alt+A}{Snap analysis_menu}S{Snap kind}C{Snap selection}12{Snap window}3{Snap span}5{Enter}2{Enter}"
      "{Snap lead_lag}{Enter}{Snap options}"
      "G-{Snap coherence}{End}"
      "WEEG{Enter}B{Enter}{Snap confirm}W{Snap written}x{Snap options_again}"
      "{End}{Snap analysis_menu_again}{End}{Snap graph_again}{Esc}{Snap directory}{F1}{Snap menu_again}{Esc}";
  // Drive B is the data directory, so the spectra the script writes to B are read back from data/
  // below.
  ASSERT_EQ(run_tracevue(dir.path(), script, "--drive B=" + (dir.path() / "data").string()), 0);

  EXPECT_TRUE(shows("title", 8, "\u2550\u2550\u2550\u2566\u2550\u2550\u2550")) << row("title", 8);  // the banner
  EXPECT_TRUE(shows("menu", 5, " TRACEVUE Main Menu ")) << row("menu", 5);

  EXPECT_TRUE(shows("listing", 1, " 3 Files on Drive B: With Prefix *.*")) << row("listing", 1);
  EXPECT_TRUE(shows("listing", 4, "level.dat    rain.dat     wind.dat")) << row("listing", 4);
  // Five rows to a file: its name on row 7, 12 or 17 and its title line on the row after. Only the
  // first element spells out std::pair; the others take their type from it.
  for (const auto& [r, text] : {std::pair{7, "B:level.dat"}, {8, "Level series, hourly"}, {12, "B:rain.dat"},
                                 {13, "Rain series, hourly"}, {17, "B:wind.dat"}, {18, "Wind series, hourly"}})
    EXPECT_TRUE(shows("titles", r, text)) << r << ": " << row("titles", r);

  // Display mode 3: three files labelled on rows 8, 16 and 24, the status line on row 30.
  EXPECT_EQ(row("drawn", 8).substr(0, 5), "level");
  EXPECT_EQ(row("drawn", 16).substr(0, 4), "rain");
  EXPECT_EQ(row("drawn", 24).substr(0, 4), "wind");
  EXPECT_TRUE(shows("drawn", 30, " N: 512")) << row("drawn", 30);
  EXPECT_TRUE(shows("block", 2, "1    \u2192 256")) << row("block", 2);

  EXPECT_TRUE(shows("analysis_menu", 1, " TRACEVUE Analysis Menu ")) << row("analysis_menu", 1);
  EXPECT_TRUE(shows("analysis_menu", 2, "256 Pts from Pt 1\u2192 256\u2219MDt")) << row("analysis_menu", 2);
  EXPECT_TRUE(shows("kind", 9, " Select Auto- or Cross-Spectral Analysis ")) << row("kind", 9);
  EXPECT_TRUE(shows("selection", 9, "Select 2 Files for Cross Spectral Analysis")) << row("selection", 9);
  EXPECT_TRUE(shows("selection", 12, "(1) level.dat")) << row("selection", 12);
  EXPECT_TRUE(shows("window", 13, "(3) Hanning")) << row("window", 13);
  EXPECT_TRUE(shows("span", 11, "Specify New Span (Now 3):")) << row("span", 11);
  EXPECT_TRUE(shows("lead_lag", 9, "Specify Lead/Lag of level.dat re: rain.dat")) << row("lead_lag", 9);
  EXPECT_TRUE(shows("lead_lag", 15, "Hanning Window (5) * 2 Passes")) << row("lead_lag", 15);
  EXPECT_TRUE(shows("options", 8, " Analysis Output Options ")) << row("options", 8);

  EXPECT_TRUE(shows("coherence", 2, "level.dat w/ rain.dat")) << row("coherence", 2);
  EXPECT_TRUE(shows("coherence", 2, "Hanning Window (5) * 2 Pass - Lag 0")) << row("coherence", 2);
  EXPECT_TRUE(shows("coherence", 3, "\u221A Coherence Spectrum")) << row("coherence", 3);
  // A single - after G is enough to reach the last of the graphs, the coherence.
  EXPECT_TRUE(shows("coherence", 25, "Graph 17 of 17")) << row("coherence", 25);

  EXPECT_TRUE(shows("confirm", 1, " Write the Cross-Spectra for the selected two Sample Blocks to Disk ")) << row("confirm", 1);
  EXPECT_TRUE(shows("options_again", 8, " Analysis Output Options ")) << row("options_again", 8);
  EXPECT_TRUE(shows("analysis_menu_again", 1, " TRACEVUE Analysis Menu ")) << row("analysis_menu_again", 1);
  EXPECT_EQ(row("graph_again", 8).substr(0, 5), "level");
  EXPECT_TRUE(shows("graph_again", 30, " N: 512")) << row("graph_again", 30);
  EXPECT_TRUE(shows("directory", 1, " TRACEVUE Directory Routine ")) << row("directory", 1);
  EXPECT_TRUE(shows("menu_again", 5, " TRACEVUE Main Menu ")) << row("menu_again", 5);
  // No Snap in the script is called final; this dump holds the screen the program leaves when it
  // ends.
  EXPECT_TRUE(shows("final", 8, "TRACEVUE - Graphical Analysis of Time Series, Version 1.0")) << row("final", 8);

  // Two auto spectra and the cross spectrum, each headed by its series and the block, with one
  // row per frequency 0 .. 128 in each of its tables.
  const std::vector<std::string> first = crlf_lines(dir.read("data/EEG1.ASP")), second = crlf_lines(dir.read("data/EEG2.ASP")),
                                 cross = crlf_lines(dir.read("data/EEG.CSP"));
  ASSERT_GT(first.size(), 7u);
  ASSERT_GT(second.size(), 7u);
  ASSERT_GT(cross.size(), 7u);
  EXPECT_EQ(first[3], "level.dat");
  EXPECT_EQ(second[3], "rain.dat");
  EXPECT_EQ(cross[3], "level.dat w/ rain.dat");
  for (const auto* file : {&first, &second, &cross}) {
    EXPECT_EQ((*file)[0].substr(0, 16), "Program TRACEVUE");
    EXPECT_EQ((*file)[4], "256 Pts from Pt 1 to 256* MDt ");
    EXPECT_EQ((*file)[5], "Hanning Window (5) * 2 Pass - Lag 0");
    EXPECT_EQ((*file)[7].substr(0, 12), "0     0.0000");
    EXPECT_EQ((*file)[135].substr(0, 23), "128   0.5000     2.0000");
  }
  EXPECT_EQ(first.size(), 267u);
  // This is 131 lines more than an auto spectrum: a further table of 129 rows, 0 to 128, and 2
  // lines besides.
  EXPECT_EQ(cross.size(), 398u);
}

}  // namespace
}  // namespace tv::test
