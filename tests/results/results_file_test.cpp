// The results writer: its dialogue, the names of the files it writes, their bytes line by line,
// and what a failing disk leaves behind.
#include "results/results_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"
#include "console/number_text.hpp"
#include "kernels/smoothing_windows.hpp"
#include "results/result_values.hpp"
#include "results/results_file_lines.hpp"
#include "program/credit.hpp"
#include "support/named_case.hpp"
#include "support/spectral_arrays.hpp"
#include "support/test_machine.hpp"
#include "support/text_columns.hpp"

namespace tv::test {
namespace {

// Checks the results writer in two ways. Writer plays a key script through the whole dialogue,
// while Lines calls the line writers directly on one channel; both write to a file system in
// memory that starts from the state of fill_results. A test changes the fields it looks at after
// construction and before run() or bytes(), then compares bytes, names and screen cells with texts
// worked out by hand. Drive C: of the dialogue is the start directory, so C:\RUN.DAT is read back
// as start/RUN.DAT. The closing scenario runs the program itself on a temporary directory instead.
const std::string start = TestMachine::memory_start;

// Results of every kind for blocks of four points; each test fills in what it looks at.
void fill_results(ProgramState& p, AnalysisKind kind, int files) {
  p.analysis.analysis_kind = kind;
  p.store.file_count = files;
  p.store.file_names.dim(0, 10);
  // Series are numbered from 1, so the empty entry at 0 only fills the place. The table names six
  // files, which makes 6 the largest count a test may ask for.
  const char* names[] = {"", "SUNSPOT.DAT", "EEG.DAT", "TIDES.DAT", "D.DAT", "E.DAT", "F.DAT"};
  for (int f = 1; f <= files; ++f) p.store.file_names(f) = names[f];
  p.store.series_values.dim(1, files, 1, 4);
  // Point i of series f is 10 * f + i, so a value in a file tells where it came from: 22 is point
  // 2 of series 2.
  for (int f = 1; f <= files; ++f)
    for (int i = 1; i <= 4; ++i) p.store.series_values(f, i) = static_cast<float>(10 * f + i);
  p.graph.window_start = 1;
  p.graph.window_end = 4;
  p.graph.block_length = 4;
  p.graph.block_text = "4 Pts from Pt 1 to 4";
  AnalysisArrays& a = p.analysis;
  a.first_series = 1;
  a.second_series = files > 1 ? 2 : 0;
  // Wide enough for both correlation kinds over four points: signed lags -2 .. 2 for the cross
  // correlation and lags 0 .. 4 for the autocorrelation.
  a.result_vector.dim(-2, 4);
  dim_spectral_arrays(a, 4);
  a.moment_count = 2;
  a.moment_domain = 1;
  a.moment_pivot_choice = "X";
  for (Array1<float>* s : {&a.stat_mean, &a.stat_sd, &a.stat_min, &a.stat_max, &a.stat_slope, &a.stat_intercept,
                           &a.stat_slew, &a.stat_lability})
    s->dim(0, files);
  a.pearson_matrix.dim(1, files, 1, files);
  // With this kind the window line of the spectrum files reads "Raw Periodograms". A test that
  // wants a named window sets another kind before it asks for the bytes.
  p.settings.window_kind = 7;
}

// A program holding those results, in a file system in memory, for the writer's dialogue.
struct Writer {
  Writer(AnalysisKind kind, int files, const std::string& keys, MachineOptions options = {})
      : m(in_memory(with_script(std::move(options), keys))), p(*m.p) {
    fill_results(p, kind, files);
  }
  // Tests whose keys end before the dialogue does expect false here, and then read the screen as
  // it stood at the key the writer was waiting for. True means that the writer returned.
  bool run() {
    return m.run([&] { write_results_file(p); });
  }
  std::optional<std::string> file(const std::string& name) const { return m.memory->read_file(start + "/" + name); }
  // A file that is not there gives a text that no expected content equals, so a comparison fails
  // and its message shows why.
  std::string bytes(const std::string& name) const { return file(name).value_or("<no file>"); }
  // The names in the start directory.
  std::set<std::string> names() const {
    std::vector<DirectoryEntry> entries;
    m.memory->list(start, entries);
    // A set, so that the order in which the directory lists its entries plays no part in a
    // comparison.
    std::set<std::string> out;
    for (const DirectoryEntry& e : entries) out.insert(e.name);
    return out;
  }
  // Must stay declared before p: members are built in the order of declaration, and p refers to
  // the program inside the machine.
  TestMachine m;
  Program& p;
};

// The same results as plain state, and the lines of one file of them written on a channel of
// files in memory: no console and no program. Every file holds the whole block, its header the
// block's own text.
struct Lines {
  Lines(AnalysisKind of, int files) : kind(of) {
    fill_results(p, of, files);
    // The directory and the file system are set up here, before any open, because bytes() writes
    // C:\OUT and looks for it in the start directory.
    memory->make_directory(start);
    disk.use_file_system(memory);
    disk.set_start_directory(start);
  }
  // The bytes of file j of the kind: the slot of an auto spectrum, 0 the .CSP of cross spectra.
  std::string bytes(int j = 1) {
    BlockLines block;
    // Both ends of the window count: points 2 to 4 are 4 - 2 + 1 = 3 points.
    block.points = p.graph.window_end - p.graph.window_start + 1;
    for (int f = 1; f <= p.store.file_count; ++f) {
      block.held.at(static_cast<size_t>(f)) = block.points;
      block.held_text.at(static_cast<size_t>(f)) = p.graph.block_text;
    }
    block.result_text = p.graph.block_text;
    const ResultsSource r{p.analysis, p.store, p.settings, p.graph, block};
    std::vector<int> errors;
    // The channel number must be the one that is opened below and closed at the end. Write errors
    // are gathered in the list instead of going to an error screen, and the list has to be empty
    // when the file is done.
    const ResultsChannel out{disk, 1, [&](int error_number) { errors.push_back(error_number); }};
    disk.open("C:\\OUT", FileMode::output, 1);
    write_common_lines(out);
    // For sample blocks j is the number of the series. Correlations, moments and statistics make
    // one file for the whole result and ignore it.
    switch (kind) {
      case AnalysisKind::block_values: write_sample_lines(out, r, j); break;
      case AnalysisKind::autocorrelation: write_autocorrelation_lines(out, r); break;
      case AnalysisKind::cross_correlation: write_cross_correlation_lines(out, r); break;
      case AnalysisKind::auto_spectra:
      case AnalysisKind::cross_spectra:
        if (j == 0) {
          write_cross_spectrum_lines(out, r);
        } else {
          write_auto_spectrum_lines(out, r, j);
        }
        break;
      case AnalysisKind::moments: write_moment_lines(out, r); break;
      case AnalysisKind::statistics: write_statistics_lines(out, r); break;
    }
    disk.close(1);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function that returns a
    // string does not allow. The bytes are therefore compared even after an error.
    EXPECT_EQ(errors, std::vector<int>{});
    return memory->read_file(start + "/OUT").value_or("<no file>");
  }
  ProgramState p;
  AnalysisKind kind;
  // Shared with disk, so what goes out through the channel can be read back here after the close.
  std::shared_ptr<MemoryFileSystem> memory = std::make_shared<MemoryFileSystem>();
  DosFiles disk;
};

// The lines of a file, without their CR LF (a line end of any other kind fails the test).
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  // Each pass takes the text up to the next CR LF and goes on two bytes after it. "a\r\n\r\n"
  // gives "a" and an empty line, with no further line after the last CR LF; empty input gives an
  // empty list.
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << at;
    // The failure is already recorded. Without the break, npos + 2 would wrap round to 1 and the
    // loop could go over the same bytes for ever.
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(at, end - at));
    // The search above finds only CR LF pairs, so a bare LF inside a line would go unnoticed
    // without this check.
    EXPECT_EQ(lines.back().find('\n'), std::string::npos);
    at = end + 2;
  }
  return lines;
}

