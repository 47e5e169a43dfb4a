#pragma once
// Tables: .CSV, .TSV and .TAB files of columns, read whole with libcsv. The delimiter is found
// from the first lines; a semicolon delimiter means decimal commas; a byte-order mark, "#"
// comment lines and blank lines are passed over; a first row holding a field that is neither a
// number nor a missing value names the columns. Every column is a series: a field that holds no
// number (empty, NA, a label, a short row) is a missing value, filled by linear interpolation
// when the column is taken as a series.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Whether a file of this name is read as a table (by its extension, any case).
bool is_table_name(std::string_view name);

struct TableColumn {
  std::string name;
  std::vector<float> values;  // one per row; NaN where the row holds no number
  int64_t missing = 0;
  // The first number beyond the single-precision range, which makes the column unreadable.
  int64_t overflow_line = 0;
  std::string overflow_item;

  int64_t rows() const { return static_cast<int64_t>(values.size()); }
  int64_t present() const { return rows() - missing; }
  // A column can be a series when it holds numbers and no more missing values than numbers.
  bool choosable() const { return present() > 0 && missing <= present() && overflow_line == 0; }
};

struct Table {
  char delimiter = ',';
  bool decimal_comma = false;
  bool header = false;
  std::vector<TableColumn> columns;
};

// The delimiter of a table: the one of comma, semicolon, tab and bar that splits the first
// lines (outside quotes, comments and blank lines) most evenly; comma when none does.
char find_delimiter(std::string_view bytes);

// The number a field holds, or nothing for a missing value or a field that is no number. Blanks
// around it are passed over; with decimal_comma a comma is the decimal point. A number beyond
// the single-precision range is given as it is (infinite when beyond double's).
std::optional<double> table_number(std::string_view field, bool decimal_comma);

// The widest table the reader keeps: fields beyond this column are passed over.
inline constexpr int max_table_columns = 256;

Table read_table(std::string_view bytes);

// A column as a series: every missing value filled by linear interpolation between the nearest
// values before and after it, and at either end by the nearest value. Empty for a column with no
// number.
std::vector<float> interpolated(const std::vector<float>& values);

}  // namespace tv
