#pragma once
// The error handlers: the report screen with its message table, the handler in force, and
// where each continues.
#include "console/basic_error.hpp"
#include "program/entries.hpp"

namespace tv {

class Console;
class DosFiles;
struct ErrorState;

// A trapped error reached the trampoline: the report of the handler in force, and where
// control continues.
Entry handle_error(Program& p, int error_number);

// The message of an error number on the report screen ("TRACEVUE Irregular Error." for one the
// table does not name).
const char* error_message(int error_number);

// The report screen of the analysis and file error handlers.
void show_error_report(Console& con, int error_number, bool analysis_handler);

// The file error handler's continuation: the error number kept, the report, file_error_flag
// set, and on with the next statement.
void file_error_report(Console& con, ErrorState& errors, int error_number);

// Closes every channel after a failure, ignoring what closing says: the failure is what gets
// reported, and the places the handlers continue at open their files afresh.
void close_all_quietly(DosFiles& files);

// Runs one statement under the file error handler.
template <class Statement>
void under_file_error_handler(Console& con, ErrorState& errors, Statement&& statement) {
  try {
    statement();
  } catch (const BasicError& e) {
    file_error_report(con, errors, e.number);
  }
}

}  // namespace tv