const std::string common_lines = "Program TRACEVUE" + std::string(48, ' ') + credit_text + "\r\n" +
                                 "Graphical Analysis of Time Series" + std::string(33, ' ') + "Ver 1.0 - 5/88\r\n\r\n";

// The text at (row, col) and the attribute of its first cell.
void expect_text(const TestMachine& m, int row, int col, const std::string& text, int attr) {
  EXPECT_EQ(m.text(row, col, static_cast<int>(text.size())), text) << "row " << row << " column " << col;
  // An attribute is the text colour + 16 * the background colour, plus 128 for blinking: 31 is 15
  // + 16 * 1, white on blue.
  EXPECT_EQ(m.attr(row, col), attr) << "row " << row << " column " << col;
}

// ---- the names ----

struct NamesCase {
  const char* name;
  AnalysisKind kind;
  int files;
  // Braces hold special keys and other characters are typed as they stand. The usual script is the
  // name and Enter, the drive letter, the subdirectory and Enter, W to write, and one more key for
  // "Press Any Key ...".
  const char* keys;
  std::set<std::string> written;
};
// GoogleTest finds this function through the type of its argument and prints the case by name;
// without it a failure would show the bytes of the struct.
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

class FileNames : public testing::TestWithParam<NamesCase> {};

TEST_P(FileNames, AreThePrefixOrNameWithTheKindsExtension) {
  const NamesCase& c = GetParam();
  Writer w(c.kind, c.files, c.keys);
  w.p.analysis.smoothed_power(1, 1) = 1;
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.names(), c.written);
  // Positions in the row count from 0, so 63 is column 64 and the 17 characters of the prompt end
  // at column 80.
  EXPECT_EQ(w.m.row(25).substr(63, 17), "Press Any Key ...");
}

// Sets of several files put a number after the prefix, single files do not. In the case that types
// over the default, ZZ replaces the first two letters of SUNSPOT and the five Del keys remove
// NSPOT. The lower-case "st" and "w" show that names are put in capitals and that either case of W
// writes.
INSTANTIATE_TEST_SUITE_P(
    ResultsFile, FileNames,
    testing::Values(NamesCase{"ThreeSampleBlocksAreNumbered", AnalysisKind::block_values, 3, "RUN{Enter}C{Enter}Wx", {"RUN1.DAT", "RUN1.DAT.csv", "RUN2.DAT", "RUN2.DAT.csv", "RUN3.DAT", "RUN3.DAT.csv"}},
                    NamesCase{"OneSampleBlockIsNotNumbered", AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}Wx", {"RUN.DAT", "RUN.DAT.csv"}},
                    NamesCase{"CrossSpectraAreTwoAutoSpectraAndOneCross", AnalysisKind::cross_spectra, 2, "EEG{Enter}C{Enter}Wx",
                              {"EEG1.ASP", "EEG1.ASP.csv", "EEG2.ASP", "EEG2.ASP.csv", "EEG.CSP", "EEG.CSP.csv"}},
                    NamesCase{"AutocorrelationsKeepTheFirstSeriesName", AnalysisKind::autocorrelation, 1, "{Enter}C{Enter}Wx", {"SUNSPOT.ACO", "SUNSPOT.ACO.csv"}},
                    NamesCase{"AutoSpectraKeepTheFirstSeriesName", AnalysisKind::auto_spectra, 1, "{Enter}C{Enter}Wx", {"SUNSPOT.ASP", "SUNSPOT.ASP.csv"}},
                    NamesCase{"MomentsKeepTheFirstSeriesName", AnalysisKind::moments, 1, "{Enter}C{Enter}Wx", {"SUNSPOT.MOM", "SUNSPOT.MOM.csv"}},
                    NamesCase{"ADefaultNameCanBeTypedOver", AnalysisKind::moments, 1, "ZZ{Del}{Del}{Del}{Del}{Del}{Enter}C{Enter}Wx", {"ZZ.MOM", "ZZ.MOM.csv"}},
                    NamesCase{"CrossCorrelationsAreNamed", AnalysisKind::cross_correlation, 2, "CC{Enter}C{Enter}wx", {"CC.CCO", "CC.CCO.csv"}},
                    NamesCase{"StatisticsAreNamed", AnalysisKind::statistics, 1, "st{Enter}C{Enter}Wx", {"ST.STA", "ST.STA.csv"}}),
    CaseName{});

TEST(ResultsFile, TheDefaultNameIsTheFirstSeriesNameInCapitalsWithoutItsExtension) {
  Writer w(AnalysisKind::auto_spectra, 3, "{Enter}C{Enter}Wx");
  w.p.store.file_names(3) = "tides.dat";  // as the directory listing gives it
  // With the third series first, a writer that took the name of file 1 would produce SUNSPOT.ASP
  // and fail.
  w.p.analysis.first_series = 3;
  w.p.analysis.smoothed_power(1, 1) = 1;
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.names(), (std::set<std::string>{"TIDES.ASP", "TIDES.ASP.csv"}));
  // Capitals are for the name on disk only: the header line keeps the spelling held in file_names.
  EXPECT_EQ(lines_of(w.bytes("TIDES.ASP")).at(3), "tides.dat");
}

// ---- the dialogue ----

