// Any bytes as a series file in memory, read the way a drawing reads it, in either format, or
// as a table whose columns are read as series: the points read stay within the window, only
// the program's error numbers come out, and an error on an item names its line.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/basic_error.hpp"
#include "console/dos_files.hpp"
#include "console/file_system_memory.hpp"
#include "program/table_series.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"
#include "series/table_reader.hpp"

namespace {
void check(bool ok) {
  if (!ok) std::abort();
}

// The bytes as a table: every column as long as the rows, its missing count its NaNs, and each
// column that can be chosen read through the readers as its filled values.
void read_as_table(tv::DosFiles& files, const tv::SeriesFormat& format, tv::SeriesStore& s, std::string_view bytes,
                   int n, int32_t offset) {
  const tv::Table t = tv::read_table(bytes);
  check(t.columns.size() <= static_cast<size_t>(tv::max_table_columns));
  for (size_t c = 0; c < t.columns.size(); ++c) {
    const tv::TableColumn& col = t.columns[c];
    check(col.rows() == t.columns.front().rows());
    int64_t nans = 0;
    for (float v : col.values) nans += std::isnan(v) ? 1 : 0;
    check(nans == col.missing);
    if (!col.choosable()) continue;
    auto series = std::make_shared<tv::TableSeries>();
    series->values = tv::interpolated(col.values);
    check(static_cast<int64_t>(series->values.size()) == col.rows());
    for (float v : series->values) check(std::isfinite(v));
    s.table_series(1) = tv::TableSeriesSlot{series, 0};
    check(tv::read_series_points(files, format, s, 1) ==
          (offset <= col.rows() ? tv::ReadOutcome::read : tv::ReadOutcome::left_out));
    if (offset > col.rows()) continue;
    const int64_t expected = std::min<int64_t>(n, col.rows() - offset);
    check(s.points_read(1) == expected);
    for (int i = 1; i <= s.points_read(1); ++i)
      check(s.series_values(1, i) == series->values[static_cast<size_t>(offset + i - 1)]);
    check(s.more_points(1) == (offset + expected < col.rows() ? 1 : 0));
  }
  s.table_series(1) = {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Byte 1's top bit: the bytes are a table.
  const bool table = data[1] & 0x80;
  // Byte 0: the format, the header lines and N; byte 1: the offset; byte 2: the record length.
  tv::Settings settings;
  const bool random_access = data[0] & 1;
  settings.random_access_input = random_access ? 1 : 0;
  settings.header_lines = (data[0] >> 1) % 3;
  const int n = 4 << ((data[0] >> 3) % 8);  // 4 .. 512
  settings.points_n = static_cast<float>(n);
  const int32_t offset = data[1] % 64;
  settings.plot_offset = offset;
  const int record_length = 4 + data[2] % 509;  // 4 .. 512
  settings.record_length = record_length;

  static const auto disk = std::make_shared<tv::MemoryFileSystem>();
  disk->clear();
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  disk->write_file("/d/S.DAT", std::string(bytes));
  tv::DosFiles files;
  files.use_file_system(disk);
  files.set_start_directory("/d");
  tv::SeriesStore s;
  tv::test::prepare_store(s, 1, n);
  s.file_names(1) = "s.dat";
  s.table_series.dim(0, 10);
  const tv::SeriesFormat format = tv::series_format(settings, s.data_drive);
  if (table) {
    read_as_table(files, format, s, bytes, n, offset);
    return 0;
  }
  try {
    const tv::ReadOutcome r = tv::read_series_points(files, format, s, 1);
    check(r != tv::ReadOutcome::stopped);
    check(s.points_read(1) >= 0 && s.points_read(1) <= n);
    if (random_access)
      check(s.points_read(1) ==
            std::min<int64_t>(n, std::max<int64_t>(0, static_cast<int64_t>(size - 3) / record_length - offset)));
  } catch (const tv::BasicError& e) {
    // Overflow, no number, or header lines past the end of the data.
    check(e.number == tv::err::overflow || e.number == tv::err::type_mismatch || e.number == tv::err::input_past_end);
    // The item an ASCII file failed on is found again and named with its line.
    if (!random_access) check(e.detail.find("S.DAT line ") != std::string::npos);
  }
  check(!files.is_open(tv::series_channel));
  return 0;
}
