#pragma once
// The header lines every printed screen begins with.
#include <string_view>

namespace tv {

class Console;

// The program's two title lines, an empty line, the caption line and the rule, each at
// column 5 and ended by a line end.
void print_header_lines(Console& con, std::string_view caption);

}  // namespace tv
