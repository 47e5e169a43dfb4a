#pragma once
// The two series file formats and the reading rules every drawing applies: one file open at a
// time on channel 1, read as a stream from its start, so no file is ever held whole in memory.
//
// ASCII sequential files: header_lines lines, then items separated by commas or line ends,
// each read as a number; an item that is none ("abc", "NaN", "12abc") is error 13, never a 0. Random-access files: records of record_length bytes whose first four
// bytes are a little-endian IEEE single.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

struct Program;
struct SeriesStore;
struct TableSeriesSlot;

inline constexpr int series_channel = 1;

// The drawing's stop check, run before each skipped or read point: true stops the reading.
using StopCheck = std::function<bool()>;

// The file a series is read from: data_drive + file_names(f) (for a table column, the table).
std::string series_path(const Program& p, int f);

// File f's table column, read when it was chosen; nothing for a series file. Every reading rule
// below serves a table column from memory.
TableSeriesSlot* table_series_of(SeriesStore& s, int f);
const TableSeriesSlot* table_series_of(const SeriesStore& s, int f);

// The header lines an ASCII file has: 2 when header_lines is 2, else 1 for any positive count.
int header_line_count(const Program& p);

// Opens data_drive + file_names(f); an ASCII file's header lines are passed over.
void open_series(Program& p, int f);

enum class SkipResult { done, file_ended, stopped };
// Passes over plot_offset items of an ASCII file (random-access files need no skipping).
SkipResult skip_offset(Program& p, int f, const StopCheck& stop = {});

// Value plot_offset + i of the file, or nothing when the file has no such value. ASCII points
// must be asked for in increasing order without gaps.
std::optional<float> read_point(Program& p, int f, int i);

// more_points(f) after the last point read: 1 while an ASCII file holds more data.
int more_after_read(Program& p, int f);

void close_series(Program& p);

// The value a random-access record holds in its first four bytes.
float record_value(std::string_view record);

enum class ReadOutcome { read, left_out, stopped };
// What a drawing does with one file: open, skip the offset, read up to N points into
// series_values(f, ...) (dimensioned by the caller), set points_read(f) and more_points(f),
// close. A file that ends before the offset is reached is left out and keeps its counts.
ReadOutcome read_series_points(Program& p, int f, const StopCheck& stop = {});

}  // namespace tv
