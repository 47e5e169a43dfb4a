#pragma once
#include <string_view>

namespace tv {
struct Program;
// Asks for a drive letter A-F and an optional subdirectory and leaves the path in data_drive
// ("C:\" or "C:\SERIES\"). for_writing 1: the results writer's form, placed lower and asking for
// the subdirectory in which to write; 0: the main menu's data-drive form.
void ask_output_path(Program& p, int for_writing);

// A subdirectory name the path can take: no ".", no separators, drive colons or wildcards.
// Others are refused with the tone and asked again.
bool usable_subdirectory(std::string_view name);
}  // namespace tv
