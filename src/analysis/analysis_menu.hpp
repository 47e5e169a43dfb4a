#pragma once
// The Analysis Menu: the text screen from which the analyses of the sample block are run.
#include <cstdint>

#include "program/entries.hpp"

namespace tv {

struct Program;

// Builds the menu (clearing the result-present flags) and reads its keys; End goes back to the
// graph, drawn again from the stored values.
Entry analysis_menu(Program& p);

// Bytes still free for numeric arrays, as far as the machine can tell.
int32_t free_array_space();

}  // namespace tv
