// Reading TRACEVUE.DSK and TRACEVUE.PAR with their notices, and writing TRACEVUE.PAR.
#include "shell/settings_files.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>

#include "program/program.hpp"
#include "shell/main_menu.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

// The values of builtin_settings() in the form the writer gives them: numbers between blanks,
// strings bare, each line closed by CR LF. The write test compares against it byte for byte.
const std::string builtin_par =
    " 0 \r\n 512 \r\n 0 \r\n 1 \r\n 0 \r\n .9 \r\n 0 \r\n 1 \r\n 4 \r\n 7 \r\n 3 \r\n 1 \r\nSPS\r\nEPS\r\n";
// Each item differs from its counterpart in builtin_par, so an item that was skipped, or kept from
// the built-in values, shows up in a comparison.
const std::string custom_par =
    " 2 \r\n 1024 \r\n 250 \r\n 0 \r\n 1 \r\n .75 \r\n 1 \r\n 2 \r\n 128 \r\n 3 \r\n 9 \r\n 4 \r\nBMD\r\nHPL\r\n";

// Row 11 is enough to tell the two notices apart; the rows below are checked once, in the test for
// missing files.
const std::string dsk_notice_row_11 = "Cannot find Data Drive file TRACEVUE.DSK on default drive; TRACEVUE will";
const std::string par_notice_row_11 = "Cannot find Parameter file TRACEVUE.PAR on default drive; TRACEVUE will";

// The numbers are spelled out here instead of being compared with builtin_settings() alone, so a
// changed built-in value is noticed too.
void expect_builtin(const Program& p) {
  const Settings b = builtin_settings();
  const Settings& s = p.settings;
  EXPECT_EQ(s.display_mode, b.display_mode);
  EXPECT_EQ(s.points_n, 512);
  EXPECT_EQ(s.plot_offset, 0);
  EXPECT_EQ(s.ordinate_scale, 1);
  EXPECT_EQ(s.absolute_values, 0);
  // .9 has no exact binary form, so the comparison allows the few units in the last place that
  // EXPECT_FLOAT_EQ grants.
  EXPECT_FLOAT_EQ(s.mark_fraction, 0.9f);
  EXPECT_EQ(s.random_access_input, 0);
  EXPECT_EQ(s.header_lines, 1);
  EXPECT_EQ(s.record_length, 4);
  EXPECT_EQ(s.window_kind, 7);
  EXPECT_EQ(s.window_span, 3);
  EXPECT_EQ(s.window_passes, 1);
  EXPECT_EQ(s.spectral_scaling, "SPS");
  EXPECT_EQ(s.printer_type, "EPS");
  EXPECT_FALSE(s.auto_scale);
}

TEST(SettingsFiles, BothFilesReadItemByItem) {
  TestMachine m;
  m.dir.write("TRACEVUE.DSK", "C:\\SERIES\\\r\n");
  m.dir.write("TRACEVUE.PAR", custom_par);
  ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  const Settings& s = m.p->settings;
  EXPECT_EQ(m.p->store.data_drive, "C:\\SERIES\\");
  EXPECT_EQ(s.display_mode, 2);
  // The display mode is kept twice, in the settings and in a marker of the console, and the read
  // must set both.
  EXPECT_EQ(m.con->marker(display_mode_marker), 2);
  EXPECT_EQ(s.points_n, 1024);
  EXPECT_EQ(s.plot_offset, 250);
  EXPECT_EQ(s.ordinate_scale, 1);  // 0 in the file: auto-scale
  EXPECT_TRUE(s.auto_scale);
  EXPECT_EQ(s.absolute_values, 1);
  EXPECT_FLOAT_EQ(s.mark_fraction, 0.75f);
  EXPECT_EQ(s.random_access_input, 1);
  EXPECT_EQ(s.header_lines, 2);
  EXPECT_EQ(s.record_length, 128);
  EXPECT_EQ(s.window_kind, 3);
  EXPECT_EQ(s.window_span, 9);
  EXPECT_EQ(s.window_passes, 4);
  EXPECT_EQ(s.spectral_scaling, "BMD");
  EXPECT_EQ(s.printer_type, "HPL");
}

