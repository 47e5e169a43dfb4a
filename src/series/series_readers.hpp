#pragma once
// The two series file formats and the reading rules every drawing applies: one file open at a
// time on channel 1, read as a stream from its start, so no file is ever held whole in memory.
//
// ASCII sequential files: header_lines lines, then items separated by commas or line ends,
// each read as a number; an item that is none ("abc", "NaN", "12abc") is error 13, never a 0. Random-access files: records of record_length bytes whose first four
// bytes are a little-endian IEEE single.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class DosFiles;
struct SeriesStore;
struct Settings;
struct TableSeriesSlot;

inline constexpr int series_channel = 1;

// How a drawing's series files are named and laid out, from the settings and the data drive,
// each value held to what the readers can use; the settings keep the values as read.
struct SeriesFormat {
  std::string data_drive;    // before every file name ("B:")
  bool random_access = false;
  int header_lines = 0;      // lines an ASCII file starts with: 0, 1 or 2
  int record_length = 4;     // bytes per random-access record: 4 .. 512
  int64_t points_n = 2;      // N as a whole number: 2 .. 16384
  int64_t offset = 0;        // values passed over at the start of each file: 0 or more
  // Set for one file by format_for: the file's path, for the reports of items that could not be
  // read, and the table column chosen as the file, which is then read from memory.
  std::string path;
  TableSeriesSlot* column = nullptr;
};

SeriesFormat series_format(const Settings& settings, std::string data_drive);

// The format for file f of the store: its path, and its table column when one was chosen as f.
SeriesFormat format_for(SeriesFormat format, SeriesStore& store, int f);

// The table column chosen as file f, or nothing for an ordinary series file.
TableSeriesSlot* table_series_of(SeriesStore& s, int f);
const TableSeriesSlot* table_series_of(const SeriesStore& s, int f);

// The drawing's stop check, run before each skipped or read point: true stops the reading.
using StopCheck = std::function<bool()>;

// The file a series is read from: data_drive + file_name (for a table column, the table).
std::string series_path(const SeriesFormat& format, std::string_view file_name);

// The header lines an ASCII file has: 2 when header_lines is 2, else 1 for any positive count.
int header_line_count(const Settings& settings);

// Opens the file on series_channel; an ASCII file's header lines are passed over.
void open_series(DosFiles& files, const SeriesFormat& format, std::string_view file_name);

enum class SkipResult { done, file_ended, stopped };
// Passes over the offset's items of an ASCII file (random-access files need no skipping).
SkipResult skip_offset(DosFiles& files, const SeriesFormat& format, const StopCheck& stop = {});

// Value offset + i of the open file, or nothing when the file has no such value. ASCII points
// must be asked for in increasing order without gaps.
std::optional<float> read_point(DosFiles& files, const SeriesFormat& format, int i);

// The points of a random-access file's window, offset + 1 .. offset + count, read in one go
// when it is made (memory in the window's size, never the file's). point(i) gives what
// read_point would: the value, nothing past the file's end, and error 6 at a record that holds
// no finite value, when that point is asked for.
class RecordWindow {
 public:
  RecordWindow(DosFiles& files, const SeriesFormat& format, int count);
  std::optional<float> point(int i) const {
    if (i < 1 || static_cast<size_t>(i) > values_.size()) return std::nullopt;
    if (static_cast<size_t>(i) == first_bad_) bad_value();
    return values_[static_cast<size_t>(i) - 1];
  }
  // Points from..to into out[0 ..] in one copy, as far as the window holds them and up to the
  // first record without a finite value (which point() then reports); how many were copied.
  int copy_points(int from, int to, float* out) const;

 private:
  [[noreturn]] static void bad_value();
  std::vector<float> values_;
  size_t first_bad_ = 0;  // 1-based point of the first record without a finite value; 0: none
};

// more_points after the last point read: 1 while an ASCII file holds more data.
int more_after_read(DosFiles& files, const SeriesFormat& format);

void close_series(DosFiles& files);

// The value a random-access record holds in its first four bytes.
float record_value(std::string_view record);

enum class ReadOutcome { read, left_out, stopped };
// What a drawing does with file f of the store: open, skip the offset, read up to N points into
// series_values(f, ...) (dimensioned by the caller), set points_read(f) and more_points(f),
// close. A file that ends before the offset is reached is left out and keeps its counts.
ReadOutcome read_series_points(DosFiles& files, const SeriesFormat& format, SeriesStore& store, int f,
                               const StopCheck& stop = {});

}  // namespace tv
