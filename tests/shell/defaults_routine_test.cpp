// The two screens of the defaults routine, their fields, and the file they save.
#include "shell/defaults_routine.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/program.hpp"
#include "shell/settings_files.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// Window 3, so the span and passes fields are asked; scale 0 (auto).
const std::string spectral_par =
    " 1 \r\n 1024 \r\n 250 \r\n 0 \r\n 1 \r\n .75 \r\n 0 \r\n 2 \r\n 128 \r\n 3 \r\n 9 \r\n 4 \r\nBMD\r\nHPL\r\n";

// Eight Enters and P on the first screen.
const std::string keep_first = "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}P";

// Both settings files are written and read before a test starts, so the scripted keys are still
// unspent when run() hands them to defaults_routine. A test then looks at the screen, the settings
// or the saved file through m.
struct Defaults {
  explicit Defaults(const std::string& script, const std::string& par = spectral_par, int max_mode = 3,
                    MachineOptions o = {})
      : m(with_script(std::move(o), script)) {
    // With both files present neither notice comes up; a notice would wait for a key and take it
    // from the script.
    m.dir.write("TRACEVUE.DSK", "B:\r\n");
    m.dir.write("TRACEVUE.PAR", par);
    // EXPECT, not ASSERT: a fatal assertion returns from its function, which a constructor does
    // not allow.
    EXPECT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
    // Set directly after the read, so a test picks the highest mode on offer without choosing an
    // adapter.
    m.p->menu.max_display_mode = max_mode;
  }
  // True when the routine returned, false when the keys ran out while it still waited. Tests of a
  // screen in mid-dialogue therefore expect false and then look at what is shown.
  bool run() { return m.run([&] { defaults_routine(*m.p); }); }
  // Line n (1-based) of the saved file, without its line end.
  std::string saved_line(int n) const {
    std::istringstream in(m.dir.read("TRACEVUE.PAR"));
    std::string line;
    // Each pass overwrites line, so the n-th one remains: for n = 2 first " 1 \r", then " 1024
    // \r".
    for (int i = 0; i < n; ++i) std::getline(in, line);
    // getline takes off the line feed alone. The blanks around a number stay, which is why the
    // tests expect " 512 " and not "512".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  TestMachine m;
};

TEST(DefaultsRoutine, EnterOnEveryFieldWritesBackExactlyWhatWasRead) {
  // The five Enters of the second screen answer window, span, passes, scaling and printer; P then
  // saves. Window 3 in the file is what makes the span and passes take two of them.
  Defaults d(keep_first + "{Enter}{Enter}{Enter}{Enter}{Enter}P");
  ASSERT_TRUE(d.run());
  EXPECT_EQ(d.m.dir.read("TRACEVUE.PAR"), spectral_par);  // the auto scale is saved as 0 again
}

TEST(DefaultsRoutine, FirstScreenShowsItsPromptsAndNowValues) {
  // With no keys the routine stops at its first field, after the screen is drawn. The highest mode
  // is 2, so the VGA choice must be missing.
  Defaults d("", spectral_par, 2);
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.m.text(1, 23, 37), " TRACEVUE Default Parameters Routine ");
  EXPECT_EQ(d.m.text(2, 21, 41), "(Press the 'Enter' Key to Keep a Default)");
  EXPECT_EQ(d.m.text(3, 1, 3), "\xDC\xDC\xDC");
  EXPECT_EQ(d.m.text(10, 1, 1), "\xDD");
  EXPECT_EQ(d.m.text(10, 80, 1), "\xDE");
  EXPECT_EQ(d.m.text(5, 5, 29), "Choose Default Display Mode: ");
  EXPECT_EQ(d.m.text(8, 12, 19), "(1) EGA (200 X 640)");
  EXPECT_EQ(d.m.text(7, 38, 19), "(2) EGA (350 X 640)");
  EXPECT_EQ(d.m.text(8, 38, 19), std::string(19, ' '));  // no VGA on this adapter
  // An attribute is foreground plus 16 times background: 30 = 14 + 16 * 1, yellow on blue. Column
  // 13 is the digit inside the brackets that open at column 12.
  EXPECT_EQ(d.m.attr(7, 13), 30);
  // The eight rows follow the first eight items of the file. Row 14 shows 0 because an auto scale
  // is displayed as 0, although the setting itself holds 1 after the read.
  const struct {
    int row;
    const char* now;
  } nows[] = {{5, " 1"}, {10, " 1024"}, {12, " 250"}, {14, " 0"}, {16, " 1"}, {18, " .75"}, {20, " 0"}, {22, " 2"}};
  for (const auto& n : nows) {
    EXPECT_EQ(d.m.text(n.row, 68, 4), "Now:") << n.row;
    // The leading blank belongs to the number as printed, the place where a minus sign would
    // stand.
    EXPECT_EQ(d.m.text(n.row, 73, static_cast<int>(std::string(n.now).size())), n.now) << n.row;
    EXPECT_EQ(d.m.attr(n.row, 73), 28);
  }
  EXPECT_EQ(d.m.text(22, 5, 57), "Input Files have No Header (0) or 1-2 Line Header (1-2): ");
  // The input field stands out as yellow on red, and the cursor waits in its first cell.
  EXPECT_EQ(d.m.attr(5, 62), 14 + 16 * 4);
  EXPECT_EQ(d.m.con->cursor_col(), 62);
}