TEST(SettingsFiles, AnyLayoutWithTheItemsInOrderReadsTheSame) {
  TestMachine m;
  m.dir.write("TRACEVUE.DSK", "A:\n");
  // Commas and bare line feeds separate the 4 + 8 + 2 items as well as CR LF does. Byte 1A ends
  // the file, so the text behind it must not become part of the printer name.
  m.dir.write("TRACEVUE.PAR", "1,8192,99000,1000\n0,.5,0,0,512,1,100,10\nSPS,IBM\x1A garbage after the end mark");
  ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  EXPECT_EQ(m.p->store.data_drive, "A:");
  EXPECT_EQ(m.p->settings.points_n, 8192);
  EXPECT_EQ(m.p->settings.plot_offset, 99000);
  EXPECT_EQ(m.p->settings.ordinate_scale, 1000);
  EXPECT_FALSE(m.p->settings.auto_scale);
  EXPECT_EQ(m.p->settings.printer_type, "IBM");
}

// Three machines with no key, one key and two keys stop at the first notice, at the second, and
// after both.
TEST(SettingsFiles, MissingFilesShowBothNoticesAndUseBuiltInValues) {
  {
    TestMachine m;  // no key: the first notice waits
    EXPECT_FALSE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
    EXPECT_EQ(m.text(11, 5, static_cast<int>(dsk_notice_row_11.size())), dsk_notice_row_11);
    EXPECT_EQ(m.text(12, 5, 71), "  use Drive B: as the Data Drive. You can make TRACEVUE.DSK using the D");
    EXPECT_EQ(m.text(13, 5, 35), "  option on the TRACEVUE Main Menu.");
    // 28 = 12 + 16 * 1, light red on blue.
    EXPECT_EQ(m.attr(11, 5), 28);
    EXPECT_EQ(m.attr(1, 1), 16);  // black on blue
    EXPECT_EQ(m.text(25, 63, 18), " Press Any Key ...");
  }
  TestMachine m("x");
  m.con->set_marker(display_mode_marker, 3);
  // The single key closes the data drive notice, and the run ends with the parameter notice still
  // waiting.
  EXPECT_FALSE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  EXPECT_EQ(m.text(11, 5, static_cast<int>(par_notice_row_11.size())), par_notice_row_11);
  EXPECT_EQ(m.text(12, 5, 70), "  use default parameters. You can make TRACEVUE.PAR using the S option");
  EXPECT_EQ(m.text(13, 5, 28), "  on the TRACEVUE Main Menu.");

  TestMachine done("xy");
  // Starting the marker at 3 makes the 0 expected below proof that the built-in mode was stored
  // there, and not just a value that had been 0 before.
  done.con->set_marker(display_mode_marker, 3);
  ASSERT_TRUE(done.run([&] { read_settings_files(*done.con, done.p->settings, done.p->store.data_drive, done.p->errors); }));
  EXPECT_EQ(done.p->store.data_drive, "B:");
  EXPECT_EQ(done.con->marker(display_mode_marker), 0);
  expect_builtin(*done.p);
}

TEST(SettingsFiles, AShortFileGivesTheNoticeAndEveryBuiltInValue) {
  // One key is enough, because the data drive file is good and only the parameter notice waits.
  TestMachine m("x");
  m.dir.write("TRACEVUE.DSK", "B:\r\n");
  // Five good items of fourteen. The fourth, 0, asks for auto-scale, so that flag has to be undone
  // as well when the file turns out too short.
  m.dir.write("TRACEVUE.PAR", " 3 \r\n 1024 \r\n 7 \r\n 0 \r\n 1 \r\n");
  ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  EXPECT_EQ(m.text(11, 5, static_cast<int>(par_notice_row_11.size())), par_notice_row_11);
  EXPECT_EQ(m.con->marker(display_mode_marker), 0);
  expect_builtin(*m.p);  // also those read, and auto_scale back to 0
}

// The builtin file (or another) with line n replaced by text.
std::string with_line(int n, const std::string& text, std::string par = builtin_par) {
  // n counts from 1 and must not exceed the lines in par: past the last line end, find returns
  // npos and the addition wraps round to 1.
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = par.find("\r\n", start) + 2;
  return par.replace(start, par.find("\r\n", start) - start, text);
}

