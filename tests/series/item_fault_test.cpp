/*
 * Feeds the bytes of series files to find_item_fault and checks the line and the wording of the
 * first fault it reports, or that it reports none. The cases are a table run through one
 * parameterized test; a last test checks how fault_detail joins path, line and wording.
 */
#include "series/item_fault.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

struct FaultCase {
  const char* name;
  std::string bytes;
  int header_lines;
  // Counts items from 1 after the header lines. Items before it are not checked as numbers, but
  // their length still is: with 5 here, an overlong second item is a fault.
  int64_t first_number;
  int64_t line;  // 0: no fault
  const char* what;
};

class ItemFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ItemFaults, NameTheLineTheItemAndWhatWasExpected) {
  const FaultCase& c = GetParam();
  const auto fault = find_item_fault(c.bytes, c.header_lines, c.first_number);
  if (c.line == 0) {
    // The message is evaluated only when the expectation fails, so an empty fault is not
    // dereferenced.
    EXPECT_FALSE(fault) << fault->what;
    return;
  }
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->line, c.line);
  EXPECT_EQ(fault->what, c.what);
}

const std::string long_item(300, '7');

INSTANTIATE_TEST_SUITE_P(
    SeriesFiles, ItemFaults,
    ::testing::Values(
        FaultCase{"missing_word", "Title\r\n1\r\n2\r\nNA\r\n", 1, 1, 4,
                  "\"NA\" is not a number; a .CSV file may hold missing values"},
        FaultCase{"label_among_commas_and_blanks", "1, 2 3\n\n4,1958-03\n", 0, 1, 3,
                  "\"1958-03\" is not a number; a series file holds numbers separated by commas or line ends"},
        FaultCase{"lone_carriage_returns", "1\r2\rnan\r", 0, 1, 3,
                  "\"nan\" is not a number; a .CSV file may hold missing values"},
        FaultCase{"beyond_single_range", "1\n2e38\n4e38\n", 0, 1, 3, "\"4e38\" is beyond the single-precision range of 3.4E+38"},
        FaultCase{"quoted_item", "1\n\"x\"\n", 0, 1, 2, "\"x\" is not a number; a series file holds numbers separated by commas or line ends"},
        FaultCase{"items_before_the_offset_are_not_read_as_numbers", "a\nb\n3\nc\n", 0, 3, 4,
                  "\"c\" is not a number; a series file holds numbers separated by commas or line ends"},
        FaultCase{"an_overlong_item_before_the_offset", "1\n" + long_item + "\n", 0, 5, 2,
                  "an item of 300 characters from \"777777777777777777777777...\"; items end at a comma, a blank or a line end"},
        FaultCase{"too_few_header_lines", "Title\r\n", 2, 1, 2, "the file ends before header line 2 of 2"},
        FaultCase{"a_long_header_line", "T" + long_item + "\r\n1\r\n", 1, 1, 1,
                  "a header line of 301 characters; a header line holds at most 255"},
        FaultCase{"header_lines_are_not_items", "NA, title\r\n1\r\n", 1, 1, 0, ""},
        FaultCase{"after_a_ctrl_z_nothing_is_read", "1\n2\n\x1A" "NA\n", 0, 1, 0, ""},
        FaultCase{"a_byte_order_mark_is_not_an_item", "\xEF\xBB\xBF" "1\n2\n", 0, 1, 0, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ItemFaultDetail, NamesTheFileAndTheLine) {
  EXPECT_EQ(fault_detail("B:CO2.DAT", ItemFault{14, "\"NA\" is not a number; a .CSV file may hold missing values"}),
            "B:CO2.DAT line 14: \"NA\" is not a number; a .CSV file may hold missing values");
}

}  // namespace
}  // namespace tv