struct ScreenCase {
  const char* name;
  AnalysisKind kind;
  const char* title;
  const char* note;
  const char* ask;
  const char* field;  // row 10 from column 5
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class DialogueScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(DialogueScreen, ShowsTheKindsTitleNoteAndNameField) {
  const ScreenCase& c = GetParam();
  // With no keys at all the run ends at the first key the dialogue waits for, which leaves the
  // name panel on the screen.
  Writer w(c.kind, 2, "");
  EXPECT_FALSE(w.run());
  const std::string title = c.title;
  // Integer division centres the title: the 64 characters of the sample block's title start at
  // column 41 - 32 = 9, and a title of 67 characters at 41 - 33 = 8.
  const int title_col = 41 - static_cast<int>(title.size()) / 2;
  expect_text(w.m, 1, title_col, title, 14);
  // In code page 437 this is the double horizontal line, here in red in the first column, left of
  // the title.
  expect_text(w.m, 1, 1, "\xCD", 4);
  expect_text(w.m, 3, 2, c.note, 10);
  expect_text(w.m, 7, 5, c.ask, 31);
  expect_text(w.m, 10, 5, c.field, 31);
  EXPECT_EQ(w.m.attr(10, 23), 14 + 16 * 4);  // the field, yellow on red
  // The panel: half blocks above, below and at both sides of a blue box.
  expect_text(w.m, 5, 1, "\xDC\xDC", 4);
  expect_text(w.m, 22, 80, "\xDF", 4);
  expect_text(w.m, 12, 1, "\xDD", 20);
  expect_text(w.m, 12, 80, "\xDE", 20);
  EXPECT_EQ(w.m.attr(12, 40), 16);
  EXPECT_EQ(w.m.con->keyboard_flags() & 0x40, 0x40);  // Caps Lock on while the name is typed
}

// Every field starts at column 23. A prefix has 7 cells, with the # at column 30 where the number
// of a file goes, so prefix and digit together fill the 8 characters of a DOS name. A name has 8
// cells, which leaves one blank between SUNSPOT and its extension.
INSTANTIATE_TEST_SUITE_P(
    ResultsFile, DialogueScreen,
    testing::Values(
        ScreenCase{"SampleBlock", AnalysisKind::block_values, " Write the Sample Block Selected with the Cursor Window to Disk ",
                   "NOTE: .DAT files are written for the marked Sample Block in each data file; if",
                   "Specify Prefix (1 - 7 characters) of .DAT file name(s), Data Drive (A-F),",
                   "Prefix of Files:         #.DAT"},
        ScreenCase{"Autocorrelations", AnalysisKind::autocorrelation, " Write the Autocorrelations for the selected Sample Block to Disk ",
                   "NOTE: a .ACO file is written for the marked Sample Block.",
                   "Specify Name (1 - 8 characters) of .ACO file, Data Drive (A-F), and",
                   "Name of File:     SUNSPOT .ACO"},
        ScreenCase{"CrossSpectra", AnalysisKind::cross_spectra, " Write the Cross-Spectra for the selected two Sample Blocks to Disk ",
                   "NOTE: two .ASP (Auto-Spectrum) files, and one .CSP (Cross-Spectrum) file, are",
                   "Specify Prefix (1 - 7 characters) of .ASP file name(s), Data Drive (A-F),",
                   "Prefix of Files:         #.ASP"},
        ScreenCase{"Statistics", AnalysisKind::statistics, "Write the General Statistics for the selected Sample Block to Disk ",
                   "NOTE: a .STA file is written for the marked Sample Block.",
                   "Specify Name (1 - 8 characters) of .STA file, Data Drive (A-F), and",
                   "Name of File:             .STA"}),
    CaseName{});

TEST(ResultsFile, EmptyNamesAndNamesWithADotOrSeparatorAreRefusedWithTheTone) {
  Writer w(AnalysisKind::cross_correlation, 2, "{Enter}A.B{Enter}A\\B{Enter}AB{Enter}C{Enter}Wx",
           MachineOptions{.tone_log = true});
  ASSERT_TRUE(w.run());
  // One tone each for the empty name, A.B and A\B. AB, typed after the last refusal, gives AB.CCO
  // with nothing left of the refused text.
  EXPECT_EQ(w.m.tones().size(), 3u);
  EXPECT_EQ(w.names(), (std::set<std::string>{"AB.CCO", "AB.CCO.csv"}));
}

TEST(ResultsFile, TheConfirmationLineOffersReEnterEscapeAndWrite) {
  // The script stops after the subdirectory, so the confirmation line is still on the screen,
  // waiting for its key.
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}");
  EXPECT_FALSE(w.run());
  expect_text(w.m, 20, 3, "    ", 31);
  expect_text(w.m, 20, 7, " (R) Re-enter Data ", 31);
  expect_text(w.m, 20, 9, "R", 30);
  expect_text(w.m, 20, 32, " (Esc) Escape ", 31);
  expect_text(w.m, 20, 34, "Esc", 28);
  expect_text(w.m, 20, 51, " (W) Write .DAT File(s) ", 31);
  // 158 is 128 + 16 + 14, blinking yellow on blue; the R (30) and Esc (28) of the other two
  // choices do not blink.
  expect_text(w.m, 20, 53, "W", 158);
  expect_text(w.m, 20, 75, "   ", 31);
  expect_text(w.m, 10, 43, "Select Drive for File(s):", 31);
}

TEST(ResultsFile, EscapeOnTheConfirmationLineWritesNothing) {
  Writer w(AnalysisKind::block_values, 3, "RUN{Enter}C{Enter}{Esc}");
  ASSERT_TRUE(w.run());
  EXPECT_TRUE(w.names().empty());
  EXPECT_EQ(w.m.row(25).find("Press Any Key"), std::string::npos);
  // The block's text survives an escape, whereas a run that writes its files leaves it empty.
  EXPECT_EQ(w.p.graph.block_text, "4 Pts from Pt 1 to 4");
}

TEST(ResultsFile, ReEnterAsksAgainWithTheNameAsEnteredAndOtherKeysSoundTheTone) {
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}QR{Enter}C{Enter}Wx", MachineOptions{.tone_log = true});
  ASSERT_TRUE(w.run());
  // Only Q sounds the tone. R goes back to the name panel, where a bare Enter takes the RUN
  // entered before.
  EXPECT_EQ(w.m.tones().size(), 1u);
  EXPECT_EQ(w.names(), (std::set<std::string>{"RUN.DAT", "RUN.DAT.csv"}));
  EXPECT_TRUE(w.p.graph.block_text.empty());
}

TEST(ResultsFile, CursorAndFunctionKeysOnTheConfirmationLineArePassedOverWithoutTheTone) {
  // Alt+W is the case to watch: it must not count as the W that writes. Keys that carry no
  // character are skipped in silence, unlike the Q of the test above.
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}{Left}{F1}{Alt+W}Wx", MachineOptions{.tone_log = true});
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.m.tones().size(), 0u);
  EXPECT_EQ(w.names(), (std::set<std::string>{"RUN.DAT", "RUN.DAT.csv"}));
}

TEST(ResultsFile, EnterAtTheSubdirectoryWritesToTheRootOfTheDrive) {
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}Wx");
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.p.store.data_drive, "C:\\");
  EXPECT_TRUE(w.file("RUN.DAT"));
  EXPECT_EQ(w.m.text(23, 5, 10), "C:\\RUN.DAT");
  EXPECT_EQ(w.m.attr(23, 5), 10);
}

TEST(ResultsFile, ASubdirectoryIsWhereTheFilesGo) {
  Writer w(AnalysisKind::cross_spectra, 2, "EEG{Enter}Cout{Enter}Wx");
  // Made before the run, so that the opening finds it. The script types "out" in small letters and
  // data_drive holds it in capitals with a closing backslash, ready for a file name to follow.
  w.m.memory->make_directory(start + "/OUT");
  w.p.analysis.smoothed_power(1, 1) = 1;
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.p.store.data_drive, "C:\\OUT\\");
  for (const char* name : {"OUT/EEG1.ASP", "OUT/EEG2.ASP", "OUT/EEG.CSP"}) EXPECT_TRUE(w.file(name)) << name;
  // Each path where its file is being written, the cross spectrum's in light red.
  EXPECT_EQ(w.m.text(23, 30, 15), "C:\\OUT\\EEG2.ASP");
  EXPECT_EQ(w.m.attr(23, 30), 11);
  EXPECT_EQ(w.m.text(22, 57, 14), "C:\\OUT\\EEG.CSP");
  EXPECT_EQ(w.m.attr(22, 57), 12);
}

