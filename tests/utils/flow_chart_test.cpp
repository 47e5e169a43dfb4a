#include <gtest/gtest.h>

#include <string>

#include "support/test_machine.hpp"
#include "utils/information_screens.hpp"

namespace tv {
namespace {

using test::TestMachine;

TEST(FlowChart, ChartOnABluePanelEndsWithTheAnalysisBoxAndTheKeyPrompt) {
  TestMachine m("");
  EXPECT_FALSE(m.run([&] { flow_chart(*m.con); }));
  EXPECT_EQ(m.text(1, 24, 34), " Flow Chart for Program TRACEVUE: ");
  EXPECT_EQ(m.attr(1, 24), 14);
  EXPECT_EQ(m.text(1, 1, 1), "\xCD");
  EXPECT_EQ(m.attr(1, 1), 4);
  EXPECT_EQ(m.attr(3, 1), 16);   // the panel's blank frame
  EXPECT_EQ(m.attr(10, 3), 20);  // and its inside
  // The last item: the bottom of the analysis menu's box.
  EXPECT_EQ(m.text(24, 14, 52), "\xC0" + std::string(50, '\xC4') + "\xD9");
  EXPECT_EQ(m.text(25, 63, 18), " Press Any Key ...");
  EXPECT_EQ(m.attr(25, 63), 10);
  EXPECT_EQ(m.text(8, 35, 9), "Main Menu");
  EXPECT_EQ(m.attr(8, 35), 26);
  EXPECT_EQ(m.text(12, 72, 5), "Alt \x1D");
  EXPECT_EQ(m.attr(6, 72), 158);
}

TEST(FlowChart, KeyLettersSitInTheirParentheses) {
  TestMachine m("");
  m.run([&] { flow_chart(*m.con); });
  struct Key {
    int row, col, attr;
    const char* text;
  };
  const Key keys[] = {{4, 49, 30, "I"},  {6, 5, 30, "C"},    {6, 72, 158, "H"},   {8, 5, 30, "D"},
                      {8, 72, 30, "S"},  {10, 5, 30, "G"},   {10, 72, 28, "Esc"}, {12, 5, 30, "Alt-P"},
                      {14, 5, 30, "Alt-W"}, {14, 72, 30, "Alt-_"}, {17, 49, 30, "Alt-A"}, {19, 17, 30, "A"},
                      {19, 43, 30, "G"}, {20, 17, 30, "C"},  {20, 43, 30, "S"},   {21, 24, 30, "T"},
                      {23, 36, 158, "H"}};
  for (const Key& k : keys) {
    const int len = static_cast<int>(std::string(k.text).size());
    EXPECT_EQ(m.text(k.row, k.col, len), k.text) << k.row << "," << k.col;
    EXPECT_EQ(m.attr(k.row, k.col), k.attr) << k.row << "," << k.col;
    EXPECT_EQ(m.text(k.row, k.col - 1, 1), "(") << k.row << "," << k.col;
    EXPECT_EQ(m.text(k.row, k.col + len, 1), ")") << k.row << "," << k.col;
  }
}

TEST(FlowChart, AKeyReturns) {
  TestMachine m("{Space}");
  EXPECT_TRUE(m.run([&] { flow_chart(*m.con); }));
}

}  // namespace
}  // namespace tv