TEST(SettingsFiles, GarbledParameterFilesGiveTheNotice) {
  // The NUL case gives its length, since a string built from the plain literal would end at the
  // first NUL and repeat the empty case.
  const std::string cases[] = {
      "",                                  // empty
      std::string("\0\0\0\0", 4),          // NUL bytes
      "\x89PNG\r\n\x1a\n\xff\xfe",         // binary
      std::string(100000, '7'),            // one overlong item
      with_line(2, "abc"),                 // a number without digits
      with_line(2, "NaN"),                 // no number either
      with_line(6, "1.#INF"),              // a number with more after it
      with_line(9, "12abc"),
      with_line(2, "1E39"),                // beyond single precision
      with_line(3, "3000000000"),          // beyond a 32-bit integer
      with_line(8, "-40000000000"),
      with_line(6, "-"),                   // a sign alone
      with_line(14, ""),                   // empty printer
  };
  for (const std::string& par : cases) {
    // A new machine for each case, so no setting or screen text of the case before can satisfy the
    // checks. The x closes the one notice expected.
    TestMachine m("x");
    m.dir.write("TRACEVUE.DSK", "B:\r\n");
    m.dir.write("TRACEVUE.PAR", par);
    ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); })) << par.substr(0, 40);
    // The message shows at most 40 characters of the file, as one case is 100000 long.
    EXPECT_EQ(m.text(11, 5, static_cast<int>(par_notice_row_11.size())), par_notice_row_11) << par.substr(0, 40);
    expect_builtin(*m.p);
  }
}

// Values the program's own prompts would not store are read as they stand, without the notice;
// the routines that use them hold them to what they can use.
struct StoodValue {
  // The line of the parameter file to replace, from 1 to 14, which is also the item's place in the
  // reading order.
  int line;
  const char* text;
  // A predicate instead of an expected value, because the cases look at different members, of
  // number and string types.
  std::function<bool(const Settings&)> stored;
};
// GoogleTest finds this by argument-dependent lookup and prints the case in readable form; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const StoodValue& v, std::ostream* os) { *os << "line " << v.line << " " << v.text; }

struct ValueAsItStands : ::testing::TestWithParam<StoodValue> {};

TEST_P(ValueAsItStands, IsReadWithoutTheNotice) {
  const StoodValue& v = GetParam();
  TestMachine m;  // no key: a notice would wait for one
  m.dir.write("TRACEVUE.DSK", "B:\r\n");
  m.dir.write("TRACEVUE.PAR", with_line(v.line, v.text));
  ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  EXPECT_EQ(m.row(11).find("Cannot find Parameter file"), std::string::npos);
  EXPECT_TRUE(v.stored(m.p->settings));
  // The items after it are read too.
  EXPECT_EQ(m.p->settings.printer_type, v.line == 14 ? v.text : "EPS");
}

INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, ValueAsItStands,
    ::testing::Values(
        StoodValue{1, "40000", [](const Settings& s) { return s.display_mode == 40000; }},
        StoodValue{1, "-1", [](const Settings& s) { return s.display_mode == -1; }},
        StoodValue{2, "16384", [](const Settings& s) { return s.points_n == 16384; }},
        StoodValue{2, "2", [](const Settings& s) { return s.points_n == 2; }},
        StoodValue{2, "-5", [](const Settings& s) { return s.points_n == -5; }},
        StoodValue{2, "1000", [](const Settings& s) { return s.points_n == 1000; }},
        StoodValue{2, "1E30", [](const Settings& s) { return s.points_n == 1e30f; }},
        StoodValue{3, "200000", [](const Settings& s) { return s.plot_offset == 200000; }},
        StoodValue{3, "-1", [](const Settings& s) { return s.plot_offset == -1; }},
        StoodValue{4, "-5", [](const Settings& s) { return s.ordinate_scale == -5 && !s.auto_scale; }},
        StoodValue{5, "7", [](const Settings& s) { return s.absolute_values == 7; }},
        StoodValue{6, "7", [](const Settings& s) { return s.mark_fraction == 7; }},
        StoodValue{6, "-1E+30", [](const Settings& s) { return s.mark_fraction == -1e30f; }},
        StoodValue{7, ".5", [](const Settings& s) { return s.random_access_input == 0.5f; }},
        StoodValue{8, "1000000", [](const Settings& s) { return s.header_lines == 1000000; }},
        StoodValue{9, "0", [](const Settings& s) { return s.record_length == 0; }},
        StoodValue{9, "1000000", [](const Settings& s) { return s.record_length == 1000000; }},
        StoodValue{10, "0", [](const Settings& s) { return s.window_kind == 0; }},
        StoodValue{10, "99", [](const Settings& s) { return s.window_kind == 99; }},
        StoodValue{10, "2.5", [](const Settings& s) { return s.window_kind == 2.5f; }},
        StoodValue{11, "-5", [](const Settings& s) { return s.window_span == -5; }},
        StoodValue{11, "1E9", [](const Settings& s) { return s.window_span == 1e9f; }},
        StoodValue{12, "1000000", [](const Settings& s) { return s.window_passes == 1000000; }},
        StoodValue{12, "2.5", [](const Settings& s) { return s.window_passes == 2; }},  // rounded, halves to even
        StoodValue{13, "XYZ", [](const Settings& s) { return s.spectral_scaling == "XYZ"; }},
        StoodValue{14, "XYZ", [](const Settings& s) { return s.printer_type == "XYZ"; }},
        StoodValue{14, "eps", [](const Settings& s) { return s.printer_type == "eps"; }}));