TEST(DefaultsRoutine, PointsAreRoundedDownToAPowerOfTwo) {
  // 1000 lies between 512 and 1024 and becomes 512. 0 and 5 both end at 4, the smallest size, 9999
  // ends at 8192, and exact powers such as 16 stay as typed.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"1000", " 512 "}, {"5", " 4 "}, {"9999", " 8192 "}, {"0", " 4 "}, {"8192", " 8192 "}, {"16", " 16 "}};
  for (const auto& c : cases) {
    // The first Enter keeps the display mode, the one after the typed number ends the points
    // field, and six more keep the rest of the first screen.
    Defaults d(std::string("{Enter}") + c.typed + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}P" +
               "{Enter}{Enter}{Enter}{Enter}{Enter}P");
    ASSERT_TRUE(d.run()) << c.typed;
    EXPECT_EQ(d.saved_line(2), c.stored) << c.typed;
  }
}

TEST(DefaultsRoutine, EvenSpansAreLoweredByOne) {
  // CTAD turns the literals into const char*, so the three pairs have one type although the
  // strings differ in length; a braced list in a range for needs that. 100 is the top of the
  // prompt's range and is stored as 99.
  for (const auto& [typed, stored] : {std::pair{"4", " 3 "}, std::pair{"100", " 99 "}, std::pair{"7", " 7 "}}) {
    // The first Enter keeps the window, the second ends the typed span, and three more keep
    // passes, scaling and printer.
    Defaults d(keep_first + "{Enter}" + typed + "{Enter}{Enter}{Enter}{Enter}P");
    ASSERT_TRUE(d.run()) << typed;
    EXPECT_EQ(d.saved_line(11), stored) << typed;
  }
}

TEST(DefaultsRoutine, WindowSevenBlanksTheSpanRowsAndSkipsTheirFields) {
  Defaults d(keep_first + "7{Enter}");
  EXPECT_FALSE(d.run());
  // 76 cells from column 4 reach column 79, so the whole prompt, its field and its Now value are
  // covered.
  EXPECT_EQ(d.m.text(11, 4, 76), std::string(76, ' '));
  EXPECT_EQ(d.m.text(12, 4, 76), std::string(76, ' '));
  EXPECT_EQ(d.m.con->cursor_row(), 14);  // waiting at the scaling field

  // With window 7 just three fields are answered: window, scaling, printer. Small letters are
  // accepted, and s and i replace the file's BMD and HPL.
  Defaults saved(keep_first + "7{Enter}s{Enter}i{Enter}P");
  ASSERT_TRUE(saved.run());
  EXPECT_EQ(saved.saved_line(10), " 7 ");
  // The span was not asked, yet the value 9 from the file is saved again and not lost.
  EXPECT_EQ(saved.saved_line(11), " 9 ");
  EXPECT_EQ(saved.saved_line(13), "SPS");
  EXPECT_EQ(saved.saved_line(14), "IBM");
}

