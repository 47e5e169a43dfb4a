// The settings files through the whole program: the data-drive choice, the defaults routine,
// a save that fails, and parameter files holding values no prompt of the program would store.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace tv::test {
namespace {

const char* const auto_scale_par =
    " 3 \r\n 512 \r\n 0 \r\n 0 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

// Every first-screen field kept, then P; window 7 leaves three fields on the second screen.
const char* const keep_all_defaults =
    "S{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}P{Enter}{Enter}{Enter}P";

struct SettingsRun : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    write_start_files(dir, auto_scale_par);
  }
  std::string text(const std::string& snap, int row) { return dump_line(dir.path(), snap + ".txt", row); }
};

TEST_F(SettingsRun, DataDriveChoiceWritesTheFileAndTheMenuShowsIt) {
  ASSERT_EQ(run_tracevue(dir.path(), "DCseries{Enter}{Snap drive}{End}{Snap menu}"), 0);
  EXPECT_EQ(dir.read("TRACEVUE.DSK"), "C:\\SERIES\\\r\n");
  EXPECT_NE(text("drive", 1).find(" Select TRACEVUE Data Drive Containing Time Series Files "), std::string::npos);
  EXPECT_NE(text("drive", 12).find("C:\\SERIES  \\"), std::string::npos);
  const std::string row25 = text("menu", 25);
  const std::string shown = "Data Drive C:\\SERIES\\";
  ASSERT_GE(row25.size(), shown.size());
  EXPECT_EQ(row25.substr(row25.size() - shown.size()), shown);  // ends in column 80
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
}

TEST_F(SettingsRun, DefaultsRoutineShowsAnAutoScaleAsZeroAndSavesItAgain) {
  ASSERT_EQ(run_tracevue(dir.path(), std::string("S{Enter}{Enter}{Enter}{Snap scale}") +
                                         "{Enter}{Enter}{Enter}{Enter}{Enter}P{Enter}{Enter}{Enter}P{Snap menu}"),
            0);
  EXPECT_NE(text("scale", 14).find("Ordinate (1-1000, Auto-Scale = 0): "), std::string::npos);
  EXPECT_NE(text("scale", 14).find("Now:  0"), std::string::npos);
  EXPECT_EQ(dir.read("TRACEVUE.PAR"), auto_scale_par);
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
}

TEST_F(SettingsRun, ASaveThatCannotCreateTheFileShowsTheErrorAndTheMenuComesBack) {
  std::filesystem::remove(dir.path() / "TRACEVUE.PAR");
  std::filesystem::create_directory(dir.path() / "TRACEVUE.PAR");
  // The unreadable file gives its notice at start-up and again when the menu reads it back.
  ASSERT_EQ(run_tracevue(dir.path(), std::string("x") + keep_all_defaults + "{Snap report}x{Snap notice}x{Snap menu}"), 0);
  EXPECT_EQ(text("report", 10).substr(26, 28), "TRACEVUE Analysis Error # 75");
  EXPECT_EQ(text("report", 12).substr(29, 23), "Path/File Access Error.");
  EXPECT_NE(text("notice", 11).find("Cannot find Parameter file TRACEVUE.PAR"), std::string::npos);
  EXPECT_EQ(text("menu", 1).substr(0, 16), "Program TRACEVUE");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "TRACEVUE.PAR"));
  EXPECT_TRUE(temporaries_left(dir.path()).empty());
}

TEST_F(SettingsRun, ABrokenParameterFileGivesTheNoticeAndTheMenuTheBuiltInValues) {
  dir.write("TRACEVUE.PAR", std::string("\0\xff 2 \r\n\x1a", 8));
  ASSERT_EQ(run_tracevue(dir.path(), "{Snap notice}x{Snap menu}"), 0);
  EXPECT_NE(text("notice", 11).find("Cannot find Parameter file TRACEVUE.PAR"), std::string::npos);
  EXPECT_NE(text("menu", 10).find("(Sequential ASCII Files w/ Headers)"), std::string::npos);
  EXPECT_EQ(text("menu", 25).substr(0, 24), "CGA Graphics (200 X 640)");
}


// Display mode 3, N = 64, offset 0, scale 1, ASCII files with one header line, Hanning over
// 3 points once, SPS, Epson; the rows below replace some of these lines.
const char* const hostile_base =
    " 3 \r\n 64 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 3 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";

std::string replaced_lines(std::string par, const std::vector<std::pair<int, std::string>>& lines) {
  for (const auto& [n, text] : lines) {
    size_t start = 0;
    for (int i = 1; i < n; ++i) start = par.find("\r\n", start) + 2;
    par.replace(start, par.find("\r\n", start) - start, text);
  }
  return par;
}

std::string ascii_series() {
  std::string out = "Hostile values\r\n";
  for (int i = 0; i < 64; ++i) out += std::to_string(10 + i % 8) + "\r\n";
  return out;
}

