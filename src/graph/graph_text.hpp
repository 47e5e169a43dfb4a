#pragma once
// Text on the graph screen in a colour, and the number texts the graph's texts are made of.
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

struct Program;

// colour, then text at (row, col) with the cursor left after it.
void graph_text(Program& p, int row, int col, int colour, std::string_view text);
// Text at the cursor in a colour.
void graph_text(Program& p, int colour, std::string_view text);
// Number text of a whole number (32-bit sums of point numbers need all their digits).
std::string whole_text(int64_t v);

}  // namespace tv