TEST(DefaultsRoutine, SecondScreenShowsTheWindowsAndTheSpanLines) {
  Defaults d(keep_first);
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.m.text(1, 18, 46), " TRACEVUE Default Parameters Routine (Cont'd) ");
  EXPECT_EQ(d.m.text(2, 20, 42), "(Press the 'Enter' Key to Keep a Default) ");
  EXPECT_EQ(d.m.text(7, 8, 17), "(1) Tukey-Hamming");
  EXPECT_EQ(d.m.text(9, 28, 16), "(6) Daniell Unit");
  EXPECT_EQ(d.m.text(7, 45, 20), "(7) Raw Periodograms");
  // The prompt carries the name of the window in force, here kind 3 from the file.
  EXPECT_EQ(d.m.text(11, 8, 30), "Hanning Window Span (3 - 100):");
  EXPECT_EQ(d.m.text(11, 73, 2), " 9");
  EXPECT_EQ(d.m.text(12, 8, 31), "Number of Window Passes (1-10):");
  EXPECT_EQ(d.m.text(14, 74, 3), "BMD");
  EXPECT_EQ(d.m.text(20, 74, 3), "HPL");
  EXPECT_EQ(d.m.text(21, 28, 29), "(H) HP LaserJet + / Series II");
  EXPECT_EQ(d.m.row(22).find("Input"), std::string::npos);  // the first screen's row 22 is gone

  // Choosing window 1 must rename the span prompt, so this line is drawn after the window field is
  // answered and not together with the rest of the screen.
  Defaults changed(keep_first + "1{Enter}");
  EXPECT_FALSE(changed.run());
  EXPECT_EQ(changed.m.text(11, 8, 36), "Tukey-Hamming Window Span (3 - 100):");
  EXPECT_EQ(changed.m.text(5, 62, 1), "1");
}

TEST(DefaultsRoutine, RefusedEntriesAreAskedAgain) {
  // "-" on the display mode: the tone; a mode the adapter lacks: refused by the field.
  Defaults d("-{Enter}1{Enter}", spectral_par, 0, MachineOptions{.tone_log = true});
  EXPECT_FALSE(d.run());
  // One tone for "-" and one for mode 1, which is above the highest mode 0.
  EXPECT_EQ(d.m.tones().size(), 2u);
  EXPECT_EQ(d.m.con->cursor_row(), 5);
  EXPECT_EQ(d.m.text(7, 12, 19), "(0) CGA (200 X 640)");
  EXPECT_EQ(d.m.text(8, 12, 19), std::string(19, ' '));

  // The fraction: "-" and 0 are asked again without the tone.
  Defaults f("{Enter}{Enter}{Enter}{Enter}{Enter}-{Enter}0{Enter}", spectral_par, 3);
  EXPECT_FALSE(f.run());
  // Five Enters lead to the fraction on row 18, and both refused entries leave the cursor there.
  EXPECT_EQ(f.m.con->cursor_row(), 18);
}

TEST(DefaultsRoutine, SilentAndTonedRefusalsByPrompt) {
  // Fraction "-" and 0 silent; random 1 makes row 22 the record length, where "-" is silent
  // and 2 is refused with the tone.
  Defaults d("{Enter}{Enter}{Enter}{Enter}{Enter}-{Enter}0{Enter}.5{Enter}1{Enter}-{Enter}2{Enter}", spectral_par, 3,
             MachineOptions{.tone_log = true});
  EXPECT_FALSE(d.run());
  // The prompt is 46 characters long and is filled up to 57, the length of the header prompt it
  // replaces, so that nothing of the longer text shows behind it.
  EXPECT_EQ(d.m.text(22, 5, 57), "Number of Bytes in Random-File Record (4-512):           ");
  EXPECT_EQ(d.m.text(22, 73, 4), " 128");
  EXPECT_EQ(d.m.con->cursor_row(), 22);
  // Four entries are refused in this script, but the one tone belongs to the 2, which is below the
  // lowest record length of 4.
  EXPECT_EQ(d.m.tones().size(), 1u);
}

