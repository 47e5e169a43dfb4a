// The text screen, keyboard and clock of the virtual PC, and the shared prompts.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/font.hpp"
#include "console/prompts.hpp"
#include "support/named_case.hpp"
#include "support/test_machine.hpp"

namespace tv::test {
namespace {

TEST(TextScreen, PrintAtWritesCellsAndWrapsToTheNextRow) {
  TestMachine m;
  m.con->print_at(3, 79, 30, "abcd");
  EXPECT_EQ(m.text(3, 79, 2), "ab");
  EXPECT_EQ(m.text(4, 1, 2), "cd");
  EXPECT_EQ(m.attr(4, 2), 30);
  m.con->print_at(25, 80, 7, "xyz");  // past row 25 nothing is written
  EXPECT_EQ(m.text(25, 80, 1), "x");
  m.con->print_at(2, 1, 7, "");
  EXPECT_EQ(m.text(2, 1, 1), " ");
}

TEST(TextScreen, DrawBoxFramesAndFillsWhateverTheCornerOrder) {
  TestMachine a, b;
  a.con->draw_box(2, 3, 5, 10, 2, 20, 16);
  b.con->draw_box(5, 10, 2, 3, 2, 20, 16);
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(a.row(r), b.row(r)) << r;
  EXPECT_EQ(a.text(2, 3, 8), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(a.text(3, 3, 8), "\xBA      \xBA");
  EXPECT_EQ(a.attr(3, 3), 20);
  EXPECT_EQ(a.attr(3, 4), 16);
  EXPECT_EQ(a.text(5, 3, 8), "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC");

  TestMachine one;
  one.con->draw_box(4, 1, 4, 5, 1, 7, 7);
  EXPECT_EQ(one.text(4, 1, 5), "\xDA\xC4\xC4\xC4\xBF");
  EXPECT_EQ(one.text(5, 1, 5), "     ");
  one.con->draw_box(7, 1, 9, 3, 32, 16, 16);  // another style value is a character for every position
  EXPECT_EQ(one.text(7, 1, 3), "   ");
  EXPECT_EQ(one.attr(8, 1), 16);
}

TEST(TextScreen, PrintTextUsesZonesTabsAndScrolls) {
  TestMachine m;
  m.con->set_colour(14, 1);
  m.con->locate(1, 1);
  m.con->print_text({"A", 3.0f, -3.0f}, End::comma);
  m.con->print_text({"B", Tab{30}, "C"});
  EXPECT_EQ(m.text(1, 1, 8), "A 3 -3  ");
  EXPECT_EQ(m.text(1, 15, 1), "B");
  EXPECT_EQ(m.text(1, 30, 1), "C");
  EXPECT_EQ(m.attr(1, 1), 14 + 16);
  EXPECT_EQ(m.con->cursor_row(), 2);
  m.con->locate(24, 1);
  m.con->print_at(2, 1, 7, "second");
  m.con->print_text({"bottom"});  // a line end on row 24 scrolls rows 1-24 up
  EXPECT_EQ(m.text(1, 1, 6), "second");
  EXPECT_EQ(m.text(23, 1, 6), "bottom");
}

TEST(TextScreen, ScrollAreaMovesOnlyTheRectangle) {
  TestMachine m;
  m.con->print_at(4, 1, 7, "row4 outside");
  m.con->print_at(5, 1, 7, "row5 outside");
  m.con->scroll_area(4, 1, 5, 4, 1);
  EXPECT_EQ(m.text(4, 1, 12), "row5 outside");
  EXPECT_EQ(m.text(5, 1, 12), "     outside");
  m.con->scroll_area(4, 1, 5, 4, -1);
  EXPECT_EQ(m.text(4, 1, 4), "    ");
  EXPECT_EQ(m.text(5, 1, 4), "row5");
}

TEST(Keyboard, CapsLockTypesCapitalsAndSoftKeysTypeTheirText) {
  TestMachine m("ab{F1}{F2}");
  m.con->set_caps_lock(true);
  m.con->set_soft_key(1, "|\r");
  EXPECT_EQ(m.con->wait_key(), "A");
  m.con->set_caps_lock(false);
  EXPECT_EQ(m.con->wait_key(), "b");
  EXPECT_EQ(m.con->wait_key(), "|");
  EXPECT_EQ(m.con->wait_key(), "\r");
  EXPECT_EQ(m.con->wait_key(), extended_key(60));
}

TEST(Keyboard, PollsSeeOnlyBusyKeysAndFlushesLeaveThem) {
  TestMachine m("{Busy {Esc}}x");
  m.con->flush_keys();
  EXPECT_EQ(m.con->read_key(), "\x1b");
  EXPECT_EQ(m.con->read_key(), "");  // a typed-ahead key waits for the program to wait
  EXPECT_EQ(m.con->wait_key(), "x");
}

TEST(Prompts, ReadCommandKeySetsTheSharedKeyVariables) {
  TestMachine m("7a{F1}{Enter}");
  KeyState k;
  read_command_key(*m.con, k);
  EXPECT_EQ(k.key_code, 55);
  EXPECT_EQ(k.key_value, 7);
  read_command_key(*m.con, k);
  EXPECT_EQ(k.key_text, "A");
  EXPECT_EQ(k.key_code, 97);
  read_command_key(*m.con, k);
  EXPECT_EQ(k.extended_key, 1);
  EXPECT_EQ(k.key_code, 59);
  read_command_key(*m.con, k);
  EXPECT_EQ(k.enter_pressed, 1);
  EXPECT_EQ(k.key_code, 59);  // Enter leaves the previous key's code
}

TEST(Prompts, WaitKeyFromIgnoresExtendedKeysAndFoldsCase) {
  TestMachine m("{F1}{Up}xy");
  EXPECT_EQ(wait_key_from(*m.con, "YN"), "Y");
}

TEST(Prompts, HeadingsAreCentred) {
  TestMachine m;
  centre_text(*m.con, 3, 14, "ab");
  EXPECT_EQ(m.text(3, 38, 4), " ab ");
  pair_heading(*m.con, 5, "ABCDEFGH", "ABCDEFGHIJ");
  EXPECT_EQ(m.text(5, 28, 24), " ABCDEFGH w/ ABCDEFGHIJ ");
  EXPECT_EQ(m.attr(5, 28), 10);
  EXPECT_EQ(m.attr(5, 38), 15);
  EXPECT_EQ(m.attr(5, 42), 11);
  for (int n = 1; n <= 6; ++n) point_at_series(*m.con, n);
  EXPECT_EQ(m.text(12, 12, 1), "\x10");
  EXPECT_EQ(m.text(13, 54, 1), "\x10");
}

struct FixedTextCase {
  const char* name;
  void (*draw)(Console&);
  int row, col, attr;
  std::string text;
};
void PrintTo(const FixedTextCase& c, std::ostream* os) { *os << c.name; }

class FixedTexts : public ::testing::TestWithParam<FixedTextCase> {};

// Each piece of the row-25 prompts, the rule line and a menu item, cell by cell.
TEST_P(FixedTexts, StandInTheirCellsWithTheirAttributes) {
  const FixedTextCase& c = GetParam();
  TestMachine m;
  m.run([&] { c.draw(*m.con); });  // the key wait of wait_any_key ends with the script
  const std::string& text = c.text;
  EXPECT_EQ(m.text(c.row, c.col, static_cast<int>(text.size())), text);
  for (int i = 0; i < static_cast<int>(text.size()); ++i) EXPECT_EQ(m.attr(c.row, c.col + i), c.attr) << "cell " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, FixedTexts,
    ::testing::Values(
        FixedTextCase{"EndToReturnKey", end_to_return_prompt, 25, 65, 10, "   End"},
        FixedTextCase{"EndToReturnText", end_to_return_prompt, 25, 72, 7, "to Return"},
        FixedTextCase{"EndToTerminateKey", end_to_terminate_prompt, 25, 62, 10, "   End"},
        FixedTextCase{"EndToTerminateText", end_to_terminate_prompt, 25, 68, 7, " to Terminate"},
        FixedTextCase{"HelpOpen", help_key_prompt, 25, 1, 7, "("},
        FixedTextCase{"HelpKey", help_key_prompt, 25, 2, 10, "H"},
        FixedTextCase{"HelpText", help_key_prompt, 25, 3, 7, ") Help"},
        FixedTextCase{"RuleLine", [](Console& con) { rule_line(con, 3); }, 3, 1, 4, std::string(80, '\xCD')},
        FixedTextCase{"MenuItemText", [](Console& con) { draw_menu_item(con, 9, 20, "(I) Input"); }, 9, 22, 31, ") Input"},
        FixedTextCase{"MenuItemKey", [](Console& con) { draw_menu_item(con, 9, 20, "(I) Input"); }, 9, 21, 30, "I"},
        FixedTextCase{"PressAnyKey", [](Console& con) { wait_any_key(con); }, 25, 63, 10, " Press Any Key ..."}),
    CaseName{});

TEST(Prompts, SweepRisesByAFortiethEachStepForAHundredSteps) {
  TestMachine m(MachineOptions{.tone_log = true});
  sweep_tone(*m.con);
  m.con->speaker_off();
  std::vector<int> heard;
  std::istringstream lines(m.sound_log());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    double tick = 0, hz = 0, ticks = 0;
    fields >> tick >> hz >> ticks;
    if (ticks > 0) heard.push_back(static_cast<int>(hz));
  }
  ASSERT_EQ(heard.size(), 100u);
  // The tone is the timer's: 1193180 over the rounded divisor of each step's frequency.
  EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 5), (std::vector<int>{1000, 1025, 1051, 1077, 1104}));
  EXPECT_EQ(heard.back(), 11473);  // 11512 Hz asked, divisor 104
}

