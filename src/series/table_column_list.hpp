#pragma once
// The column list of a table: a framed box over the directory listing, a line per column with
// its name, its count of values and of missing values; columns that cannot be a series are
// dimmed and passed over by the pointer.
#include <functional>
#include <string>

#include "series/table_reader.hpp"

namespace tv {

class Console;

// A column chosen (1-based); false when it was refused (six files are chosen already).
using ChooseColumn = std::function<bool(int column)>;

// The line of one column in the list, 52 characters: the name, the values, the missing values
// (or why the column cannot be chosen).
std::string column_line(const TableColumn& column);

// Shows the list until Esc; Enter chooses the column under the pointer and moves the pointer to
// the next column that can be chosen.
void table_column_list(Console& con, const std::string& table_name, const Table& table, const ChooseColumn& choose);

}  // namespace tv
