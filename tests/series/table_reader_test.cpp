/*
 * Feeds small delimited tables, written as string literals, through the reader and checks the
 * columns that come back: their names, values, missing counts and whether they may be chosen as a
 * series. Missing values come back as NaN, which never equals itself, so the tests compare through
 * a helper that puts -999 in their place; no table here may therefore use -999 as a real value.
 * The parts the reader rests on, finding the delimiter and reading one number, are also tested
 * alone. The last tests cover recognising table names and filling gaps by interpolation.
 */
#include "series/table_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

// The column's values with NaN (missing) shown as -999, so they compare.
std::vector<float> shown(const TableColumn& c) {
  std::vector<float> v;
  for (float x : c.values) v.push_back(std::isnan(x) ? -999.0f : x);
  return v;
}

std::vector<std::string> names(const Table& t) {
  std::vector<std::string> n;
  for (const TableColumn& c : t.columns) n.push_back(c.name);
  return n;
}

// The byte order mark must go before the first line is seen as a comment. Blank and comment lines
// give no row, so seven rows remain. The 1958-08 row has no third field, which counts as missing
// in temp beside NA, N/A, nan and the lone dot: five missing, two present.
TEST(TableReader, AHeaderRowNamesTheColumnsAndMissingValuesOfEveryKindAreCounted) {
  const Table t = read_table(
      "\xEF\xBB\xBF# Mauna Loa, monthly\r\n"
      "date,co2,temp\r\n"
      "1958-03,315.7,NA\r\n"
      "\r\n"
      "1958-04,,14.1\r\n"
      "# a note between rows\r\n"
      "1958-05,317.5,N/A\r\n"
      "1958-06,null,nan\r\n"
      "1958-07,-,.\r\n"
      "1958-08,315.9\r\n"
      "1958-09,abc,14.5\r\n");
  EXPECT_TRUE(t.header);
  EXPECT_EQ(t.delimiter, ',');
  EXPECT_EQ(names(t), (std::vector<std::string>{"date", "co2", "temp"}));
  EXPECT_EQ(shown(t.columns[1]), (std::vector<float>{315.7f, -999, 317.5f, -999, -999, 315.9f, -999}));
  EXPECT_EQ(shown(t.columns[2]), (std::vector<float>{-999, 14.1f, -999, -999, -999, -999, 14.5f}));
  EXPECT_EQ(t.columns[0].present(), 0);
  EXPECT_EQ(t.columns[1].missing, 4);
  EXPECT_EQ(t.columns[2].missing, 5);
  EXPECT_FALSE(t.columns[0].choosable());  // dates hold no number
  EXPECT_FALSE(t.columns[1].choosable());  // 3 numbers, 4 missing: more missing than present
  EXPECT_FALSE(t.columns[2].choosable());
}

TEST(TableReader, MoreMissingThanPresentCannotBeChosenButAsManyCan) {
  const Table t = read_table("a,b\n1,1\n,2\n3,\n,4\n");
  EXPECT_TRUE(t.columns[0].choosable());  // 2 and 2
  // A blank line is skipped, but a line holding only a delimiter is a row of empty fields, so just
  // one value is missing here.
  EXPECT_EQ(read_table("a\n1\n\n,\n").columns[0].missing, 1);
  EXPECT_FALSE(read_table("a,b\n1,1\n,2\n,3\n").columns[0].choosable());
}

struct DelimiterCase {
  const char* name;
  const char* bytes;
  char delimiter;
};

class Delimiters : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(Delimiters, AreFoundFromTheFirstLines) { EXPECT_EQ(find_delimiter(GetParam().bytes), GetParam().delimiter); }

