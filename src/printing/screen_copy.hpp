#pragma once
// The graphics screen now shown, printed as a bit image turned a quarter turn: Epson and IBM
// Graphics dot-matrix printers ("EPS", "IBM") and the HP LaserJet ("HPL").
namespace tv {

struct Program;

// Asks on the status row, then prints; Esc stops the copy while it is sent. A printer that is
// not ready, or faults while printing, is told there; the status field is blank after.
void screen_copy(Program& p);

}  // namespace tv
