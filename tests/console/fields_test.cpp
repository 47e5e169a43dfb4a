/*
 * Drives numeric_field and text_field with scripted keys and checks what each leaves in the
 * caller's variables, in the screen cells and in the cursor. A TestMachine is built from a key
 * script, and the field call runs inside its run(), which gives true when the call came back and
 * false when the keys ran out with the field still waiting. Scripts without a final Enter use that
 * to look at the field in mid-entry. The numeric tests go through numeric(), which fixes place and
 * colours. The last test checks the trimming functions alone.
 */
#include "console/fields.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_machine.hpp"

namespace tv {
namespace {

using test::MachineOptions;
using test::TempDir;
using test::TestMachine;

// 249 is outside the range of a signed char, hence the cast. It is the fill that empty cells get
// on the graph screen, where the text screen uses blanks.
const char dot = static_cast<char>(249);

struct NumericRun {
  std::string text;
  float value = 0;
  bool returned = false;
};

// Runs one numeric field at column 10, row 5, in colour 14 on 4. The maximum comes before the
// minimum. A mode of 99 gives the text screen rules; with 0 or 2 the test first puts the console
// into that same graphics mode.
NumericRun numeric(TestMachine& m, int width, int decimals, float max, float min, float initial, int mode,
                   std::string text = std::string(1, static_cast<char>(249))) {
  NumericRun r;
  r.value = initial;
  r.text = std::move(text);
  // The field writes straight into r, so text and value show its state even when run() gives
  // false.
  r.returned = m.run([&] { numeric_field(*m.con, width, decimals, max, min, r.text, r.value, 10, 5, 14, 4, mode); });
  return r;
}

TEST(NumericField, InitialValueShowsDigitsThenFillWithCursorOnFirstCell) {
  TestMachine m("");
  numeric(m, 5, 0, 99999, 0, 512, 99);
  EXPECT_EQ(m.text(5, 10, 5), "512  ");
  // The attribute holds the background times 16 plus the foreground, here 78.
  EXPECT_EQ(m.attr(5, 10), 14 + 16 * 4);
  EXPECT_TRUE(m.con->cursor_visible());
  EXPECT_EQ(m.con->cursor_row(), 5);
  EXPECT_EQ(m.con->cursor_col(), 10);
  EXPECT_EQ(m.con->cursor_shape(), CursorShape::underline);
}

// Typing starts on the first cell in overwrite mode, so 1 replaces the 5 of 512 and the other
// digits stay.
TEST(NumericField, OverwriteReplacesTheFirstDigit) {
  TestMachine m("1{Enter}");
  const NumericRun r = numeric(m, 5, 0, 99999, 0, 512, 99);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.value, 112);
  EXPECT_EQ(r.text, "112  ");
}

// The same keys give different results. On the text screen Left moves back onto the 2, so
// Backspace blanks the 1 before it. On the graph screen Left is ignored, so Backspace removes the
// 2.
TEST(NumericField, TextScreenAndGraphScreenTreatLeftAndBackspaceByTheirRules) {
  {
    TestMachine m("12{Left}{Backspace}{Enter}");
    const NumericRun r = numeric(m, 4, 0, 9999, 0, 0, 99);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, " 2  ");
    EXPECT_EQ(r.value, 2);
  }
  {
    TestMachine m("12{Left}{Backspace}{Enter}");
    m.con->set_graphics_mode(2);
    const NumericRun r = numeric(m, 4, 0, 9999, 0, 0, 2);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.text, std::string("1") + dot + dot + dot);
    EXPECT_EQ(r.value, 1);
    // Column 11 is the field's second cell; it must show the fill again, not a blank.
    const CellReading c = m.con->gfx().read_cell(5, 11);
    EXPECT_EQ(c.ch, 249);
    EXPECT_EQ(m.con->gfx().read_cell(5, 10).ch, '1');
  }
}

TEST(NumericField, KeysByTheirRules) {
  struct Case {
    const char* script;
    int width, decimals;
    float initial;
    const char* text;
    float value;
  };
  // In the third case 1, 2 and 3 fill the cells, then 4 and 5 each land on the last one, giving
  // 125. In the sixth the 9 pushes 512 to the right and the 2 falls off the end.
  const Case cases[] = {
      {"1.2.5{Enter}", 5, 0, 0, "125  ", 125},         // no decimal point at all
      {"1.2.5{Enter}", 5, 1, 0, "1.25 ", 1.25f},       // only one
      {"12345{Enter}", 3, 0, 0, "125", 125},           // the last cell is overwritten, cursor stays
      {"{Ins}9{Enter}", 5, 0, 512, "9512 ", 9512},     // insert at the first cell
      {"{Right}{Ins}9{Enter}", 5, 0, 512, "5912 ", 5912},
      {"{Ins}9{Enter}", 3, 0, 512, "951", 951},        // insert drops the last character
      {"{Del}{Enter}", 5, 0, 512, "12   ", 12},
      {"{End}7{Enter}", 5, 0, 512, "5127 ", 5127},     // End goes no further than the first fill
      {"{Right}{Right}{Right}{Right}{Home}8{Enter}", 5, 0, 512, "812  ", 812},
      {"-5{Enter}", 4, 0, 0, "-5  ", -5},
      {"5-{Enter}", 4, 0, 0, "5-  ", 5},               // reading stops at a character that cannot continue
      {"abc{Esc}{F1}7{Enter}", 3, 0, 0, "7  ", 7},
      {"{Enter}", 3, 0, 0, "   ", 0},                  // empty field gives 0
      {"1{Backspace}{Backspace}2{Enter}", 3, 0, 0, "2  ", 2},
  };
  for (const Case& c : cases) {
    TestMachine m(c.script);
    // The limits lie far outside every value in the table, negative ones included, so no case can
    // be refused for its range.
    const NumericRun r = numeric(m, c.width, c.decimals, 1e6f, -1e6f, c.initial, 99);
    ASSERT_TRUE(r.returned) << c.script;
    EXPECT_EQ(r.text, c.text) << c.script;
    EXPECT_FLOAT_EQ(r.value, c.value) << c.script;
  }
}

