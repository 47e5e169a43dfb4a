#include "series/series_readers.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "console/basic_error.hpp"
#include "program/program.hpp"
#include "program/usable_values.hpp"
#include "series/item_fault.hpp"
#include "series/table_column_reader.hpp"

namespace tv {

namespace {

bool random_access(const Program& p) { return p.settings.random_access_input == 1; }

// N as a whole number, within what the value matrix can hold.
int64_t points_wanted(const Program& p) {
  return static_cast<int64_t>(std::nearbyint(usable_points_n(p.settings.points_n)));
}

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

std::optional<ColumnReader> column_reader(Program& p, int f) {
  TableSeriesSlot* slot = table_series_of(p.store, f);
  if (!slot) return std::nullopt;
  return ColumnReader{*slot, usable_plot_offset(p.settings.plot_offset)};
}

// An item error of an ASCII file, with the file, the line and the item it arose at.
[[noreturn]] void fail_with_detail(const Program& p, int f, const BasicError& e, int64_t first_number) {
  rethrow_with_item(p.con.files(), series_path(p, f), header_line_count(p), e, first_number);
}

// Closing an input file only releases the channel; a failure there cannot lose data.
void close_quietly(DosFiles& files) {
  try {
    files.close(series_channel);
  } catch (const BasicError&) {
  }
}

}  // namespace

std::string series_path(const Program& p, int f) {
  if (const TableSeriesSlot* slot = table_series_of(p.store, f)) return p.store.data_drive + slot->series->table_name;
  return p.store.data_drive + p.store.file_names(f);
}

TableSeriesSlot* table_series_of(SeriesStore& s, int f) {
  if (f < s.table_series.lo() || f > s.table_series.hi()) return nullptr;
  TableSeriesSlot& slot = s.table_series(f);
  return slot.series ? &slot : nullptr;
}

const TableSeriesSlot* table_series_of(const SeriesStore& s, int f) {
  return table_series_of(const_cast<SeriesStore&>(s), f);
}

int header_line_count(const Program& p) {
  return usable_header_lines(p.settings.header_lines);
}

void open_series(Program& p, int f) {
  if (const auto column = column_reader(p, f)) {
    column->slot.next = column->offset;
    return;
  }
  DosFiles& files = p.con.files();
  const std::string path = series_path(p, f);
  if (random_access(p)) {
    files.open(path, FileMode::random, series_channel, usable_record_length(p.settings.record_length));
    return;
  }
  files.open(path, FileMode::input, series_channel);
  try {
    for (int n = header_line_count(p); n > 0; --n) files.read_line(series_channel);
  } catch (const BasicError& e) {
    // A file that fails here is not left open, so the next file can use the channel.
    close_quietly(files);
    fail_with_detail(p, f, e, 1);
  }
}

// Skipping counts items as reading does (a blank ends a number item too), so value k of the
// file is the same value whatever the offset. Without a stop check the items are passed over
// in one go.
SkipResult skip_offset(Program& p, int f, const StopCheck& stop) {
  if (const auto column = column_reader(p, f)) return column->skip();
  if (random_access(p)) return SkipResult::done;
  DosFiles& files = p.con.files();
  const int64_t offset = usable_plot_offset(p.settings.plot_offset);
  try {
    if (!stop) return files.skip_number_items(series_channel, offset) == offset ? SkipResult::done : SkipResult::file_ended;
    for (int64_t k = 0; k < offset; ++k) {
      if (stop()) return SkipResult::stopped;
      if (files.skip_number_items(series_channel, 1) == 0) return SkipResult::file_ended;
    }
  } catch (const BasicError& e) {
    fail_with_detail(p, f, e, offset + 1);
  }
  return SkipResult::done;
}

std::optional<float> read_point(Program& p, int f, int i) {
  if (const auto column = column_reader(p, f)) return column->point(i);
  DosFiles& files = p.con.files();
  if (!random_access(p)) {
    try {
      return next_ascii_value(files);
    } catch (const BasicError& e) {
      fail_with_detail(p, f, e, usable_plot_offset(p.settings.plot_offset) + 1);
    }
  }
  const int64_t record = static_cast<int64_t>(usable_plot_offset(p.settings.plot_offset)) + i;
  if (record < 1 || record > std::numeric_limits<int32_t>::max()) return std::nullopt;
  const std::string_view bytes = files.record_bytes(series_channel, static_cast<int32_t>(record));
  if (bytes.empty()) return std::nullopt;
  return record_value(bytes);
}

int more_after_read(Program& p, int f) {
  if (const auto column = column_reader(p, f)) return column->more();
  if (random_access(p)) return 1;
  return p.con.files().at_end(series_channel) ? 0 : 1;
}

void close_series(Program& p) { p.con.files().close(series_channel); }

float record_value(std::string_view record) {
  if (record.size() < 4) throw BasicError(err::illegal_function_call);
  uint32_t bits = 0;
  for (int b = 3; b >= 0; --b) bits = (bits << 8) | static_cast<unsigned char>(record[static_cast<size_t>(b)]);
  const float v = std::bit_cast<float>(bits);
  // Infinities and NaNs are outside the single-precision range the program computes with.
  if (!std::isfinite(v)) throw BasicError(err::overflow);
  return v;
}

ReadOutcome read_series_points(Program& p, int f, const StopCheck& stop) {
  struct Closer {
    DosFiles& files;
    ~Closer() { close_quietly(files); }
  };
  open_series(p, f);
  const Closer closer{p.con.files()};

  switch (skip_offset(p, f, stop)) {
    case SkipResult::file_ended: return ReadOutcome::left_out;
    case SkipResult::stopped: return ReadOutcome::stopped;
    case SkipResult::done: break;
  }

  // The drawing takes min(512, N) columns of `step` points each and polls once a column.
  const int64_t n = points_wanted(p);
  const int64_t step = std::max<int64_t>(1, n / 512);
  const int64_t count = std::min<int64_t>(512, n) * step;
  int read = 0;
  for (int64_t i = 1; i <= count; ++i) {
    if ((i - 1) % step == 0 && stop && stop()) return ReadOutcome::stopped;
    const std::optional<float> v = read_point(p, f, static_cast<int>(i));
    if (!v) break;
    p.store.series_values(f, static_cast<int>(i)) = *v;
    read = static_cast<int>(i);
  }
  p.store.points_read(f) = read;
  p.store.more_points(f) = more_after_read(p, f);
  return ReadOutcome::read;
}

}  // namespace tv
