#pragma once
// The graph screen's key loop: every command key, its condition and where it goes next.
#include "program/entries.hpp"

namespace tv {

struct Program;

Entry graph_command_loop(Program& p);

}  // namespace tv
