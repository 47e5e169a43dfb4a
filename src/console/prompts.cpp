#include "console/prompts.hpp"

#include <cctype>
#include <cmath>

#include "console/console.hpp"
#include "console/number_text.hpp"

namespace tv {

void alert_tone(Console& con) {
  con.set_timer_divisor(1193);  // 1193180 / 1000 Hz
  con.speaker_on();
  for (int ticks : {1, 2, 0}) con.wait_ticks(ticks);
  con.speaker_off();
}

void sweep_tone(Console& con) {
  double f = 1000;
  con.set_timer_divisor(static_cast<uint16_t>(std::nearbyint(1193180.0 / f)));
  con.speaker_on();
  for (int i = 0; i < 100; ++i) {
    const double increment = std::nearbyint(f / 40);
    con.set_timer_divisor(static_cast<uint16_t>(std::nearbyint(1193180.0 / f)));
    con.wait_ticks(0.05);  // each step sounds briefly, so the chirp can be heard
    f += increment;
  }
  con.speaker_off();
}

void read_command_key(Console& con, KeyState& keys) {
  std::string k;
  do {
    keys.enter_pressed = false;
    con.show_cursor(false);
    k = con.wait_key();
  } while (k.empty());
  keys.key_text = k;
  if (k == "\r") {
    keys.enter_pressed = true;
    return;
  }
  if (k.size() == 1) {
    keys.extended_key = false;
    keys.key_code = static_cast<unsigned char>(k[0]);
    keys.key_value = (k[0] >= '0' && k[0] <= '9') ? static_cast<float>(k[0] - '0') : 0.0f;
  } else {
    keys.extended_key = true;
    keys.key_code = static_cast<unsigned char>(k[1]);
  }
  for (char& c : keys.key_text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

void wait_any_key(Console& con) {
  con.flush_keys();
  con.print_at(25, 63, 10, " Press Any Key ...");
  con.set_colour(7, 0);
  con.wait_key();
}

std::string wait_key_from(Console& con, std::string_view allowed) {
  for (;;) {
    const std::string k = con.wait_key();
    if (k.size() != 1) continue;
    char c = k[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (allowed.find(c) != std::string_view::npos) return std::string(1, c);
  }
}

void end_to_return_prompt(Console& con) {
  con.print_at(25, 65, 10, "   End");
  con.print_at(25, 72, 7, "to Return");
}

void end_to_terminate_prompt(Console& con) {
  con.print_at(25, 62, 10, "   End");
  con.print_at(25, 68, 7, " to Terminate");
}

void help_key_prompt(Console& con) {
  con.print_at(25, 1, 7, "(");
  con.print_at(25, 2, 10, "H");
  con.print_at(25, 3, 7, ") Help");
}

void rule_line(Console& con, int row) { con.print_at(row, 1, 4, std::string(80, '\xCD')); }

void draw_menu_item(Console& con, int row, int col, std::string_view text, int text_attr, int key_attr) {
  std::string t(text);
  if (t.size() < 2) {
    con.print_at(row, col, text_attr, t);
    return;
  }
  const char key = t[1];
  t[1] = ' ';
  con.print_at(row, col, text_attr, t);
  con.print_at(row, col + 1, key_attr, std::string(1, key));
}

void centre_text(Console& con, int row, int attr, std::string_view text) {
  const std::string t = " " + std::string(text) + " ";
  con.print_at(row, 40 - static_cast<int>(t.size()) / 2, attr, t);
}

void pair_heading(Console& con, int row, std::string_view first, std::string_view second) {
  const int len = static_cast<int>(first.size() + second.size()) + 6;
  int c = 40 - len / 2;
  con.print_at(row, c, 10, " " + std::string(first));
  c += static_cast<int>(first.size()) + 1;
  con.print_at(row, c, 15, " w/ ");
  c += 4;
  con.print_at(row, c, 11, std::string(second) + " ");
}

void point_at_series(Console& con, int n) {
  con.print_at(12 + n / 4, 12 + 21 * ((n - 1) % 3), 28, "\x10");
}

SavedArea prompt_box(Console& con, int status_row, int frame_bottom_y) {
  const int m = status_row / 2;
  const int y = frame_bottom_y / 2 - 30;
  SavedArea saved = con.gfx().save_area(200, y, 420, y + 60);
  const bool colour = con.gfx().display_mode() != 0;
  if (colour) con.set_colour(10);
  con.locate(m - 1, 30);
  con.print_text({"\xC9" + std::string(20, '\xCD') + "\xBB"}, End::semicolon);
  con.locate(m, 30);
  con.print_text({"\xBA" + std::string(20, ' ') + "\xBA"}, End::semicolon);
  con.locate(m + 1, 30);
  con.print_text({"\xC8" + std::string(20, '\xCD') + "\xBC"}, End::semicolon);
  if (colour) con.set_colour(7);
  return saved;
}

void set_graph_text_colour(Console& con, int& colour) {
  if (con.gfx().display_mode() == 0) {
    colour = 1;
  } else {
    con.set_colour(colour);
  }
}

void print_number_at(Console& con, int row, int col, int attr, int fg, int bg, std::string_view picture,
                     std::string_view number) {
  if (number.find('E') != std::string_view::npos) {
    con.locate(row, col);
    con.set_colour(fg, bg);
    con.print_using(picture, {read_number(number)}, End::semicolon);
  } else {
    con.print_using_at(row, col, attr, picture, number);
  }
}

std::string unsigned_text(float v) { return number_text(v).substr(1); }

}  // namespace tv
