#pragma once
#include <string>
#include <string_view>

namespace tv {
class Console;
struct Program;

// The data-drive form of the main menu, or the results writer's, placed lower and asking for
// the subdirectory in which to write.
enum class PathForm { data_files, results };

// Asks for a drive letter A-F and an optional subdirectory and leaves the path in data_drive
// ("C:\" or "C:\SERIES\").
void ask_output_path(Console& con, std::string& data_drive, PathForm form);
// The same, for_writing 1 the results writer's form and 0 the main menu's, with the file error
// flag cleared first.
void ask_output_path(Program& p, int for_writing);

// A subdirectory name the path can take: no ".", no separators, drive colons or wildcards.
// Others are refused with the tone and asked again.
bool usable_subdirectory(std::string_view name);
}  // namespace tv