// Counting delimiters alone would fail the second case: its data lines hold two commas and one
// semicolon each, while its header has a semicolon and no comma. With no delimiter at all, the
// answer falls back to the comma.
INSTANTIATE_TEST_SUITE_P(
    Tables, Delimiters,
    ::testing::Values(DelimiterCase{"comma", "a,b,c\n1,2,3\n", ','},
                      DelimiterCase{"semicolon_with_decimal_commas", "a;b\n1,5;2,25\n3,0;4,5\n", ';'},
                      DelimiterCase{"tab", "1\t2\n3\t4\n", '\t'}, DelimiterCase{"bar", "x|y\n1|2\n", '|'},
                      DelimiterCase{"commas_inside_quotes_do_not_count", "\"a,b,c\";d\n\"1,2,3\";4\n", ';'},
                      DelimiterCase{"a_comment_line_does_not_count", "# a;b;c;d\n1,2\n3,4\n", ','},
                      DelimiterCase{"one_column", "1\n2\n", ','}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TableReader, SemicolonTablesReadDecimalCommas) {
  const Table t = read_table("Jahr;Wert\n1901;3,14\n1902;-0,5\n1903;1.000,5\n");
  EXPECT_TRUE(t.decimal_comma);
  EXPECT_EQ(shown(t.columns[1]), (std::vector<float>{3.14f, -0.5f, -999}));  // a thousands mark is no number
  EXPECT_EQ(shown(t.columns[0]), (std::vector<float>{1901, 1902, 1903}));
}

TEST(TableReader, WithoutAHeaderRowTheColumnsAreNumberedAndTheFirstRowIsData) {
  // The second row begins with a tab, which must stay an empty first field; trimming it as white
  // space would move the 4 into column 1.
  const Table t = read_table("1.5\t2\n\t4\n5\t6e2\n");
  EXPECT_FALSE(t.header);
  EXPECT_EQ(names(t), (std::vector<std::string>{"column 1", "column 2"}));
  EXPECT_EQ(shown(t.columns[0]), (std::vector<float>{1.5f, -999, 5}));
  EXPECT_EQ(shown(t.columns[1]), (std::vector<float>{2, 4, 600}));
}

TEST(TableReader, AFirstRowWithOnlyNumbersAndMissingValuesIsData) {
  const Table t = read_table("1,NA\n2,3\n");
  EXPECT_FALSE(t.header);
  EXPECT_EQ(t.columns[1].missing, 1);
}

TEST(TableReader, QuotedFieldsHoldDelimitersLineEndsAndQuotes) {
  // The row count of 3 shows that the line end inside the quoted "two lines" field does not start
  // a new row, and that a quoted # does not make its line a comment.
  const Table t = read_table(
      "\"site, name\",\"value\"\r\n"
      "\"Lake \"\"A\"\", north\",1.5\r\n"
      "\"two\r\nlines\",\"2.5\"\r\n"
      "\"# not a comment\",3\r\n");
  EXPECT_EQ(names(t), (std::vector<std::string>{"site, name", "value"}));
  EXPECT_EQ(shown(t.columns[1]), (std::vector<float>{1.5f, 2.5f, 3}));
  EXPECT_EQ(t.columns[0].rows(), 3);
}

TEST(TableReader, LineEndsOfEveryKindAndNoLastLineEnd) {
  for (const char* bytes : {"v\r\n1\r\n2\r\n3", "v\n1\n2\n3\n", "v\r1\r2\r3\r", "v\n1\r\n2\r3"}) {
    const Table t = read_table(bytes);
    ASSERT_EQ(t.columns.size(), 1u) << bytes;
    EXPECT_EQ(shown(t.columns[0]), (std::vector<float>{1, 2, 3})) << bytes;
  }
}

TEST(TableReader, RaggedRowsAreMissingWhereShortAndNewColumnsWhereLong) {
  // The third column first appears in row 3, so the two rows before it are filled in as missing
  // and the columns stay equally long.
  const Table t = read_table("a,b\n1,2\n3\n4,5,6\n7,8\n");
  ASSERT_EQ(t.columns.size(), 3u);
  EXPECT_EQ(shown(t.columns[1]), (std::vector<float>{2, -999, 5, 8}));
  EXPECT_EQ(t.columns[2].name, "column 3");
  EXPECT_EQ(shown(t.columns[2]), (std::vector<float>{-999, -999, 6, -999}));
}

TEST(TableReader, NumbersBeyondSingleRangeMarkTheColumnUnreadableWithTheirLine) {
  const Table t = read_table("a,b\n1,2\n\n1e39,3\n");
  EXPECT_EQ(t.columns[0].overflow_line, 4);
  EXPECT_EQ(t.columns[0].overflow_item, "1e39");
  EXPECT_FALSE(t.columns[0].choosable());
  EXPECT_TRUE(t.columns[1].choosable());
  EXPECT_EQ(shown(read_table("a\n1e-60\n").columns[0]), (std::vector<float>{0}));
}

TEST(TableReader, NumbersAreWholeFieldsOnly) {
  EXPECT_EQ(table_number(" +2.5 ", false), 2.5);
  EXPECT_EQ(table_number("-.5", false), -0.5);
  EXPECT_EQ(table_number("3,14", true), 3.14);
  for (const char* no : {"inf", "-inf", "nan", "12abc", "1958-03", "3,14", "", "e5", "0x10", "1 2"})
    EXPECT_FALSE(table_number(no, false)) << no;
}

TEST(TableReader, AnEmptyFileOrOnlyCommentsHoldsNoColumn) {
  EXPECT_TRUE(read_table("").columns.empty());
  EXPECT_TRUE(read_table("# nothing\n\n").columns.empty());
  EXPECT_EQ(read_table("a,b\n").columns.size(), 2u);
}

TEST(TableReader, OnlyTheFirstColumnsUpToTheWidestKeptAreRead) {
  std::string row;
  // The trailing comma adds an empty field, so the row is 11 fields wider than the limit.
  for (int c = 0; c < max_table_columns + 10; ++c) row += "1,";
  EXPECT_EQ(read_table(row + "\n").columns.size(), static_cast<size_t>(max_table_columns));
}

TEST(TableNames, AreKnownByTheirExtensionInAnyCase) {
  for (const char* yes : {"co2.csv", "CO2.CSV", "a.Tsv", "x.tab", "a.b.csv"}) EXPECT_TRUE(is_table_name(yes)) << yes;
  for (const char* no : {"co2.dat", "csv", "a.csvx", "table.gen"}) EXPECT_FALSE(is_table_name(no)) << no;
}

// np.interp(np.arange(n), xp, fp) in float64 for the gaps, the nearest value at the ends.
TEST(Interpolation, FillsGapsLinearlyAndEndsWithTheNearestValue) {
  const float nan = std::nanf("");
  const std::vector<float> got = interpolated({nan, nan, 3.0f, nan, nan, 4.5f, 10.0f, nan, -2.0f, nan});
  // Between 3 and 4.5 lie two gaps, giving steps of 0.5: 3.5 and 4. The single gap between 10 and
  // -2 gets their mean, 4. These values are exact in single precision, so plain equality is
  // enough.
  const std::vector<float> numpy = {3.0f, 3.0f, 3.0f, 3.5f, 4.0f, 4.5f, 10.0f, 4.0f, -2.0f, -2.0f};
  EXPECT_EQ(got, numpy);
  EXPECT_TRUE(interpolated({nan, nan}).empty());
  EXPECT_EQ(interpolated({1.0f}), std::vector<float>{1.0f});
}

}  // namespace
}  // namespace tv
