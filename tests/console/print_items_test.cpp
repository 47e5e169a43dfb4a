// Items and pictures written on a sink: the bytes and the line breaks a reader of the file gets.
#include "console/print_items.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "console/number_text.hpp"

namespace tv {
namespace {

// Lines of text, as a file channel of the given width holds them.
class LinesSink : public TextSink {
 public:
  explicit LinesSink(int width) : width_(width) {}
  void put(std::string_view bytes) override { text += bytes; column_ += static_cast<int>(bytes.size()); }
  void newline() override {
    text += "\n";
    column_ = 1;
  }
  int column() const override { return column_; }
  int width() const override { return width_; }
  std::string text;

 private:
  int width_;
  int column_ = 1;
};

TEST(PrintItems, NumbersCarryTheirBlankAndWrapWhole) {
  LinesSink out(12);
  print_items(out, {std::string_view("ab"), 1.5f, -0.25f, 1e-7f}, End::semicolon);
  print_items(out, {1234567.f}, End::newline);
  // " 1E-07 " does not fit after "ab 1.5 -.25 " in 12 columns and starts the next line.
  EXPECT_EQ(out.text, "ab 1.5 -.25 \n 1E-07 \n 1234567 \n");
}

TEST(PrintUsingItems, ValuesInTurnThenTheEnd) {
  LinesSink out(80);
  print_using_items(out, "##.##", {0.125, -5, 123.456}, End::comma);
  print_using_items(out, "+#.#", {2.25}, End::newline);
  // 17 columns used: the comma moves on to column 29.
  EXPECT_EQ(out.text, " 0.13-5.00%123.46" + std::string(11, ' ') + "+2.3\n");
}

// Pictures wider than any table's: the digits no longer fit the short form's buffer, and the
// field no longer fits the writer's own.
TEST(PrintUsingItems, VeryWidePicturesAsExactDecimals) {
  const std::string places(150, '#');
  LinesSink out(2000);
  print_using_items(out, "#." + places, {1.0 / 3}, End::newline);
  print_using_items(out, "#." + places, {-std::numeric_limits<double>::max()}, End::newline);
  const std::string third =
      "0.333333333333333314829616256247390992939472198486328125" + std::string(150 - 54, '0');
  const std::string max =
      "%-17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154"
      "04589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551"
      "33942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368." +
      std::string(150, '0');
  EXPECT_EQ(out.text, third + "\n" + max + "\n");
  EXPECT_EQ(format_using("#." + places, 1.0 / 3), third);
}

}  // namespace
}  // namespace tv