TEST(ResultsFile, TheOverwriteQuestionShowsThePathBlinkingInTheFilesColour) {
  // RUN1.DAT is the first file of the set, so its question comes straight after the subdirectory,
  // before the confirmation line and its W.
  Writer w(AnalysisKind::block_values, 3, "RUN{Enter}C{Enter}");
  w.m.memory->write_file(start + "/RUN1.DAT", "old");
  EXPECT_FALSE(w.run());
  // Column 17 - (11 + 1) \ 2 = 11.
  const std::string question = "   File  C:\\RUN1.DAT Already Exists. Overwrite (Y/N)?   ";
  EXPECT_EQ(w.m.text(20, 11, static_cast<int>(question.size())), question);
  EXPECT_EQ(w.m.attr(20, 11), 31);
  // Nine characters stand before the path, which puts it at columns 20 to 30. Column 31 is back in
  // the colour of the question.
  EXPECT_EQ(w.m.attr(20, 20), 128 + 16 + 10);
  EXPECT_EQ(w.m.attr(20, 31), 31);
  // The 56 characters of the question run from column 11 to 66, so the answer is typed in the
  // middle one of its three closing blanks.
  EXPECT_EQ(w.m.attr(20, 65), 30);
  EXPECT_TRUE(w.m.con->cursor_visible());
  EXPECT_EQ(w.m.con->cursor_col(), 65);
}

TEST(ResultsFile, NoKeepsAnExistingFileAndGoesOnWithTheNextOfTheSet) {
  // The n comes after W because RUN1.DAT is new: the question about a later file of the set is
  // asked only when the writer reaches it.
  Writer w(AnalysisKind::block_values, 3, "RUN{Enter}C{Enter}Wnx");
  w.m.memory->write_file(start + "/RUN2.DAT", "old");
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.bytes("RUN2.DAT"), "old");
  EXPECT_EQ(lines_of(w.bytes("RUN1.DAT")).at(4), "SUNSPOT.DAT");
  EXPECT_EQ(lines_of(w.bytes("RUN3.DAT")).at(4), "TIDES.DAT");
  // A file that is kept gets no CSV, since there is no new text for one to go with.
  EXPECT_EQ(w.names(), (std::set<std::string>{"RUN1.DAT", "RUN1.DAT.csv", "RUN2.DAT", "RUN3.DAT", "RUN3.DAT.csv"}));
}

TEST(ResultsFile, YesReplacesTheFileAfterTheAnswerAndAPause) {
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}yWx");
  w.m.memory->write_file(start + "/RUN.DAT", "old");
  const uint32_t before = w.m.con->tick_count();
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.bytes("RUN.DAT").substr(0, common_lines.size()), common_lines);
  EXPECT_EQ(w.names(), (std::set<std::string>{"RUN.DAT", "RUN.DAT.csv"}));
  // 9 keys, the tone's 3 ticks and the 9-tick pause.
  EXPECT_GE(w.m.con->tick_count() - before, 9u + 3u + 9u);
}

// ---- the bytes of each kind ----

TEST(ResultsFileLines, SampleFileHoldsTheBlockByIndexAndNumberText) {
  Lines w(AnalysisKind::block_values, 1);
  w.p.graph.window_start = 2;
  w.p.graph.window_end = 4;
  // A number has a blank or a minus in front and a blank behind, no zero before its point and at
  // most seven digits, so 12345678 becomes 1.234568E+07. The sign cell is column 10 in each row,
  // whatever the length of the number.
  w.p.store.series_values(1, 2) = 1.5f;
  w.p.store.series_values(1, 3) = -0.25f;
  w.p.store.series_values(1, 4) = 12345678.0f;
  EXPECT_EQ(w.bytes(), common_lines +
                                    "4 Pts from Pt 1 to 4\r\n"
                                    "SUNSPOT.DAT\r\n"
                                    "Pt       Value\r\n"
                                    "2         1.5 \r\n"
                                    "3        -.25 \r\n"
                                    "4         1.234568E+07 \r\n"
                                    "\r\n");
}

TEST(ResultsFile, SampleFileReadsBackAsTheBlocksValues) {
  const std::vector<float> values = {3.14159274f, -1e-6f, 0.1f, 65536.5f, -9.87654e20f, 0, 7, 1.0f / 3};
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}Wx");
  w.p.store.series_values.dim(1, 1, 1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) w.p.store.series_values(1, static_cast<int>(i) + 1) = values[i];
  w.p.graph.window_end = static_cast<int>(values.size());
  ASSERT_TRUE(w.run());
  DosFiles& files = w.m.con->files();
  files.open("C:\\RUN.DAT", FileMode::input, 1);
  // Three common lines, the block text, the file name and the column heading come before the first
  // point.
  for (int line = 1; line <= 6; ++line) files.read_line(1);
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(files.read_number_item(1), static_cast<float>(i + 1));
    // The file holds seven digits, so 1/3 comes back as .3333333 and not as the float that was
    // stored. The expected value therefore makes the same trip through the text.
    EXPECT_EQ(files.read_number_item(1), static_cast<float>(read_number(number_text(values[i])))) << "point " << i + 1;
  }
  EXPECT_TRUE(files.at_end(1));
  files.close(1);
}

TEST(ResultsFileLines, AutocorrelationFileHoldsEveryLag) {
  Lines w(AnalysisKind::autocorrelation, 1);
  // The values pass zero between lags 2 and 3, which shows that a minus sign takes a blank of its
  // own and leaves the digits in their columns.
  for (int k = 0; k <= 4; ++k) w.p.analysis.result_vector(k) = 1.0f - 0.37f * static_cast<float>(k);
  EXPECT_EQ(w.bytes(), common_lines +
                                        "4 Pts from Pt 1 to 4\r\n"
                                        "SUNSPOT.DAT\r\n"
                                        "Lag      AutCorr\r\n"
                                        "0         1.0000\r\n"
                                        "1         0.6300\r\n"
                                        "2         0.2600\r\n"
                                        "3        -0.1100\r\n"
                                        "4        -0.4800\r\n");
}

// Results computed over the 3 points of the block a shorter file holds: the header gives that
// count and its last point, and the lags run over those 3 points.
TEST(ResultsFile, ResultsOverFewerPointsThanTheBlockSayHowMany) {
  Writer w(AnalysisKind::autocorrelation, 1, "{Enter}C{Enter}Wx");
  w.p.analysis.analysed_points = 3;
  w.p.graph.transforms.mean_detrended = true;
  for (int k = 0; k <= 3; ++k) w.p.analysis.result_vector(k) = 1.0f - 0.5f * static_cast<float>(k);
  ASSERT_TRUE(w.run());
  const std::vector<std::string> lags = lines_of(w.bytes("SUNSPOT.ACO"));
  // Three common lines, three header lines (block, name and heading) and the four lags.
  ASSERT_EQ(lags.size(), 3u + 3u + 4u);  // lags 0 .. 3, not the block's 0 .. 4
  // The header is made up from the analysed count: block_text still says 4 points. The mark for
  // the detrended mean follows with its closing blank.
  EXPECT_EQ(lags[3], "3 Pts from Pt 1 to 3* MDt ");
  EXPECT_EQ(lags[9], "3        -0.5000");

  Writer spectra(AnalysisKind::cross_spectra, 2, "EEG{Enter}C{Enter}Wxxxx");
  spectra.p.analysis.analysed_points = 3;
  ASSERT_TRUE(spectra.run());
  // Spectrum files give the series name first, so the block line is at index 4 here and at index 3
  // in the autocorrelation file.
  for (const char* name : {"EEG1.ASP", "EEG2.ASP", "EEG.CSP"})
    EXPECT_EQ(lines_of(spectra.bytes(name)).at(4), "3 Pts from Pt 1 to 3") << name;
}