TEST(SettingsFiles, GarbledDataDriveFilesGiveTheNotice) {
  // Empty, far too long, with a NUL inside, and with a tab. The count of 6 keeps the bytes behind
  // the NUL in the third string.
  const std::string cases[] = {"", std::string(200, 'C') + "\r\n", std::string("C:\0\\\r\n", 6), "C:\tX\r\n"};
  for (const std::string& dsk : cases) {
    TestMachine m("x");
    m.dir.write("TRACEVUE.DSK", dsk);
    // A good parameter file leaves the data drive notice as the one that needs the key.
    m.dir.write("TRACEVUE.PAR", builtin_par);
    ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
    EXPECT_EQ(m.p->store.data_drive, "B:");
  }
}

TEST(SettingsFiles, WritingGivesOneCrLfLinePerItemInTableOrder) {
  TestMachine m;
  m.dir.write("TRACEVUE.DSK", "B:\r\n");
  m.dir.write("TRACEVUE.PAR", custom_par);
  ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
  m.p->settings.ordinate_scale = 0;  // the defaults routine stores an auto scale as 0
  ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  EXPECT_EQ(m.p->errors.file_error_flag, 0);
  EXPECT_EQ(m.dir.read("TRACEVUE.PAR"), custom_par);
  // No temporary file may stay beside the saved one, after a good save just as after a failed one.
  EXPECT_TRUE(temporaries_left(m.dir.path()).empty());

  // The built-in file has 73 bytes and the custom one 79, so writing over the old bytes without
  // shortening the file would leave 6 of them at the end.
  m.p->settings = builtin_settings();
  ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  EXPECT_EQ(m.dir.read("TRACEVUE.PAR"), builtin_par);
}

// Values no prompt would store are saved as they were read, the whole numbers in all their
// digits (single precision would keep only 7).
TEST(SettingsFiles, ASaveWritesBackEveryValueAsItWasRead) {
  // The texts are already in the writer's form, a blank or a minus sign before the digits and a
  // blank behind, because the file is compared byte for byte. 16777217 is 2^24 + 1, the first
  // whole number single precision cannot hold.
  const std::string cases[] = {
      with_line(3, " 2147483647 ", with_line(1, "-2147483648 ")),
      with_line(8, " 16777217 "),
      with_line(2, " 1E+30 "),
      with_line(6, "-1.234567E-30 "),
      with_line(13, "XYZ"),
  };
  // Nothing changes the settings between read and write, so a difference in the file comes from
  // one of these two steps.
  for (const std::string& file : cases) {
    TestMachine m;
    m.dir.write("TRACEVUE.DSK", "B:\r\n");
    m.dir.write("TRACEVUE.PAR", file);
    ASSERT_TRUE(m.run([&] { read_settings_files(*m.con, m.p->settings, m.p->store.data_drive, m.p->errors); }));
    ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
    EXPECT_EQ(m.dir.read("TRACEVUE.PAR"), file);
  }
}

