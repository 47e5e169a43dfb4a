// The help screens: nine pages turned with the arrow keys, each printable with Alt P.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/cp437_text.hpp"
#include "console/keyboard.hpp"
#include "console/number_text.hpp"
#include "console/prompts.hpp"
#include "printing/screen_printing.hpp"
#include "utils/help_pages.hpp"
#include "utils/information_screens.hpp"

namespace tv {

namespace {

constexpr int alt_p = 25, left_key = 75, right_key = 77, end_key = 79;

void draw_page_frame(Console& con, int page) {
  con.print_at(1, 1, 4, std::string(80, '\xCD'));
  con.print_at(25, 1, 14, "\x1B");
  con.print_at(25, 3, 7, "Prev ( )");
  con.print_at(25, 9, 10, unsigned_text(static_cast<float>(page - 1)));
  con.print_at(25, 34, 10, "End");
  con.print_at(25, 37, 7, " to Return");
  con.print_at(25, 71, 7, "( ) Next");
  con.print_at(25, 72, 10, unsigned_text(static_cast<float>(help_page_count - page)));
  con.print_at(25, 80, 14, "\x1A");
}

void draw_help_line(Console& con, const HelpLine& line) {
  std::string text = cp437(line.text);
  const size_t key_at = line.mark == KeyMark::command ? 4 : 1;
  if (line.mark == KeyMark::none) {
    con.print_at(line.row, line.col, line.attr, text);
    return;
  }
  const std::string key(1, text[key_at]);
  text[key_at] = ' ';
  con.print_at(line.row, line.col, line.attr, text);
  con.print_at(line.row, line.col + static_cast<int>(key_at), line.mark == KeyMark::command ? 12 : 14, key);
}

// The lines from the middle rows outward, as the page unfolds on the screen.
std::vector<const HelpLine*> middle_outward(std::span<const HelpLine> lines) {
  std::vector<const HelpLine*> order;
  if (lines.empty()) return order;
  int low = lines.front().row, high = low;
  for (const HelpLine& l : lines) {
    order.push_back(&l);
    low = std::min(low, l.row);
    high = std::max(high, l.row);
  }
  std::stable_sort(order.begin(), order.end(), [&](const HelpLine* a, const HelpLine* b) {
    return std::abs(2 * a->row - low - high) < std::abs(2 * b->row - low - high);
  });
  return order;
}

}  // namespace

void show_help_page(Console& con, int page) {
  con.flush_keys();
  con.set_colour(7, 0);
  con.clear_screen();
  draw_page_frame(con, page);
  const HelpPage text = help_page_text(page);
  con.print_at(1, text.title_col, 14, text.title);
  for (const HelpLine* line : middle_outward(text.lines)) draw_help_line(con, *line);
}

void help_screens(Console& con, KeyState& keys, int& page, bool& first, std::string& print_caption) {
  sweep_tone(con);
  first = true;
  con.set_colour(7, 0);
  con.clear_screen();
  for (;;) {
    print_caption = "TRACEVUE Help Screen" + number_text(static_cast<float>(page)) + ":";
    if (first) {
      first = false;
    } else {
      for (bool turned = false; !turned;) {
        read_command_key(con, keys);
        if (!keys.extended_key) continue;
        switch (keys.key_code) {
          case alt_p:
            print_text_screen(con, print_caption);
            break;
          case left_key:
            --page, turned = true;
            break;
          case right_key:
            ++page, turned = true;
            break;
          case end_key:
            return;
          default:
            break;
        }
      }
    }
    if (page < 1 || page > help_page_count) return;
    show_help_page(con, page);
  }
}

}  // namespace tv
