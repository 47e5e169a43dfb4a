#pragma once
// A table column chosen as a file, read by the reading rules from memory: value k of the column
// is value k of the file.
#include <cstdint>
#include <optional>

#include "program/table_series.hpp"
#include "series/series_readers.hpp"

namespace tv {

struct ColumnReader {
  TableSeriesSlot& slot;
  int64_t offset;

  SkipResult skip() const {
    return offset <= static_cast<int64_t>(slot.series->values.size()) ? SkipResult::done : SkipResult::file_ended;
  }
  std::optional<float> point(int i) const {
    const int64_t k = offset + i;  // 1-based
    if (i < 1 || k > static_cast<int64_t>(slot.series->values.size())) return std::nullopt;
    slot.next = k;
    return slot.series->values[static_cast<size_t>(k - 1)];
  }
  int more() const { return slot.next < static_cast<int64_t>(slot.series->values.size()) ? 1 : 0; }
};

}  // namespace tv
