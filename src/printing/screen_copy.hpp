#pragma once
// The graphics screen now shown, printed as a bit image turned a quarter turn: Epson and IBM
// Graphics dot-matrix printers ("EPS", "IBM") and the HP LaserJet ("HPL").
namespace tv {

class Console;
struct Settings;

// Asks on the status row, then prints the screen of the settings' display mode on their printer
// type; Esc stops the copy while it is sent. A printer that is not ready, or faults while
// printing, is told there; the status field is blank after. status_row becomes the mode's last
// text row.
void screen_copy(Console& con, const Settings& s, int& status_row);

}  // namespace tv