std::string float_records(int count, int length) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const float v = static_cast<float>(10 + i % 8);
    std::string r(static_cast<size_t>(length), '\0');
    std::memcpy(r.data(), &v, 4);
    out += r;
  }
  return out;
}

struct Shown {
  const char* snap;
  int row;
  std::string text;
};

// A value no prompt would store, read as it stands and held where it is used: what the user
// sees there.
struct HostileValue {
  const char* name;
  std::vector<std::pair<int, std::string>> lines;
  std::string keys;  // after the graph is drawn
  std::vector<Shown> shown;
  std::string series = ascii_series();
};
void PrintTo(const HostileValue& v, std::ostream* os) { *os << v.name; }

struct HostileParameterFile : ::testing::TestWithParam<HostileValue> {};

// The title lines wait for a key when the files have header lines; a random-access run, which
// has none, takes that key as a graph key that does nothing.
const char* const graph_keys = "I{Enter}{Enter}G{Snap titles}x{Snap graph}";
const char* const spectra_keys = "{Alt+A}S{Snap dialogue}";

TEST_P(HostileParameterFile, IsHeldWhereItIsUsed) {
  const HostileValue& v = GetParam();
  TempDir dir;
  write_start_files(dir, replaced_lines(hostile_base, v.lines));
  std::filesystem::create_directories(dir.path() / "data");
  dir.write("data/A.DAT", v.series);
  ASSERT_EQ(run_tracevue(dir.path(), graph_keys + v.keys + "{Snap end}", "--drive B=" + (dir.path() / "data").string()),
            0);
  EXPECT_EQ(dump_line(dir.path(), "titles.txt", 11).find("Cannot find Parameter file"), std::string::npos);
  ASSERT_FALSE(dump_line(dir.path(), "end.txt", 1).empty());
  for (const Shown& s : v.shown) {
    const std::string row = dump_line(dir.path(), std::string(s.snap) + ".txt", s.row);
    EXPECT_NE(row.find(s.text), std::string::npos) << s.snap << " row " << s.row << ": " << row;
  }
  for (int r = 1; r <= 30; ++r) EXPECT_EQ(dump_line(dir.path(), "end.txt", r).find("Error #"), std::string::npos) << r;
}

const char* const options_row = "(D) Display Spectra On-Screen";

INSTANTIATE_TEST_SUITE_P(
    Settings, HostileParameterFile,
    ::testing::Values(
        HostileValue{"NegativeN", {{2, "-5"}}, "", {{"graph", 30, " N: 2 "}}},
        HostileValue{"HugeN", {{2, "1E30"}}, "{Alt+A}", {{"graph", 30, " N: 16384 "}, {"end", 2, "64 Pts from Pt 1"}}},
        HostileValue{"NegativeOffset", {{3, "-1"}}, "{Alt+A}",
                     {{"graph", 30, "Offset: 0 "}, {"end", 2, "64 Pts from Pt 1\u2192 64"}}},
        HostileValue{"OffsetBeyondTheFile", {{3, "200000"}}, "", {{"graph", 30, "Offset: 200000"}}},
        HostileValue{"AMillionHeaderLines", {{8, "1000000"}}, "{Alt+A}",
                     {{"titles", 12, "Hostile values"}, {"end", 2, "64 Pts from Pt 1\u2192 64"}}},
        HostileValue{"RecordLengthZero", {{7, "1"}, {9, "0"}}, "{Alt+A}", {{"end", 2, "64 Pts from Pt 1\u2192 64"}},
                     float_records(64, 4)},
        HostileValue{"RecordLengthAMillion", {{7, "1"}, {9, "1000000"}}, "{Alt+A}",
                     {{"end", 2, "3 Pts from Pt 1\u2192 3"}}, float_records(3, 512) + "tail"},
        HostileValue{"WindowZero", {{10, "0"}}, std::string(spectra_keys) + "{Enter}",
                     {{"dialogue", 15, " Raw Periodograms "}, {"end", 10, options_row}}},
        HostileValue{"Window99", {{10, "99"}}, std::string(spectra_keys) + "{Enter}",
                     {{"dialogue", 15, " Raw Periodograms "}, {"end", 10, options_row}}},
        HostileValue{"NegativeSpan", {{11, "-5"}}, std::string(spectra_keys) + "{Enter}{Enter}{Enter}",
                     {{"dialogue", 15, " Hanning Window (3) * 1 Pass "}, {"end", 10, options_row}}},
        HostileValue{"HugeSpan", {{11, "1E9"}}, std::string(spectra_keys) + "{Enter}{Snap refused}7",
                     {{"dialogue", 15, " Hanning Window (5461) * 1 Pass "}, {"end", 10, options_row}}},
        HostileValue{"AMillionPasses", {{12, "1000000"}}, std::string(spectra_keys) + "{Enter}{Enter}{Enter}",
                     {{"dialogue", 15, " Hanning Window (3) * 10 Passes "}, {"end", 10, options_row}}},
        HostileValue{"ScalingXyz", {{13, "XYZ"}}, std::string(spectra_keys) + "{Enter}{Enter}{Enter}",
                     {{"end", 10, options_row}}},
        HostileValue{"MarkFractionSeven", {{6, "7"}}, "{Alt+B}", {{"graph", 30, "Bd:7 "}}},
        HostileValue{"AbsoluteSeven", {{5, "7"}}, "", {{"graph", 30, "Sn  "}}},
        HostileValue{"DisplayModeNine", {{1, "9"}}, "", {{"graph", 30, " N: 64 "}}},
        HostileValue{"DisplayModeBelowZero", {{1, "-1"}}, "", {{"graph", 25, " N: 64 "}}}),
    [](const ::testing::TestParamInfo<HostileValue>& tested) { return std::string(tested.param.name); });

