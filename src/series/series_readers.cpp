#include "series/series_readers.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "console/basic_error.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"
#include "series/item_fault.hpp"
#include "series/table_column_reader.hpp"

namespace tv {

namespace {

// The next ASCII item as a number; nothing once the data have ended. An item that runs into
// the end of the data ends the series rather than failing the drawing.
std::optional<float> next_ascii_value(DosFiles& files) {
  if (files.at_end(series_channel)) return std::nullopt;
  try {
    return files.read_number_item(series_channel);
  } catch (const BasicError& e) {
    if (e.number == err::input_past_end) return std::nullopt;
    throw;
  }
}

std::optional<ColumnReader> column_reader(const SeriesFormat& format) {
  if (!format.column) return std::nullopt;
  return ColumnReader{*format.column, format.offset};
}

// An item error of an ASCII file, with the file, the line and the item it arose at.
[[noreturn]] void fail_with_detail(DosFiles& files, const SeriesFormat& format, const BasicError& e,
                                   int64_t first_number) {
  rethrow_with_item(files, format.path, format.header_lines, e, first_number);
}

// The little-endian IEEE single in the four bytes at p.
float little_endian_single(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::bit_cast<float>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

// Closing an input file only releases the channel; a failure there cannot lose data.
void close_quietly(DosFiles& files) {
  try {
    files.close(series_channel);
  } catch (const BasicError&) {
  }
}

}  // namespace

SeriesFormat series_format(const Settings& settings, std::string data_drive) {
  SeriesFormat format;
  format.data_drive = std::move(data_drive);
  format.random_access = settings.random_access_input == 1;
  format.header_lines = header_line_count(settings);
  format.record_length = usable_record_length(settings.record_length);
  // Within what the value matrix can hold.
  format.points_n = static_cast<int64_t>(std::nearbyint(usable_points_n(settings.points_n)));
  format.offset = usable_plot_offset(settings.plot_offset);
  return format;
}

SeriesFormat format_for(SeriesFormat format, SeriesStore& store, int f) {
  format.column = table_series_of(store, f);
  format.path = series_path(format, store.file_names(f));
  return format;
}

TableSeriesSlot* table_series_of(SeriesStore& s, int f) {
  if (f < s.table_series.lo() || f > s.table_series.hi()) return nullptr;
  TableSeriesSlot& slot = s.table_series(f);
  return slot.series ? &slot : nullptr;
}

const TableSeriesSlot* table_series_of(const SeriesStore& s, int f) {
  return table_series_of(const_cast<SeriesStore&>(s), f);
}

std::string series_path(const SeriesFormat& format, std::string_view file_name) {
  std::string path = format.data_drive;
  path += format.column ? std::string_view(format.column->series->table_name) : file_name;
  return path;
}

int header_line_count(const Settings& settings) { return usable_header_lines(settings.header_lines); }

void open_series(DosFiles& files, const SeriesFormat& format, std::string_view file_name) {
  if (const auto column = column_reader(format)) {
    column->slot.next = column->offset;
    return;
  }
  const std::string path = series_path(format, file_name);
  if (format.random_access) {
    files.open(path, FileMode::random, series_channel, format.record_length);
    return;
  }
  files.open(path, FileMode::input, series_channel);
  try {
    for (int n = format.header_lines; n > 0; --n) files.read_line(series_channel);
  } catch (const BasicError& e) {
    // A file that fails here is not left open, so the next file can use the channel.
    close_quietly(files);
    rethrow_with_item(files, path, format.header_lines, e, 1);
  }
}

// Skipping counts items as reading does (a blank ends a number item too), so value k of the
// file is the same value whatever the offset. Without a stop check the items are passed over
// in one go.
SkipResult skip_offset(DosFiles& files, const SeriesFormat& format, const StopCheck& stop) {
  if (const auto column = column_reader(format)) return column->skip();
  if (format.random_access) return SkipResult::done;
  const int64_t offset = format.offset;
  try {
    if (!stop) return files.skip_number_items(series_channel, offset) == offset ? SkipResult::done : SkipResult::file_ended;
    for (int64_t k = 0; k < offset; ++k) {
      if (stop()) return SkipResult::stopped;
      if (files.skip_number_items(series_channel, 1) == 0) return SkipResult::file_ended;
    }
  } catch (const BasicError& e) {
    fail_with_detail(files, format, e, offset + 1);
  }
  return SkipResult::done;
}

std::optional<float> read_point(DosFiles& files, const SeriesFormat& format, int i) {
  if (const auto column = column_reader(format)) return column->point(i);
  if (!format.random_access) {
    try {
      return next_ascii_value(files);
    } catch (const BasicError& e) {
      fail_with_detail(files, format, e, format.offset + 1);
    }
  }
  const int64_t record = format.offset + i;
  if (record < 1 || record > std::numeric_limits<int32_t>::max()) return std::nullopt;
  const std::string_view bytes = files.record_bytes(series_channel, static_cast<int32_t>(record));
  if (bytes.empty()) return std::nullopt;
  return record_value(bytes);
}

RecordWindow::RecordWindow(DosFiles& files, const SeriesFormat& format, int count) {
  const int64_t first = format.offset + 1;
  if (count < 1 || first > std::numeric_limits<int32_t>::max()) return;
  const std::string_view bytes = files.record_run(series_channel, static_cast<int32_t>(first), count);
  const size_t length = static_cast<size_t>(format.record_length);
  values_.resize(bytes.size() / length);
  for (size_t k = 0; k < values_.size(); ++k) {
    values_[k] = little_endian_single(bytes.data() + k * length);
    if (first_bad_ == 0 && !std::isfinite(values_[k])) first_bad_ = k + 1;
  }
}

int RecordWindow::copy_points(int from, int to, float* out) const {
  size_t end = std::min(static_cast<size_t>(std::max(to, 0)), values_.size());
  if (first_bad_ != 0) end = std::min(end, first_bad_ - 1);
  if (from < 1 || static_cast<size_t>(from) > end) return 0;
  const size_t n = end - static_cast<size_t>(from) + 1;
  std::memcpy(out, values_.data() + from - 1, n * sizeof(float));
  return static_cast<int>(n);
}

// Infinities and NaNs are outside the single-precision range the program computes with.
void RecordWindow::bad_value() { throw BasicError(err::overflow); }

int more_after_read(DosFiles& files, const SeriesFormat& format) {
  if (const auto column = column_reader(format)) return column->more();
  if (format.random_access) return 1;
  return files.at_end(series_channel) ? 0 : 1;
}

void close_series(DosFiles& files) { files.close(series_channel); }

float record_value(std::string_view record) {
  if (record.size() < 4) throw BasicError(err::illegal_function_call);
  const float v = little_endian_single(record.data());
  // Infinities and NaNs are outside the single-precision range the program computes with.
  if (!std::isfinite(v)) throw BasicError(err::overflow);
  return v;
}

ReadOutcome read_series_points(DosFiles& files, const SeriesFormat& drawing, SeriesStore& store, int f,
                               const StopCheck& stop) {
  const SeriesFormat format = format_for(drawing, store, f);
  struct Closer {
    DosFiles& files;
    ~Closer() { close_quietly(files); }
  };
  open_series(files, format, store.file_names(f));
  const Closer closer{files};

  switch (skip_offset(files, format, stop)) {
    case SkipResult::file_ended: return ReadOutcome::left_out;
    case SkipResult::stopped: return ReadOutcome::stopped;
    case SkipResult::done: break;
  }

  // The drawing takes min(512, N) columns of `step` points each and polls once a column.
  const int64_t n = format.points_n;
  const int64_t step = std::max<int64_t>(1, n / 512);
  const int64_t count = std::min<int64_t>(512, n) * step;
  int read = 0;
  std::optional<RecordWindow> window;
  if (format.random_access && !format.column) window.emplace(files, format, static_cast<int>(count));
  const int64_t room = store.series_values.hi2();
  for (int64_t i = 1; i <= count; ++i) {
    const bool column_start = (i - 1) % step == 0;
    if (column_start && stop && stop()) return ReadOutcome::stopped;
    if (window && column_start && i <= room) {
      // A column's points in one copy, as far as the window holds finite values for them.
      const int64_t last = std::min({count, i + step - 1, room});
      const int copied = window->copy_points(static_cast<int>(i), static_cast<int>(last),
                                             &store.series_values(f, static_cast<int>(i)));
      if (copied > 0) {
        i += copied - 1;
        read = static_cast<int>(i);
        continue;
      }
    }
    const std::optional<float> v = window ? window->point(static_cast<int>(i)) : read_point(files, format, static_cast<int>(i));
    if (!v) break;
    store.series_values(f, static_cast<int>(i)) = *v;
    read = static_cast<int>(i);
  }
  store.points_read(f) = read;
  store.more_points(f) = more_after_read(files, format);
  return ReadOutcome::read;
}

}  // namespace tv
