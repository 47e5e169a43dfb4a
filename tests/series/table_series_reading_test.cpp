// A table column chosen as a file is read by the drawing's reading rules from memory, as the
// same values would be from a series file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "program/table_series.hpp"
#include "series/series_readers.hpp"
#include "series/series_test_support.hpp"

namespace tv {
namespace {

struct ColumnCase {
  const char* name;
  int values, n, offset;
  ReadOutcome outcome;
  int first, read, more;  // the first point's value, points_read, more_points
};

class ColumnReading : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnReading, KeepsTheOffsetNAndTheEndOfTheColumn) {
  const ColumnCase& c = GetParam();
  test::TestMachine m;
  Program& p = *m.p;
  test::prepare_store(p, 1, c.n);
  p.store.table_series.dim(0, 10);
  auto series = std::make_shared<TableSeries>();
  for (int v = 1; v <= c.values; ++v) series->values.push_back(static_cast<float>(v));
  p.store.table_series(1) = TableSeriesSlot{series, 0};
  p.store.points_read(1) = -1;  // a file left out keeps its counts
  p.settings.plot_offset = c.offset;
  ASSERT_EQ(read_series_points(p.con.files(), series_format(p.settings, p.store.data_drive), p.store, 1), c.outcome);
  if (c.outcome != ReadOutcome::read) {
    EXPECT_EQ(p.store.points_read(1), -1);
    return;
  }
  EXPECT_EQ(p.store.points_read(1), c.read);
  EXPECT_EQ(p.store.more_points(1), c.more);
  if (c.read > 0) {
    EXPECT_EQ(p.store.series_values(1, 1), static_cast<float>(c.first));
    EXPECT_EQ(p.store.series_values(1, c.read), static_cast<float>(c.offset + c.read));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ColumnReading,
    ::testing::Values(ColumnCase{"a_full_window_with_more_after_it", 20, 8, 0, ReadOutcome::read, 1, 8, 1},
                      ColumnCase{"from_an_offset_to_the_end", 15, 8, 10, ReadOutcome::read, 11, 5, 0},
                      ColumnCase{"exactly_the_window", 8, 8, 0, ReadOutcome::read, 1, 8, 0},
                      ColumnCase{"exactly_the_offset_gives_no_point", 15, 8, 15, ReadOutcome::read, 0, 0, 0},
                      ColumnCase{"fewer_than_the_offset_is_left_out", 15, 8, 16, ReadOutcome::left_out, 0, 0, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The column's file is the table, for the title lines and the reports.
TEST(ColumnReading, NamesTheTableAsItsFile) {
  test::TestMachine m;
  Program& p = *m.p;
  test::prepare_store(p, 2, 4);
  p.store.table_series.dim(0, 10);
  auto series = std::make_shared<TableSeries>();
  series->table_name = "co2.csv";
  p.store.file_names(1) = "co2";
  p.store.file_names(2) = "rain.dat";
  p.store.table_series(1) = TableSeriesSlot{series, 0};
  const SeriesFormat drawing = series_format(p.settings, p.store.data_drive);
  EXPECT_EQ(format_for(drawing, p.store, 1).path, "B:co2.csv");
  EXPECT_EQ(format_for(drawing, p.store, 2).path, "B:rain.dat");
}

}  // namespace
}  // namespace tv