TEST(Clock, AlertLastsThreeTicksAndDelaysEndAcrossMidnight) {
  TestMachine m(MachineOptions{.clock = HostTime{1988, 12, 31, 86400 - 0.5}});
  const uint32_t before = m.con->tick_count();
  EXPECT_GT(before, ticks_per_day - 20);
  m.con->delay(1);  // 18 ticks, across midnight
  EXPECT_LT(m.con->tick_count(), 20u);
  EXPECT_EQ(m.con->date_text(), "01-01-1989");
  const double t0 = m.host->elapsed_ticks();
  alert_tone(*m.con);
  alert_tone(*m.con);
  EXPECT_NEAR(m.host->elapsed_ticks() - t0, 6, 1e-3);
}

// The menu clock's wait: until the clock's next second or a key, not a tick at a time, so a host
// may sleep the whole way; the screen's time text is right whenever it returns.
TEST(Clock, IdleKeyWaitsUntilTheClocksNextSecondOrAKey) {
  TestMachine m(MachineOptions{.script = "{Wait 40}x", .clock = HostTime{1990, 1, 1, 36000.5}});
  EXPECT_EQ(m.con->idle_key(), "");
  EXPECT_EQ(m.host->elapsed_ticks(), 10);  // 0.5 s = 9.10 ticks
  EXPECT_EQ(m.con->time_text(), "10:00:01");
  EXPECT_EQ(m.con->idle_key(), "");
  EXPECT_EQ(m.host->elapsed_ticks(), 28);  // 1.5 s = 27.31 ticks
  EXPECT_EQ(m.con->time_text(), "10:00:02");
  EXPECT_EQ(m.con->idle_key(), "x");  // before 10:00:03 (45.52 ticks): the key at tick 40
  EXPECT_EQ(m.host->elapsed_ticks(), 41);
  EXPECT_EQ(m.con->time_text(), "10:00:02");
}

