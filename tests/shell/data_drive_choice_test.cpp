// The main menu's data-drive choice and the drive-and-subdirectory prompt in both its forms.
#include "shell/data_drive_choice.hpp"

#include <gtest/gtest.h>

#include "results/ask_output_path.hpp"
#include "program/program.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

TEST(DataDriveChoice, DriveAndSubdirectoryAreWrittenToTheDataDriveFile) {
  // The drive letter and name are typed small and come out in capitals. The x and Enter after the
  // name must change nothing: the choice waits for End.
  TestMachine m("cseries{Enter}x{Enter}{End}");
  ASSERT_TRUE(m.run([&] { data_drive_choice(*m.p); }));
  EXPECT_EQ(m.p->store.data_drive, "C:\\SERIES\\");
  EXPECT_EQ(m.dir.read("TRACEVUE.DSK"), "C:\\SERIES\\\r\n");
}

TEST(DataDriveChoice, ScreenWhileTheSubdirectoryIsTyped) {
  TestMachine m("Dab");
  // The script runs out while the name is still being typed, so run gives false and the screen is
  // left as it stands at that moment for the checks below.
  EXPECT_FALSE(m.run([&] { data_drive_choice(*m.p); }));
  EXPECT_EQ(m.text(1, 13, 57), " Select TRACEVUE Data Drive Containing Time Series Files ");
  EXPECT_EQ(m.text(1, 1, 1), "\xCD");
  EXPECT_EQ(m.text(7, 1, 2), "\xDC\xDC");
  EXPECT_EQ(m.text(17, 80, 1), "\xDF");
  EXPECT_EQ(m.text(12, 1, 1), "\xDD");
  EXPECT_EQ(m.attr(12, 80), 20);
  EXPECT_EQ(m.text(9, 19, 11), "(A) Drive A");
  EXPECT_EQ(m.attr(9, 20), 30);
  EXPECT_EQ(m.text(10, 51, 11), "(F) Drive F");
  EXPECT_EQ(m.text(12, 6, 22), "Optional Subdirectory ");
  // The field keeps room for eight letters: AB and six blanks before the closing backslash.
  EXPECT_EQ(m.text(12, 29, 12), "D:\\AB      \\");
  EXPECT_EQ(m.attr(12, 29), 14 + 16);
  EXPECT_EQ(m.attr(12, 32), 14 + 16 * 4);
  EXPECT_EQ(m.text(12, 45, 12), "Free Space: ");
  EXPECT_EQ(m.attr(12, 57), 12 + 16);
  EXPECT_EQ(m.text(14, 6, 70), "Type in name (up to 8 letters) of subdirectory containing data file(s)");
  EXPECT_EQ(m.text(15, 8, 64), "(don't type the slashes). Otherwise, just press the 'Enter' key.");
  // Caps Lock is on while the name is asked for; the next test checks that it is off again after
  // the return.
  EXPECT_TRUE(m.con->keyboard_flags() & caps_lock_bit);
}

TEST(DataDriveChoice, WithoutASubdirectoryTheDriveAloneAndEndReturns) {
  TestMachine m("b{Enter}{Esc}{F1}{End}");
  ASSERT_TRUE(m.run([&] { data_drive_choice(*m.p); }));
  EXPECT_EQ(m.dir.read("TRACEVUE.DSK"), "B:\\\r\n");
  EXPECT_EQ(m.text(25, 65, 16), "   End to Return");
  EXPECT_FALSE(m.con->keyboard_flags() & caps_lock_bit);

  // The same start without End: Esc alone must not leave the screen, so the script runs out first.
  TestMachine waiting("b{Enter}{Esc}");
  EXPECT_FALSE(waiting.run([&] { data_drive_choice(*waiting.p); }));
}

TEST(AskOutputPath, TheResultsWriterFormIsLowerAndAsksWhereToWrite) {
  TestMachine m("{Code 49}g{F3}");  // no drive letters: still asking
  EXPECT_FALSE(m.run([&] { ask_output_path(*m.p, 1); }));
  EXPECT_EQ(m.text(12, 34, 11), "(A) Drive A");
  EXPECT_EQ(m.text(13, 66, 11), "(F) Drive F");
  EXPECT_EQ(m.text(10, 34, 11), std::string(11, ' '));

  // The name has ten letters for eight cells. LONGERNA fills them, then M replaces the A and E
  // replaces the M, which leaves LONGERNE.
  TestMachine w("eLONGERNAME{Enter}");
  ASSERT_TRUE(w.run([&] { ask_output_path(*w.p, 1); }));
  EXPECT_EQ(w.p->store.data_drive, "E:\\LONGERNE\\");  // typing on in the last cell replaces it
  EXPECT_EQ(w.text(17, 6, 72), "Type in name (up to 8 letters) of subdirectory in which to write file(s)");
  EXPECT_EQ(w.text(15, 29, 2), "E:");
  EXPECT_EQ(w.text(15, 45, 12), "Free Space: ");
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// A subdirectory that would point the data drive outside itself, or at a path of its own, is
// refused with the tone and asked again; the name typed next is the one kept.
TEST(DataDriveChoice, UnusableSubdirectoriesAreRefusedAndAskedAgain) {
  for (const std::string bad : {"..", ".", "A.B", "A\\B", "C:X", "*"}) {
    TestMachine m(MachineOptions{.script = "c" + bad + "{Enter}series{Enter}x{Enter}{End}", .tone_log = true});
    ASSERT_TRUE(m.run([&] { data_drive_choice(*m.p); })) << bad;
    EXPECT_EQ(m.p->store.data_drive, "C:\\SERIES\\") << bad;
    EXPECT_EQ(m.dir.read("TRACEVUE.DSK"), "C:\\SERIES\\\r\n") << bad;
    EXPECT_NE(m.sound_log(), "") << bad << ": no tone";
  }
  EXPECT_TRUE(usable_subdirectory("SERIES"));
  // An empty name counts as usable because it stands for the drive alone.
  EXPECT_TRUE(usable_subdirectory(""));
}

}  // namespace
}  // namespace tv::test
