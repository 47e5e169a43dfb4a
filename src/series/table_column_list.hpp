#pragma once
// The column list of a table: a framed box over the directory listing, a line per column with
// its name, its count of values and of missing values; columns that cannot be a series are
// dimmed and passed over by the pointer.
#include <functional>
#include <memory>
#include <string>

#include "program/table_series.hpp"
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
// The width of a name in the directory listing.
inline constexpr int listing_cell_width = 12;

// A chosen column (1-based) as the store holds it: its series with the missing values filled,
// and the name it is shown by, its own cut to a listing cell ("column K" when it has none).
struct ChosenColumn {
  std::shared_ptr<const TableSeries> series;
  std::string shown;
};
ChosenColumn chosen_column(const std::string& table_name, const Table& table, int column);

void table_column_list(Console& con, const std::string& table_name, const Table& table, const ChooseColumn& choose);

}  // namespace tv