TEST(Random, SameSeedSameSequenceAndValuesBelowOne) {
  TestMachine m;
  m.con->randomize(17);
  std::vector<float> a;
  for (int i = 0; i < 1000; ++i) a.push_back(m.con->rnd());
  m.con->randomize(17);
  for (float v : a) {
    EXPECT_EQ(m.con->rnd(), v);
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  m.con->randomize(18);
  EXPECT_NE(m.con->rnd(), a[0]);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

TEST(Prompts, NumbersInExponentFormGoThroughPrintUsing) {
  TestMachine m;
  print_number_at(*m.con, 5, 10, 31, 14, 1, "##.####", " 3.14159");
  EXPECT_EQ(m.text(5, 10, 7), " 3.1415");  // cut, not rounded
  EXPECT_EQ(m.attr(5, 10), 31);
  print_number_at(*m.con, 6, 10, 31, 14, 1, "##.####", " 1.5E-08");
  EXPECT_EQ(m.text(6, 10, 7), " 0.0000");
  EXPECT_EQ(m.attr(6, 11), 14 + 16);
}

TEST(Prompts, PromptBoxSavesTheGraphAreaItCovers) {
  TestMachine m;
  m.con->set_graphics_mode(3);
  m.con->draw_line(0, 200, 639, 200, 12);
  const SavedArea saved = prompt_box(*m.con, 30, 440);
  EXPECT_EQ(saved.width, 221);
  EXPECT_EQ(saved.height, 61);
  // The frame's corners in light green, on the text rows around the middle of the screen.
  EXPECT_EQ(m.con->gfx().read_cell(14, 30).ch, 0xC9);
  EXPECT_EQ(m.con->gfx().read_cell(14, 30).colour, 10);
  EXPECT_EQ(m.con->gfx().read_cell(16, 51).ch, 0xBC);
  m.con->gfx().restore_area(200, 190, saved);
  EXPECT_EQ(m.con->get_pixel(300, 200), 12);
  EXPECT_EQ(m.con->get_pixel(300, 215), 0);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

TEST(TextScreen, ClearToEndOfLineFillsFromTheCursorAndReadScreenStopsAtTheEnd) {
  TestMachine m;
  m.con->print_at(7, 1, 7, std::string(80, 'x'));
  m.con->locate(7, 75);
  m.con->clear_to_end_of_line('-', 31);
  EXPECT_EQ(m.text(7, 70, 11), "xxxxx------");
  EXPECT_EQ(m.attr(7, 80), 31);
  EXPECT_EQ(m.attr(7, 74), 7);
  EXPECT_EQ(m.con->read_screen(25, 79, 10).size(), 2u);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

struct GraphScrollCase {
  const char* name;
  int mode;
  PixelRect window;  // empty: no clip window
};
void PrintTo(const GraphScrollCase& c, std::ostream* os) { *os << c.name; }

class GraphScroll : public ::testing::TestWithParam<GraphScrollCase> {};

// A labelled frame as the graph screen draws it, then a line end on the last scrolling row.
TEST_P(GraphScroll, MovesOnlyTheWindowAndBlanksTheRowItUncovers) {
  const GraphScrollCase& c = GetParam();
  TestMachine m;
  Console& con = *m.con;
  con.set_graphics_mode(c.mode);
  const int rows = con.screen_rows(), h = con.gfx().cell_height();
  con.draw_line(84, 0, 84, con.gfx().height() - 1, 7);
  for (int r = 1; r <= rows; ++r) {
    con.locate(r, 1);
    con.print_text({std::string(1, static_cast<char>('a' + r - 1))}, End::semicolon);
    con.locate(r, 20);
    con.print_text({std::string(1, static_cast<char>('0' + r))}, End::semicolon);
  }
  if (!c.window.empty()) con.gfx().set_clip_window(c.window.x1, c.window.y1, c.window.x2, c.window.y2);
  const PixelRect window = con.gfx().clip_window();
  const PixelRect moving = window.intersected({0, 0, 639, (rows - 1) * h - 1});
  const std::vector<uint8_t> before = con.gfx().pixels();

  con.locate(rows - 1, 40);
  con.print_text({""});

  for (int r = 2; r <= rows - 3; ++r) {
    // A cell wholly inside the moving part shows the one below it; one wholly outside stays.
    const int top = (r - 1) * h, bottom = r * h - 1;
    if (top >= moving.y1 && bottom + h <= moving.y2) {
      EXPECT_EQ(con.gfx().read_cell(r, 20).ch, '0' + r + 1) << "row " << r;
    } else if (bottom < moving.y1 || top > moving.y2) {
      EXPECT_EQ(con.gfx().read_cell(r, 20).ch, '0' + r) << "row " << r;
    }
    if (!c.window.empty()) {
      EXPECT_EQ(con.gfx().read_cell(r, 1).ch, 'a' + r - 1) << "label of row " << r;
    }
  }
  EXPECT_EQ(con.gfx().read_cell(rows, 20).ch, '0' + rows);  // the bottom row does not scroll
  for (int y = 0; y < con.gfx().height(); ++y)
    for (int x = 0; x < 640; ++x) {
      const size_t i = static_cast<size_t>(y * 640 + x);
      if (!moving.contains(x, y)) {
        ASSERT_EQ(con.gfx().pixels()[i], before[i]) << "outside the window at " << x << "," << y;
      } else if (y > moving.y2 - h) {
        ASSERT_EQ(con.gfx().pixels()[i], 0) << "uncovered at " << x << "," << y;
      }
    }
  EXPECT_EQ(con.cursor_row(), rows - 1);
}

INSTANTIATE_TEST_SUITE_P(TextScreen, GraphScroll,
                         ::testing::Values(GraphScrollCase{"Mode0PlotArea", 0, {88, 1, 635, 189}},
                                           GraphScrollCase{"Mode1PlotArea", 1, {88, 1, 635, 189}},
                                           GraphScrollCase{"Mode2PlotArea", 2, {88, 1, 635, 334}},
                                           GraphScrollCase{"Mode3PlotArea", 3, {88, 1, 635, 461}},
                                           GraphScrollCase{"Mode3WindowOffTheCellGrid", 3, {101, 37, 333, 200}},
                                           GraphScrollCase{"Mode2WholeScreen", 2, {}}),
                         CaseName{});

TEST(TextScreen, GraphScrollUnderAWindowBelowTheScrollingRowsChangesNothing) {
  TestMachine m;
  m.con->set_graphics_mode(0);
  m.con->draw_line(0, 0, 639, 199, 1);
  m.con->gfx().set_clip_window(0, 192, 639, 199);  // the bottom text row only
  const std::vector<uint8_t> before = m.con->gfx().pixels();
  m.con->locate(24, 1);
  m.con->print_text({""});
  EXPECT_EQ(m.con->gfx().pixels(), before);
}

// One cell as the window draws it: glyph bits in the foreground on the background, a blinking
// cell's off phase all background, the cursor's two bottom lines (underline) or all sixteen (block)
// in the foreground.
struct CellPictureCase {
  const char* name;
  int attr;
  bool blink_on;
  bool cursor_visible;
  CursorShape shape;
  bool cursor_on;
  int lit_from;  // glyph lines from here on are all foreground (16: none)
  bool glyph_shown;
};

void PrintTo(const CellPictureCase& c, std::ostream* os) { *os << c.name; }

class CellPicture : public testing::TestWithParam<CellPictureCase> {};

TEST_P(CellPicture, IsTheGlyphTheBlinkAndTheCursor) {
  const CellPictureCase& c = GetParam();
  TestMachine m;
  m.con->print_at(3, 5, c.attr, "A");
  m.con->locate(3, 5);
  m.con->set_cursor_shape(c.shape);
  m.con->show_cursor(c.cursor_visible);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  m.con->render(px, w, h, c.blink_on, c.cursor_on);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 400);
  const uint8_t fg = c.attr & 15, bg = (c.attr >> 4) & 7;
  const uint8_t* g = glyph(16, 'A');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool set = y >= c.lit_from || (c.glyph_shown && (g[y] & (0x80 >> x)) != 0);
      EXPECT_EQ(px[static_cast<size_t>((2 * 16 + y) * 640 + 4 * 8 + x)], set ? fg : bg) << "line " << y << " x " << x;
    }
}

const CellPictureCase cell_picture_cases[] = {
    {"plain", 0x1E, true, false, CursorShape::underline, true, 16, true},
    {"blinking_on_phase", 0x9E, true, false, CursorShape::underline, true, 16, true},
    {"blinking_off_phase", 0x9E, false, false, CursorShape::underline, true, 16, false},
    {"underline_cursor", 0x1E, true, true, CursorShape::underline, true, 14, true},
    {"block_cursor", 0x1E, true, true, CursorShape::block, true, 0, true},
    {"cursor_off_phase", 0x1E, true, true, CursorShape::block, false, 16, true},
};
INSTANTIATE_TEST_SUITE_P(TextScreen, CellPicture, testing::ValuesIn(cell_picture_cases), CaseName());

}  // namespace
}  // namespace tv::test
