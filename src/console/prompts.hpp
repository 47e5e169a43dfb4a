#pragma once
// The shared routines every text screen uses: tones, the command key reader, row-25 prompts,
// the rule line, highlighted menu items, centred headings and the graph screen's prompt frame.
#include <string>
#include <string_view>

#include "console/graphics_screen.hpp"

namespace tv {

class Console;

// The shared key variables left by read_command_key.
struct KeyState {
  std::string key_text;  // the last key, folded to upper case
  bool enter_pressed = false;
  bool extended_key = false;
  int key_code = 0;
  float key_value = 0;
};

void alert_tone(Console& con);
void sweep_tone(Console& con);
void read_command_key(Console& con, KeyState& keys);
void wait_any_key(Console& con);
std::string wait_key_from(Console& con, std::string_view allowed);
void end_to_return_prompt(Console& con);
void end_to_terminate_prompt(Console& con);
void help_key_prompt(Console& con);
void rule_line(Console& con, int row);
void draw_menu_item(Console& con, int row, int col, std::string_view text, int text_attr = 31, int key_attr = 30);
void centre_text(Console& con, int row, int attr, std::string_view text);
void pair_heading(Console& con, int row, std::string_view first_name, std::string_view second_name);
void point_at_series(Console& con, int n);
// Saves the graph area behind a 3-row frame (returned) and draws the frame.
SavedArea prompt_box(Console& con, int status_row, int frame_bottom_y);
void set_graph_text_colour(Console& con, int& colour);
void print_number_at(Console& con, int row, int col, int attr, int fg, int bg, std::string_view picture,
                     std::string_view number_text);

// A number's text from its second character on (a positive number without its sign blank).
std::string unsigned_text(float v);

}  // namespace tv