TEST(SettingsFiles, AFileThatCannotBeReplacedShowsTheFileErrorScreenAndStaysAsItWas) {
  // The key closes the file error screen; without it the run would end there and return false.
  TestMachine m("x");
  std::filesystem::create_directory(m.dir.path() / "TRACEVUE.PAR");
  // A file inside keeps the directory from being removed as an empty one, and its text shows
  // afterwards that the contents were left alone.
  m.dir.write("TRACEVUE.PAR/inside", "kept");
  m.p->settings = builtin_settings();
  ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  // write_parameter_file returns normally after a failure, so this flag is how its caller learns
  // that nothing was saved.
  EXPECT_EQ(m.p->errors.file_error_flag, 1);
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # 75");
  EXPECT_EQ(m.text(12, 30, 23), "Path/File Access Error.");
  EXPECT_TRUE(std::filesystem::is_directory(m.dir.path() / "TRACEVUE.PAR"));
  EXPECT_EQ(m.dir.read("TRACEVUE.PAR/inside"), "kept");
  EXPECT_TRUE(temporaries_left(m.dir.path()).empty());
}

TEST(SettingsFiles, DataDriveFileIsOneCrLfLine) {
  TestMachine m;
  m.dir.write("TRACEVUE.DSK", "old\r\n");
  // The stored text keeps its closing backslash and, unlike the numbers in the parameter file,
  // gets no blanks around it.
  m.p->store.data_drive = "D:\\DATA\\";
  ASSERT_TRUE(m.run([&] { write_data_drive_file(m.con->files(), m.p->store.data_drive); }));
  EXPECT_EQ(m.dir.read("TRACEVUE.DSK"), "D:\\DATA\\\r\n");

  // A failure is thrown (the data-drive choice runs under the restart handler) and the old file
  // is not touched.
  std::filesystem::remove(m.dir.path() / "TRACEVUE.DSK");
  std::filesystem::create_directory(m.dir.path() / "TRACEVUE.DSK");
  try {
    // Unlike the parameter file's writer, this one shows no error screen: the BasicError passes
    // out through run and is caught here.
    m.run([&] { write_data_drive_file(m.con->files(), m.p->store.data_drive); });
    // Reached only when nothing was thrown, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.number, err::path_file_access);
  }
  EXPECT_TRUE(std::filesystem::is_directory(m.dir.path() / "TRACEVUE.DSK"));
  EXPECT_TRUE(temporaries_left(m.dir.path()).empty());
}

// The values are not limited when read: a mode above what this adapter offers is lowered by
// the adapter check, and the rest of the file is kept.
TEST(SettingsFiles, ADisplayModeAboveTheAdapterIsLoweredNotRejected) {
  // Each case gives the mode in the file, the adapter code, the mode expected and its label. Mode
  // 3 on adapter 132 comes down to 2, mode 2 on 144 is within reach and stays, and -1 becomes 0.
  const struct {
    const char* mode;
    int adapter;
    int lowered;
    const char* label;
  } cases[] = {{"3", 129, 0, "CGA"}, {"9", 144, 3, "VGA"}, {"3", 132, 2, "EGA"}, {"2", 144, 2, "EGA"},
                 {"-1", 144, 0, "CGA"}, {"40000", 132, 2, "EGA"}};
  for (const auto& c : cases) {
    TestMachine m(MachineOptions{.adapter_code = c.adapter});
    std::string par = custom_par;
    // Position 1 is the digit behind the leading blank, so " 2 " becomes " 40000 " and the line
    // end stays in place.
    par.replace(1, 1, c.mode);
    write_start_files(m.dir, par);
    Program& p = *m.p;
    m.run([&] {
      menu_initialise(p);
      menu_after_settings(p);
      menu_redraw(p);
    });
    EXPECT_EQ(m.row(11).find("Cannot find Parameter file"), std::string::npos) << c.mode;
    EXPECT_EQ(p.settings.display_mode, c.lowered) << c.mode << " on " << c.adapter;
    // The marker has to follow the lowered mode; the value first read from the file must not stay
    // in it.
    EXPECT_EQ(m.con->marker(display_mode_marker), c.lowered);
    EXPECT_EQ(m.text(25, 1, 3), c.label);
    EXPECT_EQ(p.settings.points_n, 1024);  // the rest of the file is read
    EXPECT_EQ(p.settings.printer_type, "HPL");
  }
}

