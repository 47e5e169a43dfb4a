#pragma once
// Sending screens to the printer on the first parallel port.
namespace tv {

struct Program;

// Whether the printer can take output now.
bool printer_ready(Program& p);

// Asks on row 24, then prints rows 1-23 of the text screen under the header and print_caption.
// Printer errors while sending reach the caller as BasicError.
void print_text_screen(Program& p);

}  // namespace tv
