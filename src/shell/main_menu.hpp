#pragma once
#include "program/entries.hpp"
namespace tv {
class Console;
Entry program_start(Program& p);
// Clears every variable, dimensions the store, re-reads the settings files, then the menu.
Entry menu_initialise(Program& p);
// menu_initialise from the adapter check on, keeping every variable.
Entry menu_after_settings(Program& p);
// Draws the menu and runs its key loop.
Entry menu_redraw(Program& p);
// The display mode from its marker (a marker past 3 back to 0), and its label on row 25.
void show_display_mode_label(Console& con, int& display_mode);
// The highest display mode an adapter code allows; -1 for a monochrome display.
int max_display_mode_for(int adapter_code);
}  // namespace tv