TEST(ResultsFileLines, CrossCorrelationFileHoldsSignedLagsAroundZero) {
  Lines w(AnalysisKind::cross_correlation, 2);
  // The lags reach half the block of four either way. Since the value carries the sign of its lag,
  // a table written in reverse order would not match.
  for (int k = -2; k <= 2; ++k) w.p.analysis.result_vector(k) = 0.125f * static_cast<float>(k);
  EXPECT_EQ(w.bytes(), common_lines +
                                   "4 Pts from Pt 1 to 4\r\n"
                                   "SUNSPOT.DAT w/ EEG.DAT\r\n"
                                   "Lag      Cr Corr\r\n"
                                   "-2       -0.2500\r\n"
                                   "-1       -0.1250\r\n"
                                   " 0        0.0000\r\n"
                                   " 1        0.1250\r\n"
                                   " 2        0.2500\r\n");
}

TEST(ResultsFileLines, MomentFileNamesItsDomainAndPivot) {
  Lines w(AnalysisKind::moments, 1);
  AnalysisArrays& a = w.p.analysis;
  a.moment_domain = 2;
  a.moment_pivot_choice = "V";
  a.moment_pivot = 12.5;
  a.result_vector(1) = 3.25f;
  a.result_vector(2) = -1234567.0f;
  // This kind has neither a block line nor a series name: the pivot line follows the common lines
  // at once. The two rows come from the moment_count of 2 in fill_results, and both numbers end at
  // column 21.
  EXPECT_EQ(w.bytes(), common_lines +
                                        "Amplitude Domain (SV) =    12.500\r\n"
                                        "Ind            Moment\r\n"
                                        "1               3.250\r\n"
                                        "2        -1234567.000\r\n");
}

void fill_statistics(AnalysisArrays& a, int files) {
  // The arrays must already be dimensioned for this many files, as fill_results does. Only the
  // mean differs from file to file: 1.5, 3 and 4.5 for the first three.
  for (int f = 1; f <= files; ++f) {
    a.stat_mean(f) = 1.5f * static_cast<float>(f);
    a.stat_sd(f) = 0.5f;
    a.stat_min(f) = -2;
    a.stat_max(f) = 100;
    a.stat_slope(f) = -0.25f;
    a.stat_intercept(f) = 3;
    a.stat_slew(f) = 4;
    a.stat_lability(f) = 0.75f;
  }
}

TEST(ResultsFileLines, StatisticsFileForOneFileHasNoCorrelationLines) {
  Lines w(AnalysisKind::statistics, 1);
  fill_statistics(w.p.analysis, 1);
  // Each number carries its sign and ends at the right edge of its field: +100.0000 from column 31
  // and -2.0000 from column 33 both end at column 39.
  EXPECT_EQ(w.bytes(),
            common_lines + "\r\nSUNSPOT.DAT\r\n" +
                columns({{4, "Mean ="}, {14, "+1.5000"}, {24, "Max ="}, {31, "+100.0000"}, {43, "Slope="},
                         {53, "-0.2500"}, {63, "Slew ="}, {73, "+4.0000"}}) +
                "\r\n" +
                columns({{4, "SD   ="}, {14, "+0.5000"}, {24, "Min ="}, {33, "-2.0000"}, {43, "Int  ="},
                         {53, "+3.0000"}, {63, "Lab  ="}, {73, "+0.7500"}}) +
                "\r\n");
}

TEST(ResultsFileLines, StatisticsFileLeavesOutSlewAndLabilityWhenPointsShareAColumn) {
  Lines w(AnalysisKind::statistics, 1);
  fill_statistics(w.p.analysis, 1);
  // A step of 2 drops the last two pairs, one from each row, while the file keeps its seven lines.
  w.p.graph.step = 2;
  const std::vector<std::string> lines = lines_of(w.bytes());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], columns({{4, "Mean ="}, {14, "+1.5000"}, {24, "Max ="}, {31, "+100.0000"}, {43, "Slope="},
                               {53, "-0.2500"}}));
  EXPECT_EQ(lines[6], columns({{4, "SD   ="}, {14, "+0.5000"}, {24, "Min ="}, {33, "-2.0000"}, {43, "Int  ="},
                               {53, "+3.0000"}}));
}

TEST(ResultsFileLines, StatisticsFileForSeveralFilesEndsWithTheWholeSymmetricCorrelationMatrix) {
  Lines w(AnalysisKind::statistics, 3);
  fill_statistics(w.p.analysis, 3);
  w.p.store.file_names(1) = "LONGNAME.DAT";  // 12 characters: its row's first cell moves one on
  Array2<float>& r = w.p.analysis.pearson_matrix;
  r(1, 1) = r(2, 2) = r(3, 3) = 1;
  r(1, 2) = 0.5f;
  r(1, 3) = -0.125f;
  // With its sign 999 takes nine characters, one more than the cell of eight, so it is printed in
  // full behind a %. It shows in both halves of the matrix, at row 2, column 3 and at row 3,
  // column 2.
  r(2, 3) = 999;
  const std::vector<std::string> lines = lines_of(w.bytes());
  // Three common lines and an empty one, three lines for each of the three files, then an empty
  // line, the heading of the matrix and its three rows.
  ASSERT_EQ(lines.size(), 4u + 9u + 5u);
  EXPECT_EQ(lines[7], "EEG.DAT");
  EXPECT_EQ(lines[13], "");
  // Each name ends at column 12g + 7; every cell at column 12g, the lower ones r(g, f) = r(f, g)
  // (the matrix holds only the upper triangle, its lower cells being zeros never computed).
  EXPECT_EQ(lines[14], columns({{8, "LONGNAME.DAT"}, {25, "EEG.DAT"}, {35, "TIDES.DAT"}}));
  EXPECT_EQ(lines[15], columns({{1, "LONGNAME.DAT"}, {15, "+1.0000"}, {25, "+0.5000"}, {37, "-0.1250"}}));
  EXPECT_EQ(lines[16], columns({{1, "EEG.DAT"}, {13, "+0.5000"}, {25, "+1.0000"}, {36, "%+999.0000"}}));
  EXPECT_EQ(lines[17], columns({{1, "TIDES.DAT"}, {13, "-0.1250"}, {24, "%+999.0000"}, {37, "+1.0000"}}));
}