// A printer type no prompt would store reaches the copy's last branch: the header and a form
// feed, and no picture.
TEST(Settings, AnyOtherPrinterTypeGetsOnlyTheHeaderAndAFormFeed) {
  TempDir dir;
  write_start_files(dir, replaced_lines(hostile_base, {{14, "XYZ"}}));
  std::filesystem::create_directories(dir.path() / "data");
  dir.write("data/A.DAT", ascii_series());
  ASSERT_EQ(run_tracevue(dir.path(), std::string(graph_keys) + "{Alt+P}Y{Snap printed}",
                         "--drive B=" + (dir.path() / "data").string()),
            0);
  const std::string printed = dir.read("printer.prn");
  EXPECT_NE(printed.find("Screen Copy: VGA Graphics (480 X 640)"), std::string::npos);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), '\x0C');
  EXPECT_EQ(printed.find('\x1B'), std::string::npos);  // no graphics command
  EXPECT_EQ(printed.substr(printed.rfind('_') + 1), "\r\n\x0C");
}


// Columns col .. col + length - 1 of a dumped row (UTF-8, one character a column).
std::string cells(const std::string& line, int col, int length) {
  std::string out;
  int c = 1;
  for (size_t i = 0; i < line.size(); ++c) {
    const auto b = static_cast<unsigned char>(line[i]);
    const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (c >= col && c < col + length) out += line.substr(i, len);
    i += len;
  }
  return out;
}

// Every value as the save writes it, most of them beyond what the prompts take: Enter on every
// field and P on both screens writes the file back byte for byte, and each "Now:" value stays
// inside the panel.
TEST(Settings, TheDefaultsRoutineShowsHostileValuesInTheirPlacesAndSavesThemUnchanged) {
  const std::string hostile =
      " 3 \r\n 16384 \r\n 200000 \r\n-1.234567E+30 \r\n 7 \r\n 7 \r\n .5 \r\n 1000000 \r\n 0 \r\n 3 \r\n"
      " 4 \r\n 1000000 \r\nXYZ\r\nXYZLONGTEXT\r\n";  // an even span, kept as it is
  TempDir dir;
  write_start_files(dir, hostile);
  const std::string first_screen = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";
  const std::string second_screen = "{Enter}{Enter}{Enter}{Enter}{Enter}";
  ASSERT_EQ(run_tracevue(dir.path(), "S{Snap first}" + first_screen + "{Snap kept}P{Snap second}" + second_screen +
                                         "P{Snap menu}"),
            0);
  const auto line = [&](const char* snap, int row) { return dump_line(dir.path(), std::string(snap) + ".txt", row); };
  const struct {
    const char* snap;
    int row;
    const char* now;
  } shown[] = {{"first", 10, "Now:  16384"},   {"first", 12, "Now:  200000"},  {"first", 14, "Now: -1E+30"},
               {"first", 16, "Now:  7"},       {"first", 18, "Now:  7"},       {"first", 20, "Now:  .5"},
               {"first", 22, "Now: 1000000"},  {"second", 5, "Now:  3"},       {"second", 11, "Now:  4"},
               {"second", 12, "Now: 1000000"}, {"second", 14, "Now:  XYZ"},    {"second", 20, "Now:  XYZLON"}};
  for (const auto& s : shown) {
    const std::string row = line(s.snap, s.row);
    EXPECT_NE(row.find(s.now), std::string::npos) << s.snap << " " << s.row << ": " << row;
    EXPECT_EQ(cells(row, 80, 1), "\u2590") << s.snap << " " << s.row << ": " << row;  // the panel's edge
  }
  // A kept value too wide for its field is marked there, not cut.
  EXPECT_EQ(cells(line("kept", 10), 62, 5), "%    ");
  EXPECT_EQ(cells(line("kept", 22), 62, 2), "% ");
  EXPECT_EQ(cells(line("kept", 14), 62, 5), "%    ");
  EXPECT_EQ(cells(line("kept", 12), 62, 6), "2E+05 ");  // 200000 exactly
  EXPECT_EQ(dir.read("TRACEVUE.PAR"), hostile);
  EXPECT_EQ(line("menu", 1).substr(0, 16), "Program TRACEVUE");
}

}  // namespace
}  // namespace tv::test