TEST(NumericField, InsertModeShowsABlockCursor) {
  // Without an Enter the field is still waiting when run() ends, so the cursor is seen as it
  // stands during entry.
  TestMachine m("{Ins}");
  numeric(m, 3, 0, 999, 0, 0, 99);
  EXPECT_EQ(m.con->cursor_shape(), CursorShape::block);
  EXPECT_TRUE(m.con->cursor_visible());
}

// Home, End and Left change nothing here, so the three digits simply follow one another.
TEST(NumericField, GraphScreenIgnoresCursorKeys) {
  TestMachine m("{Home}5{End}6{Left}{Left}7{Enter}");
  m.con->set_graphics_mode(0);
  const NumericRun r = numeric(m, 4, 0, 9999, 0, 0, 0);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, std::string("567") + dot);
  EXPECT_EQ(r.value, 567);
}

TEST(NumericField, OutOfRangeBeepsAndEmptiesTheField) {
  TestMachine m(MachineOptions{.script = "150{Enter}", .tone_log = true});
  NumericRun r = numeric(m, 3, 0, 100, 0, 42, 99);
  EXPECT_FALSE(r.returned);  // still waiting for a valid number
  // The refused field is emptied; it does not go back to the initial 42.
  EXPECT_EQ(m.text(5, 10, 3), "   ");
  EXPECT_EQ(m.con->cursor_col(), 10);
  std::istringstream in(m.sound_log());
  // The first two words of the sound log belong to the first tone, and the second word is its
  // frequency.
  std::string tick, hz;
  in >> tick >> hz;
  EXPECT_EQ(hz, "1000");
}

// The second Enter meets an emptied field, which reads as 0 and lies within 0 to 100. A result of
// 42 would mean the old value had been kept.
TEST(NumericField, AcceptsAfterARefusalAndDoesNotKeepThePreviousValue) {
  TestMachine m("150{Enter}{Enter}");
  const NumericRun r = numeric(m, 3, 0, 100, 0, 42, 99);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.value, 0);
}

// 9 is above the maximum of 5. After the refusal the cells must hold the graph screen's fill
// again, or the accepted text would end in blanks.
TEST(NumericField, AFillCharacterSurvivesARefusal) {
  TestMachine m("9{Enter}5{Enter}");
  m.con->set_graphics_mode(2);
  const NumericRun r = numeric(m, 3, 0, 5, 0, 0, 2);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.text, std::string("5") + dot + dot);
}

TEST(TextField, PadsCutsAndFoldsCase) {
  struct Case {
    const char* script;
    int width, case_mode;
    const char* initial;
    const char* text;
  };
  // Case mode 1 folds to upper case, 2 to lower case, and 0 leaves letters alone. The result has
  // exactly the field's width, padded with blanks or cut.
  const Case cases[] = {
      {"ab{Enter}", 4, 1, "", "AB  "},
      {"AB{Enter}", 4, 2, "", "ab  "},
      {"aB{Enter}", 4, 0, "", "aB  "},
      {"{Enter}", 3, 0, "LONGNAME", "LON"},
      {"{Right}{Ins}X{Enter}", 4, 0, "abc", "aXbc"},
      {"{Right}{Del}{Enter}", 4, 0, "abcd", "acd "},
      {"{Home}{End}Z{Enter}", 4, 0, "abcd", "Zbcd"},  // Home and End do nothing here
      {"xyz{Backspace}{Enter}", 3, 0, "", "x  "},     // at the last cell both cells are blanked
      {"x{Backspace}y{Enter}", 3, 0, "", "y  "},
      {"{Right}{Right}{Right}{Right}q{Enter}", 3, 0, "abc", "abq"},
  };
  for (const Case& c : cases) {
    TestMachine m(c.script);
    std::string text = c.initial;
    // 9 is neither of the codes expected from text_field, so a call that never set the code would
    // show.
    int exit_code = 9;
    ASSERT_TRUE(m.run([&] { text_field(*m.con, c.width, text, 32, 12, 14, 4, c.case_mode, exit_code); })) << c.script;
    EXPECT_EQ(text, c.text) << c.script;
    EXPECT_EQ(exit_code, 5);
    EXPECT_EQ(m.text(12, 32, c.width), c.text) << c.script;
  }
}

// The code is already 0 before Enter arrives, and the letter is folded on the screen as it is
// typed.
TEST(TextField, WhileWaitingExitCodeIsZero) {
  TestMachine m("a");
  std::string text;
  int exit_code = 9;
  EXPECT_FALSE(m.run([&] { text_field(*m.con, 8, text, 32, 12, 14, 4, 1, exit_code); }));
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(m.text(12, 32, 8), "A       ");
  EXPECT_EQ(m.attr(12, 32), 14 + 16 * 4);
}

TEST(TrimText, ControlCharactersAndBlanks) {
  EXPECT_EQ(trim_text(" \t \t "), "");
  EXPECT_EQ(trim_text("  ab  "), "ab");
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(trim_text(std::string("\0x y\r\n", 6)), "x y");
  EXPECT_EQ(trim_text(""), "");
  // Unlike trim_text, trim_blanks does not take tabs, so the outer tabs shield the blanks between
  // them.
  EXPECT_EQ(trim_blanks("\t a \t"), "\t a \t");
}

}  // namespace
}  // namespace tv