// A cross-spectral result over M = 4 with distinct values in every array.
void fill_spectra(ProgramState& p) {
  AnalysisArrays& a = p.analysis;
  for (int s = 1; s <= 2; ++s)
    for (int i = 0; i <= 2; ++i) {
      // The value names its slot and index: 21 is slot 2, index 1. Four points give the indices 0
      // to 2.
      const auto v = static_cast<float>(10 * s + i);
      a.spectrum_real(s, i) = v + 0.5f;
      a.spectrum_imag(s, i) = -v;
      a.spectrum_phase(s, i) = 0.25f * static_cast<float>(i);
      a.raw_power(s, i) = v * 2;
      // Slot 2 has no power at index 0, the one case in which a gain would divide by zero.
      a.smoothed_power(s, i) = i == 0 && s == 2 ? 0 : v * 4;
    }
  for (int i = 0; i <= 2; ++i) {
    a.co_spectrum(0, i) = static_cast<float>(i) + 0.125f;
    // At index 0 this is a negative zero, yet the expected cell reads 0.00000, without a minus
    // sign.
    a.quad_spectrum(0, i) = -static_cast<float>(i);
    a.cross_phase(i) = -0.5f;
    a.raw_cross_amplitude(i) = 3;
    // Its root, 4, is the magnitude in the cross table and the dividend of both gains.
    a.smoothed_cross_power(i) = 16;
    a.root_coherence(i) = 0.75f;
  }
}

// A spectral row: index, frequency and period, then the value columns at 30, 47, 65 and 71
// (the fields are 15 and 8 wide and right-aligned; an empty text leaves its cell empty).
std::string spectral_row(int i, const std::string& frequency, const std::string& period,
                         std::initializer_list<std::string> values) {
  std::string line = columns({{1, std::to_string(i)}, {7, frequency}});
  // The period is right-aligned in columns 15 to 23, so 4.0000 starts at 15 + 9 - 6 = 18. Index 0
  // passes an empty text, because a frequency of zero has no period.
  if (!period.empty()) line = columns({{1, line}, {15 + 9 - static_cast<int>(period.size()), period}});
  // The last column of each field: 30 + 15 - 1 = 44 for the first and 71 + 8 - 1 = 78 for the
  // fourth. The third and fourth fields overlap, so a row fills one of them and leaves the other
  // empty. There may be no more than four values.
  const int ends[4] = {44, 61, 79, 78};
  int c = 0;
  for (const std::string& v : values) {
    // Counted back from the end of the field: the 8 characters of 20.50000 start at 44 + 1 - 8 =
    // 37.
    if (!v.empty()) line = columns({{1, line}, {ends[c] + 1 - static_cast<int>(v.size()), v}});
    ++c;
  }
  return line + "\r\n";
}

// Common to the spectral tables: 34 characters, after which each table adds the titles of its own
// values. "Period" ends at column 23, like the numbers below it.
const std::string spectral_head = "Ind    Freq      Period           ";

TEST(ResultsFileLines, AutoSpectrumFileHoldsBothTablesOfItsSlot) {
  Lines w(AnalysisKind::cross_spectra, 2);
  fill_spectra(w.p);
  w.p.settings.window_kind = 2;
  w.p.settings.window_span = 5;
  w.p.settings.window_passes = 2;
  w.p.analysis.lead_lag = -3;
  // Slot 2 at index 1 has v = 21: real part 21.5, imaginary part -21, raw power 42, and smoothed
  // power 84 with its root 9.16515. At index 0 a power of zero is written as 0.00000 here; only a
  // gain leaves its cell empty.
  EXPECT_EQ(w.bytes(2),
            common_lines + "EEG.DAT\r\n4 Pts from Pt 1 to 4\r\n" + std::string(window_name(2)) +
                " Window (5) * 2 Pass - Lag-3\r\n" + spectral_head + "     Real             Imag             Phase\r\n" +
                spectral_row(0, "0.0000", "", {"20.50000", "-20.00000", "", "0.0000"}) +
                spectral_row(1, "0.2500", "4.0000", {"21.50000", "-21.00000", "", "0.2500"}) +
                spectral_row(2, "0.5000", "2.0000", {"22.50000", "-22.00000", "", "0.5000"}) + "\r\n" +
                spectral_head + "  AutoAmpl        PwrSpecEst       MagSpecEst\r\n" +
                spectral_row(0, "0.0000", "", {"40.00000", "0.00000", "0.00000"}) +
                spectral_row(1, "0.2500", "4.0000", {"42.00000", "84.00000", "9.16515"}) +
                spectral_row(2, "0.5000", "2.0000", {"44.00000", "88.00000", "9.38083"}));
}

TEST(ResultsFileLines, RawPeriodogramsStandAloneOnTheWindowLine) {
  Lines w(AnalysisKind::auto_spectra, 1);
  fill_spectra(w.p);
  const std::vector<std::string> lines = lines_of(w.bytes());
  ASSERT_EQ(lines.size(), 6u + 1u + 3u + 1u + 1u + 3u);
  EXPECT_EQ(lines[3], "SUNSPOT.DAT");
  EXPECT_EQ(lines[5], "Raw Periodograms");
  // Index 0: no period, and the values in their own columns.
  EXPECT_EQ(lines[7].substr(0, 29), "0     0.0000" + std::string(17, ' '));
  EXPECT_EQ(lines[7].substr(29, 15), "       10.50000");
  EXPECT_EQ(lines[7].substr(70), "  0.0000");
  // The root of the smoothed power 40 of slot 1 at index 0, in the third field, columns 65 to 79.
  EXPECT_EQ(lines[12].substr(64), "        6.32456");
}

// A value too wide for its field runs into the next column: the row stays one line, the next
// value one blank on, so every row of a table can still be read as a row.
TEST(ResultsFileLines, AValueWiderThanItsFieldKeepsItsRowOnOneLine) {
  Lines spectrum(AnalysisKind::auto_spectra, 1);
  fill_spectra(spectrum.p);
  // A float cannot hold 3e10 exactly; the nearest one is 30000001024, which is the number the file
  // shows.
  spectrum.p.analysis.raw_power(1, 1) = 3e10f;
  const std::vector<std::string> lines = lines_of(spectrum.bytes());
  ASSERT_EQ(lines.size(), 6u + 1u + 3u + 1u + 1u + 3u);
  // The wide value fills columns 30 to 47. After one blank the second field takes 49 to 63 instead
  // of 47 to 61, and the third is back in its own place, ending at 79.
  EXPECT_EQ(lines[13], columns({{1, "1"}, {7, "0.2500"}, {18, "4.0000"}, {30, "%30000001024.00000"},
                                {56, "44.00000"}, {73, "6.63325"}}));

  Lines statistics(AnalysisKind::statistics, 1);
  fill_statistics(statistics.p.analysis, 1);
  statistics.p.analysis.stat_mean(1) = 2e7f;
  const std::vector<std::string> rows = lines_of(statistics.bytes());
  ASSERT_EQ(rows.size(), 7u);
  // The mean runs to column 24, where "Max =" would begin, so that pair moves right. Its value
  // ends at 42, just in time for "Slope=" to keep column 43.
  EXPECT_EQ(rows[5], columns({{4, "Mean ="}, {10, "%+20000000.0000"}, {26, "Max ="}, {34, "+100.0000"},
                              {43, "Slope="}, {53, "-0.2500"}, {63, "Slew ="}, {73, "+4.0000"}}));
}

