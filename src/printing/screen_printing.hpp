#pragma once
// Sending screens to the printer on the first parallel port.
#include <string_view>

#include "console/basic_error.hpp"

namespace tv {

class Console;

// Whether the printer can take output now.
bool printer_ready(Console& con);

// Runs send; false when the printer faulted while taking it (out of paper, device fault). A
// copy that fails so is told on its own screen as a printer that is not ready, so the screen
// that asked for it goes on under its own error handling.
template <class Send>
bool printer_took(Send&& send) {
  try {
    send();
    return true;
  } catch (const BasicError& e) {
    if (e.number != err::device_fault && e.number != err::out_of_paper) throw;
    return false;
  }
}

// Asks on row 24, then prints rows 1-23 of the text screen under the header and the caption.
// A printer that is not ready, or faults while printing, is told there.
void print_text_screen(Console& con, std::string_view caption);

}  // namespace tv