TEST(DefaultsRoutine, AcceptedValuesAreShownOverTheField) {
  Defaults d("{Enter}1000{Enter}");
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.m.text(5, 62, 1), "1");
  // The stored 512 replaces the typed 1000; the blank after it wipes the fourth digit, which would
  // otherwise leave "5120" on the screen.
  EXPECT_EQ(d.m.text(10, 62, 4), "512 ");
}

TEST(DefaultsRoutine, ReEnterTakesTheFirstScreenAgain) {
  Defaults d("{Enter}16{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}R");
  EXPECT_FALSE(d.run());
  // The typed 16 is already the Now value of the second pass: R keeps what was entered and does
  // not go back to the file.
  EXPECT_EQ(d.m.text(10, 73, 3), " 16");
  EXPECT_EQ(d.m.text(25, 20, 40), std::string(40, ' '));
  EXPECT_EQ(d.m.con->cursor_row(), 5);
}

TEST(DefaultsRoutine, RowTwentyTwoFollowsTheInputKindAndLeavesNoRecordDigitsBehind) {
  // Random access with a record length of 128, then R and back to ASCII files.
  Defaults d("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}1{Enter}128{Enter}R"
             "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}0{Enter}");
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.m.text(22, 5, 57), "Input Files have No Header (0) or 1-2 Line Header (1-2): ");
  // The prompt ends at column 61, so columns 62 to 64 are where the digits 128 stood.
  EXPECT_EQ(d.m.text(22, 61, 4), "    ");
  // 16 is black on blue, the plain background: the second cell of the wider record field must lose
  // its field colour too.
  EXPECT_EQ(d.m.attr(22, 63), 16);
  EXPECT_EQ(d.m.text(22, 73, 2), " 2");
  EXPECT_EQ(d.m.con->cursor_row(), 22);
}

TEST(DefaultsRoutine, ScaleZeroShowsNowZeroAndANewScaleIsSaved) {
  // The 25 answers the fourth field, the scale, which is also the fourth line of the file. It
  // takes the place of the auto scale read as 0.
  Defaults d("{Enter}{Enter}{Enter}25{Enter}{Enter}{Enter}{Enter}{Enter}P{Enter}{Enter}{Enter}{Enter}{Enter}P");
  ASSERT_TRUE(d.run());
  EXPECT_EQ(d.saved_line(4), " 25 ");
}

TEST(DefaultsRoutine, ProceedKeysOnRow25) {
  Defaults d("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.m.text(25, 24, 12), "(R) Re-Enter");
  EXPECT_EQ(d.m.text(25, 25, 1), "R");
  EXPECT_EQ(d.m.attr(25, 25), 14);
  EXPECT_EQ(d.m.text(25, 45, 11), "(P) Proceed");
  // 142 = 128 + 14: the same yellow on black as the R, with the blink bit added.
  EXPECT_EQ(d.m.attr(25, 46), 142);
}

TEST(DefaultsRoutine, ASaveThatFailsLeavesTheOldFileAndReturns) {
  // The x after P is for the error screen, which waits for a key before the routine can return.
  Defaults d(keep_first + "{Enter}{Enter}{Enter}{Enter}{Enter}Px");
  std::filesystem::remove(d.m.dir.path() / "TRACEVUE.PAR");
  // The directory takes the file's name after the settings have been read, so the read succeeds
  // and the save is what fails.
  std::filesystem::create_directory(d.m.dir.path() / "TRACEVUE.PAR");
  ASSERT_TRUE(d.run());
  EXPECT_EQ(d.m.p->errors.file_error_flag, 1);
  EXPECT_EQ(d.m.text(10, 27, 28), "TRACEVUE Analysis Error # 75");
  EXPECT_TRUE(std::filesystem::is_directory(d.m.dir.path() / "TRACEVUE.PAR"));
}

}  // namespace
}  // namespace tv::test