TEST(ResultsFileLines, CrossSpectrumFileHoldsTheCrossTablesAndGainsWithAnEmptyCellForNoPower) {
  Lines w(AnalysisKind::cross_spectra, 2);
  fill_spectra(w.p);
  // A gain is the root of the smoothed cross power over the smoothed power of one slot: at index
  // 1, 4 / 44 = 0.09091 and 4 / 84 = 0.04762. \xFB in the heading is the root sign of code page
  // 437.
  EXPECT_EQ(w.bytes(0),
            common_lines + "SUNSPOT.DAT w/ EEG.DAT\r\n4 Pts from Pt 1 to 4\r\nRaw Periodograms\r\n" + spectral_head +
                "Co-Spectrum     Quad-Spectrum          Phase\r\n" +
                spectral_row(0, "0.0000", "", {"0.12500", "0.00000", "", "-0.5000"}) +
                spectral_row(1, "0.2500", "4.0000", {"1.12500", "-1.00000", "", "-0.5000"}) +
                spectral_row(2, "0.5000", "2.0000", {"2.12500", "-2.00000", "", "-0.5000"}) + "\r\n" +
                spectral_head + " CrossAmpl        PwrSpecEst       MagSpecEst\r\n" +
                spectral_row(0, "0.0000", "", {"3.00000", "16.00000", "4.00000"}) +
                spectral_row(1, "0.2500", "4.0000", {"3.00000", "16.00000", "4.00000"}) +
                spectral_row(2, "0.5000", "2.0000", {"3.00000", "16.00000", "4.00000"}) + "\r\n" +
                spectral_head + "  Gain 1/2         Gain 2/1          \xFB Coher\r\n" +
                // Slot 2 has no power at index 0: its gain cell stays empty.
                spectral_row(0, "0.0000", "", {"0.10000", "", "", "0.7500"}) +
                spectral_row(1, "0.2500", "4.0000", {"0.09091", "0.04762", "", "0.7500"}) +
                spectral_row(2, "0.5000", "2.0000", {"0.08333", "0.04545", "", "0.7500"}));
}

// ---- failures ----

TEST(ResultsFile, AWriteProtectedDiskShowsTheErrorScreen) {
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}W");
  w.m.memory->set_read_only(true);
  // The script ends with W, so the error screen is still waiting for a key when the run stops.
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.m.text(10, 27, 28), "TRACEVUE Analysis Error # 70");
  EXPECT_EQ(w.m.text(12, 30, 22), " Disk Write-Protected.");
}

TEST(ResultsFile, AfterAFailedOpeningTheDialogueStartsOverAndNothingIsLost) {
  // The x leaves the error screen, the bare Enter then takes the prefix kept from the first round,
  // and C and Enter lead to the confirmation line again.
  Writer w(AnalysisKind::block_values, 3, "RUN{Enter}C{Enter}Wx{Enter}C{Enter}");
  w.m.memory->write_file(start + "/KEEP.DAT", "kept");
  // Set after KEEP.DAT is written, since the memory file system takes no more files from here on.
  w.m.memory->set_read_only(true);
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.m.text(1, 9, 10), " Write the");  // the first screen again, the prefix kept
  EXPECT_EQ(w.m.text(10, 23, 7), "RUN    ");
  EXPECT_EQ(w.m.text(20, 8, 3), "(R)");
  EXPECT_EQ(w.names(), (std::set<std::string>{"KEEP.DAT"}));
  EXPECT_EQ(w.bytes("KEEP.DAT"), "kept");
}

// The first lines do not fit: the report, and the name panel again, as for any failure there.
TEST(ResultsFile, AFullDiskIsReportedAndAnOverwrittenFileKeepsItsOldBytes) {
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}YWx");
  w.m.memory->write_file(start + "/RUN.DAT", "old bytes");
  // Set once the old file is in place, this leaves no room for a single new byte. Y has already
  // agreed to the overwriting, so the old bytes survive because the writing failed and not because
  // of the answer.
  w.m.memory->fill_after(0);
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.bytes("RUN.DAT"), "old bytes");
  EXPECT_EQ(w.names(), (std::set<std::string>{"RUN.DAT"}));
  EXPECT_EQ(w.m.text(10, 5, 17), "Prefix of Files: ");
  EXPECT_EQ(w.p.errors.error_number, err::disk_full);
}

// Every close fails, so no CSV can take its place beside its text file: the failure is reported,
// neither file of the pair is left, and the name is asked again.
TEST(ResultsFile, ACsvThatCannotBeClosedTakesItsTextFileWithIt) {
  Writer w(AnalysisKind::cross_spectra, 2, "EEG{Enter}C{Enter}Wx");
  fill_spectra(w.p);
  // The EIO of a close reaches the program as its own device error number, which is checked below.
  w.m.memory->fail_close(EIO);
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.p.errors.error_number, err::device_io);
  EXPECT_TRUE(w.names().empty());
  EXPECT_EQ(w.m.text(10, 5, 17), "Prefix of Files: ");
}

// ---- the CSV beside each file ----

TEST(ResultsFile, TheCsvHoldsOneHeaderAndOneRowPerLagInShortestNumbers) {
  Writer w(AnalysisKind::autocorrelation, 1, "{Enter}C{Enter}Wx");
  // Numbers in the CSV have just enough digits to read back as the same float: 1/3 is written
  // 0.33333334.
  const float r[] = {1.0f, 0.1f, -0.25f, 1.0f / 3, 0};
  for (int k = 0; k <= 4; ++k) w.p.analysis.result_vector(k) = r[k];
  ASSERT_TRUE(w.run());
  // By hand: pacf(2) = (r2 - r1^2) / (1 - r1^2), Q(1) = 4 * 6 * r1^2 / 3 (0.08 from 0.1f) and
  // Q(2) = 0.83; p(1) = scipy.stats.chi2.sf(Q(1), 1); pacf(4) from statsmodels' levinson_durbin.
  // Lag 4 = N has no Q.
  const std::vector<std::string> rows = lines_of(w.bytes("SUNSPOT.ACO.csv"));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "lag,acf,pacf,ljung_box_q,p_value");
  EXPECT_EQ(rows[1], "0,1,1,0,");
  EXPECT_EQ(rows[2], "1,0.1,0.1,0.080000006,0.77729744");
  // The comparison stops at the comma before the p-value, for which no figure was worked out by
  // hand.
  EXPECT_EQ(rows[3].substr(0, 25), "2,-0.25,-0.26262626,0.83,");
  EXPECT_EQ(rows[4].substr(0, 12), "3,0.33333334");
  // The term of Q for lag k is divided by N - k, which is zero at k = N = 4. Q and its p-value are
  // therefore left empty, while the partial autocorrelation is still given.
  EXPECT_EQ(rows[5], "4,0,-0.26561594,,");
}

