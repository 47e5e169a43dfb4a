#pragma once
// TRACEVUE.DSK (the data drive) and TRACEVUE.PAR (the fourteen program parameters) in the
// start directory: reading them with their notices, and writing them.
#include <string>

#include "program/program.hpp"

namespace tv {

// The values the program uses when TRACEVUE.PAR cannot be read.
Settings builtin_settings();

// Reads TRACEVUE.DSK into data_drive and TRACEVUE.PAR into the fourteen parameters of s, each
// under its own handler (left in force in errors); never fails.
void read_settings_files(Console& con, Settings& s, std::string& data_drive, ErrorState& errors);

// Replaces TRACEVUE.PAR with the fourteen parameters, one per CR LF line. The file is written
// under another name and put in place only when complete, so a failure leaves the old file whole.
// A failure shows the file error handler's report and sets file_error_flag.
void write_parameter_file(Console& con, const Settings& s, ErrorState& errors);

// Replaces TRACEVUE.DSK with data_drive as one line, the same way. Failures are thrown.
void write_data_drive_file(DosFiles& files, const std::string& data_drive);

}  // namespace tv
