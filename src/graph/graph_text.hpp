#pragma once
// Text on the graph screen in a colour, and the number texts the graph's texts are made of.
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class Console;

// Where the graph's texts go: the console, and the display mode, which has no colours when 0.
struct GraphOut {
  Console& con;
  int display_mode;
};

// Colour c for text and for points and lines drawn without a colour; nothing in display mode 0.
void set_graph_text_colour(GraphOut out, int c);
// colour, then text at (row, col) with the cursor left after it.
void graph_text(GraphOut out, int row, int col, int colour, std::string_view text);
// Text at the cursor in a colour.
void graph_text(GraphOut out, int colour, std::string_view text);
// Number text of a whole number (32-bit sums of point numbers need all their digits).
std::string whole_text(int64_t v);

}  // namespace tv