// The bytes of the text file alone, from a writer run on an empty disk.
std::size_t text_file_size(AnalysisKind kind, const std::string& keys, const std::string& name) {
  // The size fits only a writer with the same kind, one file and the values of fill_results, so
  // the tests that use it leave those values alone.
  Writer w(kind, 1, keys);
  EXPECT_TRUE(w.run());
  return w.bytes(name).size();
}

TEST(ResultsFile, ADiskTooFullForTheCsvLeavesNeitherFile) {
  const std::string keys = "{Enter}C{Enter}Wx";
  const std::size_t text_size = text_file_size(AnalysisKind::autocorrelation, keys, "SUNSPOT.ACO");
  Writer w(AnalysisKind::autocorrelation, 1, keys);
  // Room for the whole text file and ten bytes more, fewer than the heading of the CSV alone
  // needs.
  w.m.memory->fill_after(static_cast<int64_t>(text_size) + 10);
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.p.errors.error_number, err::disk_full);
  EXPECT_TRUE(w.names().empty());
  EXPECT_EQ(w.m.text(10, 5, 14), "Name of File: ");
}

TEST(ResultsFile, AReplacedPairWhoseCsvFailsKeepsBothOldFiles) {
  const std::size_t text_size = text_file_size(AnalysisKind::block_values, "RUN{Enter}C{Enter}Wx", "RUN.DAT");
  Writer w(AnalysisKind::block_values, 1, "RUN{Enter}C{Enter}YWx");
  w.m.memory->write_file(start + "/RUN.DAT", "old text");
  w.m.memory->write_file(start + "/RUN.DAT.csv", "old,csv");
  w.m.memory->fill_after(static_cast<int64_t>(text_size) + 10);  // the text fits, its CSV does not
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.p.errors.error_number, err::disk_full);
  // By now the new text had fitted on the disk, and still the old one stands: the two files of a
  // pair are replaced together or not at all.
  EXPECT_EQ(w.bytes("RUN.DAT"), "old text");
  EXPECT_EQ(w.bytes("RUN.DAT.csv"), "old,csv");
}

TEST(ResultsFile, ADiskFillingUpPartWayIsReportedAndTheFileKeepsWhatWasWritten) {
  Writer w(AnalysisKind::autocorrelation, 1, "{Enter}C{Enter}W");
  // Rows of 18 bytes for the lags 0 to 5000 come to 90018 bytes, so the limit of 70000 falls in
  // the middle of the table, well after the header lines.
  w.p.graph.block_length = 5000;
  w.p.analysis.result_vector.dim(0, 5000);
  w.m.memory->fill_after(70000);
  EXPECT_FALSE(w.run());
  EXPECT_EQ(w.m.text(10, 27, 28), "TRACEVUE Analysis Error # 61");
  const std::string kept = w.bytes("SUNSPOT.ACO");
  EXPECT_EQ(kept.substr(0, common_lines.size()), common_lines);
  EXPECT_LE(kept.size(), 70000u);
}

// Each line that no longer fits is reported and passed over, up to the end of the file.
TEST(ResultsFile, APartWrittenFileGetsNoCsvAndLosesOneLeftFromBefore) {
  const std::size_t text_size = text_file_size(AnalysisKind::autocorrelation, "{Enter}C{Enter}Wx", "SUNSPOT.ACO");
  // Each reported line waits for a key before the writer goes on, and the closing prompt takes one
  // too. Twenty are more than enough, and those left over are not read.
  Writer w(AnalysisKind::autocorrelation, 1, "{Enter}C{Enter}W" + std::string(20, 'x'));
  w.m.memory->write_file(start + "/SUNSPOT.ACO.csv", "an earlier write's");
  // The last row takes 18 bytes, so a shortage of 20 reaches into the row before it as well.
  w.m.memory->fill_after(static_cast<int64_t>(text_size) - 20);
  ASSERT_TRUE(w.run());
  EXPECT_EQ(w.p.errors.error_number, err::disk_full);
  EXPECT_LT(w.bytes("SUNSPOT.ACO").size(), text_size);
  // The CSV from before would not agree with the shortened text, so it goes and only the text file
  // stays.
  EXPECT_EQ(w.names(), (std::set<std::string>{"SUNSPOT.ACO"}));
  EXPECT_EQ(w.m.row(25).substr(63, 17), "Press Any Key ...");
}

// ---- the graph screen's Alt W ----

TEST(ResultsFile, SampleBlockEntryWritesTheBlockAndStartsTheGraphRunAgain) {
  Writer w(AnalysisKind::auto_spectra, 2, "RUN{Enter}C{Enter}Wx");
  w.p.graph.window_start = 2;
  w.p.graph.window_end = 3;
  // Starts with a value other than the expected one, so the check below passes only if the entry
  // returned restart_graph itself.
  Entry next = Entry::exit;
  ASSERT_TRUE(w.m.run([&] { next = write_sample_block(w.p); }));
  EXPECT_EQ(next, Entry::restart_graph);
  EXPECT_EQ(w.p.analysis.analysis_kind, AnalysisKind::block_values);
  EXPECT_TRUE(w.p.graph.block_text.empty());
  // The second file of the set proves that each series goes to its own file: 22 and 23 are points
  // 2 and 3 of series 2.
  const std::vector<std::string> lines = lines_of(w.bytes("RUN2.DAT"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], "2 Pts from Pt 2 to 3");
  EXPECT_EQ(lines[6], "2         22 ");
  EXPECT_EQ(lines[7], "3         23 ");
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Alt W through the whole program: from the graph of one file to its block on disk and back.
TEST(ResultsFileScenario, AltWWritesTheGraphedBlockAndDrawsTheGraphAgain) {
  TempDir dir;
  write_start_files(dir, " 3 \r\n 8 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 0 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n");
  std::filesystem::create_directories(dir.path() / "data");
  dir.write("data/LEVEL.DAT", "1.5\r\n2\r\n-3\r\n4.25\r\n5\r\n6\r\n7\r\n8\r\n");
  // {Snap name} saves the screen to a text file for dump_line: "asked" while the name panel is up,
  // "back" after the last key. Drive B: is mapped to the data directory, so the answer B with no
  // subdirectory puts RUN.DAT beside the series it came from.
  ASSERT_EQ(run_tracevue(dir.path(), "I{Enter}{Enter}G{Alt+W}{Snap asked}RUN{Enter}B{Enter}Wx{Snap back}",
                         "--drive B=" + (dir.path() / "data").string()),
            0);
  EXPECT_NE(dump_line(dir.path(), "asked.txt", 1).find("Write the Sample Block"), std::string::npos);
  const std::vector<std::string> lines = lines_of(dir.read("data/RUN.DAT"));
  // Six header lines, the eight points of the series and the empty line that closes a sample file.
  ASSERT_EQ(lines.size(), 6u + 8u + 1u);
  // The file on disk is LEVEL.DAT, but the header shows the small letters of the name the program
  // holds for it.
  EXPECT_EQ(lines[4], "level.dat");
  EXPECT_EQ(lines[6], "1         1.5 ");
  EXPECT_EQ(lines[8], "3        -3 ");
  // The graph screen again, its status line below the frame.
  EXPECT_EQ(dump_line(dir.path(), "back.txt", 30).substr(0, 5), " N: 8");
}

}  // namespace
}  // namespace tv::test
