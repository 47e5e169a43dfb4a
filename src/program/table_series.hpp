#pragma once
// A column of a table chosen as one of the files: its series (missing values already filled),
// read once when chosen and served from here to every drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

struct TableSeries {
  std::string table_name;  // the table's file name as listed
  std::string column_name;
  int column = 0, columns = 0;  // column k of m
  int64_t missing = 0;          // the values filled
  std::vector<float> values;
};

// One per file slot: no series for an ordinary series file. Shared, so a copy of the store
// costs nothing and a column is held once however often it is chosen.
struct TableSeriesSlot {
  std::shared_ptr<const TableSeries> series;
  int64_t next = 0;  // the index of the value after the last one read
};

}  // namespace tv
