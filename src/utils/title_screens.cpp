// The three title pages shown once at start-up: the banner, the distribution terms and the
// request to validate results.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

#include "console/cp437_text.hpp"
#include "console/screen_text.hpp"
#include "program/program.hpp"
#include "utils/distribution_notice.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

struct Frame {
  int top, left, bottom, right;
};

// Drawn during the last seven steps of the opening tones, growing out from the centre.
constexpr Frame growing_frames[] = {
    {11, 40, 12, 41}, {10, 35, 13, 46}, {9, 30, 14, 51}, {8, 25, 15, 56},
    {7, 20, 16, 61},  {6, 15, 17, 66},  {5, 5, 19, 76},
};

// The program name in letters of double lines, rows 8-16 from column 10.
constexpr const char* banner[] = {
    "═══╦═══ ╔═════╗ ╔═════╗ ╔══════ ╔══════ ╦     ╦ ╦     ╦ ╔══════",
    "   ║    ║     ║ ║     ║ ║       ║       ║     ║ ║     ║ ║      ",
    "   ║    ║     ║ ║     ║ ║       ║       ║     ║ ║     ║ ║      ",
    "   ║    ║     ║ ║     ║ ║       ║       ║     ║ ║     ║ ║      ",
    "   ║    ╠════╦╝ ╠═════╣ ║       ╠═════  ╚╗   ╔╝ ║     ║ ╠═════ ",
    "   ║    ║    ╚╗ ║     ║ ║       ║        ║   ║  ║     ║ ║      ",
    "   ║    ║     ║ ║     ║ ║       ║        ╚╗ ╔╝  ║     ║ ║      ",
    "   ║    ║     ║ ║     ║ ║       ║         ║ ║   ║     ║ ║      ",
    "   ╩    ╩     ╩ ╩     ╩ ╚══════ ╚══════   ╚═╝   ╚═════╝ ╚══════",
};
constexpr int banner_top = 8, banner_col = 10;
// Middle row first, then outward.
constexpr int banner_order[] = {13, 14, 12, 15, 11, 16, 10, 9, 8};

constexpr ScreenText credits[] = {
    {17, 48, 31, "Version 1.0 - 5/88"},
    {20, 22, 31, "Graphical Analysis of Time Series Data"},
    {21, 31, 31, "The TRACEVUE Project"},
};

constexpr ScreenText validation_note[] = {
    {10, 9, 31, "Before you rely on the numerical results of TRACEVUE in your work,"},
    {11, 9, 31, "please check them against published data: analyse, for example, a"},
    {12, 9, 31, "series whose analysis is given in one of the texts cited on the help"},
    {13, 9, 31, "screens, or a test series made with (G) on the main menu, and compare."},
    {14, 9, 31, "Statistical software can fail quietly; a check takes only minutes."},
    {16, 9, 31, "Please report any difference you find, with the data that show it."},
};

// The text pages unfold from their middle rows outward.
constexpr int notice_order[] = {14, 16, 12, 11, 17, 10, 18, 9, 8, 20};
constexpr int validation_order[] = {12, 13, 11, 14, 10, 16};

void opening_tones(Console& con) {
  constexpr int steps = 18;
  constexpr int first_frame_step = steps - static_cast<int>(std::size(growing_frames));
  auto divisor = [](int k) { return static_cast<uint16_t>(std::nearbyint(1193180.0 / (810 + 58 * k))); };
  // The first tone is loaded before the speaker goes on, so no leftover pitch sounds first.
  con.set_timer_divisor(divisor(0));
  con.speaker_on();
  for (int k = 0; k < steps; ++k) {
    if (k > 0) con.set_timer_divisor(divisor(k));
    if (k >= first_frame_step) {
      const Frame& b = growing_frames[k - first_frame_step];
      con.draw_box(b.top, b.left, b.bottom, b.right, 2, 28, 28);
    }
    con.wait_ticks(1);
  }
  con.speaker_off();
}

void signal(Console& con) {
  constexpr double pause = 32767;  // inaudible
  con.sound(1800, 1);
  con.sound(pause, 2);
  con.sound(1800, 1);
  con.sound(pause, 1);
  con.sound(1800, 4);
}

// A page of blue text, written row by row in the given order.
void text_page(Console& con, std::span<const ScreenText> lines, std::span<const int> order) {
  con.set_colour(0, 1);
  con.clear_screen();
  for (int row : order)
    for (const ScreenText& t : lines)
      if (t.row == row) con.print_at(t.row, t.col, t.attr, t.text);
  wait_any_key(con);
}

}  // namespace

void title_screens(Console& con) {
  opening_tones(con);
  for (int row : banner_order) con.print_at(row, banner_col, 31, cp437(banner[row - banner_top]));
  draw_screen_texts(con, credits);
  signal(con);
  wait_any_key(con);
  text_page(con, distribution_notice, notice_order);
  text_page(con, validation_note, validation_order);
}

}  // namespace tv