// A save that fails part way shows the file error screen and leaves TRACEVUE.PAR as it was.
struct SaveFault {
  // Becomes the last part of the test's name, where GoogleTest allows letters, digits and
  // underscores but no blanks.
  const char* name;
  // Sets up the failure on the memory file system, which can refuse a write or a close on demand.
  std::function<void(MemoryFileSystem&)> fault;
  int number;
  // Where the message starts on row 12. Leading blanks in a message are part of the text compared,
  // so column and message belong together.
  int column;
  const char* message;
};
void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

struct FailingSave : ::testing::TestWithParam<SaveFault> {};

TEST_P(FailingSave, ShowsTheErrorAndKeepsTheOldFile) {
  const SaveFault& f = GetParam();
  TestMachine m(InMemory{}, "x");
  const std::string par_path = std::string(TestMachine::memory_start) + "/TRACEVUE.PAR";
  // The old file is in place before the failure is set up, and its contents differ from the
  // settings to be saved in every item, so a partly replaced file would be noticed.
  m.memory->write_file(par_path, custom_par);
  m.p->settings = builtin_settings();
  f.fault(*m.memory);
  ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  EXPECT_EQ(m.p->errors.file_error_flag, 1);
  // 28 characters are the 26 of the heading and two digits, so the error numbers used here must
  // have two digits.
  EXPECT_EQ(m.text(10, 27, 28), "TRACEVUE Analysis Error # " + std::to_string(f.number));
  EXPECT_EQ(m.text(12, f.column, static_cast<int>(std::string(f.message).size())), f.message);
  // The new contents must be complete and closed before they take the old file's name; otherwise a
  // disk that fills after ten bytes would leave a cut-off parameter file.
  EXPECT_EQ(m.memory->read_file(par_path), custom_par);
  EXPECT_TRUE(temporaries_left(*m.memory, TestMachine::memory_start).empty());
  // File number 1 has to be free again after the failure, or the next file opened under it would
  // meet one still open.
  EXPECT_FALSE(m.con->files().is_open(1));
}

// The cases fail at different moments: on the first byte, after 10 of 73 bytes, by write
// protection, and at the close, when the writes themselves have gone through. The last one shows
// that the result of the close counts as well.
INSTANTIATE_TEST_SUITE_P(
    SettingsFiles, FailingSave,
    ::testing::Values(
        SaveFault{"DiskFullAtOnce", [](MemoryFileSystem& d) { d.fill_after(0); }, err::disk_full, 30,
                  "     Disk Full."},
        SaveFault{"DiskFullAfterTenBytes", [](MemoryFileSystem& d) { d.fill_after(10); }, err::disk_full, 30,
                  "     Disk Full."},
        SaveFault{"WriteProtected", [](MemoryFileSystem& d) { d.set_read_only(true); }, err::permission_denied, 30,
                  " Disk Write-Protected."},
        SaveFault{"WriteErrorAtClose", [](MemoryFileSystem& d) { d.fail_close(EIO); }, err::device_io, 28,
                  "TRACEVUE Irregular Error."}),
    [](const ::testing::TestParamInfo<SaveFault>& tested) { return std::string(tested.param.name); });

// The same save with room enough on the disk replaces the file.
TEST(SettingsFiles, ASaveInMemoryReplacesTheFile) {
  // No key is scripted, so an error screen would wait and make the run return false.
  TestMachine m(InMemory{});
  // Room for exactly the 73 bytes of the new file: a save that needed one byte more would end in
  // the disk-full error.
  m.memory->fill_after(static_cast<int64_t>(builtin_par.size()));
  m.memory->write_file(std::string(TestMachine::memory_start) + "/TRACEVUE.PAR", custom_par);
  m.p->settings = builtin_settings();
  ASSERT_TRUE(m.run([&] { write_parameter_file(*m.con, m.p->settings, m.p->errors); }));
  EXPECT_EQ(m.p->errors.file_error_flag, 0);
  EXPECT_EQ(m.memory->read_file(std::string(TestMachine::memory_start) + "/TRACEVUE.PAR"), builtin_par);
}

}  // namespace
}  // namespace tv::test
